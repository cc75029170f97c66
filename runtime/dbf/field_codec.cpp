#include "runtime/dbf/field_codec.h"

#include <fmt/format.h>

#include <cstring>
#include <optional>

#include "runtime/dbf/bytes.h"

namespace rt::dbf {

namespace {

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\0')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.remove_suffix(1);
  return s;
}

bool is_zero_bytes(std::string_view s) {
  for (char c : s)
    if (c != '\0') return false;
  return true;
}

// The form numbers are written in by the platform: an optional minus, digits, an optional
// point and digits, no more than 18 digits in all. Anything else (a plus sign, more digits)
// is left to Decimal::parse.
std::optional<Decimal> plain_number(std::string_view t) {
  size_t i = 0;
  const bool negative = t[0] == '-';
  if (negative) ++i;
  int64_t units = 0;
  int digits = 0;
  int scale = -1;
  for (; i < t.size(); ++i) {
    const char c = t[i];
    if (c >= '0' && c <= '9') {
      if (++digits > 18) return std::nullopt;
      units = units * 10 + (c - '0');
      if (scale >= 0) ++scale;
    } else if (c == '.' && scale < 0) {
      scale = 0;
    } else {
      return std::nullopt;
    }
  }
  if (digits == 0) return std::nullopt;
  return Decimal::from_units(negative ? -units : units, scale < 0 ? 0 : scale);
}

Error bad(std::string_view file, const Field& f, std::string_view what, std::string_view raw) {
  return Error(err::kTableDamaged,
               fmt::format("{}: field {} holds '{}', which is not {}", file, f.name, raw, what));
}

Error mismatch(std::string_view file, const Field& f, const Value& v) {
  return Error(err::kDataTypeMismatch,
               fmt::format("{}: a value of type {} cannot be stored in field {} of type {}", file,
                           static_cast<char>(v.type()), f.name, f.type));
}

// Bytes a type's decoder and encoder read or write at the start of the field.
size_t fixed_size(char type) {
  switch (type) {
    case 'D':
    case 'T':
    case 'Y':
    case 'B':
      return 8;
    case 'I':
      return 4;
    case 'L':
    case 'V':
    case 'Q':
      return 1;
    default:
      return 0;
  }
}

Error too_narrow(std::string_view file, const Field& f, size_t width) {
  return Error(err::kTableDamaged, fmt::format("{}: field {} of type {} is {} bytes wide, not {}",
                                               file, f.name, f.type, width, fixed_size(f.type)));
}

Status decode_checked(std::string_view file, const Field& f, std::string_view raw, bool length_flag,
                      Value& out) {
  switch (f.type) {
    case 'C':
      out.assign_text(Type::Character, raw);
      return Status::ok();
    case 'V':
    case 'Q': {
      std::string_view s = raw;
      if (length_flag) {
        const size_t n = static_cast<unsigned char>(raw.back());
        if (n >= raw.size()) return bad(file, f, "a varchar length", raw);
        s = raw.substr(0, n);
      }
      out.assign_text(f.type == 'V' ? Type::Varchar : Type::Varbinary, s);
      return Status::ok();
    }
    case 'N':
    case 'F': {
      const std::string_view t = trim(raw);
      if (t.empty() || t == ".") {
        out.set_number(Type::Numeric, Decimal::from_units(0, f.decimals));
        return Status::ok();
      }
      auto d = plain_number(t);
      if (!d) d = Decimal::parse(t);
      if (!d) return bad(file, f, "a number", raw);
      if (d->scale() < f.decimals) d = d->rescale(f.decimals);
      out.set_number(Type::Numeric, *d);
      return Status::ok();
    }
    case 'D': {
      const std::string_view t = trim(raw);
      if (t.empty() || t == "00000000") {
        out.set_date(Date());
        return Status::ok();
      }
      auto d = Date::from_dtos(raw);
      if (!d) return bad(file, f, "a date", raw);
      out.set_date(*d);
      return Status::ok();
    }
    case 'T': {
      if (is_zero_bytes(raw) || trim(raw).empty()) {
        out.set_datetime(DateTime());
        return Status::ok();
      }
      const auto jd = static_cast<int32_t>(get_u32(raw.data()));
      const auto ms = static_cast<int32_t>(get_u32(raw.data() + 4));
      if (jd < 0 || ms < 0 || ms >= DateTime::kMsPerDay) return bad(file, f, "a date-time", raw);
      out.set_datetime(DateTime(Date::from_julian(jd), ms));
      return Status::ok();
    }
    case 'L': {
      const char c = raw.empty() ? ' ' : raw[0];
      out.set_logical(c == 'T' || c == 't' || c == 'Y' || c == 'y');
      return Status::ok();
    }
    case 'I':
      out.set_integer(static_cast<int32_t>(get_u32(raw.data())));
      return Status::ok();
    case 'Y':
      out.set_number(Type::Currency,
                     Decimal::from_units(static_cast<int64_t>(get_u64(raw.data())), 4));
      return Status::ok();
    case 'B': {
      double d;
      const uint64_t bits = get_u64(raw.data());
      std::memcpy(&d, &bits, sizeof d);
      out.set_double(d);
      return Status::ok();
    }
    default:
      return Error(
          err::kDataTypeMismatch,
          fmt::format("{}: field {} of type {} has no value of its own", file, f.name, f.type));
  }
}

Status encode_checked(std::string_view file, const Field& f, const Value& v, char* dst,
                      bool& length_flag) {
  const size_t w = f.width;
  switch (f.type) {
    case 'C': {
      if (!v.is_text() && v.type() != Type::Varbinary && v.type() != Type::Blob)
        return mismatch(file, f, v);
      const std::string& s = v.text();
      const size_t n = std::min(s.size(), w);
      std::memcpy(dst, s.data(), n);
      std::memset(dst + n, ' ', w - n);
      return Status::ok();
    }
    case 'V':
    case 'Q': {
      if (!v.is_text() && v.type() != Type::Varbinary && v.type() != Type::Blob)
        return mismatch(file, f, v);
      const std::string& s = v.text();
      const size_t n = std::min(s.size(), w);
      std::memset(dst, 0, w);
      std::memcpy(dst, s.data(), n);
      if (n < w) {
        dst[w - 1] = static_cast<char>(n);
        length_flag = true;
      }
      return Status::ok();
    }
    case 'N':
    case 'F': {
      if (!v.is_number()) return mismatch(file, f, v);
      const Decimal d = v.number();
      const std::string s = d.to_string(f.decimals);
      if (s.size() > w)
        return Error(err::kNumericOverflow,
                     fmt::format("{}: {} does not fit field {} ({},{})", file, d.to_string(),
                                 f.name, f.width, f.decimals));
      std::memset(dst, ' ', w - s.size());
      std::memcpy(dst + (w - s.size()), s.data(), s.size());
      return Status::ok();
    }
    case 'D': {
      if (v.type() != Type::Date && v.type() != Type::DateTime) return mismatch(file, f, v);
      const std::string s = v.date().dtos();
      std::memcpy(dst, s.data(), 8);
      return Status::ok();
    }
    case 'T': {
      if (v.type() != Type::Date && v.type() != Type::DateTime) return mismatch(file, f, v);
      const DateTime t = v.type() == Type::Date ? DateTime(v.date(), 0) : v.datetime();
      put_u32(dst, static_cast<uint32_t>(t.date().julian()));
      put_u32(dst + 4, static_cast<uint32_t>(t.ms_of_day()));
      return Status::ok();
    }
    case 'L':
      if (v.type() != Type::Logical) return mismatch(file, f, v);
      dst[0] = v.logical() ? 'T' : 'F';
      return Status::ok();
    case 'I': {
      if (!v.is_number()) return mismatch(file, f, v);
      const Decimal d = v.number();
      if (d.trunc() != d || d > Decimal(2147483647) || d < Decimal(-2147483647 - 1))
        return Error(err::kNumericOverflow, fmt::format("{}: {} does not fit integer field {}",
                                                        file, d.to_string(), f.name));
      put_u32(dst, static_cast<uint32_t>(static_cast<int32_t>(d.to_int64())));
      return Status::ok();
    }
    case 'Y': {
      if (!v.is_number()) return mismatch(file, f, v);
      const Decimal d = v.number().rescale(4);
      const Decimal::Int u = d.units();
      if (u > INT64_MAX || u < INT64_MIN)
        return Error(err::kNumericOverflow, fmt::format("{}: {} does not fit currency field {}",
                                                        file, d.to_string(), f.name));
      put_u64(dst, static_cast<uint64_t>(static_cast<int64_t>(u)));
      return Status::ok();
    }
    case 'B': {
      if (!v.is_number()) return mismatch(file, f, v);
      const double d = v.as_double();
      uint64_t bits;
      std::memcpy(&bits, &d, sizeof d);
      put_u64(dst, bits);
      return Status::ok();
    }
    default:
      return mismatch(file, f, v);
  }
}

}  // namespace

