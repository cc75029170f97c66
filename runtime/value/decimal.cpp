#include "runtime/value/decimal.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "runtime/base/error.h"

namespace rt {
namespace {

using Int = Decimal::Int;
using UInt = unsigned __int128;

// The smallest 128-bit value is kept out of range so that negation and abs never overflow.
constexpr Int kMaxUnits = static_cast<Int>(~static_cast<UInt>(0) >> 1);

constexpr UInt pow10_u(int n) {
  UInt r = 1;
  for (int i = 0; i < n; ++i) r *= 10;
  return r;
}

// 10^0 .. 10^38; 10^38 is the largest power that fits 128 bits.
constexpr int kMaxPow = 38;
struct Pow10Table {
  UInt v[kMaxPow + 1];
  constexpr Pow10Table() : v() {
    for (int i = 0; i <= kMaxPow; ++i) v[i] = pow10_u(i);
  }
};
constexpr Pow10Table kPow10;

[[noreturn]] void overflow(const char* op) {
  throw Exception(err::kNumericOverflow, fmt::format("Numeric overflow in decimal {}", op));
}

UInt magnitude(Int v) { return v < 0 ? static_cast<UInt>(-v) : static_cast<UInt>(v); }

Int signed_result(UInt mag, bool negative, const char* op) {
  if (mag > static_cast<UInt>(kMaxUnits)) overflow(op);
  const Int m = static_cast<Int>(mag);
  return negative ? -m : m;
}

// An unsigned 256-bit integer, just wide enough for products and scaled dividends of two
// 128-bit operands.
struct U256 {
  UInt hi = 0;
  UInt lo = 0;

