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
#pragma once

#include <cstdint>
#include <memory>
#include <string>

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

  Result<uint32_t> top();
  Result<uint32_t> bottom();
  Result<uint32_t> next();
  Result<uint32_t> prev();
  // Places the pointer on `recno`'s entry; false (and no position) when the tag's FOR
  // condition leaves the record out.
  Result<bool> go_record(uint32_t recno);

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
  struct Step {
    bool end = true;
    Entry entry;
  };
  // One move in the physical order, from the current place (or from an end when none).
  Result<Step> move(Dir d, bool from_end);
  // Puts the pointer on the entry at `pos`, or off the tag when `pos` is past its end.
  Result<Step> land(BTree& tree, const BTree::Position& pos);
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
};

}  // namespace rt::cdx
