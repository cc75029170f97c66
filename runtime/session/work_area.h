// rt::WorkArea: one numbered work area of a data session: a table or cursor open under an
// alias, with its own record pointer, order, filter, relations, buffering and locks. The
// commands read like the platform's: go_top(), skip(), locate(), scan(), replace(),
// append_blank(), tableupdate() ...
//
// Promises:
// - Navigation honours the current order, the filter and SET DELETED of the session; at EOF
//   the pointer is on the blank phantom record (RECNO() = RECCOUNT() + 1), BOF stays on the
//   first visible record. GO n of a record that does not exist is err::kRecordOutOfRange and
//   the pointer does not move.
// - Without buffering every change is written at once (under the record lock the table takes,
//   the header lock for appends). Under buffering, changes stay in the area until
//   tableupdate(); a commit compares the disk record with the record as read and refuses a
//   row changed since (err::kUpdateConflict) unless forced, writing nothing of that row.
//   Pessimistic modes lock a row on its first change. Row buffering commits the row when the
//   pointer leaves it; a failing implicit commit keeps the pointer where it is.
// - Reads ahead: a walk in record order reads blocks of about 256 KB within one command only
//   (SCAN, COUNT, LOCATE) and drops them at a write through any area of this process; a walk
//   in tag order takes its rows from the order's batches (cdx::Order), which hold only while
//   the index's change counter, checked at every step, stays put. No row is half-written.
// - Errors are rt::Status / rt::Result values with the platform's numbers; the session keeps
//   the last ones for AERROR.
// A WorkArea belongs to its Session and is used from the session's thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/cdx/table_indexes.h"
#include "runtime/dbf/table.h"
#include "runtime/expr/expression.h"
#include "runtime/session/commit_target.h"
#include "runtime/session/order.h"
#include "runtime/session/row_buffer.h"
#include "runtime/session/scope.h"

namespace rt {

class Session;
struct OpenTable;

// Field names with values, as SCATTER gives them and GATHER and INSERT take them.
using NameValues = std::vector<std::pair<std::string, Value>>;

// One row of AFIELDS().
struct FieldInfo {
  std::string name;  // upper case
  char type = 'C';
  int width = 0;
  int decimals = 0;
  bool nullable = false;
  bool binary = false;
  uint32_t autoinc_next = 0;
  int autoinc_step = 0;
};

// SET RELATION TO expr INTO target.
struct Relation {
  std::string expression;
  std::string target;  // alias, lower case
};

// Where a cursor's rows come from, as CURSORGETPROP("SourceType") and ("SQL") give it:
// 3 a table or a plain cursor, 1 a local view, 2 a remote view, above 100 a cursor filled by
// a cursor adapter; `sql` is the statement of a view or adapter (empty for a table).
struct CursorSource {
  int type = 3;
  std::string sql;
};

class WorkArea {
 public:
  WorkArea(Session& session, int number, std::string alias, std::shared_ptr<OpenTable> table);
  ~WorkArea();
  WorkArea(const WorkArea&) = delete;
  WorkArea& operator=(const WorkArea&) = delete;

  int number() const { return number_; }
  // Tells this opening of an area from any other in the process (the same number and alias
  // opened again gets a new one): a holder of a number and an alias checks it to see that
  // the area it found is still the one it bound to.
  uint64_t opening() const { return opening_; }
  const std::string& alias() const { return alias_; }  // upper case, as ALIAS() gives it
  std::string dbf() const;                             // the full file name behind the alias
  bool is_cursor() const;
  dbf::Table& table();
  const dbf::Table& table() const;
  Session& session() { return session_; }

  // Fields.
  size_t fcount() const;
  std::string field(size_t i) const;  // FIELD(i + 1): upper case
  std::optional<size_t> field_index(std::string_view name) const;
  std::vector<FieldInfo> afields() const;
  // Field i (or by name) of the current record; blank at EOF.
  Result<Value> value(size_t i) const;
  Result<Value> value(std::string_view name) const;
  // Field i of the current record decoded once per record and kept, for bound expressions;
  // nullptr when it cannot be decoded (value() then says why).
  const Value* peek(size_t i);
  // Field i's bytes in the current record when it is a character field that is not null, as
  // peek() would give it as text (Resolver::text_in_place).
  bool text_in_place(size_t i, std::string_view& out) const;
  // Where field `i` lies in the current record when it is a character field that is never
  // null (Resolver::field_in_place). The place holds while this area keeps its table's
  // layout: a rebuild of the table, or another area in this number, moves the mark that
  // `out.layout` points at, which the session keeps.
  bool field_in_place(size_t i, FieldInPlace& out);

