/*
 * Builds keys by appending fixed-width fields to a string and reads them back by fixed offsets.
 * Writers and readers share no table of positions: a width changed in a builder must be changed in
 * its reader, and in chk for stock keys. The builders stop at the first field that does not fit
 * and return its error, so no partial key gets out. The readers accept short keys and give 0 or a
 * shorter text, while chk refuses a key that lacks the component.
 */
#include "data/documents/keys.h"

#include <fmt/format.h>

#include "runtime/value/format.h"

namespace data {
namespace {

using rt::Decimal;
using rt::Value;

// Texts that are too long get the numeric overflow code as well.
rt::Error too_wide(std::string_view key, std::string_view component, std::string_view value,
                   int width) {
  return rt::Error(
      rt::err::kNumericOverflow,
      fmt::format("{} key: {} '{}' does not fit in {} positions", key, component, value, width));
}

// Extends `out` by `width` characters and lets the number be written into them; 12 in 7 positions
// gives five blanks and 12. On failure `out` is cut back to its former length.
rt::Status put_number(std::string& out, std::string_view key, std::string_view component,
                      const Decimal& v, int width, int decimals) {
  const size_t at = out.size();
  out.resize(at + static_cast<size_t>(width));
  if (rt::put_number_right_aligned(out.data() + at, width, v, decimals)) return {};
  out.resize(at);
  return too_wide(key, component, v.to_string(decimals), width);
}

rt::Status put_text(std::string& out, std::string_view key, std::string_view component,
                    std::string_view v, int width) {
  // Must come before the padding: the subtraction below is unsigned and would wrap for a longer
  // text. Width counts bytes, and an empty text becomes all blanks.
  if (static_cast<int>(v.size()) > width) return too_wide(key, component, v, width);
  out += v;
  out.append(static_cast<size_t>(width) - v.size(), ' ');
  return {};
}

// The numeric value of positions [at, at + width) of a key, as VAL reads them: blanks around
// the digits are skipped, and a part that holds no number is 0.
Decimal number_at(std::string_view key, size_t at, size_t width) {
  // substr throws when the start lies beyond the end. A key that ends inside the field is read as
  // far as it goes.
  if (at >= key.size()) return Decimal(0);
  std::string_view part = key.substr(at, width);
  while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
  while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
  return Decimal::parse(part).value_or(Decimal(0));
}

// The padding stays in the result: form F comes back as F and a blank.
std::string text_at(std::string_view key, size_t at, size_t width) {
  return at >= key.size() ? std::string() : std::string(key.substr(at, width));
}

rt::Error unknown_component(std::string_view fn, std::string_view e) {
  return rt::Error(rt::err::kFunctionArgument,
                   fmt::format("{}: unknown key component '{}'", fn, e));
}

}  // namespace

// Kind va, form FA and number 12 give vaFA, five blanks and 12. With kind_width 3 the form and the
// number start one position later.
rt::Result<std::string> doc_key(std::string_view fetr, std::string_view fldo, const Decimal& nrdo,
                                int kind_width) {
  std::string out;
  if (auto s = put_text(out, "document", "kind fetr", fetr, kind_width); !s.is_ok()) {
    return s.error();
  }
  if (auto s = put_text(out, "document", "form fldo", fldo, 2); !s.is_ok()) return s.error();
  if (auto s = put_number(out, "document", "number nrdo", nrdo, 7, 0); !s.is_ok()) {
    return s.error();
  }
  return out;
}

// An error in the first three fields names the document key; only one in the line number, which
// may go up to 9999, names the line key.
rt::Result<std::string> line_key(std::string_view fetr, std::string_view fldo, const Decimal& nrdo,
                                 const Decimal& no, int kind_width) {
  auto key = doc_key(fetr, fldo, nrdo, kind_width);
  if (!key) return key;
  std::string out = std::move(key).value();
  if (auto s = put_number(out, "line", "line number No", no, 4, 0); !s.is_ok()) {
    return s.error();
  }
  return out;
}

rt::Result<std::string> order_key(const Decimal& nrdo, const Decimal& nrcf, std::string_view status,
                                  const Decimal& artnr) {
  std::string out;
  // `s` keeps the first error and the later fields are then skipped, so the message is about the
  // leftmost field that does not fit.
  rt::Status s = put_number(out, "order", "client order nrdo", nrdo, 7, 0);
  if (s.is_ok()) s = put_number(out, "order", "supplier order nrcf", nrcf, 7, 0);
  if (s.is_ok()) s = put_text(out, "order", "status", status, 1);
  if (s.is_ok()) s = put_number(out, "order", "article artnr", artnr, 8, 0);
  if (!s.is_ok()) return s.error();
  return out;
}

// 15 is article 8, place type 2 and place 5. The narrow price makes 29, the sale price 43, and a
// lot of width 8 makes 51. Must agree with what stock_key appends.
size_t StockKeyLayout::length() const {
  size_t n = 15 + static_cast<size_t>(prun_width());
  if (with_prvp) n += 14;
  if (islot) n += static_cast<size_t>(lotwi);
  return n;
}

rt::Result<std::string> stock_key(const StockKeyLayout& layout, const StockKeyParts& p) {
  std::string out;
  out.reserve(layout.length());
  rt::Status s = put_number(out, "stock", "article artnr", p.artnr, 8, 0);
  if (s.is_ok()) s = put_text(out, "stock", "place type tl", p.tl, 2);
  if (s.is_ok()) s = put_number(out, "stock", "place lp", p.lp, 5, 0);
  if (s.is_ok()) {
    s = put_number(out, "stock", "unit price prun", p.prun, layout.prun_width(),
                   layout.prun_decimals());
  }
  if (s.is_ok() && layout.with_prvp) s = put_number(out, "stock", "sale price prvp", p.prvp, 14, 4);
  if (s.is_ok() && layout.islot) s = put_text(out, "stock", "lot", p.lot, layout.lotwi);
  if (!s.is_ok()) return s.error();
  return out;
}

// The offsets are those of a kind of two characters. A key made with kind_width 3 has its form at
// 3 and its number at 5.
rt::Result<Value> eftk(std::string_view e, std::string_view key) {
  if (e == "t") return Value::character(text_at(key, 0, 2));
  if (e == "d") return Value::character(text_at(key, 2, 2));
  if (e == "n") return Value::numeric(number_at(key, 4, 7));
  return unknown_component("eftk", e);
}

rt::Result<Value> efk(std::string_view e, std::string_view key, const StockKeyLayout& layout) {
  const auto pw = static_cast<size_t>(layout.prun_width());
  if (e == "a") return Value::numeric(number_at(key, 0, 8));
  if (e == "t") return Value::character(text_at(key, 8, 2));
  if (e == "l") return Value::numeric(number_at(key, 10, 5));
  if (e == "p") return Value::numeric(number_at(key, 15, pw));
  // Meant for layouts with a sale price, which starts at 29, or at 33 with the wide unit price.
  if (e == "v") return Value::numeric(number_at(key, static_cast<size_t>(layout.prvp_at()), 14));
  // Counted from the end, because the start of the lot depends on the price fields before it. A
  // key no longer than the lot width is returned whole.
  if (e == "lt") {
    const auto w = static_cast<size_t>(layout.lotwi);
    return Value::character(std::string(key.size() > w ? key.substr(key.size() - w) : key));
  }
  return unknown_component("efk", e);
}

rt::Result<Value> efck(std::string_view e, std::string_view key) {
  if (e == "nc") return Value::numeric(number_at(key, 0, 7));
  if (e == "nf") return Value::numeric(number_at(key, 7, 7));
  if (e == "s") return Value::character(text_at(key, 14, 1));
  if (e == "a") return Value::numeric(number_at(key, 15, 8));
  return unknown_component("efck", e);
}

// Formats the new value to exactly the width of the old field, so the length and all other
// positions stay as they are. Place 3, for example, overwrites offsets 10 to 14 with four blanks
// and 3. The lot has no branch here and is refused as an unknown component.
rt::Result<std::string> chk(std::string_view key, std::string_view a, const Value& value,
                            const StockKeyLayout& layout) {
  size_t at = 0;
  int width = 0;
  int decimals = 0;
  if (a == "a") {
    width = 8;
  } else if (a == "t") {
    at = 8;
    width = 2;
  } else if (a == "l") {
    at = 10;
    width = 5;
  } else if (a == "p") {
    at = 15;
    width = layout.prun_width();
    decimals = layout.prun_decimals();
  } else if (a == "v") {
    at = static_cast<size_t>(layout.prvp_at());
    width = 14;
    decimals = 4;
  } else {
    return unknown_component("chk", a);
  }
  // Needed before the replace below, which throws on a start beyond the end and would lengthen a
  // key that ends inside the field.
  if (key.size() < at + static_cast<size_t>(width)) {
    return rt::Error(rt::err::kFunctionArgument,
                     fmt::format("chk: stock key '{}' has no component '{}'", key, a));
  }
  std::string part;
  rt::Status s;
  // The type of the value is checked before it is read as text or number. A place type of one
  // character is padded to two.
  if (a == "t") {
    if (!value.is_text()) {
      return rt::Error(rt::err::kDataTypeMismatch, "chk: the place type must be a text");
    }
    s = put_text(part, "stock", "place type tl", value.text(), 2);
  } else {
    if (!value.is_number()) {
      return rt::Error(rt::err::kDataTypeMismatch,
                       fmt::format("chk: component '{}' must be a number", a));
    }
    s = put_number(part, "stock", a, value.number(), width, decimals);
  }
  if (!s.is_ok()) return s.error();
  std::string out(key);
  out.replace(at, static_cast<size_t>(width), part);
  return out;
}

}  // namespace data
