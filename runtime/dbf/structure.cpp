#include "runtime/dbf/structure.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "runtime/dbf/bytes.h"
#include "runtime/value/ascii.h"

namespace rt::dbf {

namespace {

constexpr std::string_view kKnownTypes = "CNFDTLMIYBGVQWP";

bool known_version(uint8_t v) {
  switch (v) {
    case 0x02:
    case 0x03:
    case 0x30:
    case 0x31:
    case 0x32:
    case 0x43:
    case 0x63:
    case 0x83:
    case 0x8B:
    case 0xCB:
    case 0xF5:
    case 0xFB:
      return true;
    default:
      return false;
  }
}

bool platform_level(uint8_t v) { return v == 0x30 || v == 0x31 || v == 0x32; }

std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

int fixed_width(char type, bool older_level) {
  switch (type) {
    case 'D':
    case 'T':
    case 'Y':
    case 'B':
      return 8;
    case 'L':
      return 1;
    case 'I':
      return 4;
    case 'M':
    case 'G':
    case 'W':
      return older_level ? 10 : 4;
    default:
      return 0;
  }
}

void assign_bits(Structure& s) {
  int bit = 0;
  for (Field& f : s.fields) {
    f.null_bit = f.length_bit = -1;
    if (f.system()) continue;
    if (f.type == 'V' || f.type == 'Q') f.length_bit = bit++;
    if (f.nullable()) f.null_bit = bit++;
  }
}

}  // namespace

uint16_t Structure::header_size_of(std::string_view prefix) { return get_u16(prefix.data() + 8); }

Result<Structure> Structure::parse(std::string_view file, std::string_view image) {
  auto damaged = [&](const std::string& why) {
    return Error(err::kNotATable, fmt::format("{} is not a table: {}", file, why));
  };
  if (image.size() < kPrefix) return damaged("the header is truncated");
  Structure s;
  const char* p = image.data();
  s.version = static_cast<uint8_t>(p[0]);
  if (!known_version(s.version))
    return damaged(fmt::format("unknown version byte 0x{:02X}", s.version));
  s.year = static_cast<uint8_t>(p[1]) + 1900;
  s.month = static_cast<uint8_t>(p[2]);
  s.day = static_cast<uint8_t>(p[3]);
  s.record_count = get_u32(p + 4);
  s.header_size = get_u16(p + 8);
  s.record_size = get_u16(p + 10);
  s.table_flags = static_cast<uint8_t>(p[28]);
  s.codepage_mark = static_cast<uint8_t>(p[29]);
  if (s.header_size < kPrefix + 1 || image.size() < s.header_size)
    return damaged("the header is truncated");
  if (s.record_size < 1) return damaged("the record size is 0");
  const bool older_level = !platform_level(s.version);
  size_t pos = kPrefix;
  uint32_t next_offset = 1;
  while (pos < s.header_size && p[pos] != 0x0D) {
    if (pos + 32 > s.header_size) return damaged("the field list is not terminated");
    const char* d = p + pos;
    Field f;
    f.name.assign(d, strnlen(d, 11));
    f.type = static_cast<char>(std::toupper(static_cast<unsigned char>(d[11])));
    const uint32_t displacement = get_u32(d + 12);
    f.width = static_cast<uint8_t>(d[16]);
    f.decimals = static_cast<uint8_t>(d[17]);
    if (!older_level) {
      f.flags = static_cast<uint8_t>(d[18]);
      f.autoinc_next = get_u32(d + 19);
      f.autoinc_step = static_cast<uint8_t>(d[23]);
    }
    if (f.type == '0') {
      f.flags |= flag::kSystem;
    } else if (kKnownTypes.find(f.type) == std::string_view::npos) {
      return damaged(fmt::format("field {} has the unknown type '{}'", f.name, f.type));
    }
    f.offset = (!older_level && displacement != 0) ? displacement : next_offset;
    // Compared without adding: a displacement near 2^32 would wrap the sum past the check.
    if (f.offset > s.record_size || f.width > s.record_size - f.offset)
      return damaged(fmt::format("field {} runs past the record", f.name));
    if (f.width == 0) return damaged(fmt::format("field {} has width 0", f.name));
    // The decoders read these types at their fixed size; another width is a damaged header
    // (the platform writes no other).
    if (const int fixed = fixed_width(f.type, older_level); fixed != 0 && f.width != fixed)
      return damaged(
          fmt::format("field {} of type {} has width {}, not {}", f.name, f.type, f.width, fixed));
    next_offset = f.offset + f.width;
    if (f.type == '0') s.null_flags_field = static_cast<int>(s.fields.size());
    s.fields.push_back(std::move(f));
    pos += 32;
  }
  if (pos >= s.header_size) return damaged("the field list is not terminated");
  // What follows the terminator (the backlink at the platform's level) is kept as read.
  s.raw_tail_.assign(p + pos + 1, s.header_size - pos - 1);
  if (!older_level && s.raw_tail_.size() >= kBacklinkSize) {
    s.has_backlink_area = true;
    s.backlink.assign(s.raw_tail_.data(), strnlen(s.raw_tail_.data(), kBacklinkSize));
  }
  assign_bits(s);
  if (s.null_flags_field >= 0) {
    int bits = 0;
    for (const Field& f : s.fields) bits = std::max({bits, f.null_bit + 1, f.length_bit + 1});
    const Field& nf = s.fields[s.null_flags_field];
    if (size_t(nf.width) * 8 < size_t(bits))
      return damaged(
          fmt::format("the null flags field ({} bytes wide) cannot hold {} bits", nf.width, bits));
  }
  return s;
}

FieldSpec FieldSpec::of(const Field& f) {
  FieldSpec s;
  s.name = f.name;
  s.type = f.type;
  s.width = f.width;
  s.decimals = f.decimals;
  s.nullable = f.nullable();
  s.binary = f.binary();
  s.autoinc = f.autoinc();
  s.autoinc_next = f.autoinc_next;
  s.autoinc_step = f.autoinc_step;
  return s;
}

Result<Structure> Structure::make(const std::vector<FieldSpec>& specs, CodePage cp, bool older_level) {
  Structure s;
  s.codepage_mark = cp::dbf_mark(cp);
  bool memo = false, autoinc = false, varchar = false;
  int bits = 0;
  uint32_t offset = 1;
  for (const FieldSpec& spec : specs) {
    Field f;
    f.name = upper(spec.name);
    f.type = static_cast<char>(std::toupper(static_cast<unsigned char>(spec.type)));
    if (f.name.empty() || f.name.size() > 10)
      return Error(err::kFunctionArgument, fmt::format("invalid field name '{}'", spec.name));
    if (s.find(f.name))
      return Error(err::kFunctionArgument, fmt::format("field {} is named twice", f.name));
    if (kKnownTypes.find(f.type) == std::string_view::npos || f.type == 'P')
      return Error(err::kFunctionArgument,
                   fmt::format("field {} has the unknown type '{}'", f.name, spec.type));
    if (older_level && std::string_view("CNDLMF").find(f.type) == std::string_view::npos)
      return Error(
          err::kFunctionArgument,
          fmt::format("field {}: type {} does not exist at the older level (0x03)", f.name, f.type));
    const int fixed = fixed_width(f.type, older_level);
    int width = fixed ? fixed : spec.width;
    if (f.type == 'T' && spec.width == 0) width = 8;
    if (width < 1 || width > 254 || (f.type == 'N' || f.type == 'F' ? width > 20 : false))
      return Error(err::kFunctionArgument,
                   fmt::format("field {}: invalid width {}", f.name, spec.width));
    f.width = static_cast<uint16_t>(width);
    // A double keeps the decimals it is shown with; a currency always has four.
    f.decimals = static_cast<uint8_t>((f.type == 'N' || f.type == 'F' || f.type == 'B')
                                          ? spec.decimals
                                          : (f.type == 'Y' ? 4 : 0));
    if (f.type == 'B' && spec.decimals > 18)
      return Error(err::kFunctionArgument,
                   fmt::format("field {}: {} decimals do not fit a double", f.name, spec.decimals));
    if ((f.type == 'N' || f.type == 'F') && spec.decimals > 0 && spec.decimals > width - 2)
      return Error(err::kFunctionArgument, fmt::format("field {}: {} decimals do not fit width {}",
                                                       f.name, spec.decimals, width));
    if (!older_level) {
      if (spec.nullable) f.flags |= flag::kNullable;
      if (spec.binary || f.type == 'Q' || f.type == 'W' || f.type == 'G') f.flags |= flag::kBinary;
      if (spec.autoinc) {
        if (f.type != 'I')
          return Error(err::kFunctionArgument,
                       fmt::format("field {}: only an I field can auto-increment", f.name));
        f.flags |= flag::kAutoInc | flag::kBinary;
        f.autoinc_next = spec.autoinc_next;
        f.autoinc_step = spec.autoinc_step ? spec.autoinc_step : 1;
        autoinc = true;
      }
      if (f.type == 'V' || f.type == 'Q') ++bits;
      if (spec.nullable) ++bits;
    }
    memo |= f.is_memo();
    varchar |= f.type == 'V' || f.type == 'Q' || f.type == 'W';
    f.offset = offset;
    offset += f.width;
    s.fields.push_back(std::move(f));
  }
  if (s.fields.empty()) return Error(err::kFunctionArgument, "a table needs at least one field");
  if (bits > 0) {
    Field nf;
    nf.name = "_NullFlags";
    nf.type = '0';
    nf.width = static_cast<uint16_t>((bits + 7) / 8);
    nf.flags = flag::kSystem | flag::kBinary;
    nf.offset = offset;
    offset += nf.width;
    s.null_flags_field = static_cast<int>(s.fields.size());
    s.fields.push_back(std::move(nf));
  }
  if (offset > 65535) return Error(err::kFunctionArgument, "the record is wider than 65535 bytes");
  s.record_size = static_cast<uint16_t>(offset);
  if (older_level) {
    // The older level with memos is the one that keeps them in an .fpt with 10-digit pointers.
    s.version = memo ? version::kLevel2Memo : version::kLevel03;
  } else {
    s.version = varchar ? version::kLevel30Varchar : autoinc ? version::kLevel30AutoInc : version::kLevel30;
    s.table_flags = memo ? 0x02 : 0x00;
    s.has_backlink_area = true;
    s.raw_tail_.assign(kBacklinkSize, '\0');
  }
  s.header_size = static_cast<uint16_t>(kPrefix + 32 * s.fields.size() + 1 + s.raw_tail_.size());
  assign_bits(s);
  return s;
}

std::string Structure::serialize() const {
  std::string out(header_size, '\0');
  char* p = out.data();
  p[0] = static_cast<char>(version);
  p[1] = static_cast<char>(std::max(0, year - 1900));
  p[2] = static_cast<char>(month);
  p[3] = static_cast<char>(day);
  put_u32(p + 4, record_count);
  put_u16(p + 8, header_size);
  put_u16(p + 10, record_size);
  p[28] = static_cast<char>(table_flags);
  p[29] = static_cast<char>(codepage_mark);
  size_t pos = kPrefix;
  for (const Field& f : fields) {
    char* d = p + pos;
    std::memcpy(d, f.name.data(), std::min<size_t>(f.name.size(), 10));
    d[11] = f.type;
    if (!is_level03()) put_u32(d + 12, f.offset);
    d[16] = static_cast<char>(f.width);
    d[17] = static_cast<char>(f.decimals);
    if (!is_level03()) {
      d[18] = static_cast<char>(f.flags);
      if (f.autoinc()) {
        put_u32(d + 19, f.autoinc_next);
        d[23] = static_cast<char>(f.autoinc_step);
      }
    }
    pos += 32;
  }
  p[pos] = 0x0D;
  std::string tail = raw_tail_;
  if (has_backlink_area && tail.size() >= kBacklinkSize) {
    std::fill(tail.begin(), tail.begin() + kBacklinkSize, '\0');
    std::memcpy(tail.data(), backlink.data(), std::min(backlink.size(), kBacklinkSize));
  }
  std::memcpy(p + pos + 1, tail.data(), std::min(tail.size(), out.size() - pos - 1));
  return out;
}

bool Structure::has_memo() const {
  return std::any_of(fields.begin(), fields.end(), [](const Field& f) { return f.is_memo(); });
}

bool same_field_name(std::string_view stored, std::string_view name) {
  // Asked for on every field read by name in scans: compared in place, without copies.
  if (stored.size() != name.size()) return false;
  for (size_t k = 0; k < name.size(); ++k) {
    const auto a = static_cast<unsigned char>(stored[k]);
    const auto b = static_cast<unsigned char>(name[k]);
    // Column names are ASCII: folded here, without a call into the C library per letter.
    if (a != b && ascii_upper(char(a)) != ascii_upper(char(b))) return false;
  }
  return true;
}

std::optional<size_t> Structure::find(std::string_view name) const {
  for (size_t i = 0; i < fields.size(); ++i) {
    if (!fields[i].system() && same_field_name(fields[i].name, name)) return i;
  }
  return std::nullopt;
}

CodePage Structure::code_page() const {
  return cp::from_dbf_mark(codepage_mark).value_or(CodePage::Cp1250);
}

}  // namespace rt::dbf
