// Local SQL over a data session: a RowSource for a table or cursor open in a work area, a
// SourceProvider that finds what a statement names in the session, and execute(), which runs
// a statement there and fills its INTO target.
//
// WorkAreaSource reads the area's table as it is on disk (buffered changes not yet committed
// are not seen, as with the platform's SQL) without moving the area's pointer or order. Its
// index lookups use the ascending tags without FOR that hold every row (not UNIQUE): those
// whose key is a bare field, and those whose key is a compound key (compound_key.h), walked
// in a private area on the same file (USE AGAIN) that the source closes when it goes. Writes go
// through the area itself (buffering, locks, index upkeep and validation stay the area's),
// and the area's record pointer is put back afterwards.
//
// SessionSources: a name is an alias open in the session, else a table file (name, name.dbf)
// opened in the lowest free area; a (path expression) is evaluated in the session and opened
// likewise; the selected area is kept. A name that is neither is err::kAliasNotFound.
//
// execute(): INTO CURSOR name makes the cursor (closing an area open under that alias first),
// INTO TABLE path a free table, INTO ARRAY a the array (not made when no row comes, as the
// platform does); the cursor or table is selected afterwards. Parameters (?name, m.name) are
// the session's variables through its outer resolver; functions the expression library does
// not hold are asked of the session (and through it of the application's resolver).
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/dbf/table.h"
#include "runtime/session/session.h"
#include "runtime/sql/engine.h"
#include "runtime/sql/kept_images.h"
#include "runtime/sql/row_source.h"

namespace rt::sql {

class WorkAreaSource : public RowSource {
 public:
  static Result<std::shared_ptr<WorkAreaSource>> open(Session& session, WorkArea& area);
  // Use open(): it finds the tags and opens the lookup area.
  WorkAreaSource(Session& session, WorkArea& area) : session_(session), area_(area) {}
  ~WorkAreaSource() override;

  const std::vector<Column>& columns() const override { return columns_; }
  int64_t row_count() const override { return count_; }
  bool deleted(int64_t row) const override;
  Value value(int64_t row, int column) const override;
  bool text_at(int64_t row, int column, std::string_view& out) const override;
  bool number_text_at(int64_t row, int column, std::string_view& out) const override;
  bool indexed(int column) const override { return tags_.count(column) > 0; }
  std::vector<int64_t> find_equal(int column, const Value& key) const override;
  std::vector<int64_t> find_range(int column, const Value* low, const Value* high) const override;
  const std::vector<CompoundKey>& compound_keys() const override { return keys_; }
  std::optional<std::vector<int64_t>> find_key(size_t key,
                                               const std::vector<KeyMatch>& leading) const override;

  void end_reads() const override {
    hold_.reset();
    area_.table().reads_done();
  }

  Status set_value(int64_t row, int column, const Value& v) override;
  Result<int64_t> append(const std::vector<Value>& values) override;
  Status set_deleted(int64_t row) override;

 private:
  bool load(int64_t row) const;
  // The rows of compound key `key` whose key begins with `prefix`, made from `leading`;
  // `read_first`: a whole prefix is first read at once (read_key()), else walked at once.
  std::optional<std::vector<int64_t>> walk_key(WorkArea& lookup, size_t key,
                                               const std::vector<KeyMatch>& leading,
                                               const std::string& prefix, bool read_first) const;
  // The rows whose key is `key` in the lookup area's order (a text: begins with it), read
  // at once with their records; nullopt when there are too many to read so or the order
  // cannot read them so. With `keep` the records are kept for load() with the other images,
  // for lookups that come again; else they stand in the window until the next such read.
  std::optional<std::vector<int64_t>> read_key(WorkArea& lookup, const Value& key, bool keep) const;
  // The rows of the lookup area's SET KEY in its order, read in stretches that grow (each
  // under one hold of the index), their records kept for load().
  std::optional<std::vector<int64_t>> walk_stretches(WorkArea& lookup) const;
  // The lookups of a statement read under one hold of the lookup area's indexes (see
  // Order::hold_for_walk()), taken at the first and kept over the next ones. The hold lets go
  // at a stretch's end when a writer of another process waits for the indexes, or when it has
  // been held for a while, so that a statement of seconds never keeps writers out; the next
  // lookup takes it again and sees what they wrote.
  void hold_lookups(WorkArea& lookup) const;
  void stretch_read() const;
  // Before a write of the statement: what its reads learnt of the table (the loaded record,
  // the block read ahead, the hold, the kept answers, completions and images) is dropped.
  void forget_reads();
  // Puts the area's pointer back where it was before a write moved it.
  class KeepPointer;

  Session& session_;
  WorkArea& area_;
  std::vector<Column> columns_;
  int64_t count_ = 0;
  std::map<int, std::string> tags_;  // column -> tag whose key is that field
  std::vector<CompoundKey> keys_;    // the compound keys, with their tags beside
  std::vector<std::string> key_tags_;
  std::string lookup_alias_;  // the private area for lookups, empty when none
  // A join asks the same lookup again and again (every line of a document its header): the
  // last answers are kept while the source stays unchanged.
  const std::vector<int64_t>* remembered(const std::string& ask) const;
  void remember(std::string ask, const std::vector<int64_t>& rows) const;
  mutable std::unordered_map<std::string, std::vector<int64_t>> answers_;
  mutable bool walked_keys_ = false;  // answers_ may hold a compound lookup's
  // The values of component `i` of compound key `key` in the rows whose key begins with
  // `prefix` (the key made up to that component's beginning), in the tag's order and kept for
  // the statement; nullptr when the tag cannot tell them (a seek failed, or its order does not
  // follow the keys' bytes). The pointer holds until the next call.
  const std::vector<Value>* completions(size_t key, size_t i, const std::string& prefix) const;
  mutable std::unordered_map<std::string, std::vector<Value>> completions_;
  mutable dbf::Record rec_;
  mutable int64_t rec_no_ = 0;
  // The bytes of record rec_no_ where they are kept (a lookup's image, the block read ahead,
  // rec_), read in place rather than copied for each record.
  mutable std::string_view bytes_;
  // The record images the lookups read, kept for the statement's reads of them.
  mutable KeptImages images_;
  mutable std::vector<std::string> stretch_images_;  // a stretch's images, their memory reused
  mutable size_t first_stretch_ = 16;
  mutable std::vector<uint32_t> key_rows_;  // read_key()'s, their memory reused
  mutable std::string key_images_;
  // The rows and records of the last read_key() that kept none, and where load() expects the
  // next one.
  mutable std::vector<uint32_t> window_rows_;
  mutable std::string window_images_;
  mutable size_t window_next_ = 0;
  mutable std::string window_ask_;  // the compound lookup whose rows the window holds
  // Records read ahead with one read, from block_first_: a statement reads rows mostly in
  // record order, or near one another.
  mutable std::string block_;
  mutable int64_t block_first_ = 0;
  mutable uint32_t block_count_ = 0;
  mutable std::unique_ptr<Order::WalkHold> hold_;
  mutable std::chrono::steady_clock::time_point held_since_;
  mutable uint32_t held_stretches_ = 0;
};

class SessionSources : public SourceProvider {
 public:
  explicit SessionSources(Session& session) : session_(session) {}
  Result<std::shared_ptr<RowSource>> find(const TableRef& table) override;

 private:
  Session& session_;
};

// ?name parameters read from the session's variables (m.name).
ParamValues session_params(Session& session);

Result<QueryResult> execute(Session& session, std::string_view statement);

}  // namespace rt::sql
