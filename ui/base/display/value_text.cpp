/*
 * Turns a value into the text a box shows, reads typed text back into a value, and checks text
 * against an input mask. display_text goes by the value's own type unless a picture is given,
 * which then decides the form. parse_text takes the wanted type, and for some types the width or
 * scale, from a model value, and answers with a value or an error quoting the text.
 * apply_input_mask works on its own, byte by byte. Nothing is kept between calls: the settings
 * come in with each one.
 */
#include "ui/base/display/value_text.h"

#include <fmt/format.h>

#include <cctype>

#include "runtime/value/blanks.h"
#include "runtime/value/date.h"
#include "runtime/value/decimal.h"
#include "runtime/value/format.h"

namespace ui {
namespace {

std::string rtrim(std::string s) {
  // For a text of blanks only the search gives npos, and npos + 1 wraps to 0, so the whole string
  // is erased.
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

}  // namespace

std::string display_text(const rt::Value& v, const rt::Settings& s, std::string_view picture) {
  // Unknown and null are settled before the picture, so transform is not called for either.
  if (v.is_unknown()) return {};
  if (v.is_null()) return s.null_display;
  if (!picture.empty()) return rtrim(rt::transform(v, picture, s));
  switch (v.type()) {
    case rt::Type::Character:
    case rt::Type::Memo:
      return rtrim(v.text());
    case rt::Type::Date:
      return v.date().is_empty() ? std::string() : v.date().dtoc(s);
    case rt::Type::DateTime:
      return v.datetime().is_empty() ? std::string() : v.datetime().ttoc(s);
    case rt::Type::Logical:
      return v.logical() ? ".T." : ".F.";
    case rt::Type::Integer:
      return std::to_string(v.as_int());
    // The remaining numeric types print their decimal with its scale, so 1250 units at scale 2
    // show as "12.50".
    default:
      if (v.is_number()) return v.number().to_string();
      return v.display(s);
  }
}

rt::Result<rt::Value> parse_text(std::string_view text, const rt::Value& like,
                                 const rt::Settings& s) {
  std::string_view t = rt::trim_blanks(text);
  switch (like.type()) {
    case rt::Type::Character:
    case rt::Type::Memo:
    case rt::Type::Unknown: {
      // A memo takes the text as typed, trailing blanks included; the trimming below is for the
      // other texts.
      if (like.type() == rt::Type::Memo) return rt::Value::memo(std::string(text));
      std::string out(text);
      out = rtrim(out);
      // resize both pads and cuts: with a width of 10, "xy" gains eight blanks and a text of 12
      // bytes loses its last two. A null or empty model gives no width, so the trimmed text keeps
      // its own length.
      if (like.type() == rt::Type::Character && !like.is_null()) {
        size_t width = like.text().size();
        if (width > 0) out.resize(width, ' ');
      }
      return rt::Value::character(out);
    }
    case rt::Type::Date: {
      // A text without a digit, such as the bare dots left by a date mask, means the empty date.
      // It has to be settled here, because further down an empty result counts as a refusal.
      if (t.empty() || t.find_first_of("0123456789") == std::string_view::npos) {
        return rt::Value::date(rt::Date());
      }
      rt::Date d = rt::Date::ctod(t, s);
      if (d.is_empty()) {
        return rt::Error(rt::err::kDataTypeMismatch, fmt::format("Invalid date: '{}'", t));
      }
      return rt::Value::date(d);
    }
    case rt::Type::DateTime: {
      if (t.empty()) return rt::Value::datetime(rt::DateTime());
      rt::DateTime d = rt::DateTime::ctot(t, s);
      if (d.is_empty()) {
        return rt::Error(rt::err::kDataTypeMismatch, fmt::format("Invalid date-time: '{}'", t));
      }
      return rt::Value::datetime(d);
    }
    case rt::Type::Logical: {
      // A leading dot is skipped when something follows it, so ".t." is judged by its "t". Blank
      // text reads as false.
      char c = t.empty() ? 'F'
                         : static_cast<char>(std::toupper(static_cast<unsigned char>(
                               t.front() == '.' && t.size() > 1 ? t[1] : t.front())));
      return rt::Value::logical(c == 'T' || c == 'Y' || c == 'D');
    }
    default:
      break;
  }
  if (like.is_number()) {
    std::string plain;
    // Separators are dropped and the decimal point becomes '.': with '.' as separator and ',' as
    // point, "1.234,5" becomes "1234.5".
    for (char c : t) {
      if (c == s.separator) continue;
      plain += c == s.point ? '.' : c;
    }
    std::optional<rt::Decimal> d = plain.empty() ? rt::Decimal(0) : rt::Decimal::parse(plain);
    if (!d) return rt::Error(rt::err::kDataTypeMismatch, fmt::format("Invalid number: '{}'", t));
    switch (like.type()) {
      case rt::Type::Integer:
        return rt::Value::integer(static_cast<int32_t>(d->trunc().to_int64()));
      case rt::Type::Currency:
        return rt::Value::currency(*d);
      case rt::Type::Double:
        return rt::Value::dbl(d->to_double());
      case rt::Type::Float:
        return rt::Value::floating(*d);
      default: {
        // The model's scale rules the result: "3.456" read for a value of scale 2 gives 3.46. A
        // null model has no number to ask, so the typed scale stays.
        int scale = like.is_null() ? d->scale() : like.number().scale();
        return rt::Value::numeric(d->rescale(std::max(scale, 0)));
      }
    }
  }
  return rt::Error(rt::err::kDataTypeMismatch,
                   fmt::format("A text box cannot edit a value of type {}", like.vartype()));
}

rt::Result<std::string> apply_input_mask(std::string_view mask, std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    // Positions past the end of the mask get '\0', which refuses: "123" against "99" fails at
    // position 3. A text shorter than the mask passes.
    char m = i < mask.size() ? mask[i] : '\0';
    bool ok = true;
    switch (m) {
      case '9':
        ok = std::isdigit(c) || c == ' ';
        break;
      case '#':
        ok = std::isdigit(c) || c == ' ' || c == '-' || c == '+';
        break;
      case 'A':
        // Bytes from 0x80 up count as letters, since the accented letters of a code page lie there
        // and isalpha in the C locale knows only ASCII.
        ok = std::isalpha(c) || c >= 0x80 || c == ' ';
        break;
      case 'N':
        ok = std::isalnum(c) || c >= 0x80 || c == ' ';
        break;
      case 'X':
        break;
      case '!':
        c = static_cast<unsigned char>(std::toupper(c));
        break;
      case '\0':
        ok = false;
        break;
      default:
        // A blank may stand where the mask has a literal.
        ok = c == static_cast<unsigned char>(m) || c == ' ';
        break;
    }
    if (!ok) {
      return rt::Error(rt::err::kDataTypeMismatch,
                       fmt::format("Input mask '{}' refuses '{}' at position {}", mask,
                                   static_cast<char>(c), i + 1));
    }
    out += static_cast<char>(c);
  }
  return out;
}

}  // namespace ui
