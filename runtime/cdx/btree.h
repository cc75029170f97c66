// BTree: the B-tree of one tag (or of the tag directory) inside a compound index file:
// ordered search, stepping both ways along the leaves, insert and delete that keep the pages
// in the file's format, and a bulk build from sorted entries.
//
// Order: keys compare as bytes (inverted for a descending tag), equal keys by record number,
// lowest first; the tree is stored in that order, so a descending tag's first leaf holds its
// greatest key. Interior entries carry the greatest (key, record) below each child.
//
// A BTree caches decoded pages; `forget()` drops them (and re-reads the root) when another
// process changed the file. Positions are invalidated by any change to the tree.
//
// Damage: every page read is checked before it is used (a page pointer must be a page of the
// file past its header, a node must fit its page, keys must be in order), descents stop at a
// depth no real tree reaches, and a step to a sibling leaf must land on an entry after the one
// it left (before it, going left): a sibling link that loops, to the same page or through
// others, is found at the step that closes the loop. All of these are err::kTableDamaged
// naming the file and the tag; nothing is written, and REINDEX rebuilds the tag. An insert or
// erase reads and checks every page it changes (a neighbour it relinks must be of the same
// level and link back) before it writes the first of them.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/base/error.h"
#include "runtime/cdx/node.h"
#include "runtime/cdx/node_cache.h"
#include "runtime/cdx/page_file.h"

namespace rt::cdx {

struct KeyRecord {
  std::string key;
  uint32_t record = 0;
};

class BTree {
 public:
  // A place in the leaf level: a leaf page and an entry in it; `leaf == 0` is past either end.
  struct Position {
    uint32_t leaf = 0;
    size_t index = 0;
    bool at_end() const { return leaf == 0; }
  };

  // `name` is the tag's, for error messages (empty for the tag directory).
  BTree(PageFile& file, uint32_t header_offset, uint32_t root, KeyShape shape, bool descending,
        std::string name = {});

  uint32_t root() const { return root_; }
  KeyShape shape() const { return shape_; }
  bool descending() const { return descending_; }
  // Drops cached pages; the next access reads them again, from `root`.
  void forget(uint32_t root);

  // The first entry not before (key, record) in tree order. With `prefix`, only the first
  // key.size() bytes of each stored key take part, so a short key finds the first key that
  // begins with it (record is then ignored).
  Result<Position> lower_bound(std::string_view key, uint32_t record, bool prefix = false);
  Result<Position> first();
  Result<Position> last();
  Result<Position> next(Position p);
  Result<Position> prev(Position p);
  // Where (key, record) stands in the tree, as a share of its entries before it (0 at the
  // first, towards 1 at the last), estimated from its place in each page on the way down as
  // if every page held as many entries as its neighbours: a scroll bar's position.
  Result<double> fraction(std::string_view key, uint32_t record);
  // The entry at a position that is not at_end().
  Result<Entry> at(Position p);
  // The entries from `p` on in tree order, each handed to `take` (which leaves the tree as it
  // is) until it returns false or the tree ends.
  Status scan(Position p, const std::function<bool(const Entry&)>& take);

  // Adds an entry; an equal (key, record) pair already present is left alone.
  Status insert(std::string_view key, uint32_t record);
  // Removes an entry; false when it was not there.
  Result<bool> erase(std::string_view key, uint32_t record);

  // After a write a kill may have cut short: the leaf where (key, record) belongs must be
  // linked both ways with its neighbours, and its right neighbour must be where that one's own
  // first entry descends; else a split or a page's drop stopped half-way (err::kTableDamaged),
  // which later inserts would turn into leaves out of order.
  Status check_around(const std::string& key, uint32_t record);

  // Replaces the tree with `sorted` (in tree order), written as full leaves; the old pages
  // are abandoned. Updates the root pointer in the header.
  Status build(const std::vector<KeyRecord>& sorted);

  // Writes an empty root leaf for a new tree (used when a tag is created).
  static Status write_empty_root(PageFile& file, uint32_t page, KeyShape shape);

  // Key-then-record comparison in tree order.
  int compare(std::string_view a, uint32_t ra, std::string_view b, uint32_t rb) const;

 private:
  struct Step {
    uint32_t page;
    size_t index;
  };

  // Called at the start of each public operation, when no pointer into the cache is held.
  void trim_cache();
  Result<const Node*> load(uint32_t page);
  Status store(uint32_t page, const Node& node);
  Status write_root(uint32_t page);
  // The page at `page`, a neighbour of the page at `from` on the level `leaf` says, whose link
  // on its `left` (else right) side leads back to `from`; err::kTableDamaged when it does not.
  Result<Node> neighbour(uint32_t page, bool left, uint32_t from, bool leaf);
  // That neighbour's link set to `to`.
  Status relink(uint32_t page, bool left, uint32_t from, uint32_t to, bool leaf);
  // Ends an insert or erase that `planned` (settle()) says could be made: writes the pages it
  // stored, in order, then the new root; nothing when it could not.
  Status finish(Status planned);
  // The leaf step where the key belongs, each step on the way appended to `path` when given;
  // descend() gives the whole path.
  Result<Step> find_leaf(std::string_view key, uint32_t record, bool prefix,
                         std::vector<Step>* path);
  Result<std::vector<Step>> descend(std::string_view key, uint32_t record, bool prefix);
  // The first (front) or last entry of the tree.
  Result<Position> edge(bool front);
  // The first entry of the nearest leaf with entries right of leaf `from`, or the last one
  // left of it; past the end when there is none. Refuses a step that does not move on in tree
  // order (the leaves loop).
  Result<Position> nearest_leaf(uint32_t from, bool rightwards);
  // err::kTableDamaged naming the file and the tag.
  Error damaged(std::string_view what) const;
  std::string where() const;
  // After path.back() (at `level`) changed to `node`: write it, splitting or dropping it as
  // needed, and bring the parents' separators up to date.
  Status settle(std::vector<Step>& path, size_t level, Node node);
  size_t find_in(const Node& node, std::string_view key, uint32_t record, bool prefix) const;

  PageFile& file_;
  uint32_t header_offset_;
  uint32_t root_;
  KeyShape shape_;
  bool descending_;
  std::string name_;
  NodeCache nodes_;
  // The pages an insert or erase changes, held until every page it touches has been read and
  // checked, so that damage found on the way leaves the file as it was.
  struct Staged {
    uint32_t page = 0;
    Page bytes{};
  };
  std::vector<Staged> staged_;
  std::optional<uint32_t> staged_root_;
};

}  // namespace rt::cdx
