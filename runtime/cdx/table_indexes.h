// TableIndexes: the compound index files open on one table (its structural .cdx and any
// others opened beside it) and the tags in them, kept right on every record write.
//
// - Tags: INDEX ON (index_on), DELETE TAG [ALL], REINDEX, and the list of tags in the
//   platform's order (structural file first, each file's tags in creation order).
// - Maintenance: the object is a RecordHook of the table. check() refuses a record whose key
//   would duplicate another record's key in a candidate tag (err::kUniquenessViolated; the
//   table then writes nothing); apply() moves the record's entry in every tag whose key or
//   FOR result changed, and bumps the change counter of every file with tags for every
//   record written (a key moved or not), so the counter tells readers of the tags that a
//   record they read may have changed. Both run under the table's write lock and an
//   exclusive lock of each index file, held over the record's write, so another process
//   reading an index never sees it half-changed, nor a record out of step with its keys.
// - Sharing: every operation starts with a Section, which locks the files (shared to read,
//   exclusive to write) and re-reads them when another process changed them. While a Section
//   holds the structural file no other open can write a record of the table (each takes that
//   file's exclusive lock over its record), so the table reads its records without their
//   read guards meanwhile. A reader may hold one over a statement's reads (after_writers):
//   writers waiting for the files go first, and its next statement sees what they wrote.
// - Damage: a file that cannot be read, a key expression that no longer fits the table, or a
//   tag that points past the table's end give err::kTableDamaged or err::kIndexDoesNotMatch
//   with the table's name; reindex() rebuilds every file from its tags' expressions.
//
// - Interrupted writes: check() writes the record's intent (WriteIntent, the `.itn` side
//   file) once the files are locked, and apply() clears it when every key is in place. The
//   first Section that finds an intent left (its writer died, or it would still hold the
//   lock) repairs the tags it names before anything reads them: under the exclusive lock
//   it takes out the record's old and new keys and puts in the keys of the record as the
//   table now holds it, or rebuilds the files when a tree is damaged. An open that cannot
//   write (read-only table or index) gives err::kWriteInterrupted naming the table instead.
//   The open runs one Section, so an opener finds such a leftover at once. A Section that
//   found no side file does not look for it again while the files' counters stand where they
//   stood: the writer that makes the file raises them first, counting its write there ahead of
//   its record rather than after its keys (still once).
// - Opened without the structural file (`structural` false, after it was found missing or
//   damaged): a shared open still counts each of its record writes in that file when it
//   exists, under the file's exclusive lock and with the intent written, as a writer with the
//   tags does (its keys are not put in the tags), so that readers of the tags elsewhere never
//   take its writes for no change, nor a rewrite beside its append for a second append. A
//   write that cannot be counted so (the file read-only, damaged, or holding a dead writer's
//   intent) is refused and nothing is written. An exclusive open counts nothing: nobody else
//   has the table open to read its tags.
//
// Key and FOR expressions are compiled once per tag and evaluated over the record through a
// RecordResolver; names that are not fields go to the `outer` resolver (variables, other
// work areas), which must outlive this object. Used from one thread at a time.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/base/error.h"
#include "runtime/cdx/compound_file.h"
#include "runtime/cdx/key_encoding.h"
#include "runtime/cdx/record_resolver.h"
#include "runtime/cdx/write_intent.h"
#include "runtime/dbf/table.h"
#include "runtime/expr/expression.h"
#include "runtime/value/settings.h"

namespace rt::cdx {

// INDEX ON expression TAG tag [OF of_file] [FOR condition] [UNIQUE | CANDIDATE]
// [ASCENDING | DESCENDING].
struct TagSpec {
  std::string expression;
  std::string tag;
  std::string of_file;  // empty: the structural file
  std::string condition;
  bool unique = false;
  bool candidate = false;
  bool descending = false;
};

struct TagDescription {
  std::string name;  // upper case
  std::string file;  // path of the index file
  std::string key;   // KEY(): the expression as written
  std::string condition;
  bool unique = false;
  bool candidate = false;
  bool descending = false;
  bool structural = false;
};

class TableIndexes : public dbf::RecordHook {
 public:
  // Opens the structural index of `table` when `structural` and the table has one: the
  // header says so, or a .cdx of the table's name lies beside it. When the header says so
  // and the file is missing: err::kStructuralCdxMissing. An index file this process may not
  // write is opened for reading; the table's writes are then refused (err::kFileIsReadOnly).
  // Attaches itself to the table (once per table).
  static Result<std::shared_ptr<TableIndexes>> open(dbf::Table& table, const Settings& settings,
                                                    Resolver* outer = nullptr,
                                                    bool structural = true);
  ~TableIndexes() override;

  dbf::Table& table() const { return table_; }
  const Settings& settings() const { return settings_; }
  void set_settings(const Settings& s) { settings_ = s; }