Status decode_field(std::string_view file, const Field& f, std::string_view raw, bool length_flag,
                    Value& out) {
  if (raw.size() < fixed_size(f.type)) return too_narrow(file, f, raw.size());
  try {
    return decode_checked(file, f, raw, length_flag, out);
  } catch (const Exception&) {  // a number too large for its decimals
    return bad(file, f, "a number that fits its decimals", raw);
  }
}

Status encode_field(std::string_view file, const Field& f, const Value& v, char* dst,
                    bool& length_flag) {
  length_flag = false;
  if (f.width < fixed_size(f.type)) return too_narrow(file, f, f.width);
  try {
    return encode_checked(file, f, v, dst, length_flag);
  } catch (const Exception& e) {  // a number beyond what the field's scale can hold
    return Error(err::kNumericOverflow, fmt::format("{}: the value does not fit field {}: {}", file,
                                                    f.name, e.error().message));
  }
}

void blank_field(const Field& f, char* dst) {
  switch (f.type) {
    case 'C':
    case 'N':
    case 'F':
    case 'D':
    case 'L':
      std::memset(dst, ' ', f.width);
      return;
    case 'M':
    case 'G':
    case 'W':
      std::memset(dst, f.width == 10 ? ' ' : '\0', f.width);
      return;
    default:
      std::memset(dst, 0, f.width);
  }
}

std::optional<uint32_t> memo_pointer(const Field& f, std::string_view raw) {
  if (f.width == 4) {
    if (raw.size() < 4) return std::nullopt;
    return get_u32(raw.data());
  }
  const std::string_view t = trim(raw.substr(0, f.width));
  uint64_t n = 0;
  for (char c : t) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + static_cast<uint32_t>(c - '0');
    if (n > UINT32_MAX) return std::nullopt;  // more than a block number holds
  }
  return static_cast<uint32_t>(n);
}

void put_memo_pointer(const Field& f, uint32_t block, char* dst) {
  if (f.width == 4) {
    put_u32(dst, block);
    return;
  }
  std::memset(dst, ' ', f.width);
  if (block == 0) return;
  const std::string s = fmt::format("{:>{}}", block, f.width);
  std::memcpy(dst, s.data(), f.width);
}

}  // namespace rt::dbf