  // Navigation.
  Status go_top();
  Status go_bottom();
  Status go(int32_t recno);
  Status skip(int32_t n = 1);
  // The pointer to EOF without a walk (GO BOTTOM + SKIP for callers that restore a position).
  Status go_eof();
  bool eof() const { return eof_; }
  bool bof() const { return bof_; }
  // The record numbers the area shows, in its order, under its filter, SET KEY and SET
  // DELETED, read without committing a row-buffered change; the pointer (EOF, BOF and FOUND()
  // too) ends where it was.
  Result<std::vector<int32_t>> visible_records();
  // The same for a stretch of them: at most `at_most` records going forward (dir > 0) or
  // backward (dir < 0) from record `from`, `from` itself left out; from the top (or the bottom
  // going backward) when `from` is 0. Fewer than asked means the walk reached the end.
  // With `images`, the records as the walk read them from the disk, one per record number
  // (empty for a row the area buffers a change of), in its first entries: entries it already
  // holds are written over (their memory serves again), and those beyond the records found are
  // left as they were.
  Result<std::vector<int32_t>> visible_records(int32_t from, int dir, size_t at_most,
                                               std::vector<std::string>* images = nullptr);
  bool found() const { return found_; }
  int32_t recno() const;
  uint32_t reccount() const;
  bool deleted() const { return rec_.deleted(); }

  // LOCATE FOR cond [scope] / CONTINUE: found() says whether a record was found; otherwise
  // the pointer is at EOF (or after the last record of a WHILE / NEXT scope).
  Status locate(std::string_view for_cond, Scope scope = Scope::all());
  Status continue_locate();
  // SCAN [scope] [FOR] [WHILE] ... ENDSCAN: `body` is called on each record; it returns true
  // to go on, false to leave the loop (EXIT). The pointer is left where the loop ended.
  Status scan(const Scope& scope, const std::function<Result<bool>()>& body);
  // COUNT [scope] TO.
  Result<uint32_t> count(const Scope& scope = Scope::all());

  // Filter, order, relations.
  Status set_filter(std::string_view cond);
  const std::string& filter() const { return filter_text_; }
  Status set_order(std::string_view tag);  // empty: record order
  std::string order() const;               // tag name, empty in record order
  Order* current_order() { return order_.get(); }
  // SEEK value in the current order: found() and eof() set; with SET NEAR ON a failed seek
  // leaves the pointer on the next key in order.
  Result<bool> seek(const Value& key);
  // SET KEY TO value (rows whose key begins with it) / SET KEY TO RANGE lo, hi, in the current
  // order: navigation, SCAN and COUNT see only those rows. clear_key() (SET KEY TO) ends it;
  // changing the order ends it too.
  Status set_key(const Value& value) { return set_key_range(value, value); }
  Status set_key_range(const Value& lo, const Value& hi);
  void clear_key();
  bool has_key_range() const { return key_lo_.has_value(); }
  // The range set, nullopt without one.
  std::optional<std::pair<Value, Value>> key_range() const {
    if (!key_lo_ || !key_hi_) return std::nullopt;
    return std::pair<Value, Value>(*key_lo_, *key_hi_);
  }
  // INDEX ON ... TAG ...: builds the tag (exclusive use for a shared table's structural
  // index, as the platform requires) and makes it the current order.
  Status index_on(const cdx::TagSpec& spec);
  // The same from keys the caller already has, one per record of the table (see
  // cdx::TableIndexes::index_on_keys).
  Status index_on_keys(const cdx::TagSpec& spec, std::vector<cdx::KeyRecord> keys);
  Status delete_tag(std::string_view tag);
  // SET INDEX TO path ADDITIVE: opens a further index file (.cdx unless named) for the table.
  Status set_index_additive(const std::string& path);
  // SET INDEX TO: closes the table's index files other than its structural one; an order
  // whose tag was in one of them ends (record order).
  Status close_index_files();
  // The table's open index files, the structural one first (empty without an index).
  std::vector<std::string> index_files() const;
  // The tags with their files and keys, in index order.
  Result<std::vector<cdx::TagDescription>> tag_descriptions();
  // TAG(n) names, in index order.
  std::vector<std::string> tags() const;
  Status set_relation(std::string_view expr, std::string_view target, bool additive = true);
  void clear_relations() { relations_.clear(); }
  Status clear_relation(std::string_view target);
  const std::vector<Relation>& relations() const { return relations_; }
  // SET SKIP TO: the comma list of relation targets this area steps through one to many, as
  // it was set. It is kept and reported only; navigation does not yet repeat parent rows.
  void set_skip(std::string_view targets) { skip_ = std::string(targets); }
  const std::string& skip_list() const { return skip_; }

