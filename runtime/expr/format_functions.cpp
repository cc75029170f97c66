// STR, VAL, TRANSFORM and CAST: the number text rules of runtime/value/format.h applied to
// values.
#include <algorithm>

#include "runtime/expr/builtins.h"
#include "runtime/value/ascii.h"
#include "runtime/value/format.h"
#include "runtime/value/settings.h"

namespace rt::fn {
namespace {

// Gives the argument as a Decimal so that callers can round and format without binary fractions.
// The index i counts from 0 and serves just the error message; a double with no Decimal
// counterpart, such as infinity, is refused.
Result<Decimal> exact(const Value& v, size_t i) {
  if (!v.is_number()) return bad_arg(i, "a number");
  if (v.type() == Type::Double) {
    auto d = Decimal::from_double(v.as_double());
    if (!d) return bad_arg(i, "a finite number");
    return *d;
  }
  return v.number();
}

}  // namespace

Result<Value> str(CallContext&, Args a) {
  RT_FN_TRY(n, exact(a[0], 0));
  long long w = 10, d = 0;
  if (a.size() > 1) {
    RT_FN_TRY(x, whole(a, 1));
    w = x;
  }
  if (a.size() > 2) {
    RT_FN_TRY(x, whole(a, 2));
    d = x;
  }
  // Sizes out of range are pulled to the nearest limit instead of refused: a width of 300 becomes
  // 255 and -2 decimals become 0. Clamping happens before the casts to int, so a huge width cannot
  // wrap into a small one.
  w = std::clamp<long long>(w, 0, 255);
  d = std::clamp<long long>(d, 0, 18);
  return Value::character(rt::str(n, static_cast<int>(w), static_cast<int>(d)));
}

Result<Value> val(CallContext& ctx, Args a) {
  RT_FN_TRY(t, text(a, 0));
  const auto n = rt::val_if_fits(t, ctx.settings);
  if (!n) return Error(err::kNumericOverflow, "Numeric overflow: the number is too large");
  return Value::numeric(*n);
}

Result<Value> transform(CallContext& ctx, Args a) {
  if (a.size() < 2) return Value::character(rt::transform(a[0], ctx.settings));
  // A null picture makes the whole result a null text, whatever the value is.
  if (a[1].is_null()) return Value::null(Type::Character);
  RT_FN_TRY(picture, text(a, 1));
  return Value::character(rt::transform(a[0], picture, ctx.settings));
}

// CAST(x AS type[(w[, d])]): the parser passes the type name and the sizes as arguments.
Result<Value> cast(CallContext& ctx, Args a) {
  const Value& x = a[0];
  std::string type = ascii_upper(a[1].text());
  // A width of -1 stands for "not given": numeric types then take 10, and texts keep their own
  // length.
  long long w = -1, d = 0;
  if (a.size() > 2) {
    RT_FN_TRY(v, whole(a, 2));
    w = v;
  }
  if (a.size() > 3) {
    RT_FN_TRY(v, whole(a, 3));
    d = v;
  }
  if (x.is_null()) {
    Type t = type == "C" || type == "V" ? Type::Character
             : type == "D"              ? Type::Date
             : type == "T"              ? Type::DateTime
             : type == "L"              ? Type::Logical
                                        : Type::Numeric;
    return Value::null(t);
  }
  if (type == "N" || type == "F" || type == "NUMERIC") {
    RT_FN_TRY(n, exact(x, 0));
    if (w < 0) w = 10;
    if (w > 255 || d < 0 || d > Decimal::kMaxScale) {
      return Error(err::kFunctionArgument, fmt::format("N({},{}) is no numeric type", w, d));
    }
    // Formatting serves as the test of whether the value fits: a leading * means it did not. The
    // text is then dropped, and the result comes from rounding the exact number.
    std::string shown = rt::str(n, static_cast<int>(w), static_cast<int>(d));
    if (!shown.empty() && shown[0] == '*') {
      return Error(err::kNumericOverflow,
                   fmt::format("{} does not fit in N({},{})", n.to_string(), w, d));
    }
    return Value::numeric(n.round(static_cast<int>(d)));
  }
  if (type == "I" || type == "INTEGER") {
    RT_FN_TRY(n, exact(x, 0));
    long long i = 0;
    // Rounding comes before the range check, so 2147483647.4 is accepted as 2147483647 while
    // 2147483647.6 rounds past the limit and is refused.
    if (!n.round(0).try_int64(i) || i < INT32_MIN || i > INT32_MAX) {
      return Error(err::kNumericOverflow, "integer overflow");
    }
    return Value::integer(static_cast<int32_t>(i));
  }
  if (type == "Y" || type == "CURRENCY") {
    RT_FN_TRY(n, exact(x, 0));
    return Value::currency(n);
  }
  if (type == "B" || type == "DOUBLE") {
    if (!x.is_number()) return bad_arg(0, "a number");
    return Value::dbl(x.as_double());
  }
  if (type == "C" || type == "V" || type == "CHAR" || type == "VARCHAR") {
    // The limit is tested before the resize below, so an oversized width fails without allocating
    // anything.
    if (w > static_cast<long long>(kMaxTextLength)) {
      return Error(err::kFunctionArgument, "the result is too long");
    }
    std::string t = x.is_text() ? x.text() : rt::transform(x, ctx.settings);
    // A given width cuts or pads with blanks, counted in bytes: 'abc' becomes 'abc  ' for C(5) and
    // 'ab' for C(2).
    if (w >= 0) t.resize(static_cast<size_t>(w), ' ');
    return Value::character(std::move(t));
  }
  if (type == "D" || type == "DATE") {
    // Text is read in the date format of the current settings; other values go through date(),
    // which reports those it cannot use.
    if (x.is_text()) return Value::date(Date::ctod(x.text(), ctx.settings));
    RT_FN_TRY(v, date(a, 0));
    return Value::date(v);
  }
  if (type == "T" || type == "DATETIME") {
    if (x.is_text()) return Value::datetime(DateTime::ctot(x.text(), ctx.settings));
    RT_FN_TRY(v, datetime(a, 0));
    return Value::datetime(v);
  }
  if (type == "L" || type == "LOGICAL") {
    if (x.type() == Type::Logical) return x;
    // Any nonzero number is true, fractions included: 0.5 gives .T.
    if (x.is_number()) return Value::logical(x.as_double() != 0);
    return bad_arg(0, "logical or a number");
  }
  return Error(err::kFunctionArgument, fmt::format("unknown type {}", type));
}

}  // namespace rt::fn
