// rt::Session: one data session: its own copy of the SET values, work areas numbered from 1,
// case-insensitive aliases, cursors in a temporary folder of its own, and the last errors
// for AERROR. Several sessions live side by side; each is used from one thread at a time.
//
// It is also the resolver of expressions evaluated in it: bare names are fields of the
// current area (or of the area an expression was bound in), alias.field a field of that
// area, and the work-area functions (RECNO, EOF, BOF, FOUND, DELETED, RECCOUNT, ALIAS, USED,
// DBF, ORDER, TAG, KEY, FILTER, SEEK, GETFLDSTATE, OLDVAL, CURVAL, SELECT, FCOUNT, FIELD,
// GETNEXTMODIFIED, AFIELDS, RELATION, TARGET, CURSORGETPROP / CURSORSETPROP("Buffering"))
// answer from the areas. Variables, arrays and user functions go to the
// outer resolver the application supplies.
//
// A table opened several times (USE ... AGAIN) shares one open file; each area has its own
// pointer, order, filter and relations. A cursor is a table in a temporary DBF opened
// exclusively and deleted when its last area closes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "runtime/dbf/table.h"
#include "runtime/expr/resolver.h"
#include "runtime/session/work_area.h"
#include "runtime/value/settings.h"

namespace rt {

// USE name [ALIAS a] [AGAIN] [SHARED | EXCLUSIVE | NOUPDATE] [ORDER tag] [IN area].
struct UseOptions {
  std::string alias;  // default: the file's base name
  bool again = false;
  std::optional<dbf::OpenMode> mode;  // default per SET EXCLUSIVE
  std::string order;
  int in = -1;            // -1 the current area, 0 the lowest free one, n that area
  bool no_index = false;  // open without the structural index (after err::kStructuralCdxMissing)

  // USE ... AGAIN ALIAS alias IN 0 in `mode`: a table the caller reads beside whatever else has
  // it open, in the lowest free area.
  static UseOptions again_in_free_area(std::string alias, dbf::OpenMode mode) {
    UseOptions o;
    o.alias = std::move(alias);
    o.again = true;
    o.mode = mode;
    o.in = 0;
    return o;
  }
};

// One open table file shared by the areas that use it.
struct OpenTable {
  std::unique_ptr<dbf::Table> table;
  std::unique_ptr<OrderSource> orders;  // null: the table has no index
  bool cursor = false;
  std::string path;
  // The file as two opens of it compare (absolute, lower case), worked out once for the
  // path; empty until asked for.
  std::string identity;
  uint64_t writes = 0;  // bumped by every write through any area, for read-ahead blocks
  ~OpenTable();
};

class Session : public Resolver {
 public:
  static constexpr int kMaxAreas = 32767;  // work areas are numbered 1..kMaxAreas

  // `temp_folder`: where cursors live; default a fresh folder under the system's temporary
  // folder, removed with the session.
  explicit Session(Settings settings = {}, std::filesystem::path temp_folder = {});
  ~Session() override;
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  Settings& settings() { return settings_; }
  const Settings& settings() const { return settings_; }
  // Variables, arrays and functions the session does not know go here.
  void set_outer(Resolver* outer) { outer_ = outer; }
  Resolver* outer() const { return outer_; }

  // USE: opens the table in the chosen area (closing what was there) and selects it. An
  // alias already open on the same file is selected again without reopening; an alias open on
  // another file is err::kAliasInUse; the same file open elsewhere without AGAIN is
  // err::kFileInUse.
  Result<WorkArea*> use(const std::string& path, UseOptions options = {});
  // CREATE TABLE path (fields): created, opened exclusively in the lowest free area.
  Result<WorkArea*> create_table(const std::string& path, const std::vector<dbf::FieldSpec>& fields,
                                 std::string alias = {});
  // CREATE CURSOR alias (fields): readwrite, in the lowest free area, selected.
  Result<WorkArea*> create_cursor(std::string_view alias,
                                  const std::vector<dbf::FieldSpec>& fields);
  // CREATE CURSOR alias (field list text), e.g. "cod C(5), val N(10,2), nota M".
  Result<WorkArea*> create_cursor(std::string_view alias, std::string_view field_list);

