/*
 * Turns the bytes of a data file into a list of places worth damaging. `layout_hints` picks a
 * walker by file extension, and each walker follows the sizes and offsets it finds in the bytes to
 * reach later structures. Those numbers may already be damaged, so every walk is bounded by the
 * buffer and by a fixed count, and `add` drops any hint that would run past the end. Nothing is
 * kept between calls.
 */
#include "fuzz/formats.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>

namespace fuzz {

namespace {

// Reads `size` bytes, at most 4, least significant first: 41 01 gives 0x0141 = 321. There is no
// bounds check, so callers must make sure the bytes exist.
uint32_t le(std::string_view b, size_t at, int size) {
  uint32_t v = 0;
  for (int i = 0; i < size; ++i)
    v |= uint32_t{static_cast<uint8_t>(b[at + static_cast<size_t>(i)])} << (8 * i);
  return v;
}

uint32_t be32(std::string_view b, size_t at) {
  uint32_t v = 0;
  for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<uint8_t>(b[at + i]);
  return v;
}

// The dot is part of the result, so `T.DBF` gives ".dbf". A name without a dot gives an empty
// string, which matches no layout.
std::string lower_extension(std::string_view name) {
  const size_t dot = name.rfind('.');
  std::string ext(dot == std::string_view::npos ? std::string_view() : name.substr(dot));
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

// With `digits` set the hint marks a number written as text; `big` marks most significant byte
// first.
void add(std::vector<Hint>& out, std::string_view b, size_t at, uint8_t size, bool big = false,
         bool digits = false) {
  if (at + size <= b.size()) out.push_back(Hint{at, size, big, digits});
}

std::vector<Hint> table_hints(std::string_view b) {
  std::vector<Hint> h;
  if (b.size() < 32) return h;
  add(h, b, 0, 1);
  add(h, b, 4, 4);
  add(h, b, 8, 2);
  add(h, b, 10, 2);
  add(h, b, 28, 1);
  add(h, b, 29, 1);
  // Clamped to the buffer, so an oversized header length leaves no records to visit.
  const size_t header = std::min<size_t>(le(b, 8, 2), b.size());
  const size_t record = le(b, 10, 2);
  struct Desc {
    char type;
    uint32_t offset;
    uint8_t width;
  };
  std::vector<Desc> fields;
  // The floor of 64 means the descriptor at 32 is looked at even when the header length is damaged
  // to 0. A 0x0D byte ends the list early.
  for (size_t d = 32; d + 32 <= b.size() && d < std::max<size_t>(header, 64) && fields.size() < 255;
       d += 32) {
    if (static_cast<uint8_t>(b[d]) == 0x0D) break;
    add(h, b, d + 11, 1);
    add(h, b, d + 12, 4);
    add(h, b, d + 16, 1);
    add(h, b, d + 17, 1);
    add(h, b, d + 18, 1);
    add(h, b, d + 19, 4);
    add(h, b, d + 23, 1);
    fields.push_back(Desc{b[d + 11], le(b, d + 12, 4), static_cast<uint8_t>(b[d + 16])});
  }
  // Without a record length the rows cannot be told apart.
  if (record == 0) return h;
  for (size_t r = 0; r < 3; ++r) {
    const size_t start = header + r * record;
    if (start >= b.size()) break;
    for (const Desc& f : fields) {
      const size_t at = start + f.offset;
      switch (f.type) {
        case 'M':
        case 'G':
        case 'W':
          // A memo pointer 4 bytes wide is binary; other widths up to 10 hold it as digits.
          if (f.width == 4)
            add(h, b, at, 4);
          else if (f.width >= 1 && f.width <= 10)
            add(h, b, at, f.width, false, true);
          break;
        case 'I':
        case 'T':
          add(h, b, at, 4);
          if (f.type == 'T') add(h, b, at + 4, 4);
          break;
        case 'Y':
        case 'B':
          add(h, b, at, 8);
          break;
        case 'V':
        case 'Q':
          // Only the last byte of the field is marked: for width 10, the byte at offset 9.
          if (f.width >= 1) add(h, b, at + f.width - 1, 1);
          break;
        case '0':
          add(h, b, at, 1);
          break;
        default:
          break;
      }
    }
  }
  return h;
}

std::vector<Hint> memo_hints(std::string_view b) {
  std::vector<Hint> h;
  if (b.size() < 8) return h;
  add(h, b, 0, 4, true);
  add(h, b, 4, 2, true);
  add(h, b, 6, 2, true);
  uint32_t block =
      (static_cast<uint32_t>(static_cast<uint8_t>(b[6])) << 8) | static_cast<uint8_t>(b[7]);
  // An unusable block size falls back to 64, which also keeps the divisions below from dividing by
  // zero.
  if (block == 0 || block > 16384) block = 64;
  // The first block boundary at or after byte 512: 512 for blocks of 64, 1000 for blocks of 1000.
  size_t at = (512 + block - 1) / block * block;
  for (int i = 0; i < 64 && at + 8 <= b.size(); ++i) {
    add(h, b, at, 4, true);
    add(h, b, at + 4, 4, true);
    const uint64_t length = be32(b, at + 4);
    // The 8-byte memo header plus its text, rounded up to whole blocks: length 100 with blocks of
    // 64 takes 108 bytes, so 128. If that leads past the end, the walk moves on by one block
    // instead.
    const uint64_t next = at + (8 + length + block - 1) / block * block;
    at = next > at && next < b.size() ? static_cast<size_t>(next) : at + block;
  }
  return h;
}

std::vector<Hint> index_hints(std::string_view b) {
  std::vector<Hint> h;
  // The kind of page is not examined, so each of the first 128 pages gets the hints of every
  // layout.
  for (size_t p = 0; p + 512 <= b.size() && p < 128 * 512; p += 512) {
    for (size_t at : {0, 4, 8, 14}) add(h, b, p + at, 4);
    for (size_t at : {0, 2, 12}) add(h, b, p + at, 2);
    for (size_t at = 14; at < 24; ++at) add(h, b, p + at, 1);
    for (size_t at : {502, 504, 506, 508, 510}) add(h, b, p + at, 2);
    // An interior page's first entries: record numbers and child offsets, big-endian, after
    // keys of any of the usual lengths.
    for (size_t key : {4, 8, 10, 12}) {
      add(h, b, p + 12 + key, 4, true);
      add(h, b, p + 16 + key, 4, true);
    }
  }
  return h;
}

std::vector<Hint> mem_hints(std::string_view b) {
  std::vector<Hint> h;
  size_t at = 0;
  for (int i = 0; i < 128 && at + 32 <= b.size(); ++i) {
    if (static_cast<uint8_t>(b[at]) == 0x1A) break;
    char type = b[at + 11];
    add(h, b, at + 11, 1);
    add(h, b, at + 13, 4, true);
    add(h, b, at + 15, 2, true);
    add(h, b, at + 17, 1);
    const uint32_t length = be32(b, at + 13);
    size_t data = at + 32;
    // A lower-case type means a long name precedes the data, with its own two-byte length. For
    // type `c`, a 19-byte name and length 5, the data starts at 32 + 2 + 19 = 53 and the next
    // variable at 58.
    if (type >= 'a' && type <= 'z') {
      add(h, b, data, 2);
      if (data + 2 > b.size()) break;
      data += 2 + le(b, data, 2);
      type = static_cast<char>(type - 'a' + 'A');
    }
    switch (type) {
      case 'A':
        add(h, b, data, 2);
        add(h, b, data + 2, 2);
        at = data + 4;  // the elements follow as variables of their own
        break;
      case 'C':
      case 'H':
        at = data + length;
        break;
      case 'L':
        at = data + 1;
        break;
      default:
        at = data + 8;
    }
  }
  return h;
}

}  // namespace

std::vector<Hint> layout_hints(std::string_view file_name, std::string_view bytes) {
  const std::string ext = lower_extension(file_name);
  if (ext == ".dbf" || ext == ".dbc") return table_hints(bytes);
  if (ext == ".fpt" || ext == ".dct") return memo_hints(bytes);
  if (ext == ".cdx" || ext == ".dcx") return index_hints(bytes);
  if (ext == ".mem") return mem_hints(bytes);
  return {};
}

}  // namespace fuzz
