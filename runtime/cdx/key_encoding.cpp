#include "runtime/cdx/key_encoding.h"

#include <fmt/format.h>

#include <bit>
#include <cmath>
#include <cstdint>

namespace rt::cdx {

namespace {

std::string ordered_double(double d) {
  if (d == 0) d = 0;  // -0 sorts with +0
  uint64_t bits = std::bit_cast<uint64_t>(d);
  bits = (bits & 0x8000000000000000ull) ? ~bits : bits | 0x8000000000000000ull;
  std::string out(8, '\0');
  for (int i = 0; i < 8; ++i) out[size_t(i)] = char(bits >> (8 * (7 - i)));
  return out;
}

std::string ordered_int(int32_t v) {
  const uint32_t bits = uint32_t(v) ^ 0x80000000u;
  std::string out(4, '\0');
  for (int i = 0; i < 4; ++i) out[size_t(i)] = char(bits >> (8 * (3 - i)));
  return out;
}

double day_number(const Value& v) {
  if (v.type() == Type::DateTime) {
    const DateTime t = v.datetime();
    if (t.is_empty()) return 0;
    return t.date().julian() + double(t.ms_of_day()) / DateTime::kMsPerDay;
  }
  return v.date().julian();
}

Error mismatch(const Value& v, const KeyFormat& f) {
  return Error(err::kDataTypeMismatch, fmt::format("a value of type {} cannot be a key of type {}",
                                                   char(v.type()), char(f.kind)));
}

}  // namespace

Result<KeyFormat> key_format(const Value& sample, const std::string& expression) {
  KeyFormat f;
  switch (sample.type()) {
    case Type::Character:
    case Type::Memo:
    case Type::Varchar:
    case Type::Varbinary:
      f.kind = KeyKind::Text;
      f.length = uint16_t(std::min<size_t>(sample.is_null() ? 0 : sample.text().size(), 240));
      if (f.length == 0)
        return Error(err::kFunctionArgument,
                     fmt::format("index key {} has length zero on a blank record", expression));
      return f;
    case Type::Numeric:
    case Type::Float:
    case Type::Double:
    case Type::Currency:
      return KeyFormat{KeyKind::Number, 8};
    case Type::Integer:
      return KeyFormat{KeyKind::Integer, 4};
    case Type::Date:
    case Type::DateTime:
      return KeyFormat{KeyKind::Date, 8};
    case Type::Logical:
      return KeyFormat{KeyKind::Logical, 1};
    default:
      return Error(err::kDataTypeMismatch,
                   fmt::format("index key {} gives a value of type {}, which cannot be a key",
                               expression, char(sample.type())));
  }
}

Result<std::string> encode_key(const Value& v, const KeyFormat& f) {
  if (v.is_null()) return std::string(f.length, '\0');
  switch (f.kind) {
    case KeyKind::Text: {
      if (!v.is_text() && v.type() != Type::Varbinary) return mismatch(v, f);
      std::string k = v.text().substr(0, f.length);
      k.resize(f.length, ' ');
      return k;
    }
    case KeyKind::Number:
      if (!v.is_number()) return mismatch(v, f);
      return ordered_double(v.as_double());
    case KeyKind::Integer: {
      if (!v.is_number()) return mismatch(v, f);
      if (v.type() == Type::Integer) return ordered_int(v.as_int());
      const double whole = std::trunc(v.as_double());
      if (!(whole >= INT32_MIN && whole <= INT32_MAX))
        return Error(err::kNumericOverflow,
                     fmt::format("{} does not fit the key of an integer tag", v.as_double()));
      return ordered_int(v.as_int());
    }
    case KeyKind::Date:
      if (v.type() == Type::Date || v.type() == Type::DateTime)
        return ordered_double(day_number(v));
      if (v.is_number()) return ordered_double(v.as_double());
      return mismatch(v, f);
    case KeyKind::Logical:
      if (v.type() != Type::Logical) return mismatch(v, f);
      return std::string(1, v.logical() ? 'T' : 'F');
  }
  return mismatch(v, f);
}

Result<std::string> seek_key(const Value& v, const KeyFormat& f, bool pad) {
  if (f.kind != KeyKind::Text || v.is_null()) return encode_key(v, f);
  if (!v.is_text() && v.type() != Type::Varbinary) return mismatch(v, f);
  std::string k = v.text().substr(0, f.length);
  if (pad) k.resize(f.length, ' ');
  return k;
}

}  // namespace rt::cdx