  // SET INDEX TO file ADDITIVE: opens another compound file for this table.
  Status open_file(const std::string& path);
  // SET INDEX TO: closes every file but the structural one (nothing is deleted).
  void close_files();
  // The paths of the open files, the structural one first, the others as they were opened.
  std::vector<std::string> file_paths() const;
  Status index_on(const TagSpec& spec);
  // INDEX ON from keys the caller already has (given_keys.cpp): `keys` holds, for every record
  // of the table once, the text its key expression gives; the tag is the one index_on would
  // build, expression and all, so every later write keeps it as any other. Text keys only and
  // no FOR condition (err::kFunctionArgument); a key the expression does not give for its
  // record, among the ones checked against it, or a record missing or given twice:
  // err::kIndexDoesNotMatch, and nothing is written.
  Status index_on_keys(const TagSpec& spec, std::vector<KeyRecord> keys);
  Status delete_tag(std::string_view name);
  // DELETE TAG ALL: every tag of the structural file (the file itself goes away).
  Status delete_all_tags();
  // Rebuilds every open file from its tags' expressions; also repairs damaged pages. When the
  // files cannot all be locked for writing (one is read-only: err::kFileIsReadOnly; a lock
  // fails, or a Section of a reader holds them: err::kLockFailed) nothing is touched and the
  // error names the table.
  Status reindex();

  Result<std::vector<TagDescription>> tags();
  // The path the structural file has (or would have).
  std::string structural_path() const;

  // RecordHook
  Status check(const dbf::Table& table, uint32_t recno, std::optional<std::string_view> old_record,
               std::string_view new_record) override;
  Status apply(const dbf::Table& table, uint32_t recno, std::optional<std::string_view> old_record,
               std::string_view new_record) override;
  Status rebuilt(const dbf::Table& table) override;
  // No index file open: no write has keys to keep.
  bool idle() const override { return files_.empty() && !pending_; }

  // What navigation needs of one tag, valid inside a Section.
  struct TagAccess {
    BTree* tree;
    KeyFormat format;
    uint64_t generation;  // of the tag's file; a change means positions are stale
    bool unique;
    CompoundFile* file;  // the tag's file, alive while layout() stays the same
  };
  // Grows whenever an index file is opened or closed here (a CompoundFile* then may be gone).
  uint64_t layout() const { return layout_; }
  // Grows whenever the tags seen here change: a file opened or closed, a tag made, dropped or
  // made again (here, or by another process as a Section finds it).
  uint64_t tags_stamp() const { return tags_stamp_; }
  // A value that changes whenever another handle of the index files (another process, or
  // another opening of the table in this one) writes a record of the table or changes the
  // tags: every record write raises the files' change counters, and this handle's own are
  // left out. Read without a lock; nullopt without an index file or when a counter cannot be
  // read.
  std::optional<uint64_t> others_stamp() const;

  // An operation on the indexes: the files locked (and re-read when others changed them)
  // until it ends. Sections nest; the outermost decides the lock's kind and re-reads what
  // others changed: while it holds the lock nobody else can change the files, so the inner
  // ones read nothing. A reader that holds one over a stretch of reads (a statement's) asks
  // with `after_writers`, letting writers that wait for the files go first.
  class Section {
   public:
    Section(TableIndexes& ix, bool exclusive, bool after_writers = false);
    ~Section();
    Section(const Section&) = delete;
    Section& operator=(const Section&) = delete;
    const Status& status() const { return status_; }
    // Whether the files are locked (false only when taking the lock failed).
    bool held() const { return held_; }

   private:
    TableIndexes& ix_;
    Status status_;
    bool held_ = false;
  };

  // Whether a Section holds the files now: what was read under it stays as it is until the
  // outermost one ends.
  bool in_section() const { return depth_ > 0; }
  // Whether a writer of another open waits for one of the files (see PageFile::lock()): a
  // Section held over a long run of reads ends at the next record boundary then.
  bool writers_waiting() const;
  // Inside a Section: a tag by name (any case); err::kTagNotFound when there is none.
  Result<TagAccess> access(std::string_view tag);
  // The key a tag gives for a record image, nullopt when its FOR condition leaves the record
  // out. Needs no Section.
  Result<std::optional<std::string>> key_of(std::string_view tag, std::string_view record,
                                            uint32_t recno);

 private:
  struct OpenTag {
    std::string name;
    size_t index = 0;  // in the file's tags()
    std::string key_text, for_text;
    uint32_t header_offset = 0;
    std::optional<BoundExpression> key;
    std::optional<BoundExpression> condition;
    KeyFormat format;
    bool unique = false, candidate = false, descending = false;
    // A key that is one character field as stored: its offset in the record, copied as is.
    std::optional<size_t> direct;
  };
  struct OpenFile {
    std::unique_ptr<CompoundFile> file;
    bool structural = false;
    std::vector<OpenTag> tags;
  };

