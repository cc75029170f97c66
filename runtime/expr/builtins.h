// The built-in functions of the library (inside the module only): one C++ function per
// platform function, with argument helpers. Arguments arrive evaluated and already counted;
// a wrong type is err::kFunctionArgument naming the argument.
#pragma once

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/expr/function_library.h"
#include "runtime/value/date.h"
#include "runtime/value/decimal.h"

namespace rt::fn {

using Args = std::span<const Value>;

inline Error bad_arg(size_t i, std::string_view want) {
  return Error(err::kFunctionArgument, fmt::format("argument {} must be {}", i + 1, want));
}

inline Result<std::string_view> text(Args a, size_t i) {
  if (!a[i].is_text()) return bad_arg(i, "text");
  return std::string_view(a[i].text());
}
inline Result<Decimal> number(Args a, size_t i) {
  if (!a[i].is_number()) return bad_arg(i, "a number");
  return a[i].number();
}
// A number's whole part (toward zero); one beyond 64 bits, or a double that is not finite,
// is err::kNumericOverflow.
inline Result<long long> whole(Args a, size_t i) {
  if (!a[i].is_number() || a[i].is_null()) return bad_arg(i, "a number");
  if (long long w = 0; a[i].whole_number(w)) return w;
  return Error(err::kNumericOverflow,
               fmt::format("Numeric overflow: argument {} is beyond the whole numbers", i + 1));
}
// A count, flag or selector for an int parameter: beyond the int range it stays at the
// nearest end, which no valid value is near.
inline int saturated_int(long long v) {
  return static_cast<int>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}
inline Result<Date> date(Args a, size_t i) {
  if (a[i].type() != Type::Date && a[i].type() != Type::DateTime) return bad_arg(i, "a date");
  return a[i].date();
}
inline Result<DateTime> datetime(Args a, size_t i) {
  if (a[i].type() == Type::Date) return DateTime(a[i].date(), 0);
  if (a[i].type() != Type::DateTime) return bad_arg(i, "a date-time");
  return a[i].datetime();
}
inline Result<bool> logical(Args a, size_t i) {
  if (a[i].type() != Type::Logical) return bad_arg(i, "logical");
  return a[i].logical();
}

#define RT_FN_TRY(var, expr)                      \
  auto var##_result = (expr);                     \
  if (!var##_result) return var##_result.error(); \
  auto var = *std::move(var##_result)

#define RT_DECLARE(name) Result<Value> name(CallContext& ctx, Args a)

// text
// What ALLTRIM (`start` and `end`), LTRIM (`start`) or RTRIM (`end`) leave of `s`: the
// blanks off its start or its end.
std::string_view trim_blanks(std::string_view s, bool start, bool end);
RT_DECLARE(alltrim);
RT_DECLARE(ltrim);
RT_DECLARE(rtrim);
RT_DECLARE(upper);
RT_DECLARE(lower);
RT_DECLARE(proper);
RT_DECLARE(left);
RT_DECLARE(right);
RT_DECLARE(substr);
RT_DECLARE(len);
RT_DECLARE(at);
RT_DECLARE(atc);
RT_DECLARE(rat);
RT_DECLARE(occurs);
RT_DECLARE(strtran);
RT_DECLARE(chrtran);
RT_DECLARE(padl);
RT_DECLARE(padr);
RT_DECLARE(padc);
RT_DECLARE(replicate);
RT_DECLARE(space);
RT_DECLARE(chr);
RT_DECLARE(asc);
RT_DECLARE(isalpha);
RT_DECLARE(isdigit);
RT_DECLARE(isupper);
RT_DECLARE(islower);
RT_DECLARE(like);
RT_DECLARE(getwordcount);
RT_DECLARE(getwordnum);
RT_DECLARE(strextract);
RT_DECLARE(stuff);
RT_DECLARE(strconv);
RT_DECLARE(textmerge);

// comparison
RT_DECLARE(inlist);
RT_DECLARE(between);
RT_DECLARE(max);
RT_DECLARE(min);

// numbers
RT_DECLARE(abs);
RT_DECLARE(int_);
RT_DECLARE(round);
RT_DECLARE(mod);
RT_DECLARE(ceiling);
RT_DECLARE(floor);
RT_DECLARE(sign);
RT_DECLARE(rgb);

// dates
RT_DECLARE(date_);
RT_DECLARE(datetime_);
RT_DECLARE(time);
RT_DECLARE(seconds);
RT_DECLARE(day);
RT_DECLARE(month);
RT_DECLARE(year);
RT_DECLARE(dow);
RT_DECLARE(cdow);
RT_DECLARE(cmonth);
RT_DECLARE(dtoc);
RT_DECLARE(dtos);
RT_DECLARE(ctod);
RT_DECLARE(ttoc);
RT_DECLARE(ctot);
RT_DECLARE(gomonth);
RT_DECLARE(ttod);
RT_DECLARE(dtot);
RT_DECLARE(hour);
RT_DECLARE(minute);
RT_DECLARE(sec);

// types, nulls, evaluation, objects
RT_DECLARE(type);
RT_DECLARE(vartype);
RT_DECLARE(empty);
RT_DECLARE(isnull);
RT_DECLARE(nvl);
RT_DECLARE(evl);
RT_DECLARE(evaluate);
RT_DECLARE(pemstatus);
RT_DECLARE(addproperty);
RT_DECLARE(set);

// formats
RT_DECLARE(str);
RT_DECLARE(val);
RT_DECLARE(transform);
RT_DECLARE(cast);

// arrays
RT_DECLARE(alen);
RT_DECLARE(ascan);
RT_DECLARE(asort);
RT_DECLARE(ains);
RT_DECLARE(adel);
RT_DECLARE(acopy);
RT_DECLARE(aelement);
RT_DECLARE(asubscript);
RT_DECLARE(alines);

#undef RT_DECLARE

}  // namespace rt::fn
