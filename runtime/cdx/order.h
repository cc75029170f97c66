// Order: a table walked in the order of one of its tags, the way a work area with SET ORDER
// moves: top, bottom, skip either way, SEEK (SET EXACT, SET NEAR), KEYMATCH, and placing the
// pointer on a given record. SET DELETED ON is honoured by skipping deleted records; a FOR
// tag holds only the records its condition lets in. set_reversed() walks the tag backwards
// (SET ORDER ... DESCENDING), whatever order the tag itself has.
//
// Every move returns the record number the pointer lands on, 0 past either end (EOF / BOF).
// The position is kept as (key, record), so moves stay right when this or another process
// changes the index between them: a move re-finds its place when the file changed. An entry
// that points past the table's end is err::kIndexDoesNotMatch, named with the table; pages
// that loop or overrun end the move with err::kTableDamaged naming the file and the tag (see
// btree.h), also when deleted records are being skipped.
//
// Speed: a move takes the index's lock (a Section) only when it must read the tree. It then
// keeps the entries ahead of it in the walking direction (a batch that grows as the walk goes
// on), and the next moves take them from there while the file's change counter, read with
// one pread and no lock, and its generation in this process still are those the batch was
// read at. Every change to a tree and every record write of the table is counted (see
// TableIndexes), so an unchanged counter means that neither the tree nor a record changed.
// With set_reading(), moves also give the record they land on (record()): a batch's records
// are read under the index's lock with one read guard over them (dbf::Table::read_records),
// so they are whole and agree with their keys, and a walk never hands out a key out of order.
// Inside a Section held around a walk the counter is not read at all: nobody can change the
// file then. A move to the top or bottom starts from a batch read from that end while the
// counter has not moved.
// Once the counter moved, the next move asks whether appends were all that happened: the
// table grew by as many records as the counter moved (each record write counts once, so any
// change to an existing record shows as a shortfall). Then the batch still holds, unless one
// of the new records has its key between the batch's first and last entry; the new records
// are read whole and their keys made by this process. Otherwise, or then, the move reads the
// tree again under the lock and finds its place from the last key it handed out.
// The question is first put without the lock, so that a walk does not wait for a process
// that appends: with the counter read, then the count and the new records, then whether a
// writer holds the index's exclusive lock (asked without waiting), then the counter again.
// Every writer changes the table and the tree only under that lock and raises the counter
// last, before it lets go; so with the counter unchanged and no writer inside, what was read
// is what the counted changes made. With a writer inside (one at most), its record may be
// counted in the table already and not yet in the counter: only appends were counted when
// the table grew by exactly one more, and that record waits until its writer counts it. The
// new records are read without the read guard: a writer at them would be inside a change,
// which the test after the read sees, and the read is then dropped. While a writer inside
// leaves the question open, the move watches the count for a few reads and asks again a few
// times; only then, or when the answer is no, it asks under the lock.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/base/error.h"
#include "runtime/cdx/table_indexes.h"
#include "runtime/value/value.h"

namespace rt::cdx {

class Order {
 public:
  Order(std::shared_ptr<TableIndexes> indexes, std::string tag);

  const std::string& tag() const { return tag_; }
  void set_skip_deleted(bool on) { skip_deleted_ = on; }
  void set_reversed(bool on) { reversed_ = on; }
  // Moves read the record they land on too; record() gives it.
  void set_reading(bool on);
  // The walk that follows takes about `n` steps (0: not known): the batch read after a jump
  // holds that many entries (up to the largest batch) instead of starting small.
  void expect_steps(size_t n) { expect_ = n; }
  // With reading on: the record the last move landed on, as that move read it; null when
  // the pointer is off the tag or the move read none.
  const dbf::Record* record() const;
  // The key of the entry the pointer is on, when record() is the image `bytes` of `recno`:
  // the batch read the image with its entry, so this is the key the tag holds for it. Null
  // otherwise.
  const std::string* landed_key(uint32_t recno, std::string_view bytes) const;

  // With reading on: up to `n` moves on from the pointer (`forward` as next(), else as
  // prev()) taken at once from the batch while it holds, each entry's record number and image
  // appended to `recnos` and `images`; the pointer lands on the last one taken, as those moves
  // would have left it. Fewer (none) where the batch ends, no longer holds or deleted records
  // are skipped: the walk goes on by moves from there. With `within`, the run also ends
  // before the first entry whose key lies outside it.
  struct KeySpan {
    // Keys as the tag holds them, compared as bytes in value order whatever the tag's
    // direction; with `prefix` only over each bound's length (a text key begins so).
    std::string_view low, high;
    bool prefix = false;
    bool holds(std::string_view key) const;
  };
  size_t take_run(bool forward, size_t n, std::vector<uint32_t>& recnos, std::string& images,
                  const KeySpan* within = nullptr);

  Result<uint32_t> top();
  Result<uint32_t> bottom();
  Result<uint32_t> next();
  Result<uint32_t> prev();
  // Places the pointer on `recno`'s entry; false (and no position) when the tag's FOR
  // condition leaves the record out.
  Result<bool> go_record(uint32_t recno);