  TableIndexes(dbf::Table& table, const Settings& settings, Resolver* outer);
  Status attach_file(std::unique_ptr<CompoundFile> file, bool structural);
  // Brings a file's compiled tags in step with its directory.
  Status sync(OpenFile& f);
  Result<OpenTag> compile(const TagInfo& info, CompoundFile& file);
  void find_direct(OpenTag& tag) const;
  Result<std::optional<std::string>> evaluate(OpenTag& tag, std::string_view record,
                                              uint32_t recno);
  Status lock_all(bool exclusive, bool after_writers = false);
  void unlock_all();
  // The table is open exclusively: nobody else reads or writes its index files.
  bool sole_open() const { return table_.mode() == dbf::OpenMode::Exclusive; }
  // Under the lock: tells the table that no record can be written while it is held, when the
  // structural file is among those locked (unlock_all() takes it back).
  void hold_off_writers();
  Error damaged(const Error& e) const;
  Result<std::vector<KeyRecord>> collect(OpenTag& tag);
  // A tag name and options INDEX ON accepts.
  Status check_spec(const TagSpec& spec) const;
  // A tag's keys in tree order (UNIQUE: the first record of a key; CANDIDATE: a repeated key
  // refused).
  Status order_keys(const OpenTag& tag, std::vector<KeyRecord>& keys) const;
  Status build_tag(OpenFile& f, const TagSpec& spec, const Expression& key,
                   const std::optional<Expression>& condition);
  // The compiled tag of `spec` and its key format, nothing written yet.
  Result<OpenTag> prepare_tag(const TagSpec& spec, const Expression& key,
                              const std::optional<Expression>& condition);
  // The tag's header and tree from its ordered keys, added to file f.
  Status store_tag(OpenFile& f, const TagSpec& spec, const OpenTag& t,
                   const std::vector<KeyRecord>& keys);
  // Inside an exclusive Section: the file a new tag goes to, made or opened when needed.
  Result<OpenFile*> target_file(const TagSpec& spec);
  std::pair<OpenFile*, OpenTag*> find(std::string_view tag);
  // The structural file goes (and the table's mark of it) when its last tag does.
  Status drop_empty_structural();
  bool has_tags() const;
  // Inside the outermost Section: repairs what an intent left names (see above), taking the
  // exclusive lock for it when `exclusive` is false and giving it back after.
  Status settle_intent(bool exclusive);
  // Under the lock: the layout and the counters of the files as last seen, when the structural
  // file is among them (every writer of the table holds and counts in that one); nullopt else.
  std::optional<std::vector<uint64_t>> intent_watch() const;
  // Before an intent is written under the exclusive lock: the side file opened, and when this
  // makes it, the counters of `files` raised first (see WriteIntent), which then count the
  // write itself (counted_ahead_).
  Status ready_intent(const std::vector<CompoundFile*>& files);
  bool is_counted_ahead(const CompoundFile* f) const {
    return std::find(counted_ahead_.begin(), counted_ahead_.end(), f) != counted_ahead_.end();
  }
  Status refresh_files();
  // Under the exclusive lock: the keys of the record an intent names made what the table
  // holds; the files rebuilt when a tree proves damaged. Clears the intent.
  Status repair(const PendingWrite& p);
  Status rekey(const PendingWrite& p, const std::optional<std::string>& now);
  const std::vector<std::string>& tag_names();
  // check() and apply() for the tags of the open files.
  Status check_keys(const dbf::Table& table, uint32_t recno,
                    std::optional<std::string_view> old_record, std::string_view new_record);
  Status apply_keys(const dbf::Table& table, uint32_t recno,
                    std::optional<std::string_view> old_record, std::string_view new_record);
  // A record write of a shared open that left out its structural file, while that file
  // exists: begin_count() takes the file's exclusive lock and writes the intent (refusing the
  // write when the file cannot be had, or holds a dead writer's intent), end_count() counts
  // the write in it and lets it go, abandon_count() lets it go uncounted (nothing written).
  Status begin_count(uint32_t recno, std::optional<std::string_view> old_record,
                     std::string_view new_record);
  Status end_count();
  void abandon_count();

  dbf::Table& table_;
  Settings settings_;
  Resolver* outer_;
  std::unique_ptr<RecordResolver> resolver_;
  std::vector<OpenFile> files_;
  int depth_ = 0;
  bool exclusive_ = false;  // the kind of the lock the outermost Section took
  uint64_t layout_ = 0;
  uint64_t tags_stamp_ = 0;
  bool pending_ = false;  // check() passed and holds the lock until apply()
  WriteIntent intent_;
  // intent_watch() when the side file was last found missing: while it is the same, the file
  // is still missing and is not looked for again.
  std::optional<std::vector<uint64_t>> intent_missing_at_;
  // The files whose counters the write under way has been counted in already.
  std::vector<CompoundFile*> counted_ahead_;
  bool structural_left_out_ = false;  // opened without the structural file
  std::optional<std::string> counter_path_;
  std::unique_ptr<CompoundFile> counter_;  // that file, opened to count writes only
  bool counting_ = false;                  // counter_ is locked from check() to apply()
  std::vector<std::string> tag_names_;
  uint64_t tag_names_stamp_ = UINT64_MAX;
};

}  // namespace rt::cdx
