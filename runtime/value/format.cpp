/*
 * Turns numbers and values into fixed-width or pictured text, and reads numbers back from text.
 * str and put_number_right_aligned both render through NumberText and align to the right; when the
 * text does not fit, str gives up decimals and finally fills with asterisks, while the other
 * returns false. transform splits the picture into function letters and a template, then hands
 * numbers to number_template and text to text_template. val is val_if_fits with zero in place of a
 * missing value. No state is kept between calls: point, separator, decimals and code page come
 * from the Settings passed in.
 */
#include "runtime/value/format.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string_view>

#include "runtime/value/codepage.h"
#include "runtime/value/settings.h"

namespace rt {
namespace {

// Upper limit for str: a larger width gives a text of 255 characters.
constexpr int kMaxWidth = 255;

// The text of n.to_string(decimals), written from its last character back into a buffer of
// its own: the zeros the decimals add, the digits after the point, the point, the digits
// before it (at least one) and the sign. Rounding away digits is the decimal's own rescale,
// so a value that rounds to zero has no sign.
class NumberText {
 public:
  NumberText(const Decimal& n, int decimals) {
    decimals = std::clamp(decimals, 0, Decimal::kMaxScale);
    // Rescaling is done only to remove digits, which cannot overflow; missing decimals are added
    // as characters in write_back.
    const Decimal v = n.scale() > decimals ? n.rescale(decimals) : n;
    using UInt = unsigned __int128;
    const Decimal::Int units = v.units();
    // The magnitude is formed in unsigned arithmetic, since negating the smallest 128-bit value as
    // a signed number would overflow.
    const UInt magnitude =
        units < 0 ? UInt(0) - static_cast<UInt>(units) : static_cast<UInt>(units);
    // Values that fit 64 bits take the 64-bit instance, whose divisions by 10 are much cheaper
    // than 128-bit ones.
    from_ = magnitude <= UINT64_MAX
                ? write_back(static_cast<uint64_t>(magnitude), v.scale(), decimals, units < 0)
                : write_back(magnitude, v.scale(), decimals, units < 0);
  }
  // from_ points into the object's own buffer, so a copy would point into the source object.
  NumberText(const NumberText&) = delete;
  NumberText& operator=(const NumberText&) = delete;

  size_t size() const { return static_cast<size_t>(end() - from_); }
  std::string_view view() const { return {from_, size()}; }

  // "0.50" as ".50" and "-0.50" as "-.50"; other texts are kept.
  void drop_zero_integer_part() {
    const size_t zero = from_[0] == '-' ? 1 : 0;
    if (size() < zero + 2 || from_[zero] != '0' || from_[zero + 1] != '.') return;
    // The sign moves onto the zero, then the start moves up by one, so no other character has to
    // be shifted.
    if (zero == 1) from_[1] = '-';
    ++from_;
  }

 private:
  // 39 digits of 128 bits, up to 18 zeros added, the point and the sign.
  static constexpr size_t kCapacity = 64;

  char* end() { return buf_ + kCapacity; }
  const char* end() const { return buf_ + kCapacity; }

  template <typename U>
  char* write_back(U x, int scale, int decimals, bool negative) {
    char* p = end();
    for (int k = scale; k < decimals; ++k) *--p = '0';
    // Runs for the full scale even when x is already 0, which gives the zeros after the point:
    // units 5 at scale 2 write 5, 0, the point and 0, read as "0.05".
    for (int k = 0; k < scale; ++k) {
      *--p = static_cast<char>('0' + static_cast<int>(x % 10));
      x /= 10;
    }
    if (decimals > 0) *--p = '.';
    do {
      *--p = static_cast<char>('0' + static_cast<int>(x % 10));
      x /= 10;
    } while (x != 0);
    if (negative) *--p = '-';
    return p;
  }

