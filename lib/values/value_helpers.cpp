/*
 * Compares values and does the decimal arithmetic for rounding to a step and for sharing out a
 * quantity. Equality first sorts both values into a Kind, so that types which differ only in
 * storage can still be equal. The functions keep no state; distr_cant works through a running sum
 * that its caller owns and passes again for each row.
 */
#include "lib/values/value_helpers.h"

#include <algorithm>
#include <string_view>

namespace lib {
namespace {

// Groups types that compare with each other: character with memo, integer with numeric.
enum class Kind { Text, Number, Date, DateTime, Logical, Other };

Kind kind_of(const rt::Value& v) {
  if (v.is_text()) return Kind::Text;
  if (v.is_number()) return Kind::Number;
  switch (v.type()) {
    case rt::Type::Date:
      return Kind::Date;
    case rt::Type::DateTime:
      return Kind::DateTime;
    case rt::Type::Logical:
      return Kind::Logical;
    default:
      return Kind::Other;
  }
}

// Returns a view into s, so the characters of s must outlive the result. A text of blanks only
// gives an empty view.
std::string_view rtrim(std::string_view s) {
  size_t e = s.find_last_not_of(' ');
  return e == std::string_view::npos ? std::string_view() : s.substr(0, e + 1);
}

}  // namespace

bool empt1(const rt::Value& v) { return v.is_null() || v.empty(); }

// The result has three states, so a caller must test it for null before reading it as a logical.
// Two nulls give null whatever their types; one null against a value gives false.
rt::Value eq(const rt::Value& a, const rt::Value& b) {
  if (a.is_null() && b.is_null()) return rt::Value::null(rt::Type::Logical);
  if (a.is_null() || b.is_null() || kind_of(a) != kind_of(b)) return rt::Value::logical(false);
  switch (kind_of(a)) {
    case Kind::Text:
      return rt::Value::logical(rtrim(a.text()) == rtrim(b.text()));
    case Kind::Number:
      return rt::Value::logical(a.number() == b.number());
    case Kind::Date:
      return rt::Value::logical(a.date() == b.date());
    case Kind::DateTime:
      return rt::Value::logical(a.datetime() == b.datetime());
    case Kind::Logical:
      return rt::Value::logical(a.logical() == b.logical());
    case Kind::Other:
      break;
  }
  return rt::Value::logical(a.identical(b));
}

// Works on absolute values and puts the sign back last, which makes halves go away from zero on
// both sides. For 17.5 with step 5, q is 3 and the rest 2.5; twice the rest reaches 5, so q
// becomes 4 and the result 20. The sign of the step has no effect.
rt::Decimal eroun(const rt::Decimal& value, const rt::Decimal& step) {
  rt::Decimal v = value.round(4);
  if (step.is_zero()) return v;
  rt::Decimal s = step.abs();
  rt::Decimal a = v.abs();
  rt::Decimal q = (a.divide(s, 18)).trunc();
  rt::Decimal rest = a - q * s;
  if (rest * 2 >= s) q = q + 1;
  rt::Decimal r = q * s;
  return v.sign() < 0 ? -r : r;
}

rt::Decimal distr_cant(const rt::Decimal& total, int row, int rows, const rt::Decimal& stock,
                       rt::Decimal& distributed) {
  // With no rows the caller's running sum is left untouched.
  if (rows <= 0) return rt::Decimal();
  if (row == 1) distributed = rt::Decimal();
  // The last row ignores its own stock so that the shares add up to the total: 10 over stocks 4,
  // 4, 1 gives 4, 4, 2. With a single row, that row takes everything.
  rt::Decimal share = row >= rows ? total - distributed : std::min(stock, total - distributed);
  distributed += share;
  return share;
}

}  // namespace lib