  static U256 mul(UInt a, UInt b) {
    const UInt mask = ~static_cast<uint64_t>(0);
    const UInt a0 = a & mask, a1 = a >> 64, b0 = b & mask, b1 = b >> 64;
    const UInt p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const UInt mid = (p00 >> 64) + (p01 & mask) + (p10 & mask);
    U256 r;
    r.lo = (p00 & mask) | (mid << 64);
    r.hi = p11 + (p01 >> 64) + (p10 >> 64) + (mid >> 64);
    return r;
  }
  bool ge(UInt d) const { return hi != 0 || lo >= d; }
};

// num / den rounded half away from zero (on magnitudes); false when the quotient does not
// fit 128 bits.
bool div_round(U256 num, UInt den, UInt& quotient) {
  if (num.hi == 0) {
    const UInt q = num.lo / den, r = num.lo % den;
    quotient = q + (r >= den - r ? 1 : 0);
    return quotient >= q;
  }
  if (num.hi >= den) return false;  // quotient needs more than 128 bits
  // Binary long division; the running remainder stays below den, so 129 bits suffice.
  UInt rem = num.hi, q = 0;
  for (int i = 127; i >= 0; --i) {
    const bool carry = (rem >> 127) != 0;
    rem = (rem << 1) | ((num.lo >> i) & 1);
    q <<= 1;
    if (carry || rem >= den) {
      rem -= den;
      q |= 1;
    }
  }
  const bool up = rem >= den - rem;
  quotient = q + (up ? 1 : 0);
  return quotient >= q;
}

// units / 10^n rounded half away from zero.
Int round_down_units(Int units, int n) {
  if (n <= 0) return units;
  if (n > kMaxPow) return 0;
  const UInt mag = magnitude(units);
  const UInt den = kPow10.v[n];
  const UInt q = mag / den, r = mag % den;
  const UInt res = q + (r >= den - r ? 1 : 0);
  return units < 0 ? -static_cast<Int>(res) : static_cast<Int>(res);
}

Int scale_up_units(Int units, int n, const char* op) {
  if (n <= 0 || units == 0) return units;
  if (n > kMaxPow) overflow(op);
  Int r;
  if (__builtin_mul_overflow(units, static_cast<Int>(kPow10.v[n]), &r) || r == -kMaxUnits - 1) {
    overflow(op);
  }
  return r;
}

std::string utoa(UInt v) {
  char buf[48];
  int n = 0;
  do {
    buf[n++] = static_cast<char>('0' + static_cast<int>(v % 10));
    v /= 10;
  } while (v != 0);
  std::reverse(buf, buf + n);
  return std::string(buf, n);
}

// Parses [sign]digits[.digits][e[sign]digits]; exponent only when allowed.
std::optional<Decimal> parse_number(std::string_view text, bool allow_exponent) {
  size_t i = 0, n = text.size();
  while (i < n && text[i] == ' ') ++i;
  while (n > i && text[n - 1] == ' ') --n;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // A plain number of at most 18 digits: its magnitude is read in 64 bits, as most are.
  if (n - i <= 19) {
    uint64_t m = 0;
    int d = 0, s = 0;
    bool point = false;
    size_t j = i;
    for (; j < n; ++j) {
      const char c = text[j];
      if (c == '.' && !point) {
        point = true;
        continue;
      }
      if (c < '0' || c > '9') break;
      m = m * 10 + static_cast<unsigned>(c - '0');
      ++d;
      if (point) ++s;
    }
    if (j == n && d > 0 && d <= 18) {
      const Int units = static_cast<Int>(m);
      return Decimal::from_units(negative ? -units : units, s);
    }
  }
  UInt mag = 0;
  int digits = 0, scale = 0, exponent = 0;
  bool seen_point = false, rounded_up = false, dropped = false;
  for (; i < n; ++i) {
    const char c = text[i];
    if (c == '.' && !seen_point) {
      seen_point = true;
      continue;
    }
    if (c < '0' || c > '9') break;
    ++digits;
    if (seen_point && scale >= Decimal::kMaxScale) {
      // Digits beyond the largest scale: the first one decides the rounding.
      if (!dropped) rounded_up = c >= '5';
      dropped = true;
      continue;
    }
    const auto digit = static_cast<unsigned>(c - '0');
    // mag * 10 + digit past the largest magnitude, told without a division per digit.
    constexpr UInt kTenth = static_cast<UInt>(kMaxUnits) / 10;
    constexpr unsigned kLast = static_cast<unsigned>(static_cast<UInt>(kMaxUnits) % 10);
    if (mag > kTenth || (mag == kTenth && digit > kLast)) return std::nullopt;
    mag = mag * 10 + digit;
    if (seen_point) ++scale;
  }
  if (digits == 0) return std::nullopt;
  if (i < n && allow_exponent && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool eneg = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) eneg = text[i++] == '-';
    if (i == n) return std::nullopt;
    for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i) {
      exponent = exponent * 10 + (text[i] - '0');
      if (exponent > 400) return std::nullopt;
    }
    if (eneg) exponent = -exponent;
  }
  if (i != n) return std::nullopt;
  if (rounded_up) {
    if (mag == static_cast<UInt>(kMaxUnits)) return std::nullopt;
    ++mag;
  }
  Int units = static_cast<Int>(mag);
  if (negative) units = -units;
  if (exponent == 0) return Decimal::from_units(units, scale);
  try {
    int s = scale - exponent;
    if (s < 0) {
      units = scale_up_units(units, -s, "parse");
      s = 0;
    } else if (s > Decimal::kMaxScale) {
      units = round_down_units(units, s - Decimal::kMaxScale);
      s = Decimal::kMaxScale;
    }
    return Decimal::from_units(units, s);
  } catch (const Exception&) {
    return std::nullopt;
  }
}

}  // namespace

Decimal Decimal::from_units(Int units, int scale) {
  if (scale < 0) return Decimal(scale_up_units(units, -scale, "from_units"), 0, 0);
  if (scale > kMaxScale) return Decimal(round_down_units(units, scale - kMaxScale), kMaxScale, 0);
  if (units == -kMaxUnits - 1) overflow("from_units");
  return Decimal(units, scale, 0);
}

std::optional<Decimal> Decimal::parse(std::string_view text) { return parse_number(text, false); }

std::optional<Decimal> Decimal::from_double(double d, int scale) {
  if (!std::isfinite(d)) return std::nullopt;
  scale = std::clamp(scale, 0, kMaxScale);
  if (d == 0) return from_units(0, scale);
  // d is exactly m * 2^e; the rounding works on that exact value.
  int e2 = 0;
  const double frac = std::frexp(std::fabs(d), &e2);
  const auto m = static_cast<UInt>(std::ldexp(frac, 53));
  const int e = e2 - 53;
  const U256 scaled = U256::mul(m, kPow10.v[scale]);
  UInt mag;
  if (e >= 0) {
    if (scaled.hi != 0 || e >= 127 || (scaled.lo >> (127 - e)) != 0) return std::nullopt;
    mag = scaled.lo << e;
  } else {
    const int k = -e;
    if (k >= 128) {
      mag = 0;  // below 2^-15 units: rounds to zero
    } else {
      mag = scaled.lo >> k;
      if ((scaled.lo >> (k - 1)) & 1) ++mag;
    }
  }
  if (mag > static_cast<UInt>(kMaxUnits)) return std::nullopt;
  const Int u = static_cast<Int>(mag);
  return Decimal(d < 0 ? -u : u, scale, 0);
}

