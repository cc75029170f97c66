#include "runtime/cdx/tag_header.h"

#include <fmt/format.h>

#include <cstring>

#include "runtime/cdx/bytes.h"
#include "runtime/cdx/node.h"

namespace rt::cdx {

namespace {

constexpr size_t kPool = 512;

// A NUL-terminated text of at most `length` bytes (the length counts the NUL).
std::string pool_text(const uint8_t* p, size_t length) {
  size_t n = 0;
  while (n < length && p[n] != 0) ++n;
  return std::string(reinterpret_cast<const char*>(p), n);
}

}  // namespace

Result<TagHeader> TagHeader::parse(const HeaderBytes& b, const std::string& file, uint32_t offset) {
  TagHeader h;
  h.root = get_le32(&b[0]);
  h.free_list = get_le32(&b[4]);
  h.version = get_le32(&b[8]);
  h.key_length = get_le16(&b[12]);
  h.options = b[14];
  h.signature = b[15];
  h.descending = get_le16(&b[502]) != 0;
  const size_t for_length = get_le16(&b[506]);
  const size_t key_length = get_le16(&b[510]);
  auto bad = [&](const std::string& what) {
    return Error(
        err::kTableDamaged,
        fmt::format("index file {} is damaged: tag header at offset {} {}", file, offset, what));
  };
  if (h.key_length == 0 || h.key_length > kMaxKeyLength)
    return bad(fmt::format("has key length {}", h.key_length));
  // Pages of a tree lie past the file's header (the first two pages); -1 is not aligned.
  if (h.root < kHeaderSize || h.root % kPageSize != 0)
    return bad(fmt::format("has root page {}", h.root));
  if (!(h.options & option::kCompact)) return bad("is not of a compact index");
  if (key_length > kPool || key_length + for_length > kPool)
    return bad("has expressions longer than their pool");
  h.key_expression = pool_text(&b[kPool], key_length);
  h.for_expression = pool_text(&b[kPool + key_length], for_length);
  return h;
}

Status TagHeader::serialize(HeaderBytes& b) const {
  const size_t key_text = key_expression.size() + 1;
  const size_t for_text = for_expression.size() + 1;
  if (key_text + for_text > kPool)
    return Error(err::kSyntax, fmt::format("index expression too long: {}", key_expression));
  b.fill(0);
  put_le32(&b[0], root);
  put_le32(&b[4], free_list);
  put_le32(&b[8], version);
  put_le16(&b[12], key_length);
  b[14] = uint8_t(for_expression.empty() ? options & ~option::kHasFor : options | option::kHasFor);
  b[15] = signature;
  put_le16(&b[502], descending ? 1 : 0);
  put_le16(&b[504], uint16_t(key_text + (for_expression.empty() ? 0 : for_text)));
  put_le16(&b[506], uint16_t(for_text));
  put_le16(&b[510], uint16_t(key_text));
  std::memcpy(&b[kPool], key_expression.data(), key_expression.size());
  std::memcpy(&b[kPool + key_text], for_expression.data(), for_expression.size());
  return Status::ok();
}

}  // namespace rt::cdx
