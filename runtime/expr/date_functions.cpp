// Date and time functions. Parts of the empty date are 0; text forms follow SET DATE,
// CENTURY and MARK through rt::Date / rt::DateTime.
#include <fmt/format.h>

#include <cstdint>

#include "runtime/expr/builtins.h"
#include "runtime/value/settings.h"

namespace rt::fn {
namespace {

Value num(long long n) { return Value::numeric(Decimal(n)); }

// Indexed by day_of_week() - 1, so the order must start at Sunday as day 1.
constexpr std::string_view kDays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                      "Thursday", "Friday", "Saturday"};
constexpr std::string_view kMonths[] = {"January",   "February", "March",    "April",
                                        "May",       "June",     "July",     "August",
                                        "September", "October",  "November", "December"};

// Converts all the arguments or fails at the first bad one. The range is tested before the cast,
// since 4294969320 would otherwise narrow to 2024. The result has one entry per argument, so
// callers must make sure of the length before indexing it.
Result<std::vector<int>> ints(Args a) {
  std::vector<int> out;
  for (size_t i = 0; i < a.size(); ++i) {
    RT_FN_TRY(v, whole(a, i));
    if (v < INT32_MIN || v > INT32_MAX) return bad_arg(i, "a year, month, day or time part");
    out.push_back(static_cast<int>(v));
  }
  return out;
}

// Takes milliseconds since midnight and drops the fraction: 45,296,789 gives 12:34:56.
std::string clock_text(int32_t ms) {
  return fmt::format("{:02}:{:02}:{:02}", ms / 3'600'000, ms / 60'000 % 60, ms / 1000 % 60);
}

}  // namespace

Result<Value> date_(CallContext&, Args a) {
  if (a.empty()) return Value::date(Date::today());
  // Ensures p[0] to p[2] exist below.
  if (a.size() < 3)
    return Error(err::kFunctionArgument, "DATE() takes a year, a month and a day, or nothing");
  RT_FN_TRY(p, ints(a));
  auto d = Date::from_ymd(p[0], p[1], p[2]);
  if (!d)
    return Error(err::kFunctionArgument, fmt::format("no such day: {}-{}-{}", p[0], p[1], p[2]));
  return Value::date(*d);
}
Result<Value> datetime_(CallContext&, Args a) {
  if (a.empty()) return Value::datetime(DateTime::now());
  RT_FN_TRY(p, ints(a));
  // Fills omitted trailing parts with 0, so that six can be read: 2024, 5, 1, 9, 30 becomes
  // 09:30:00 on that day.
  p.resize(6, 0);
  auto t = DateTime::from_parts(p[0], p[1], p[2], p[3], p[4], p[5]);
  if (!t) return Error(err::kFunctionArgument, "no such day or time");
  return Value::datetime(*t);
}
Result<Value> time(CallContext&, Args) {
  return Value::character(clock_text(DateTime::now().ms_of_day()));
}
Result<Value> seconds(CallContext&, Args) {
  // The milliseconds go in as a whole number with three decimals, so 45,296,789 becomes 45296.789
  // without any floating-point division.
  return Value::numeric(Decimal::from_units(DateTime::now().ms_of_day(), 3));
}
// Like the other functions that read through date(), this takes a date or a date-time.
Result<Value> day(CallContext&, Args a) {
  RT_FN_TRY(d, date(a, 0));
  return num(d.day());
}
Result<Value> month(CallContext&, Args a) {
  RT_FN_TRY(d, date(a, 0));
  return num(d.month());
}
Result<Value> year(CallContext&, Args a) {
  RT_FN_TRY(d, date(a, 0));
  return num(d.year());
}
Result<Value> dow(CallContext&, Args a) {
  RT_FN_TRY(d, date(a, 0));
  return num(d.day_of_week());
}
Result<Value> cdow(CallContext&, Args a) {
  RT_FN_TRY(d, date(a, 0));
  // The empty date has no weekday, and its 0 parts would put the index before the start of the
  // table. cmonth has the same guard for its month.
  if (d.is_empty()) return Value::character("");
  return Value::character(std::string(kDays[d.day_of_week() - 1]));
}
Result<Value> cmonth(CallContext&, Args a) {
  RT_FN_TRY(d, date(a, 0));
  if (d.is_empty()) return Value::character("");
  return Value::character(std::string(kMonths[d.month() - 1]));
}
Result<Value> dtoc(CallContext& ctx, Args a) {
  RT_FN_TRY(d, date(a, 0));
  if (a.size() > 1) {
    RT_FN_TRY(k, whole(a, 1));
    // Form 1 ignores the settings and matches dtos; any other number gives the same text as
    // leaving the argument out.
    if (k == 1) return Value::character(d.dtos());
  }
  return Value::character(d.dtoc(ctx.settings));
}
Result<Value> dtos(CallContext&, Args a) {
  RT_FN_TRY(d, date(a, 0));
  return Value::character(d.dtos());
}
Result<Value> ctod(CallContext& ctx, Args a) {
  RT_FN_TRY(t, text(a, 0));
  // Only an argument that is not text is an error here; how the text is read depends on the
  // settings.
  return Value::date(Date::ctod(t, ctx.settings));
}
Result<Value> ttoc(CallContext& ctx, Args a) {
  RT_FN_TRY(t, datetime(a, 0));
  // Declared outside the block because RT_FN_TRY makes its variable local to it. Kind 2 gives the
  // clock alone, 1 is passed to ttoc as a flag, and other numbers act like 0.
  long long kind = 0;
  if (a.size() > 1) {
    RT_FN_TRY(k, whole(a, 1));
    kind = k;
  }
  // A plain date arrives as midnight and gives "00:00:00", while an empty date-time gives empty
  // text.
  if (kind == 2) return Value::character(t.is_empty() ? std::string() : clock_text(t.ms_of_day()));
  return Value::character(t.ttoc(ctx.settings, kind == 1));
}
Result<Value> ctot(CallContext& ctx, Args a) {
  RT_FN_TRY(t, text(a, 0));
  return Value::datetime(DateTime::ctot(t, ctx.settings));
}
Result<Value> gomonth(CallContext&, Args a) {
  RT_FN_TRY(d, date(a, 0));
  RT_FN_TRY(n, whole(a, 1));
  // Beyond 10000 years every result is outside the calendar, hence empty.
  constexpr long long kMonthSpan = 12 * 10'000;
  // Must come before the cast to int, which would narrow 4294967297 months to 1. Exactly 120,000
  // months either way still goes to plus_months.
  if (n > kMonthSpan || n < -kMonthSpan) return Value::date(Date());
  return Value::date(d.plus_months(static_cast<int>(n)));
}
Result<Value> ttod(CallContext&, Args a) {
  // date() does the conversion by taking the date part of a date-time; a plain date comes back
  // unchanged.
  RT_FN_TRY(d, date(a, 0));
  return Value::date(d);
}
Result<Value> dtot(CallContext&, Args a) {
  // datetime() does the conversion, giving a plain date the time 0; a date-time keeps its own.
  RT_FN_TRY(t, datetime(a, 0));
  return Value::datetime(t);
}
// A plain date is accepted here, and in minute and sec, and is read as midnight.
Result<Value> hour(CallContext&, Args a) {
  RT_FN_TRY(t, datetime(a, 0));
  return num(t.hour());
}
Result<Value> minute(CallContext&, Args a) {
  RT_FN_TRY(t, datetime(a, 0));
  return num(t.minute());
}
Result<Value> sec(CallContext&, Args a) {
  RT_FN_TRY(t, datetime(a, 0));
  return num(t.second());
}

}  // namespace rt::fn