std::optional<Decimal> Decimal::from_double(double d) {
  if (!std::isfinite(d)) return std::nullopt;
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, d);
  std::string_view text(buf, res.ptr - buf);
  size_t significant = 0;
  bool leading = true;
  for (char c : text) {
    if (c == 'e' || c == 'E') break;
    if (c >= '1' && c <= '9') leading = false;
    if (c >= '0' && c <= '9' && !leading) ++significant;
  }
  if (significant > 15) {
    res = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::general, 15);
    text = std::string_view(buf, res.ptr - buf);
  }
  auto r = parse_number(text, true);
  if (!r) return std::nullopt;
  // Representations like 1.500 never occur here, but an exponent form may leave zeros.
  Int u = r->units_;
  int s = r->scale_;
  while (s > 0 && u % 10 == 0) {
    u /= 10;
    --s;
  }
  return Decimal(u, s, 0);
}

double Decimal::to_double() const {
  // from_chars, unlike strtod, ignores the process locale (Qt sets it from the user's).
  const std::string text = to_string();
  double d = 0;
  std::from_chars(text.data(), text.data() + text.size(), d);
  return d;
}

long long Decimal::to_int64() const {
  if (long long v = 0; try_int64(v)) return v;
  throw Exception(err::kNumericOverflow,
                  fmt::format("Numeric overflow: {} does not fit a 64-bit integer", to_string()));
}

Decimal Decimal::rescale(int scale) const {
  scale = std::clamp(scale, 0, kMaxScale);
  if (scale == scale_) return *this;
  if (scale > scale_) return Decimal(scale_up_units(units_, scale - scale_, "rescale"), scale, 0);
  return Decimal(round_down_units(units_, scale_ - scale), scale, 0);
}

Decimal Decimal::round(int digits) const {
  if (digits >= 0) return rescale(digits);
  // 10^39 exceeds every value; the test also keeps scale_ - digits below from overflowing.
  if (digits < -kMaxPow) return Decimal();
  // To tens, hundreds, ...: round away the decimals and |digits| integer places.
  const int drop = scale_ - digits;
  if (drop > kMaxPow) return Decimal();
  const Int r = round_down_units(units_, drop);
  return Decimal(scale_up_units(r, -digits, "round"), 0, 0);
}

Decimal Decimal::trunc() const {
  return Decimal(scale_ == 0 ? units_ : units_ / static_cast<Int>(kPow10.v[scale_]), 0, 0);
}

Decimal Decimal::floor() const {
  const Decimal t = trunc();
  return (units_ < 0 && t.rescale(scale_).units_ != units_) ? Decimal(t.units_ - 1, 0, 0) : t;
}

Decimal Decimal::ceiling() const {
  const Decimal t = trunc();
  return (units_ > 0 && t.rescale(scale_).units_ != units_) ? Decimal(t.units_ + 1, 0, 0) : t;
}

Decimal Decimal::abs() const { return units_ < 0 ? -*this : *this; }

Decimal Decimal::operator-() const { return Decimal(-units_, scale_, 0); }

Decimal Decimal::operator+(const Decimal& o) const {
  const int s = std::max(scale_, o.scale_);
  Int r;
  if (__builtin_add_overflow(scale_up_units(units_, s - scale_, "addition"),
                             scale_up_units(o.units_, s - o.scale_, "addition"), &r) ||
      r == -kMaxUnits - 1) {
    overflow("addition");
  }
  return Decimal(r, s, 0);
}

Decimal Decimal::operator-(const Decimal& o) const { return *this + (-o); }