  // The source of the rows (a table unless the opener of a view or adapter says otherwise).
  void set_source(CursorSource source) { source_ = std::move(source); }
  const CursorSource& source() const { return source_; }
  // Counts the writes made to the table through any area of this process, so that
  // something built from its rows can tell it is out of date.
  uint64_t write_generation() const;
  // A value that changes whenever others write a record of the table: another process, or
  // another opening of the table in this process (as the table's index files count the
  // writes, OrderSource::others_stamp); nullopt for a table without an index file.
  std::optional<uint64_t> others_stamp() const;

  // Changes.
  Status append_blank();
  // Appends a record made from table().blank() and table().set(), as APPEND FROM does.
  Status append_record(dbf::Record rec);
  // REPLACE f WITH value ... [scope]; the default scope is the current record.
  Status replace(const NameValues& values, const Scope& scope = {});
  // REPLACE f WITH expr ...: each expression is evaluated on the record it replaces.
  Status replace_expr(const std::vector<std::pair<std::string, std::string>>& assigns,
                      const Scope& scope = {});
  Status delete_records(const Scope& scope = {});
  Status recall(const Scope& scope = {});
  Status blank();
  // SCATTER [FIELDS list] [MEMO] [BLANK]; an empty list means every field (memos only with
  // `memo`).
  Result<NameValues> scatter(const std::vector<std::string>& fields = {}, bool memo = true,
                             bool blank = false) const;
  // GATHER: fields named in `values` that the table has are written; others are ignored.
  Status gather(const NameValues& values, bool memo = true);
  Status pack();
  Status zap();
  // ZAP and a new content in one (exclusive use): `fill` appends the rows that replace the
  // table's; the index tags, whatever files hold them, are built once over the rows the table
  // holds when it returns (failed or not), and the area goes to the top once, following its
  // relations then. A failure of `fill` is given back as it is, not noted.
  Status refill(const std::function<Status()>& fill);

  // ALTER TABLE on this area's table (exclusive use).
  Status add_column(const dbf::FieldSpec& spec);
  Status alter_column(std::string_view name, const dbf::FieldSpec& spec);
  Status drop_column(std::string_view name);

  // Buffering.
  Status set_buffering(Buffering mode);
  Buffering buffering() const { return buffering_; }
  // GETFLDSTATE(n) (n = 0 the deletion mark) and by name; GETFLDSTATE(-1) as one text.
  Result<int> getfldstate(int n) const;
  Result<int> getfldstate(std::string_view field) const;
  std::string getfldstate_all() const;
  int32_t getnextmodified(int32_t recno) const { return buffer_.next_after(recno); }
  Result<Value> oldval(std::string_view field) const;
  Result<Value> curval(std::string_view field) const;
  // TABLEUPDATE(rows, force): 0 the current row, 1 all rows stopping at the first failure, 2
  // all rows going on, the failed ones listed in `failed`. True when everything was written;
  // the errors are in the session's list.
  Result<bool> tableupdate(int rows = 0, bool force = false,
                           std::vector<int32_t>* failed = nullptr);
  // TABLEREVERT(all): the number of rows reverted; reverted appended rows vanish.
  int tablerevert(bool all = false);
  bool has_changes() const { return !buffer_.empty(); }
  // Buffered rows are committed through `target` instead of the area's table (a remote
  // cursor); null restores the local commit.
  void set_commit_target(std::shared_ptr<CommitTarget> target) {
    commit_target_ = std::move(target);
  }
  CommitTarget* commit_target() const { return commit_target_.get(); }

  // Locks.
  Result<bool> rlock();
  Result<bool> rlock(int32_t recno);
  Result<bool> flock();
  void unlock();
  void unlock_record(int32_t recno);
  Status flush();

  // The area's view of the current record (buffered image when edited), for the resolver.
  const dbf::Record& record() const { return rec_; }
  // Binds `text` as an expression evaluated in this area (bare names are its fields).
  Result<BoundExpression> bind(std::string_view text);

  // Re-positions children of this area after a move (SET RELATION).
  Status follow_relations();
  // While one lives, the area's moves leave its related areas where they are: for a walk
  // that only takes record numbers and then puts the pointer back, which positions them again
  // (a move made after it ends). A filter still sees them: they follow for each record it
  // judges, so the records visible are the same.
  class RelationsHeld {
   public:
    explicit RelationsHeld(WorkArea& area) : area_(area) { ++area_.relations_held_; }
    ~RelationsHeld() { --area_.relations_held_; }
    RelationsHeld(const RelationsHeld&) = delete;
    RelationsHeld& operator=(const RelationsHeld&) = delete;

