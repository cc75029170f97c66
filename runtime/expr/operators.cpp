/*
 * Evaluates binary operators, unary minus and comparisons on typed values, handing failures back
 * as Error values. apply() settles unknown and null operands first, then picks number, text or
 * date arithmetic, or a comparison, by the types of both sides. The helpers therefore count on
 * non-null operands of a kind apply() has already checked. Comparisons meet in compare_values(),
 * which leans on text_compare() for texts, so relational operators and outside callers share one
 * ordering. No state is kept between calls; SET EXACT and the decimals of a division come in
 * through Settings.
 */
#include "runtime/expr/operators.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace rt {
namespace {

std::string_view op_name(BinaryOp op) {
  switch (op) {
    case BinaryOp::Add:
      return "+";
    case BinaryOp::Sub:
      return "-";
    case BinaryOp::Mul:
      return "*";
    case BinaryOp::Div:
      return "/";
    case BinaryOp::Mod:
      return "%";
    case BinaryOp::Pow:
      return "^";
    case BinaryOp::Eq:
      return "=";
    case BinaryOp::ExactEq:
      return "==";
    case BinaryOp::Ne:
      return "<>";
    case BinaryOp::Lt:
      return "<";
    case BinaryOp::Le:
      return "<=";
    case BinaryOp::Gt:
      return ">";
    case BinaryOp::Ge:
      return ">=";
    case BinaryOp::Contains:
      return "$";
  }
  return "?";
}

// Takes the operands as well as the operator because the message shows each side's type code, not
// its value.
Error mismatch(BinaryOp op, const Value& a, const Value& b) {
  return Error(err::kDataTypeMismatch,
               fmt::format("Operator/operand type mismatch: {} {} {}", static_cast<char>(a.type()),
                           op_name(op), static_cast<char>(b.type())));
}

// memcmp orders by unsigned byte, so codes above 127 sort after ASCII. The size of a non-zero
// result means nothing; callers may use only its sign.
int bytes_compare(std::string_view a, std::string_view b) {
  size_t n = std::min(a.size(), b.size());
  // An empty view may hold a null data pointer, which memcmp must not receive even for zero bytes.
  int c = n ? std::memcmp(a.data(), b.data(), n) : 0;
  if (c != 0) return c;
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

// Compares a with b as if the shorter were padded with blanks.
int padded_compare(std::string_view a, std::string_view b) {
  size_t n = std::min(a.size(), b.size());
  int c = n ? std::memcmp(a.data(), b.data(), n) : 0;
  if (c != 0) return c;
  std::string_view rest = a.size() > n ? a.substr(n) : b.substr(n);
  // The sign is that of the longer side holding a byte above blank. A byte below blank reverses
  // it: "ab" against "ab" plus a tab gives 1, since the padding blank outranks the tab. Trailing
  // blanks alone leave the texts equal.
  int sign = a.size() > n ? 1 : -1;
  for (unsigned char ch : rest) {
    if (ch != ' ') return ch > ' ' ? sign : -sign;
  }
  return 0;
}

bool is_dateish(const Value& v) { return v.type() == Type::Date || v.type() == Type::DateTime; }

// A plain date becomes a date-time with 0 as its time part, so that it can be compared with or
// subtracted from a real date-time.
DateTime as_datetime(const Value& v) {
  return v.type() == Type::Date ? DateTime(v.date(), 0) : v.datetime();
}

bool is_currency(const Value& v) { return v.type() == Type::Currency; }
bool is_double(const Value& v) { return v.type() == Type::Double; }

// Currency is contagious: one currency side is enough to make the result currency. Only the exact
// decimal path comes here.
Value number_result(const Value& a, const Value& b, Decimal d) {
  if (is_currency(a) || is_currency(b)) return Value::currency(d);
  return Value::numeric(d);
}

// A double result that is not finite is an overflow, not a value.
Result<Value> finite(BinaryOp op, double r) {
  if (std::isfinite(r)) return Value::dbl(r);
  return Error(err::kNumericOverflow, fmt::format("Numeric overflow in {}", op_name(op)));
}

Result<Value> arithmetic(BinaryOp op, const Value& a, const Value& b, const Settings& s) {
  // A single double turns the whole operation into floating point, and the result is a double even
  // when the other side is currency.
  if (is_double(a) || is_double(b)) {
    double x = a.as_double(), y = b.as_double();
    switch (op) {
      case BinaryOp::Add:
        return finite(op, x + y);
      case BinaryOp::Sub:
        return finite(op, x - y);
      case BinaryOp::Mul:
        return finite(op, x * y);
      case BinaryOp::Div:
        if (y == 0) return Error(err::kDivisionByZero, "Division by zero");
        return finite(op, x / y);
      case BinaryOp::Mod: {
        if (y == 0) return Error(err::kDivisionByZero, "Division by zero");
        double m = std::fmod(x, y);
        // fmod gives the remainder the sign of x; this shifts it to the sign of y. For -7 % 3,
        // fmod gives -1 and the result is 2; for 7 % -3 it gives 1 and the result is -2. A zero
        // remainder stays as it is.
        if (m != 0 && ((m < 0) != (y < 0))) m += y;
        return finite(op, m);
      }
      case BinaryOp::Pow:
        return finite(op, std::pow(x, y));
      default:
        break;
    }
    return mismatch(op, a, b);
  }
  Decimal x = a.number(), y = b.number();
  switch (op) {
    case BinaryOp::Add:
      return number_result(a, b, x + y);
    case BinaryOp::Sub:
      return number_result(a, b, x - y);
    case BinaryOp::Mul:
      return number_result(a, b, x * y);
    case BinaryOp::Div:
      if (y.is_zero()) return Error(err::kDivisionByZero, "Division by zero");
      // Division is the one operation here that depends on the settings: the decimals setting goes
      // along with the divisor.
      return number_result(a, b, x.divide(y, s.decimals));
    case BinaryOp::Mod:
      if (y.is_zero()) return Error(err::kDivisionByZero, "Division by zero");
      return number_result(a, b, x.mod(y));
    case BinaryOp::Pow:
      // A power is plain numeric even when the base is currency, unlike the other operators.
      return Value::numeric(x.power(y));
    default:
      break;
  }
  return mismatch(op, a, b);
}

Result<Value> text_arithmetic(BinaryOp op, const Value& a, const Value& b) {
  const std::string& x = a.text();
  const std::string& y = b.text();
  // One test serves both operators, because - only moves blanks and its result is as long as that
  // of +. It runs before anything is built.
  if (x.size() + y.size() > kMaxTextLength) {
    return Error(err::kStringTooLong, fmt::format("String is too long to fit ({} {} {} bytes)",
                                                  x.size(), op_name(op), y.size()));
  }
  if (op == BinaryOp::Add) return Value::character(x + y);
  // For "ab  " - "cd", keep is 2, and the result is "abcd" followed by the two blanks taken from
  // the left side. A left side of blanks only gives keep 0, so the right text comes first.
  size_t keep = x.find_last_not_of(' ');
  keep = keep == std::string::npos ? 0 : keep + 1;
  std::string out = x.substr(0, keep);
  out += y;
  out.append(x.size() - keep, ' ');
  return Value::character(std::move(out));
}

// Needs at least one date or date-time among the operands; apply() sees to that.
Result<Value> date_arithmetic(BinaryOp op, const Value& a, const Value& b) {
  bool at = a.type() == Type::DateTime, bt = b.type() == Type::DateTime;
  bool ad = a.type() == Type::Date || at, bd = b.type() == Type::Date || bt;
  if (op == BinaryOp::Sub && ad && bd) {
    // One date-time is enough to count in seconds; a plain date on the other side is widened
    // first. Two plain dates give days.
    if (at || bt) return Value::numeric(Decimal(as_datetime(a).minus(as_datetime(b))));
    return Value::numeric(Decimal(a.date().minus(b.date())));
  }
  if (op != BinaryOp::Add && op != BinaryOp::Sub) return mismatch(op, a, b);
  // Addition takes the date on either side, so 5 + date works like date + 5. Subtraction needs it
  // on the left, and date + date fails below because the count is no number.
  const Value* when = ad ? &a : &b;
  const Value* count = ad ? &b : &a;
  if (!count->is_number() || (op == BinaryOp::Sub && !ad)) return mismatch(op, a, b);
  // An infinite or NaN count is reported as a type mismatch, before any conversion to a whole
  // number is tried.
  if (count->type() == Type::Double && !std::isfinite(count->as_double())) {
    return mismatch(op, a, b);
  }
  long long whole = 0;
  if (!count->whole_number(whole)) {
    return Error(err::kNumericOverflow,
                 fmt::format("Numeric overflow: {} days or seconds", count->display(Settings())));
  }
  // Every count beyond the calendar gives the empty value; this keeps -n from overflowing.
  constexpr long long kBeyond = 1LL << 62;
  long long n = std::clamp<long long>(whole, -kBeyond, kBeyond);
  if (op == BinaryOp::Sub) n = -n;
  if (when->type() == Type::DateTime) return Value::datetime(when->datetime().plus_seconds(n));
  return Value::date(when->date().plus_days(n));
}

// Chooses the type a null result carries, so that it still fits later operators.
Type null_type_of(BinaryOp op, const Value& a, const Value& b) {
  // Relies on the order of the enum: Eq and everything after it, Contains included, yields a
  // logical. A new arithmetic operator must be placed before Eq.
  if (op >= BinaryOp::Eq) return Type::Logical;
  // The non-null side decides; with two nulls the left one does. A logical null + 5 is thus a
  // numeric null.
  const Value& typed = a.is_null() ? (b.is_null() ? a : b) : a;
  if (typed.is_text()) return Type::Character;
  if (is_dateish(typed)) return typed.type();
  return Type::Numeric;
}

}  // namespace

bool text_equals(std::string_view a, std::string_view b, bool exact) {
  if (exact) return padded_compare(a, b) == 0;
  // Must come before the loop and the memcmp, which both read b.size() bytes of a.
  if (b.size() > a.size()) return false;
  // Filters compare short literals row after row: a plain loop beats a call for those.
  if (b.size() <= 16) {
    for (size_t i = 0; i < b.size(); ++i)
      if (a[i] != b[i]) return false;
    return true;
  }
  return std::memcmp(a.data(), b.data(), b.size()) == 0;
}

int text_compare(std::string_view a, std::string_view b, bool exact) {
  if (exact) return padded_compare(a, b);
  // With exact off, "abc" against "ab" compares "ab" with "ab" and gives 0, so "abc" <= "ab" holds
  // and "abc" > "ab" does not. Swapped, "ab" against "abc" is -1: the rule is not symmetric.
  if (b.size() <= a.size()) return bytes_compare(a.substr(0, b.size()), b);
  return bytes_compare(a, b);
}

Result<int> compare_values(const Value& a, const Value& b, const Settings& s) {
  auto sign = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
  if (a.is_text() && b.is_text()) {
    int c = text_compare(a.text(), b.text(), s.exact);
    // Reduces memcmp's arbitrary magnitude to -1, 0 or 1, as the other branches return.
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  }
  if (a.is_number() && b.is_number()) {
    if (is_double(a) || is_double(b)) return sign(a.as_double(), b.as_double());
    return sign(a.number(), b.number());
  }
  if (is_dateish(a) && is_dateish(b)) {
    if (a.type() == Type::Date && b.type() == Type::Date) return sign(a.date(), b.date());
    return sign(as_datetime(a), as_datetime(b));
  }
  if (a.type() == Type::Logical && b.type() == Type::Logical) {
    return sign(a.logical(), b.logical());
  }
  // Names = whatever operator the caller had in mind; apply() replaces this error with one naming
  // the real operator.
  return mismatch(BinaryOp::Eq, a, b);
}

Result<Value> negate(const Value& a) {
  if (!a.is_number()) {
    return Error(err::kDataTypeMismatch,
                 fmt::format("Operator/operand type mismatch: -{}", static_cast<char>(a.type())));
  }
  if (a.is_null()) return Value::null(a.type());
  if (is_double(a)) return Value::dbl(-a.as_double());
  if (is_currency(a)) return Value::currency(-a.number());
  return Value::numeric(-a.number());
}

Result<Value> apply(BinaryOp op, const Value& a, const Value& b, const Settings& s) {
  if (a.is_unknown() || b.is_unknown()) return mismatch(op, a, b);
  // Errors thrown by the value and decimal code below are turned into returned ones by the catch
  // at the end.
  try {
    if (a.is_null() || b.is_null()) {
      // A logical side is let through with any type because the parser gives the null literal the
      // Logical type. A null text with a number, by contrast, is still a mismatch.
      bool compatible = (a.is_text() && b.is_text()) || (a.is_number() && b.is_number()) ||
                        (is_dateish(a) || is_dateish(b)) || a.type() == b.type() ||
                        a.type() == Type::Logical || b.type() == Type::Logical;
      if (!compatible) return mismatch(op, a, b);
      return Value::null(null_type_of(op, a, b));
    }
    switch (op) {
      case BinaryOp::Add:
      case BinaryOp::Sub:
      case BinaryOp::Mul:
      case BinaryOp::Div:
      case BinaryOp::Mod:
      case BinaryOp::Pow:
        if (a.is_number() && b.is_number()) return arithmetic(op, a, b, s);
        if (a.is_text() && b.is_text() && (op == BinaryOp::Add || op == BinaryOp::Sub)) {
          return text_arithmetic(op, a, b);
        }
        if (is_dateish(a) || is_dateish(b)) return date_arithmetic(op, a, b);
        return mismatch(op, a, b);
      case BinaryOp::Contains:
        if (!a.is_text() || !b.is_text()) return mismatch(op, a, b);
        // The left text is sought in the right one. An empty left text is never contained,
        // although find() would report it at position 0.
        return Value::logical(!a.text().empty() && b.text().find(a.text()) != std::string::npos);
      case BinaryOp::ExactEq:
        // Texts must match byte for byte, whatever SET EXACT says: "ab" == "ab " is false. Other
        // types have no such distinction and share the comparison below.
        if (a.is_text() && b.is_text()) return Value::logical(a.text() == b.text());
        [[fallthrough]];
      default: {
        Result<int> c = compare_values(a, b, s);
        if (!c) return mismatch(op, a, b);
        if (a.is_text() && b.is_text() && (op == BinaryOp::Eq || op == BinaryOp::Ne)) {
          // Gives the same answer as testing c for 0, by way of the rule that is also offered to
          // outside callers.
          bool eq = text_equals(a.text(), b.text(), s.exact);
          return Value::logical(op == BinaryOp::Eq ? eq : !eq);
        }
        switch (op) {
          case BinaryOp::Eq:
          case BinaryOp::ExactEq:
            return Value::logical(*c == 0);
          case BinaryOp::Ne:
            return Value::logical(*c != 0);
          case BinaryOp::Lt:
            return Value::logical(*c < 0);
          case BinaryOp::Le:
            return Value::logical(*c <= 0);
          case BinaryOp::Gt:
            return Value::logical(*c > 0);
          case BinaryOp::Ge:
            return Value::logical(*c >= 0);
          default:
            return mismatch(op, a, b);
        }
      }
    }
  } catch (const Exception& e) {
    return e.error();
  }
}

}  // namespace rt