Decimal Decimal::operator*(const Decimal& o) const {
  const int s = scale_ + o.scale_;
  Int r;
  if (s <= kMaxScale && !__builtin_mul_overflow(units_, o.units_, &r) && r != -kMaxUnits - 1) {
    return Decimal(r, s, 0);
  }
  const bool negative = (units_ < 0) != (o.units_ < 0);
  const U256 p = U256::mul(magnitude(units_), magnitude(o.units_));
  const int drop = std::max(0, s - kMaxScale);
  UInt mag;
  if (drop == 0) {
    if (p.hi != 0) overflow("multiplication");
    mag = p.lo;
  } else if (!div_round(p, kPow10.v[drop], mag)) {
    overflow("multiplication");
  }
  return Decimal(signed_result(mag, negative, "multiplication"), std::min(s, kMaxScale), 0);
}

Decimal Decimal::divide(const Decimal& o, int division_scale) const {
  if (o.units_ == 0) throw Exception(err::kDivisionByZero, "Division by zero");
  const int s = std::clamp(std::max({scale_, o.scale_, division_scale}), 0, kMaxScale);
  // a/10^sa / (b/10^sb) at scale s is a * 10^(s - sa + sb) / b.
  const int shift = s - scale_ + o.scale_;
  const bool negative = (units_ < 0) != (o.units_ < 0);
  const U256 num = U256::mul(magnitude(units_), kPow10.v[shift]);
  UInt mag;
  if (!div_round(num, magnitude(o.units_), mag)) overflow("division");
  return Decimal(signed_result(mag, negative, "division"), s, 0);
}

Decimal Decimal::mod(const Decimal& o) const {
  if (o.units_ == 0) throw Exception(err::kDivisionByZero, "Division by zero in MOD");
  const int s = std::max(scale_, o.scale_);
  const Int a = scale_up_units(units_, s - scale_, "MOD");
  const Int b = scale_up_units(o.units_, s - o.scale_, "MOD");
  Int r = a % b;
  if (r != 0 && ((r < 0) != (b < 0))) r += b;
  return Decimal(r, s, 0);
}

Decimal Decimal::power(const Decimal& exponent) const {
  const Decimal whole = exponent.trunc();
  if (whole == exponent && whole.abs() <= Decimal(1000)) {
    long long n = whole.to_int64();
    const bool invert = n < 0;
    if (invert) n = -n;
    Decimal result(1), base = *this;
    while (n > 0) {
      if (n & 1) result = result * base;
      n >>= 1;
      if (n > 0) base = base * base;
    }
    return invert ? Decimal(1).divide(result, kDefaultDivisionScale) : result;
  }
  const double r = std::pow(to_double(), exponent.to_double());
  auto d = from_double(r);
  if (!d) {
    throw Exception(err::kNumericOverflow,
                    fmt::format("Numeric overflow in {} ^ {}", to_string(), exponent.to_string()));
  }
  return *d;
}

std::strong_ordering Decimal::operator<=>(const Decimal& o) const {
  if (sign() != o.sign()) return sign() <=> o.sign();
  if (scale_ == o.scale_) return units_ <=> o.units_;
  // Same sign: compare magnitudes at the common scale, in 256 bits so nothing overflows.
  const int s = std::max(scale_, o.scale_);
  const U256 a = U256::mul(magnitude(units_), kPow10.v[s - scale_]);
  const U256 b = U256::mul(magnitude(o.units_), kPow10.v[s - o.scale_]);
  std::strong_ordering mag = a.hi != b.hi ? a.hi <=> b.hi : a.lo <=> b.lo;
  if (units_ < 0) return 0 <=> mag;
  return mag;
}

std::string Decimal::to_string() const {
  std::string digits = utoa(magnitude(units_));
  if (scale_ > 0) {
    if (static_cast<int>(digits.size()) <= scale_) {
      digits.insert(0, static_cast<size_t>(scale_ + 1) - digits.size(), '0');
    }
    digits.insert(digits.size() - static_cast<size_t>(scale_), 1, '.');
  }
  if (units_ < 0) digits.insert(0, 1, '-');
  return digits;
}

std::string Decimal::to_string(int decimals) const {
  decimals = std::clamp(decimals, 0, kMaxScale);
  // Rounding away digits cannot overflow; adding them could, so they are written instead.
  if (decimals <= scale_) return rescale(decimals).to_string();
  std::string text = to_string();
  if (scale_ == 0) text += '.';
  text.append(static_cast<size_t>(decimals - scale_), '0');
  return text;
}

int Decimal::integer_digits() const {
  const UInt whole = magnitude(units_) / kPow10.v[scale_];
  int n = 1;
  for (UInt v = whole; v >= 10; v /= 10) ++n;
  return n;
}

}  // namespace rt