  // SELECT n / SELECT alias; SELECT 0 picks the lowest free area.
  Status select(int n);
  Status select(std::string_view alias);
  int selected() const { return selected_; }
  // The lowest free area number (SELECT 0) and the highest (SELECT(1)).
  int lowest_free() const;
  int highest_free() const;
  WorkArea* current();
  WorkArea* area(int n);
  WorkArea* area(std::string_view alias);
  // The area an alias or number names, or an error (err::kAliasNotFound).
  Result<WorkArea*> find(std::string_view alias);

  bool used(std::string_view alias) const;
  std::string alias() const;  // ALIAS() of the current area, "" if none
  std::vector<std::pair<int, std::string>> aused() const;  // (area, alias) pairs

  // USE IN alias / CLOSE TABLES.
  Status close(std::string_view alias);
  void close(int n);
  void close_all();

  // INSERT INTO alias (fields) VALUES (values): appended in that area (buffered when the area
  // buffers), the pointer on the new row.
  Status insert_into(std::string_view alias, const NameValues& values);

  // AERROR: the errors of the last failed command, most recent first.
  const std::vector<Error>& errors() const { return errors_; }
  void clear_errors() { errors_.clear(); }
  Status note(Status s);
  void note_error(const Error& e);

  // The folder cursors are made in.
  const std::filesystem::path& temp_folder();

  // Resolver.
  Result<Slot> bind(const NameRef& ref) override;
  Result<Value> value(Slot slot) override;
  const Value* peek(Slot slot) override;
  bool text_in_place(Slot slot, std::string_view& out) override;
  bool field_in_place(Slot slot, FieldInPlace& out) override;
  bool is_array(std::string_view name) override;
  Result<Value> array_element(std::string_view name, int row, int col) override;
  Array* array(std::string_view name) override;
  Result<Array*> declare_array(std::string_view name) override;
  std::optional<Result<Value>> call(const ExternalCall& call) override;

  // The area bare names bind to while an expression of that area is bound.
  class BindScope {
   public:
    BindScope(Session& s, int area) : s_(s), saved_(s.bind_area_) { s.bind_area_ = area; }
    ~BindScope() { s_.bind_area_ = saved_; }
    BindScope(const BindScope&) = delete;
    BindScope& operator=(const BindScope&) = delete;

   private:
    Session& s_;
    int saved_;
  };

 private:
  friend class WorkArea;
  struct SlotInfo {
    int area = 0;  // 0: the outer resolver's slot
    size_t field = 0;
    Slot outer = 0;
    bool operator<(const SlotInfo& o) const {
      return std::tie(area, field, outer) < std::tie(o.area, o.field, o.outer);
    }
  };
  Slot slot_for(const SlotInfo& info);
  std::optional<Result<Value>> call_area_function(const ExternalCall& call);
  Result<WorkArea*> area_arg(const ExternalCall& call, size_t i);
  Result<WorkArea*> place(int in, std::string_view alias);
  // A table just created, with its (empty) index set so that INDEX ON works on it.
  Result<std::shared_ptr<OpenTable>> adopt(std::unique_ptr<dbf::Table> table);

  Settings settings_;
  std::filesystem::path temp_folder_;
  bool own_temp_ = false;
  Resolver* outer_ = nullptr;
  // Per area number, the mark of the area in it that field_in_place() hands out (see
  // WorkArea::field_in_place): kept for the session's life, so that a filter bound to an
  // area that has since closed reads 0 there. Declared before areas_, which go first.
  std::map<int, uint64_t> area_marks_;
  std::map<int, std::unique_ptr<WorkArea>> areas_;
  int selected_ = 1;
  int bind_area_ = 0;  // 0: the selected area
  std::vector<Error> errors_;
  std::vector<SlotInfo> slots_;
  std::map<SlotInfo, Slot> slot_index_;
  uint64_t cursor_serial_ = 0;
};

}  // namespace rt
