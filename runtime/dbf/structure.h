// rt::dbf::Structure: the layout of a DBF table as its header describes it: version byte,
// code-page mark, field descriptors with their flags and auto-increment counters, record
// width, the hidden null-flags field and the bit each nullable or variable-length field owns
// in it, and the container backlink.
//
// parse() reads a header image and refuses, with an error naming the file (and the field),
// what cannot be a table: an unknown version or field type, a field that overruns the record
// (however large its displacement), a field of width 0, a width other than its type's fixed
// one (D T Y B 8, I 4, L 1, M G W 4 at the platform's level and 10 below it), null flags
// too narrow for the bits their fields own. So every field of a parsed structure lies inside
// the record, and the decoders never read past it. serialize()
// writes the image back byte for byte, so a table opened and rewritten keeps its header.
// make() lays out a new table from field specifications the way the platform does.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/base/error.h"
#include "runtime/value/codepage.h"

namespace rt::dbf {

namespace flag {
inline constexpr uint8_t kSystem = 0x01;    // hidden column (the null flags)
inline constexpr uint8_t kNullable = 0x02;  // may hold .NULL.
inline constexpr uint8_t kBinary = 0x04;    // no code-page translation
inline constexpr uint8_t kAutoInc = 0x08;   // auto-increment (written as 0x0C with kBinary)
}  // namespace flag

namespace version {
inline constexpr uint8_t kLevel03 = 0x03;
inline constexpr uint8_t kLevel03Memo = 0x83;
inline constexpr uint8_t kLevel30 = 0x30;     // the platform's own level
inline constexpr uint8_t kLevel30AutoInc = 0x31;  // with an auto-increment column
inline constexpr uint8_t kLevel30Varchar = 0x32;  // with V / Q / W columns
inline constexpr uint8_t kLevel2Memo = 0xF5;    // the older level with a memo file
inline constexpr uint8_t kLevel2 = 0xFB;
}  // namespace version

// One column, as the header's field descriptor holds it.
struct Field {
  std::string name;     // as stored (upper case, at most 10 bytes)
  char type = 'C';      // C N F D T L M I Y B G V Q W, or '0' for the null flags
  uint32_t offset = 0;  // within the record, counting the deleted mark (the first field is at 1)
  uint16_t width = 0;
  uint8_t decimals = 0;
  uint8_t flags = 0;
  uint32_t autoinc_next = 0;  // next value given on append
  uint8_t autoinc_step = 0;
  int null_bit = -1;    // bit in the null flags, or -1
  int length_bit = -1;  // V / Q: bit set when the value is shorter than the width

  bool nullable() const { return flags & flag::kNullable; }
  bool binary() const { return flags & flag::kBinary; }
  bool autoinc() const { return flags & flag::kAutoInc; }
  bool system() const { return flags & flag::kSystem; }
  bool is_memo() const { return type == 'M' || type == 'G' || type == 'W'; }
};

// True when `name` names the column stored as `stored`: the same letters in any case.
bool same_field_name(std::string_view stored, std::string_view name);

// What a caller asks for when creating a table or a column.
struct FieldSpec {
  std::string name;
  char type = 'C';
  int width = 0;  // 0: the type's fixed width
  int decimals = 0;
  bool nullable = false;
  bool binary = false;
  bool autoinc = false;  // I only
  uint32_t autoinc_next = 1;
  uint8_t autoinc_step = 1;

  // The spec that makes `f`'s column again, its auto-increment counter included.
  static FieldSpec of(const Field& f);
};

class Structure {
 public:
  static constexpr size_t kBacklinkSize = 263;

  // The header of `file` (named in messages) from `image`, the first header_size bytes.
  static Result<Structure> parse(std::string_view file, std::string_view image);
  // Bytes needed before parse() can tell the full header length (32).
  static constexpr size_t kPrefix = 32;
  static uint16_t header_size_of(std::string_view prefix);

  // A new structure at the platform's level (0x30, 0x31 with auto-increment, 0x32 with
  // varchar), or the older level when `older_level`: 0x03, or 0xF5 with an .fpt memo file.
  static Result<Structure> make(const std::vector<FieldSpec>& specs, CodePage cp,
                                bool older_level = false);

  // The header image: 32 bytes, descriptors, terminator 0x0D, backlink. The record count and
  // date are those held here.
  std::string serialize() const;

  uint8_t version = version::kLevel30;
  uint32_t record_count = 0;
  uint16_t header_size = 0;
  uint16_t record_size = 0;  // deleted mark included
  uint8_t table_flags = 0;   // 0x01 structural index, 0x02 memo, 0x04 container
  uint8_t codepage_mark = 0;
  int year = 0, month = 0, day = 0;  // last update
  std::vector<Field> fields;         // the null-flags field included, as stored
  std::string backlink;              // container path, empty for a free table
  bool has_backlink_area = false;
  int null_flags_field = -1;  // index in fields, or -1

  bool has_memo() const;
  bool is_level03() const { return version == version::kLevel03 || version == version::kLevel03Memo; }
  // Any level below the platform's own: no field flags, no backlink, 10-digit memo pointers.
  bool older_level() const {
    return version != version::kLevel30 && version != version::kLevel30AutoInc &&
           version != version::kLevel30Varchar;
  }
  // Index of a column by name (case-insensitive), or nullopt.
  std::optional<size_t> find(std::string_view name) const;
  // The code page the mark names (Windows-1250 when unmarked or unknown).
  CodePage code_page() const;

 private:
  std::string raw_tail_;  // bytes between descriptors' end and header_size, kept as read
};

}  // namespace rt::dbf
