// One 512-byte page of a compound index B-tree, decoded. Interior pages hold, per child, the
// greatest key below it with that key's record number (big-endian) and the child's offset;
// leaf pages hold bit-packed (record, duplicate count, trailing count) entries at the front
// and the remaining key bytes packed backwards from the page's end. Decoding checks every
// count against the page so a damaged page gives an error value, never a wild read; encoding
// reports when the entries do not fit so the caller can split.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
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

// The bytes of one index key. A key of up to kInline bytes (most tags' keys) is held in the
// object itself, so that decoding a page or copying an entry out of one allocates nothing;
// a longer one is held on the heap. Compares and converts as a std::string_view.
class KeyBytes {
 public:
  static constexpr size_t kInline = 44;

  KeyBytes() = default;
  KeyBytes(std::string_view s) { assign(s.data(), s.size()); }
  KeyBytes(const std::string& s) { assign(s.data(), s.size()); }
  KeyBytes(const char* s) { assign(s, std::strlen(s)); }
  KeyBytes(const KeyBytes& o) { assign(o.data(), o.size()); }
  KeyBytes(KeyBytes&& o) noexcept { take(o); }
  KeyBytes& operator=(const KeyBytes& o) {
    if (this != &o) assign(o.data(), o.size());
    return *this;
  }
  KeyBytes& operator=(KeyBytes&& o) noexcept {
    if (this != &o) take(o);
    return *this;
  }
  KeyBytes& operator=(std::string_view s) {
    assign(s.data(), s.size());
    return *this;
  }

  void assign(const char* p, size_t n) {
    char* to = reserve(n);
    if (n > 0) std::memmove(to, p, n);
    size_ = static_cast<uint32_t>(n);
  }
  const char* data() const { return heap_ ? heap_.get() : inline_; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  char operator[](size_t i) const { return data()[i]; }
  operator std::string_view() const { return {data(), size_}; }
  std::string str() const { return std::string(data(), size_); }
  std::string_view substr(size_t pos, size_t n = std::string_view::npos) const {
    return std::string_view(*this).substr(pos, n);
  }

  friend bool operator==(const KeyBytes& a, const KeyBytes& b) {
    return std::string_view(a) == std::string_view(b);
  }
  friend bool operator==(const KeyBytes& a, std::string_view b) { return std::string_view(a) == b; }
  friend bool operator==(const KeyBytes& a, const std::string& b) {
    return std::string_view(a) == std::string_view(b);
  }
  friend bool operator==(const KeyBytes& a, const char* b) {
    return std::string_view(a) == std::string_view(b);
  }
  friend std::ostream& operator<<(std::ostream& os, const KeyBytes& k) {
    return os << std::string_view(k);
  }

 private:
  // Room for n bytes, where the bytes go; what was held may be lost.
  char* reserve(size_t n) {
    if (n <= kInline && !heap_) return inline_;
    if (heap_ && n <= capacity_) return heap_.get();
    if (n <= kInline) {
      heap_.reset();
      capacity_ = 0;
      return inline_;
    }
    heap_ = std::make_unique<char[]>(n);
    capacity_ = static_cast<uint32_t>(n);
    return heap_.get();
  }
  void take(KeyBytes& o) {
    size_ = o.size_;
    if (o.heap_) {
      heap_ = std::move(o.heap_);
      capacity_ = o.capacity_;
    } else {
      heap_.reset();
      capacity_ = 0;
      std::memcpy(inline_, o.inline_, size_);
    }
    o.size_ = 0;
    o.capacity_ = 0;
  }

  std::unique_ptr<char[]> heap_;
  uint32_t size_ = 0;
  uint32_t capacity_ = 0;  // of heap_
  char inline_[kInline];
};

struct Entry {
  KeyBytes key;         // full key bytes, exactly key_length long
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
  bool add(std::string_view key, uint32_t record);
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