   private:
    WorkArea& area_;
  };

 private:
  friend class Session;

  Status commit_if_row_left();
  Status load(int32_t recno);  // makes recno current (>0 disk, <0 appended)
  Status read_disk(uint32_t recno);
  void set_eof();
  // The current record passes SET DELETED, SET KEY and the filter; `in_key_range`: the caller
  // found it inside SET KEY's range already.
  Result<bool> visible(bool in_key_range = false);
  // Where the current record lies against SET KEY: -1 before the range, 0 in it, 1 after.
  Result<int> key_side();
  Status key_top();
  Status key_bottom();
  Result<int32_t> next_in_order(int32_t from, int dir);  // raw neighbour, 0 at the end
  Result<int32_t> first_in_order(int dir);
  // Moves from the current record to the next visible one in direction dir; false at the end.
  Result<bool> step(int dir);
  Status land(bool moved_off_end_forward);
  Result<bool> condition(const std::optional<BoundExpression>& e);
  Status for_each(const Scope& scope, bool default_all, const std::function<Result<bool>()>& body);
  // skip(1) of a scan.
  Status scan_next();
  Status edit_current(const std::function<Status(dbf::Record&)>& change);
  // Sets field i of the record being edited; memos of a buffered row wait in the buffer.
  Status set_field(dbf::Record& rec, size_t i, const Value& v);
  const Value* pending_memo(size_t i) const;
  Status write_unbuffered(dbf::Record& rec, bool append);
  Status commit_row(int32_t recno, bool force);
  // INDEX ON through `build` over the table's indexes, then the new tag as the order.
  Status build_order(const cdx::TagSpec& spec,
                     const std::function<Status(cdx::TableIndexes&)>& build);
  Status note(Status s);
  // The current record changed: decoded fields are stale, and the fields may lie elsewhere
  // when the table was rebuilt.
  void record_changed() {
    ++record_stamp_;
    if (table().layout_stamp() != marked_layout_) remark();
  }
  // A new mark for field_in_place(), for the table's layout now.
  void remark();

  Session& session_;
  int number_;
  uint64_t opening_;
  std::string alias_;
  std::shared_ptr<OpenTable> open_;

  dbf::Record rec_;  // current record: as read, or the buffered image
  uint64_t record_stamp_ = 1;
  // field_in_place(): the session's mark for this area number, this area's own mark and
  // the table layout it stands for.
  uint64_t* mark_ = nullptr;
  uint64_t own_mark_ = 0;
  uint64_t marked_layout_ = 0;
  std::vector<Value> decoded_;
  std::vector<uint64_t> decoded_stamp_;
  // Read-ahead of the record-order walks inside one scan: records [block_first_,
  // block_first_ + block_count_) as one read gave them, valid while the table's write
  // generation is block_generation_.
  bool scanning_ = false;
  std::string block_;
  uint32_t block_first_ = 0;
  uint32_t block_count_ = 0;
  uint64_t block_generation_ = 0;
  // The record the order's last move landed on, which the move read: load() takes it
  // from the order when it loads that record next (0: none).
  int32_t order_landed_ = 0;
  int32_t recno_ = 0;  // 0 at EOF
  bool eof_ = true;
  bool bof_ = true;
  bool found_ = false;

  std::string filter_text_;
  std::optional<BoundExpression> filter_;
  std::unique_ptr<Order> order_;
  // Orders left by SET ORDER, taken again by a switch back while the tags stay the same: an
  // area that goes between two or three tags does not open them again each time.
  std::vector<std::unique_ptr<Order>> spare_orders_;
  uint64_t spare_stamp_ = 0;
  std::optional<Value> key_lo_, key_hi_;
  std::vector<Relation> relations_;
  std::vector<BoundExpression> relation_exprs_;
  std::string skip_;
  CursorSource source_;

  std::optional<BoundExpression> locate_for_;
  std::optional<BoundExpression> locate_while_;

  Buffering buffering_ = Buffering::None;
  bool keep_row_ = false;   // visible_records() walks without the row-leaving commit
  int relations_held_ = 0;  // RelationsHeld alive: moves do not follow the relations
  RowBuffer buffer_;
  std::shared_ptr<CommitTarget> commit_target_;
};

}  // namespace rt