  char buf_[kCapacity];
  char* from_;
};

bool is_digit_place(char c) { return c == '9' || c == '#'; }

struct Picture {
  bool zero_blank = false;
  bool upper = false;
  std::string_view tmpl;
};

// "@Z 999" gives the letter Z and the template "999"; without a blank after the letters the
// template is empty. Letters other than Z and ! are ignored. tmpl is a view into picture, which
// must outlive the result.
Picture split_picture(std::string_view picture) {
  Picture p;
  if (!picture.empty() && picture.front() == '@') {
    size_t end = picture.find(' ');
    const std::string_view functions =
        picture.substr(1, end == std::string_view::npos ? std::string_view::npos : end - 1);
    for (char c : functions) {
      const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      if (u == 'Z') p.zero_blank = true;
      if (u == '!') p.upper = true;
    }
    p.tmpl = end == std::string_view::npos ? std::string_view() : picture.substr(end + 1);
  } else {
    p.tmpl = picture;
  }
  return p;
}

// Fills the template around its first point: integer digits from the point leftwards, decimals
// rightwards. The result has the template's length in every case, with asterisks when the number
// does not fit.
std::string number_template(const Decimal& n, std::string_view tmpl, const Settings& s) {
  const size_t point = tmpl.find('.');
  int decimals = 0;
  if (point != std::string_view::npos) {
    decimals = static_cast<int>(
        std::count_if(tmpl.begin() + static_cast<long>(point) + 1, tmpl.end(), is_digit_place));
  }
  // Digits of |n| rounded, without the point: the integer digits, then exactly `decimals`
  // more; places past the largest scale are zeros.
  const int kept = std::min(decimals, Decimal::kMaxScale);
  std::string digits = n.abs().to_string(kept);
  digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
  digits.append(static_cast<size_t>(decimals - kept), '0');
  // A value that rounds to zero has no sign.
  const bool negative = n.sign() < 0 && digits.find_first_not_of('0') != std::string::npos;
  std::string int_digits = digits.substr(0, digits.size() - static_cast<size_t>(decimals));
  std::string frac_digits = digits.substr(int_digits.size());
  const bool has_int_places = std::any_of(
      tmpl.begin(),
      point == std::string_view::npos ? tmpl.end() : tmpl.begin() + static_cast<long>(point),
      is_digit_place);
  // A zero integer part prints as 0 only when the template has a place for it.
  if (int_digits == "0" && !has_int_places) int_digits.clear();

  std::string out(tmpl.size(), ' ');
  const size_t int_end = point == std::string_view::npos ? tmpl.size() : point;
  // Integer part, right to left.
  long next = static_cast<long>(int_digits.size()) - 1;
  bool sign_placed = !negative;
  for (long i = static_cast<long>(int_end) - 1; i >= 0; --i) {
    const char c = tmpl[static_cast<size_t>(i)];
    if (is_digit_place(c)) {
      if (next >= 0) {
        out[static_cast<size_t>(i)] = int_digits[static_cast<size_t>(next--)];
      } else if (!sign_placed) {
        // The minus takes the first free place left of the digits, so -5 in "999" gives " -5".
        out[static_cast<size_t>(i)] = '-';
        sign_placed = true;
      }
    } else if (c == ',') {
      // A separator is printed only with digits still to come on its left. Otherwise its place
      // stays blank or takes the sign: -123 in "999,999" gives "   -123".
      if (next >= 0) {
        out[static_cast<size_t>(i)] = s.separator;
      } else if (!sign_placed) {
        out[static_cast<size_t>(i)] = '-';
        sign_placed = true;
      }
    } else {
      out[static_cast<size_t>(i)] = c;
    }
  }
  // Digits left over or a sign without a place would show a wrong number: 1234 in "999" and -12 in
  // "99" both become asterisks.
  if (next >= 0 || !sign_placed) return std::string(tmpl.size(), '*');
  if (point != std::string_view::npos) {
    out[point] = s.point;
    size_t f = 0;
    for (size_t i = point + 1; i < tmpl.size(); ++i) {
      const char c = tmpl[i];
      if (is_digit_place(c)) {
        // f stays in range because decimals counted these same places after the point.
        out[i] = frac_digits[f++];
      } else if (c == ',') {
        out[i] = s.separator;
      } else {
        out[i] = c;
      }
    }
  }
  return out;
}

// Template places consume text and other characters are copied without consuming any: "12345" in
// "(999) 999" gives "(123) 45 ". Places past the end of the text become blanks, and text past the
// last place is dropped.
std::string text_template(std::string_view text, std::string_view tmpl, bool upper, CodePage page) {
  std::string out;
  out.reserve(tmpl.size());
  size_t next = 0;
  for (char c : tmpl) {
    const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (u == 'X' || u == '9' || u == '#' || u == 'A' || u == 'N' || u == '!') {
      char ch = next < text.size() ? text[next] : ' ';
      ++next;
      if (u == '!' || upper) ch = cp::upper(ch, page);
      out += ch;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

std::string str(const Decimal& n, int width, int decimals) {
  if (width <= 0) return {};
  width = std::min(width, kMaxWidth);
  decimals = std::clamp(decimals, 0, Decimal::kMaxScale);
  const auto w = static_cast<size_t>(width);
  // Each attempt rounds n afresh, so no rounding builds on another. 123.456 with width 5 and 2
  // decimals is "123.46", too long, and then "123.5", which fits.
  for (int d = decimals; d >= 0; --d) {
    NumberText text(n, d);
    // "0.50" and "-0.50" may still fit as ".50" and "-.50".
    if (text.size() > w && d > 0) text.drop_zero_integer_part();
    if (text.size() <= w) {
      std::string out(w, ' ');
      std::copy_n(text.view().data(), text.size(), out.data() + (w - text.size()));
      return out;
    }
  }
  return std::string(w, '*');
}

// Writes exactly width characters with no terminator, so at must have room for them. On false
// nothing has been written.
bool put_number_right_aligned(char* at, int width, const Decimal& n, int decimals) {
  const NumberText text(n, decimals);
  if (width < 0 || text.size() > static_cast<size_t>(width)) return false;
  const size_t pad = static_cast<size_t>(width) - text.size();
  std::fill_n(at, pad, ' ');
  std::copy_n(text.view().data(), text.size(), at + pad);
  return true;
}

Decimal val(std::string_view text, const Settings& s) {
  const auto d = val_if_fits(text, s);
  return d ? *d : Decimal();
}

// Reads the longest numeric start of the text and ignores the rest, so "12abc" gives 12. Text
// without a digit is zero; no value means that the number is outside the decimal's range.
std::optional<Decimal> val_if_fits(std::string_view text, const Settings& s) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  std::string number;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) number += text[i++];
  bool seen_point = false, seen_digit = false;
  int written = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      number += c;
      seen_digit = true;
      if (seen_point) ++written;
    } else if (c == s.point && !seen_point) {
      // parse expects '.', whatever character the settings use for the point.
      number += '.';
      seen_point = true;
    } else {
      break;
    }
  }
  if (!seen_digit) return Decimal();
  auto d = Decimal::parse(number);
  if (!d) return std::nullopt;
  // Only surplus digits are rounded: with 2 decimals set, "1.239" gives 1.24 and "1.5" keeps its
  // scale of 1.
  return written > s.decimals ? d->round(std::max(s.decimals, 0)) : *d;
}

std::string transform(const Value& v, std::string_view picture, const Settings& s) {
  if (v.is_null()) return s.null_display;
  const Picture p = split_picture(picture);
  if (v.is_number()) {
    // NaN and infinity have no decimal form, so they are displayed before number() is asked for
    // one.
    if (v.type() == Type::Double && !Decimal::from_double(v.as_double())) return v.display(s);
    const Decimal n = v.number();
    if (p.tmpl.empty()) {
      std::string shown = v.display(s);
      return p.zero_blank && n.is_zero() ? std::string(shown.size(), ' ') : shown;
    }
    // The test is on the unrounded value: 0.004 with "@Z 9.99" is not zero and prints "0.00",
    // while a true zero gives four blanks.
    if (p.zero_blank && n.is_zero()) return std::string(p.tmpl.size(), ' ');
    return number_template(n, p.tmpl, s);
  }
  if (v.is_text()) {
    if (p.tmpl.empty()) return p.upper ? cp::upper(v.text(), s.code_page) : v.text();
    return text_template(v.text(), p.tmpl, p.upper, s.code_page);
  }
  return v.display(s);
}

std::string transform(const Value& v, const Settings& s) { return transform(v, {}, s); }

}  // namespace rt
