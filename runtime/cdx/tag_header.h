// The 1024-byte header of one tag of a compound index file (and of the file's tag directory,
// which is the header at offset 0): root page, key length, options, sort order and the key
// and FOR expression texts. Numbers in it are little-endian. `version` is the file's change
// counter: every writer bumps the directory header's counter so that other processes can
// tell their cached pages are stale.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "runtime/base/error.h"

namespace rt::cdx {

inline constexpr uint32_t kHeaderSize = 1024;
using HeaderBytes = std::array<uint8_t, kHeaderSize>;

namespace option {
inline constexpr uint8_t kUnique = 0x01;
inline constexpr uint8_t kCandidate = 0x04;
inline constexpr uint8_t kHasFor = 0x08;
inline constexpr uint8_t kCompact = 0x20;
inline constexpr uint8_t kCompound = 0x40;
inline constexpr uint8_t kDirectory = 0x80;  // the header of the tag directory
}  // namespace option

// The longest key a tag may have, and the longest tag name.
inline constexpr uint16_t kMaxKeyLength = 240;
inline constexpr size_t kMaxTagName = 10;

struct TagHeader {
  uint32_t root = 0;
  uint32_t free_list = 0;
  uint32_t version = 0;
  uint16_t key_length = 0;
  uint8_t options = option::kCompact | option::kCompound;
  uint8_t signature = 1;
  bool descending = false;
  std::string key_expression;
  std::string for_expression;

  bool unique() const { return options & option::kUnique; }
  bool candidate() const { return options & option::kCandidate; }

  // `file` and `offset` name the header in error messages.
  static Result<TagHeader> parse(const HeaderBytes& bytes, const std::string& file,
                                 uint32_t offset);
  // Fails when the expressions do not fit the header's 512-byte pool.
  Status serialize(HeaderBytes& bytes) const;
};

}  // namespace rt::cdx
