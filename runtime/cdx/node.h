// One 512-byte page of a compound index B-tree, decoded. Interior pages hold, per child, the
// greatest key below it with that key's record number (big-endian) and the child's offset;
// leaf pages hold bit-packed (record, duplicate count, trailing count) entries at the front
// and the remaining key bytes packed backwards from the page's end. Decoding checks every
// count against the page so a damaged page gives an error value, never a wild read; encoding
// reports when the entries do not fit so the caller can split.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/base/error.h"

namespace rt::cdx {

inline constexpr uint32_t kPageSize = 512;
using Page = std::array<uint8_t, kPageSize>;

// A page pointer that points nowhere (sibling links at the ends of a level).
inline constexpr uint32_t kNoPage = 0xFFFFFFFFu;

namespace node_attr {
inline constexpr uint16_t kRoot = 1;
inline constexpr uint16_t kLeaf = 2;
}  // namespace node_attr

struct Entry {
  std::string key;      // full key bytes, exactly key_length long
  uint32_t record = 0;  // record number (or, in the tag directory, a tag header's offset)
  uint32_t child = 0;   // interior pages only: offset of the child page
};

struct Node {
  uint16_t attributes = 0;
  uint32_t left = kNoPage;
  uint32_t right = kNoPage;
  std::vector<Entry> entries;

  bool is_leaf() const { return attributes & node_attr::kLeaf; }
  bool is_root() const { return attributes & node_attr::kRoot; }
};

// What a key's trailing bytes are compressed from: blanks for character keys, zero bytes for
// the binary keys of other types.
struct KeyShape {
  uint16_t length = 0;
  char pad = ' ';
};

// Decodes the page read at `offset` of `file` (both for error messages only).
Result<Node> decode_node(const Page& page, KeyShape shape, const std::string& file,
                         uint32_t offset);

// Writes `node` into `page`; false when its entries do not fit in one page.
bool encode_node(const Node& node, KeyShape shape, Page& page);

// How many entries an interior page holds for keys of this length.
size_t interior_capacity(uint16_t key_length);

// Bytes of the leaf area (the page less its 24-byte header) that `entries` would need when
// packed; used to fill leaves without encoding them repeatedly.
class LeafSizer {
 public:
  explicit LeafSizer(KeyShape shape);
  // Adds the next entry (in order); returns false, adding nothing, when it would not fit.
  bool add(const std::string& key, uint32_t record);
  void reset();
  size_t count() const { return count_; }

 private:
  KeyShape shape_;
  int key_bits_;
  size_t count_ = 0;
  size_t data_ = 0;
  uint32_t max_record_ = 0;
  std::string previous_;
};

}  // namespace rt::cdx
