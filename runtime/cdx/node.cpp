#include "runtime/cdx/node.h"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <cstring>

#include "runtime/cdx/bytes.h"

namespace rt::cdx {

namespace {

constexpr size_t kInteriorHeader = 12;
constexpr size_t kLeafHeader = 24;
constexpr size_t kLeafArea = kPageSize - kLeafHeader;

int bits_for(uint32_t v) { return std::max(1, int(std::bit_width(v))); }

// Bytes per packed leaf entry, and the record-number bits that leaves.
struct Packing {
  int key_bits;
  int record_bits;
  int bytes;
};

Packing packing_for(uint16_t key_length, uint32_t max_record) {
  const int kb = bits_for(key_length);
  const int need = bits_for(max_record);
  int bytes = 1;
  while (bytes * 8 - 2 * kb < need) ++bytes;
  return {kb, bytes * 8 - 2 * kb, bytes};
}

size_t trailing(std::string_view key, char pad) {
  size_t n = 0;
  while (n < key.size() && key[key.size() - 1 - n] == pad) ++n;
  return n;
}

size_t common_prefix(std::string_view a, std::string_view b, size_t limit) {
  size_t n = 0;
  while (n < limit && n < a.size() && n < b.size() && a[n] == b[n]) ++n;
  return n;
}

Error damaged(const std::string& file, uint32_t offset, const std::string& what) {
  return Error(err::kTableDamaged,
               fmt::format("index file {} is damaged: page at offset {} {}", file, offset, what));
}

}  // namespace

size_t interior_capacity(uint16_t key_length) {
  return (kPageSize - kInteriorHeader) / (key_length + 8u);
}

Result<Node> decode_node(const Page& page, KeyShape shape, const std::string& file,
                         uint32_t offset) {
  Node node;
  node.attributes = get_le16(&page[0]);
  const size_t count = get_le16(&page[2]);
  node.left = get_le32(&page[4]);
  node.right = get_le32(&page[8]);
  const size_t kl = shape.length;
  if (node.attributes > 7) return damaged(file, offset, "has unknown node attributes");
  if (kl > kPageSize) return damaged(file, offset, fmt::format("has keys of {} bytes", kl));
  if (!node.is_leaf()) {
    if (count > interior_capacity(shape.length))
      return damaged(file, offset, fmt::format("claims {} keys", count));
    node.entries.reserve(count);
    for (size_t i = 0; i < count; ++i) {
      const uint8_t* e = &page[kInteriorHeader + i * (kl + 8)];
      Entry& entry = node.entries.emplace_back();
      entry.key.assign(reinterpret_cast<const char*>(e), kl);
      entry.record = get_be32(e + kl);
      entry.child = get_be32(e + kl + 4);
      if (entry.child % kPageSize != 0 || entry.child == 0)
        return damaged(file, offset, fmt::format("points to a bad child {}", entry.child));
    }
    return node;
  }
  const uint32_t record_mask = get_le32(&page[14]);
  const unsigned dup_mask = page[18];
  const unsigned trail_mask = page[19];
  const int record_bits = page[20];
  const int dup_bits = page[21];
  const int trail_bits = page[22];
  const int bytes = page[23];
  // Each field has at least one bit and its mask is exactly its width (a wider mask would read
  // the next field's bits); together they fit the entry, so every shift stays below 64. The
  // record field may be wider than 32 bits (short keys), its mask then all ones.
  const auto mask_of = [](int bits) { return bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1; };
  if (bytes < 1 || bytes > 8 || record_bits < 1 || dup_bits < 1 || dup_bits > 8 || trail_bits < 1 ||
      trail_bits > 8 || record_bits + dup_bits + trail_bits > bytes * 8 ||
      record_mask != mask_of(record_bits) || dup_mask != mask_of(dup_bits) ||
      trail_mask != mask_of(trail_bits))
    return damaged(file, offset, "has a bad leaf layout");
  if (count * bytes > kLeafArea)
    return damaged(file, offset, fmt::format("claims {} keys of {} bytes", count, bytes));
  node.entries.reserve(count);
  size_t key_end = kPageSize;
  // Each key is made over the one before it: its first `dup` bytes are already in place.
  std::array<char, kPageSize> key;
  std::memset(key.data(), shape.pad, kl);
  for (size_t i = 0; i < count; ++i) {
    uint64_t packed = 0;
    for (int b = 0; b < bytes; ++b)
      packed |= uint64_t(page[kLeafHeader + i * bytes + b]) << (8 * b);
    const uint32_t record = uint32_t(packed & record_mask);
    const size_t dup = (packed >> record_bits) & dup_mask;
    const size_t trail = (packed >> (record_bits + dup_bits)) & trail_mask;
    if (dup + trail > kl) return damaged(file, offset, "has a bad key count");
    const size_t stored = kl - dup - trail;
    if (key_end < kLeafHeader + count * bytes + stored)
      return damaged(file, offset, "has keys overlapping their entries");
    key_end -= stored;
    std::memcpy(key.data() + dup, &page[key_end], stored);
    std::memset(key.data() + dup + stored, shape.pad, trail);
    Entry& entry = node.entries.emplace_back();
    entry.record = record;
    entry.key.assign(key.data(), kl);
  }
  return node;
}

bool encode_node(const Node& node, KeyShape shape, Page& page) {
  page.fill(0);
  const size_t kl = shape.length;
  const size_t count = node.entries.size();
  put_le16(&page[0], node.attributes);
  put_le16(&page[2], uint16_t(count));
  put_le32(&page[4], node.left);
  put_le32(&page[8], node.right);
  if (!node.is_leaf()) {
    if (count > interior_capacity(shape.length)) return false;
    for (size_t i = 0; i < count; ++i) {
      uint8_t* e = &page[kInteriorHeader + i * (kl + 8)];
      std::memcpy(e, node.entries[i].key.data(), kl);
      put_be32(e + kl, node.entries[i].record);
      put_be32(e + kl + 4, node.entries[i].child);
    }
    return true;
  }
  uint32_t max_record = 0;
  for (const Entry& e : node.entries) max_record = std::max(max_record, e.record);
  const Packing p = packing_for(shape.length, max_record);
  const uint32_t key_mask = (1u << p.key_bits) - 1;
  size_t key_end = kPageSize;
  const KeyBytes* previous = nullptr;
  for (size_t i = 0; i < count; ++i) {
    const KeyBytes& key = node.entries[i].key;
    const size_t trail = trailing(key, shape.pad);
    const size_t dup = previous ? common_prefix(*previous, key, kl - trail) : 0;
    const size_t stored = kl - dup - trail;
    if (key_end < kLeafHeader + count * p.bytes + stored) return false;
    key_end -= stored;
    std::memcpy(&page[key_end], key.data() + dup, stored);
    const uint64_t packed = node.entries[i].record | uint64_t(dup) << p.record_bits |
                            uint64_t(trail) << (p.record_bits + p.key_bits);
    for (int b = 0; b < p.bytes; ++b)
      page[kLeafHeader + i * p.bytes + b] = uint8_t(packed >> (8 * b));
    previous = &key;
  }
  put_le16(&page[12], uint16_t(key_end - kLeafHeader - count * p.bytes));
  put_le32(&page[14], p.record_bits >= 32 ? 0xFFFFFFFFu : (1u << p.record_bits) - 1);
  page[18] = uint8_t(key_mask);
  page[19] = uint8_t(key_mask);
  page[20] = uint8_t(p.record_bits);
  page[21] = uint8_t(p.key_bits);
  page[22] = uint8_t(p.key_bits);
  page[23] = uint8_t(p.bytes);
  return true;
}

LeafSizer::LeafSizer(KeyShape shape) : shape_(shape), key_bits_(bits_for(shape.length)) {}

void LeafSizer::reset() {
  count_ = 0;
  data_ = 0;
  max_record_ = 0;
  previous_.clear();
}

bool LeafSizer::add(std::string_view key, uint32_t record) {
  const size_t kl = shape_.length;
  const size_t trail = trailing(key, shape_.pad);
  const size_t dup = count_ ? common_prefix(previous_, key, kl - trail) : 0;
  const size_t data = data_ + (kl - dup - trail);
  const uint32_t max_record = std::max(max_record_, record);
  const Packing p = packing_for(shape_.length, max_record);
  if (data + (count_ + 1) * p.bytes > kLeafArea) return false;
  data_ = data;
  max_record_ = max_record;
  previous_ = key;
  ++count_;
  return true;
}

}  // namespace rt::cdx