  // Where the record (its image `record`) stands in the walk's order, as a share of the
  // tag's entries before it (BTree::fraction); nullopt when the tag's FOR condition leaves it
  // out. The pointer does not move.
  Result<std::optional<double>> fraction(std::string_view record, uint32_t recno);

  // The entries whose key is the one `v` seeks (for a text tag: that begins with it, as
  // seek() matches without SET EXACT), deleted records too, in tree order whatever the walk's
  // direction: `recnos` holds their record numbers and `images` their records, read under one
  // lock of the index so that they agree with their keys; how many. nullopt when more than
  // `n` match (what the two hold is then not to be read). The pointer does not move.
  Result<std::optional<size_t>> entries_of(const Value& v, size_t n, std::vector<uint32_t>& recnos,
                                           std::string& images);

  struct SeekResult {
    bool found = false;
    uint32_t recno = 0;  // where the pointer is: the match, the next key with SET NEAR, or 0
  };
  // SEEK under the indexes' settings (exact, near, deleted are taken from there).
  Result<SeekResult> seek(const Value& v);
  // KEYMATCH: whether a key exists; the pointer does not move.
  Result<bool> keymatch(const Value& v);

 private:
  enum class Dir { Forward, Backward };
  // Where a move landed: the entry's key is at_.key.
  struct Step {
    bool end = true;
    uint32_t record = 0;
  };
  // One move in the physical order, from the current place (or from an end when none).
  Result<Step> move(Dir d, bool from_end);
  // Puts the pointer on the entry at `pos`, or off the tag when `pos` is past its end.
  Result<Step> land(BTree& tree, const BTree::Position& pos);
  // The next entry of the batch in direction d, when the batch still holds; nullopt when the
  // tree must be read.
  Result<std::optional<Step>> move_ahead(Dir d);
  // The first entry from that end of the tag, from a batch read from there that still holds
  // with nothing written since.
  Result<std::optional<Step>> from_edge(Dir d);
  // A batch read from an end, still holding, grows by up to `more` entries on from its far
  // end (their records read with them) under one Section; false when it no longer holds or
  // the read failed, and then it stays as it was.
  bool extend_edge(Dir d, size_t more);
  // Entry i of the batch, when it still holds (`after_appends`: also when records appended
  // since have their keys outside it).
  Result<std::optional<Step>> take_ahead(size_t i, bool after_appends);
  // Whether the batch still holds after the index's counter moved (to `now`, when it could
  // be read), which it does when records appended at the table's end were all that changed
  // and none has its key inside the batch's span. Adopts the new counter when it does. Tried
  // first without the index's lock (holds_after_appends_unlocked), then under a Section.
  bool holds_after_appends(std::optional<uint32_t> now);
  // The same without a lock, from the count, the new records, whether a writer is inside a
  // change and the counter read again. Unknown when these cannot tell, WriterInside when they
  // cannot tell while a writer is inside a change (once it is out, they may).
  enum class Judged { Holds, Fails, Unknown, WriterInside };
  Judged judge_appends_unlocked(uint32_t now);
  // Whether none of the n record images in `records`, numbered from `first`, has a key inside
  // the batch's span in `tree`'s order.
  bool new_keys_outside(const BTree& tree, std::string_view records, uint32_t first, uint32_t n);
  // Inside a Section, after a landing at `pos`: the batch from there on in direction d, and
  // with reading on the records of it.
  Status fill(BTree& tree, const TableIndexes::TagAccess& access, const BTree::Position& pos,
              Dir d);
  void forget_ahead();
  Result<uint32_t> walk(Dir d, bool from_end);
  Result<bool> visible(uint32_t recno);
  Status check_record(uint32_t recno);
  Result<Step> lookup(const Value& v, std::string& key, bool& prefix);

  std::shared_ptr<TableIndexes> ix_;
  std::string tag_;
  bool skip_deleted_ = false;
  bool reversed_ = false;
  // Where the pointer is: the entry's key and record, and its page position, which holds
  // only while the index is still at `generation`.
  struct Place {
    bool placed = false;
    std::string key;
    uint32_t record = 0;
    BTree::Position pos;
    uint64_t generation = ~0ull;
  };
  Place at_;

  // The entries around the pointer as one Section read them, in tree order, with their
  // places and (reading on) their record images; `at` is the pointer's.
  struct Ahead {
    bool valid = false;
    std::vector<Entry> entries;
    std::vector<BTree::Position> positions;
    std::string records;
    size_t at = 0;
    CompoundFile* file = nullptr;
    const BTree* tree = nullptr;  // the tag's tree in `file`, alive while `generation` holds
    uint64_t layout = 0;
    uint64_t generation = 0;
    uint32_t version = 0;
    std::optional<uint32_t> count;  // the table's record count at `version`
    bool positions_stale = false;   // the tree grew since: positions are found again by key
    // The end of the tag the batch was read from (its first entry in that direction is the
    // tag's first), when it was.
    std::optional<Dir> edge;
  };
  Ahead ahead_;
  std::string added_;  // records appended since the batch was read, while judging them
  size_t batch_ = 0;
  size_t expect_ = 0;
  bool reading_ = false;
  bool landed_ = false;  // record_ is the record of the entry the pointer is on
  dbf::Record record_;
};

}  // namespace rt::cdx
