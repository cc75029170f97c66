/*
 * Searches, walks, edits and bulk-builds the key tree of one tag, decoding its pages into a cache
 * that the operations share. A lookup goes down from the root by separators, each a copy of the
 * last entry of the child it points to; a walk then follows the links between sibling leaves. An
 * edit records the path down, changes the leaf and lets settle() carry the change upwards, which
 * only stages pages in memory. finish() then writes them in staged order and the root offset last,
 * and empties the cache if anything failed. build() bypasses the staging and writes whole levels,
 * leaves first.
 */
#include "runtime/cdx/btree.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>

#include "runtime/cdx/tag_header.h"

namespace rt::cdx {

namespace {

// Deeper than any tree of 2^32 entries, even of 240-byte keys (two per interior page).
constexpr size_t kMaxDepth = 64;
// Decoded pages kept at most; beyond this the cache starts again (a big tag's walk would
// otherwise hold the whole tree decoded).
constexpr size_t kMaxCached = 8192;

// memcmp may return any nonzero int; folded to -1, 0 or 1, the result can be negated for
// descending tags without overflow.
int sign(int c) { return c < 0 ? -1 : (c > 0 ? 1 : 0); }

// Bytes compare as unsigned values, and when one key is the start of the other the shorter comes
// first: "AB" sorts before "ABC".
int compare_bytes(std::string_view a, std::string_view b) {
  const int c = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
  if (c != 0) return sign(c);
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

}  // namespace

// No page is read here, so a wrong root offset shows up at the first load.
BTree::BTree(PageFile& file, uint32_t header_offset, uint32_t root, KeyShape shape, bool descending,
             std::string name)
    : file_(file),
      header_offset_(header_offset),
      root_(root),
      shape_(shape),
      descending_(descending),
      name_(std::move(name)) {}

std::string BTree::where() const {
  return name_.empty() ? std::string("its tag list") : fmt::format("tag {}", name_);
}

// Only builds the error; the caller has to return it.
Error BTree::damaged(std::string_view what) const {
  return Error(err::kTableDamaged,
               fmt::format("index file {} is damaged: {} {}", file_.path(), where(), what));
}

// Called as an operation starts and not from load(), because a running operation holds pointers
// into the cache that clearing would leave dangling. One long operation may therefore go past the
// limit.
void BTree::trim_cache() {
  if (nodes_.size() > kMaxCached) nodes_.clear();
}

// Cached pages belong to the tree as it was known so far, so they go together with the old root.
void BTree::forget(uint32_t root) {
  nodes_.clear();
  root_ = root;
}

// Descending reverses the keys but not the record numbers: "B" comes before "A", yet record 1
// still comes before record 2 under the same key. Inserts, seeks and the check in load() all rely
// on this one order.
int BTree::compare(std::string_view a, uint32_t ra, std::string_view b, uint32_t rb) const {
  int c = compare_bytes(a, b);
  if (descending_) c = -c;
  if (c != 0) return c;
  return ra < rb ? -1 : (ra > rb ? 1 : 0);
}

// Binary search for the first entry that is not before the target. With prefix set, the record is
// ignored and just the first key.size() bytes count: among "AB", "AC1" and "AC2", the prefix "AC"
// gives index 1. In an interior page the result is the child to enter, since a separator is the
// highest entry below it.
size_t BTree::find_in(const Node& node, std::string_view key, uint32_t record, bool prefix) const {
  const auto before = [&](const Entry& e) {
    if (prefix) {
      int c = compare_bytes(std::string_view(e.key).substr(0, key.size()), key);
      return (descending_ ? -c : c) < 0;
    }
    return compare(e.key, e.record, key, record) < 0;
  };
  size_t lo = 0, hi = node.entries.size();
  while (lo < hi) {
    const size_t mid = (lo + hi) / 2;
    if (before(node.entries[mid]))
      lo = mid + 1;
    else
      hi = mid;
  }
  // Equals the entry count when every entry lies before the target; callers must handle that
  // before indexing.
  return lo;
}

// The pointer refers to the node inside the cache and is good until that node is taken, erased or
// cleared. Checks run when a page is decoded, not again for a page already held.
Result<const Node*> BTree::load(uint32_t page) {
  if (const Node* held = nodes_.find(page)) return held;
  // The first two pages are the file's header; kNoPage is not aligned.
  if (page < kHeaderSize || page % kPageSize != 0)
    return damaged(fmt::format("points to page {}, which is not a page of its tree", page));
  // The lower layers know the page but not the tag, so the tag is added to the message while the
  // error number stays the same for the application.
  const auto in_tag = [&](const Error& e) {
    return Error(e.number, fmt::format("{} ({})", e.message, where()));
  };
  auto raw = file_.page(page);
  if (!raw) return in_tag(raw.error());
  auto node = decode_node(**raw, shape_, file_.path(), page);
  if (!node) return in_tag(node.error());
  // Keys out of order would make seeks land wrong; such a page is damage, not data.
  for (size_t i = 1; i < node->entries.size(); ++i) {
    const Entry& a = node->entries[i - 1];
    const Entry& b = node->entries[i];
    // Equality is refused too: a key may repeat with rising record numbers, but the same key and
    // record may not occur twice.
    if (compare(a.key, a.record, b.key, b.record) >= 0)
      return damaged(fmt::format("has keys out of order in the page at offset {}", page));
  }
  return &nodes_.put(page, std::move(*node));
}

// Stages the page for finish() and updates the cache at once, so later loads in the same operation
// see the new content although the file still has the old.
Status BTree::store(uint32_t page, const Node& node) {
  Staged staged{page, {}};
  // A page read back from a damaged file may not fit once packed our way.
  if (!encode_node(node, shape_, staged.bytes))
    return damaged(fmt::format("has a page at offset {} that does not fit when rewritten", page));
  staged_.push_back(std::move(staged));
  nodes_.put(page, node);
  return Status::ok();
}

// The root offset is stored low byte first: 0x00012400 becomes 00 24 01 00. root_ changes only
// after the write has succeeded, so a failure leaves the old root in use.
Status BTree::write_root(uint32_t page) {
  const uint8_t bytes[4] = {uint8_t(page), uint8_t(page >> 8), uint8_t(page >> 16),
                            uint8_t(page >> 24)};
  if (Status s = file_.write_raw(header_offset_, bytes, 4); !s) return s;
  root_ = page;
  return Status::ok();
}

// Takes the result of planning and writes the staged pages if it was good. The staging members are
// emptied first in either case, so a failed plan leaves nothing behind for the next edit. Pages go
// out in the order they were staged, stopping at the first failure.
Status BTree::finish(Status planned) {
  std::vector<Staged> staged = std::move(staged_);
  staged_.clear();
  const std::optional<uint32_t> root = staged_root_;
  staged_root_.reset();
  Status s = std::move(planned);
  for (size_t i = 0; s && i < staged.size(); ++i)
    s = file_.write_page(staged[i].page, staged[i].bytes);
  // The root offset goes last, so the header does not point to a page that is still unwritten.
  if (s && root) s = write_root(*root);
  // The cache holds the pages as planned: without the writes they are not the file's.
  if (!s) nodes_.clear();
  return s;
}

// Returns a copy, which the caller can change without touching the cached node.
Result<Node> BTree::neighbour(uint32_t page, bool left, uint32_t from, bool leaf) {
  auto n = load(page);
  if (!n) return n.error();
  // A neighbour of another level, or one that does not link back, is a chain that a rewrite
  // of its link would only cut further.
  if ((*n)->is_leaf() != leaf)
    return damaged(fmt::format("has the page at offset {} linked to the {} page at {}", from,
                               leaf ? "interior" : "leaf", page));
  // The flag names the link to read in the neighbour, not the side it lies on: the right neighbour
  // of a page is checked with left = true, as its left link must lead back.
  const uint32_t back = left ? (*n)->left : (*n)->right;
  if (back != from)
    return damaged(
        fmt::format("has the page at offset {} linked to the page at {}, which links "
                    "back to {}",
                    from, page, back));
  return **n;
}

// Points the neighbour's link from one page to another, after neighbour() has confirmed that it
// led to the first.
Status BTree::relink(uint32_t page, bool left, uint32_t from, uint32_t to, bool leaf) {
  auto n = neighbour(page, left, from, leaf);
  if (!n) return n.status();
  (left ? n->left : n->right) = to;
  return store(page, *n);
}

// Goes from the root to the leaf where the target is or would be inserted. If path is given, it
// receives each page with the index chosen in it, root first and leaf last. The leaf's index may
// equal its entry count, while interior indexes always name an existing child.
Result<BTree::Step> BTree::find_leaf(std::string_view key, uint32_t record, bool prefix,
                                     std::vector<Step>* path) {
  uint32_t page = root_;
  for (size_t depth = 0;; ++depth) {
    if (depth > kMaxDepth)
      return damaged(fmt::format("is deeper than {} levels (its pages loop)", kMaxDepth));
    auto n = load(page);
    if (!n) return n.error();
    const Node& node = **n;
    size_t idx = find_in(node, key, record, prefix);
    if (node.is_leaf()) {
      if (path) path->push_back({page, idx});
      return Step{page, idx};
    }
    if (node.entries.empty())
      return damaged(fmt::format("has an empty interior page at offset {}", page));
    // A target above every separator belongs in the last child: with separators 10 and 20, target
    // 25 gives index 2, which becomes 1. An insert there raises the separator afterwards, in
    // settle().
    if (idx == node.entries.size()) idx = node.entries.size() - 1;
    if (path) path->push_back({page, idx});
    page = node.entries[idx].child;
  }
}

// On success the path holds at least the leaf, so callers may use back() unchecked.
Result<std::vector<BTree::Step>> BTree::descend(std::string_view key, uint32_t record,
                                                bool prefix) {
  std::vector<Step> path;
  if (auto leaf = find_leaf(key, record, prefix, &path); !leaf) return leaf.error();
  return path;
}

// When all entries of the leaf found lie before the target, the answer is the first entry of the
// next non-empty leaf, or the end position if there is none.
Result<BTree::Position> BTree::lower_bound(std::string_view key, uint32_t record, bool prefix) {
  trim_cache();
  auto leaf = find_leaf(key, record, prefix, nullptr);
  if (!leaf) return leaf.error();
  auto n = load(leaf->page);
  if (!n) return n.error();
  if (leaf->index < (*n)->entries.size()) return Position{leaf->page, leaf->index};
  return nearest_leaf(leaf->page, true);
}

// Estimates where an entry lies, from 0 to 1, without walking the leaves. at is the share of the
// tree before the current page and span the share below it. With a root over leaves of 30 and 10
// entries and a target at index 5 of the second, the root gives at = 0.75 and span = 0.25, and the
// leaf adds 0.25 * 5 / 10, making 0.875.
Result<double> BTree::fraction(std::string_view key, uint32_t record) {
  trim_cache();
  auto path = descend(key, record, false);
  if (!path) return path.error();
  double at = 0, span = 1;
  for (size_t level = 0; level < path->size(); ++level) {
    const Step& step = (*path)[level];
    auto n = load(step.page);
    if (!n) return n.error();
    const size_t count = (*n)->entries.size();
    if (count == 0) break;
    // A target past the leaf's end counts as its last entry.
    const size_t i = std::min(step.index, count - 1);
    if (level == 0 && !(*n)->is_leaf()) {
      // The root's children are weighed by their own entries: the last of them, filled
      // last, often holds far fewer than the others.
      std::vector<uint32_t> children;
      for (const Entry& e : (*n)->entries) children.push_back(e.child);
      double before = 0, total = 0, mine = 0;
      for (size_t k = 0; k < children.size(); ++k) {
        auto c = load(children[k]);
        if (!c) return c.error();
        // An empty child still weighs 1, which keeps total above zero for the divisions.
        const double w = static_cast<double>(std::max<size_t>(1, (*c)->entries.size()));
        if (k < i) before += w;
        if (k == i) mine = w;
        total += w;
      }
      at += span * before / total;
      span *= mine / total;
      continue;
    }
    // Below the root the children count as equally full, which saves loading all of them.
    at += span * static_cast<double>(i) / static_cast<double>(count);
    span /= static_cast<double>(count);
  }
  return std::clamp(at, 0.0, 1.0);
}

// Looks for traces of an interrupted edit around the leaf where the key belongs, and writes
// nothing. Both neighbours must link back, and the right one must also be reachable from the root.
Status BTree::check_around(const std::string& key, uint32_t record) {
  trim_cache();
  auto path = descend(key, record, false);
  if (!path) return path.error();
  const uint32_t leaf = path->back().page;
  auto n = load(leaf);
  if (!n) return n.status();
  const uint32_t left = (*n)->left;
  const uint32_t right = (*n)->right;
  if (left != kNoPage) {
    auto l = load(left);
    if (!l) return l.status();
    if ((*l)->right != leaf)
      return damaged(
          fmt::format("has the leaf at offset {} whose left neighbour at {} does not "
                      "link to it (a page's split or drop stopped half-way)",
                      leaf, left));
  }
  if (right == kNoPage) return Status::ok();
  auto r = load(right);
  if (!r) return r.status();
  if ((*r)->left != leaf)
    return damaged(
        fmt::format("has the leaf at offset {} whose right neighbour at {} does not "
                    "link back to it (a page's split stopped half-way)",
                    leaf, right));
  // An empty neighbour has no entry to search for.
  if ((*r)->entries.empty()) return Status::ok();
  const Entry first = (*r)->entries.front();
  // After a split whose parent was not rewritten, the new page hangs in the leaf chain but has no
  // separator, so a search for its first entry ends in the old page instead.
  auto there = find_leaf(first.key, first.record, false, nullptr);
  if (!there) return there.error();
  if (there->page != right)
    return damaged(
        fmt::format("has the leaf at offset {} that its interior pages do not reach "
                    "(a page's split stopped half-way)",
                    right));
  return Status::ok();
}

Result<BTree::Position> BTree::first() {
  trim_cache();
  return edge(true);
}

Result<BTree::Position> BTree::last() {
  trim_cache();
  return edge(false);
}

// Follows the first or last child down to a leaf. If that leaf is empty the search goes on inwards
// along the chain; an empty tree gives the end position.
Result<BTree::Position> BTree::edge(bool front) {
  uint32_t page = root_;
  for (size_t depth = 0;; ++depth) {
    auto n = load(page);
    if (!n) return n.error();
    const std::vector<Entry>& entries = (*n)->entries;
    if ((*n)->is_leaf()) {
      if (!entries.empty()) return Position{page, front ? 0 : entries.size() - 1};
      return nearest_leaf(page, front);
    }
    if (entries.empty())
      return damaged(fmt::format("has an empty interior page at offset {}", page));
    if (depth >= kMaxDepth)
      return damaged(fmt::format("is deeper than {} levels (its pages loop)", kMaxDepth));
    page = front ? entries.front().child : entries.back().child;
  }
}

// Finds the entry next to the leaf's edge: the first of the next non-empty leaf rightwards, or the
// last of the previous one leftwards. When the links run out it returns the end position. Damaged
// links could form a loop, so self-links, the number of empty leaves passed and the key order are
// all checked.
Result<BTree::Position> BTree::nearest_leaf(uint32_t from, bool rightwards) {
  auto start = load(from);
  if (!start) return start.error();
  // Decoded nodes stay where they are in the cache until the next public call, so the entry
  // we leave can be held by address while the siblings load.
  const Entry* left_behind = nullptr;
  if (!(*start)->entries.empty())
    left_behind = rightwards ? &(*start)->entries.back() : &(*start)->entries.front();
  uint32_t page = rightwards ? (*start)->right : (*start)->left;
  uint64_t pages_in_file = 0;  // known once an empty leaf is passed
  for (uint64_t hops = 0; page != kNoPage; ++hops) {
    if (page == from) return damaged(fmt::format("has a leaf at offset {} linked to itself", page));
    // The file size is asked for only once an empty leaf has been passed, so an ordinary step to a
    // filled sibling does without it.
    if (hops > 0) {
      // Only empty leaves are passed here; more of them than pages means a loop.
      if (pages_in_file == 0) {
        auto size = file_.size();
        if (!size) return size.error();
        pages_in_file = *size / kPageSize;
      }
      if (hops > pages_in_file) return damaged("has empty leaves linked in a loop");
    }
    auto n = load(page);
    if (!n) return n.error();
    const Node& node = **n;
    if (!node.is_leaf())
      return damaged(
          fmt::format("has a leaf at offset {} linked to the interior page at {}", from, page));
    if (!node.entries.empty()) {
      const Entry& e = rightwards ? node.entries.front() : node.entries.back();
      if (left_behind) {
        const int c = compare(left_behind->key, left_behind->record, e.key, e.record);
        // Each move must go strictly forward in the direction of travel, so a chain leading back
        // to earlier keys is reported instead of being walked for ever.
        if (rightwards ? c >= 0 : c <= 0)
          return damaged(fmt::format(
              "has the leaf at offset {} linked to the leaf at {}, which does not follow it "
              "(its leaves loop)",
              from, page));
      }
      return Position{page, rightwards ? 0 : node.entries.size() - 1};
    }
    // from follows the leaf just passed, for the self-link test and the messages, while
    // left_behind stays at the starting entry.
    from = page;
    page = rightwards ? node.right : node.left;
  }
  return Position{};
}

Result<BTree::Position> BTree::next(Position p) {
  trim_cache();
  auto n = load(p.leaf);
  if (!n) return n.error();
  if (p.index + 1 < (*n)->entries.size()) return Position{p.leaf, p.index + 1};
  return nearest_leaf(p.leaf, true);
}

// A step within the leaf loads nothing; the index is checked when at() reads the entry.
Result<BTree::Position> BTree::prev(Position p) {
  trim_cache();
  if (p.index > 0) return Position{p.leaf, p.index - 1};
  return nearest_leaf(p.leaf, false);
}

// Returns a copy, so the entry outlives later changes to the cache. The index check catches a
// position whose leaf has shrunk since.
Result<Entry> BTree::at(Position p) {
  auto n = load(p.leaf);
  if (!n) return n.error();
  if (p.index >= (*n)->entries.size())
    return damaged(fmt::format("has no entry {} in the page at offset {}", p.index, p.leaf));
  return (*n)->entries[p.index];
}

// Passes entries to take from p onwards until it returns false, which counts as success. take must
// not edit this tree, since the loop holds a reference to the cached node.
Status BTree::scan(Position p, const std::function<bool(const Entry&)>& take) {
  trim_cache();
  while (!p.at_end()) {
    auto n = load(p.leaf);
    if (!n) return n.status();
    // Pages the steps below load leave this one where it is.
    const Node& node = **n;
    for (size_t i = p.index; i < node.entries.size(); ++i)
      if (!take(node.entries[i])) return Status::ok();
    auto next = nearest_leaf(p.leaf, true);
    if (!next) return next.status();
    p = *next;
  }
  return Status::ok();
}

// Adding a key and record already present succeeds and writes nothing. The same key with another
// record is a separate entry.
Status BTree::insert(std::string_view key, uint32_t record) {
  trim_cache();
  auto path = descend(key, record, false);
  if (!path) return path.status();
  auto n = load(path->back().page);
  if (!n) return n.status();
  const size_t idx = path->back().index;
  if (idx < (*n)->entries.size() && (*n)->entries[idx].key == key &&
      (*n)->entries[idx].record == record)
    return Status::ok();
  // Taken out of the cache rather than copied; settle() puts it back once written.
  Node node = nodes_.take(path->back().page);
  // The index from the descent is the first entry not before the new one, so inserting there keeps
  // the page sorted.
  node.entries.insert(node.entries.begin() + long(idx), Entry{key, record, 0});
  return finish(settle(*path, path->size() - 1, std::move(node)));
}

// Both key and record must match; otherwise the result is false and nothing is written.
Result<bool> BTree::erase(std::string_view key, uint32_t record) {
  trim_cache();
  auto path = descend(key, record, false);
  if (!path) return path.error();
  auto n = load(path->back().page);
  if (!n) return n.error();
  const size_t idx = path->back().index;
  if (idx >= (*n)->entries.size() || (*n)->entries[idx].key != key ||
      (*n)->entries[idx].record != record)
    return false;
  Node node = nodes_.take(path->back().page);
  node.entries.erase(node.entries.begin() + long(idx));
  if (Status s = finish(settle(*path, path->size() - 1, std::move(node))); !s) return s.error();
  return true;
}

// Stages a changed page and carries the effect up the path, one level per call. The node may have
// become empty, may still fit its page or may have to be split. Pages that are merely sparse are
// left alone, not merged.
Status BTree::settle(std::vector<Step>& path, size_t level, Node node) {
  const uint32_t page = path[level].page;
  if (node.entries.empty()) {
    if (level == 0) {
      // The root keeps its page even when nothing is left; a former interior root turns into an
      // empty leaf, a form the descents accept.
      node.attributes = node_attr::kRoot | node_attr::kLeaf;
      node.left = node.right = kNoPage;
      return store(page, node);
    }
    // The neighbours are joined around the empty page: with A, B, C and B emptied, A's right link
    // becomes C and C's left link becomes A.
    if (node.left != kNoPage)
      if (Status s = relink(node.left, false, page, node.right, node.is_leaf()); !s) return s;
    if (node.right != kNoPage)
      if (Status s = relink(node.right, true, page, node.left, node.is_leaf()); !s) return s;
    // An interior page arrives here as a copy, so its old version may still be cached and must not
    // be found again.
    nodes_.erase(page);
    auto p = load(path[level - 1].page);
    if (!p) return p.status();
    Node parent = **p;
    parent.entries.erase(parent.entries.begin() + long(path[level - 1].index));
    return settle(path, level - 1, std::move(parent));
  }
  Page buf;
  if (encode_node(node, shape_, buf)) {
    staged_.push_back(Staged{page, buf});
    // Copied now because the node is moved into the cache on the next line.
    const Entry last = node.entries.back();
    nodes_.put(page, std::move(node));
    if (level == 0) return Status::ok();
    auto p = load(path[level - 1].page);
    if (!p) return p.status();
    const Entry& sep = (*p)->entries[path[level - 1].index];
    // An unchanged last entry means the parents are still right, so most edits inside a leaf stop
    // here. In a leaf of 10, 20, 30, adding 25 stages one page, while adding 35 also changes the
    // separator above.
    if (sep.key == last.key && sep.record == last.record) return Status::ok();
    Node parent = **p;
    parent.entries[path[level - 1].index].key = last.key;
    parent.entries[path[level - 1].index].record = last.record;
    return settle(path, level - 1, std::move(parent));
  }

  // Split: the first piece keeps the page, the others go to new pages. Halves normally; long
  // keys that compress badly may need more pieces.
  std::vector<Node> pieces;
  {
    const size_t half = node.entries.size() / 2;
    Node a;
    // The pieces will have a parent, so the root mark goes; the leaf mark stays as it was.
    a.attributes = uint16_t(node.attributes & ~node_attr::kRoot);
    Node b = a;
    a.entries.assign(node.entries.begin(), node.entries.begin() + long(half));
    b.entries.assign(node.entries.begin() + long(half), node.entries.end());
    Page probe;
    // Both halves are test-encoded, because compression makes the size of a leaf depend on its
    // keys and not just on their number.
    if (encode_node(a, shape_, probe) && encode_node(b, shape_, probe)) {
      pieces.push_back(std::move(a));
      pieces.push_back(std::move(b));
    } else {
      LeafSizer sizer(shape_);
      Node piece;
      piece.attributes = a.attributes;
      const size_t capacity = interior_capacity(shape_.length);
      for (Entry& e : node.entries) {
        const bool fits =
            node.is_leaf() ? sizer.add(e.key, e.record) : piece.entries.size() < capacity;
        if (!fits) {
          pieces.push_back(std::move(piece));
          piece = Node{};
          piece.attributes = a.attributes;
          sizer.reset();
          // The refused entry opens the new piece and must be counted again after the reset, or
          // the piece could overfill.
          if (node.is_leaf()) sizer.add(e.key, e.record);
        }
        piece.entries.push_back(std::move(e));
      }
      pieces.push_back(std::move(piece));
    }
  }
  // pages[k] is the home of pieces[k]. As the first piece keeps the old page, the left neighbour's
  // link stays right and needs no rewrite.
  std::vector<uint32_t> pages{page};
  for (size_t k = 1; k < pieces.size(); ++k) {
    auto fresh = file_.allocate(1);
    if (!fresh) return fresh.status();
    pages.push_back(*fresh);
  }
  for (size_t k = 0; k < pieces.size(); ++k) {
    pieces[k].left = k == 0 ? node.left : pages[k - 1];
    pieces[k].right = k + 1 == pieces.size() ? node.right : pages[k + 1];
  }
  // The right neighbour is read and checked before the pieces go into the cache, and written
  // after them.
  std::optional<Node> right;
  if (node.right != kNoPage) {
    auto n = neighbour(node.right, true, page, node.is_leaf());
    if (!n) return n.status();
    right = std::move(*n);
    // The right neighbour now follows the last piece, not the page that was split.
    right->left = pages.back();
  }
  // Staged from last to first, so the new pages are written before the old one is cut. A stop in
  // between leaves the old page with all its entries.
  for (size_t k = pieces.size(); k-- > 0;)
    if (Status s = store(pages[k], pieces[k]); !s) return s;
  if (right)
    if (Status s = store(node.right, *right); !s) return s;
  std::vector<Entry> separators;
  for (size_t k = 0; k < pieces.size(); ++k)
    separators.push_back(
        Entry{pieces[k].entries.back().key, pieces[k].entries.back().record, pages[k]});
  // A split root gets a new page above the pieces, which makes the tree one level deeper. The
  // header has to follow, so the new offset is left for finish() to write.
  if (level == 0) {
    auto root_page = file_.allocate(1);
    if (!root_page) return root_page.status();
    Node root;
    root.attributes = node_attr::kRoot;
    root.entries = std::move(separators);
    if (Status s = store(*root_page, root); !s) return s;
    staged_root_ = *root_page;
    return Status::ok();
  }
  auto p = load(path[level - 1].page);
  if (!p) return p.status();
  Node parent = **p;
  const size_t idx = path[level - 1].index;
  // The single separator gives way to one per piece: an entry 40 for page P becomes 20 for P and
  // 40 for the new page Q. The parent may overflow from this and is then split by the same call.
  parent.entries.erase(parent.entries.begin() + long(idx));
  parent.entries.insert(parent.entries.begin() + long(idx), separators.begin(), separators.end());
  return settle(path, level - 1, std::move(parent));
}

// Writes directly to the given file, with no staging and no change to a tree's cache or root.
Status BTree::write_empty_root(PageFile& file, uint32_t page, KeyShape shape) {
  Node root;
  root.attributes = node_attr::kRoot | node_attr::kLeaf;
  Page buf;
  encode_node(root, shape, buf);
  return file.write_page(page, buf);
}

// Builds a new tree from the leaves up and switches the header to it at the end; until then the
// header still names the previous root. The input must already be in the order of compare(), which
// is not checked here: a wrong order would be reported as damage when the pages are loaded.
Status BTree::build(const std::vector<KeyRecord>& sorted) {
  std::vector<Node> level;
  {
    LeafSizer sizer(shape_);
    Node leaf;
    leaf.attributes = node_attr::kLeaf;
    for (const KeyRecord& kr : sorted) {
      if (!sizer.add(kr.key, kr.record)) {
        level.push_back(std::move(leaf));
        leaf = Node{};
        leaf.attributes = node_attr::kLeaf;
        sizer.reset();
        sizer.add(kr.key, kr.record);
      }
      leaf.entries.push_back(Entry{kr.key, kr.record, 0});
    }
    // Empty input still yields one empty leaf, which becomes the root.
    level.push_back(std::move(leaf));
  }
  const size_t capacity = interior_capacity(shape_.length);
  std::vector<uint8_t> buffer;
  for (;;) {
    // A level takes one contiguous run of pages, so sibling and child offsets follow from the
    // index, and the level goes out in a single write.
    auto base = file_.allocate(uint32_t(level.size()));
    if (!base) return base.status();
    buffer.assign(level.size() * kPageSize, 0);
    for (size_t i = 0; i < level.size(); ++i) {
      Node& n = level[i];
      n.left = i == 0 ? kNoPage : *base + uint32_t(i - 1) * kPageSize;
      n.right = i + 1 == level.size() ? kNoPage : *base + uint32_t(i + 1) * kPageSize;
      // A level of one page is the root; or-ing the mark in keeps the leaf mark of a tree with a
      // single leaf.
      if (level.size() == 1) n.attributes |= node_attr::kRoot;
      Page page;
      if (!encode_node(n, shape_, page))
        return damaged(
            fmt::format("could not be built: a page of {} entries overflowed", n.entries.size()));
      std::memcpy(&buffer[i * kPageSize], page.data(), kPageSize);
    }
    if (Status s = file_.write_raw(*base, buffer.data(), buffer.size()); !s) return s;
    if (level.size() == 1) {
      // The cached pages belong to the tree being replaced.
      nodes_.clear();
      return write_root(*base);
    }
    std::vector<Node> parents;
    for (size_t i = 0; i < level.size(); ++i) {
      // Starts a parent for every capacity children: 10 pages with a capacity of 4 get parents of
      // 4, 4 and 2, and those 3 get one root. The capacity must be at least 2, or the levels would
      // not shrink and the loop would not end.
      if (i % capacity == 0) {
        parents.emplace_back();
        parents.back().attributes = 0;
      }
      const Entry& last = level[i].entries.back();
      parents.back().entries.push_back(
          Entry{last.key, last.record, *base + uint32_t(i) * kPageSize});
    }
    level = std::move(parents);
  }
}

}  // namespace rt::cdx
