// rt::Decimal: an exact decimal number, value = units / 10^scale, with units a signed
// 128-bit integer and scale 0..kMaxScale. Money, quantities, prices and VAT are held and
// computed in it; nothing here passes through double.
//
// Arithmetic follows the platform's result scales:
//   a + b, a - b : max(scale a, scale b)
//   a * b        : scale a + scale b, rounded half away from zero down to kMaxScale
//   a / b        : max(scale a, scale b, division_scale) (SET DECIMALS, 8 in the application),
//                  rounded half away from zero
//   mod(a, b)    : the result takes the divisor's sign (MOD(-7,3) = 2, MOD(7,-3) = -2)
// Overflow of the 128-bit range and division by zero throw rt::Exception (numbers
// err::kNumericOverflow, err::kDivisionByZero); values are immutable and cheap to copy.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rt {

class Decimal {
 public:
  using Int = __int128;
  static constexpr int kMaxScale = 18;
  static constexpr int kDefaultDivisionScale = 8;

  constexpr Decimal() = default;
  constexpr Decimal(int v) : units_(v) {}        // NOLINT: integers convert implicitly
  constexpr Decimal(long v) : units_(v) {}       // NOLINT
  constexpr Decimal(long long v) : units_(v) {}  // NOLINT

  static Decimal from_units(Int units, int scale);
  // Parses "-12.340", "+5", ".5", "1e3" is refused; leading and trailing blanks allowed.
  // The scale is the number of digits written after the point; digits past kMaxScale are
  // rounded half away from zero. A value outside the 128-bit range gives nullopt.
  static std::optional<Decimal> parse(std::string_view text);
  // The nearest decimal with the given scale (half away from zero); for double fields and
  // outside values only. Non-finite values give nullopt.
  static std::optional<Decimal> from_double(double d, int scale);
  // The shortest decimal that reads back as d (up to 15 significant digits).
  static std::optional<Decimal> from_double(double d);

  Int units() const { return units_; }
  int scale() const { return scale_; }
  int sign() const { return units_ < 0 ? -1 : (units_ > 0 ? 1 : 0); }
  bool is_zero() const { return units_ == 0; }

  double to_double() const;
  // Truncates toward zero; throws on overflow of int64.
  long long to_int64() const;
  // Truncates toward zero into out; false (out untouched) when the result does not fit
  // int64. Inline, and with an out parameter, so that the paths converting a number per row
  // keep the result in registers.
  bool try_int64(long long& out) const {
    const Int t = scale_ == 0 ? units_ : trunc().units_;
    if (t > static_cast<Int>(INT64_MAX) || t < static_cast<Int>(INT64_MIN)) return false;
    out = static_cast<long long>(t);
    return true;
  }

  // Same value at another scale: extra digits added, or rounded half away from zero.
  Decimal rescale(int scale) const;
  // ROUND(n, d): half away from zero; d may be negative (ROUND(1234.5,-2) = 1200), and
  // below -38 every value rounds to 0. The result scale is max(d, 0).
  Decimal round(int digits) const;
  Decimal trunc() const;  // INT(): toward zero, scale 0
  Decimal floor() const;
  Decimal ceiling() const;
  Decimal abs() const;
  Decimal operator-() const;

  Decimal operator+(const Decimal& o) const;
  Decimal operator-(const Decimal& o) const;
  Decimal operator*(const Decimal& o) const;
  Decimal operator/(const Decimal& o) const { return divide(o, kDefaultDivisionScale); }
  Decimal divide(const Decimal& o, int division_scale) const;
  Decimal mod(const Decimal& o) const;
  // a ^ n for an integer exponent; other exponents go through double (the platform does too).
  Decimal power(const Decimal& exponent) const;

  Decimal& operator+=(const Decimal& o) { return *this = *this + o; }
  Decimal& operator-=(const Decimal& o) { return *this = *this - o; }
  Decimal& operator*=(const Decimal& o) { return *this = *this * o; }

  // Compares values, not representations: 1.50 == 1.5.
  std::strong_ordering operator<=>(const Decimal& o) const;
  bool operator==(const Decimal& o) const { return (*this <=> o) == 0; }

  // Plain text with exactly scale() decimals: "-12.340", "0.05", "7".
  std::string to_string() const;
  // Text with d decimals (0..kMaxScale), rounded half away from zero: to_string(2) of 1.005
  // is "1.01". Never throws: more decimals than the value has are written as zeros.
  std::string to_string(int decimals) const;
  // Number of digits before the point (at least 1) and whether it is negative, for STR widths.
  int integer_digits() const;

 private:
  constexpr Decimal(Int units, int scale, int) : units_(units), scale_(scale) {}
  Int units_ = 0;
  int scale_ = 0;
};

}  // namespace rt
