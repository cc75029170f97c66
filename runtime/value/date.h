// Dates and date-times as the platform keeps them: a date is a Julian day number (the
// number the DBF T field stores), 0 being the empty date; a date-time adds milliseconds
// since midnight. Text forms follow SET DATE, SET CENTURY and SET MARK (rt::Settings).
// Years run from 1 to 9999; arithmetic that leaves that range gives the empty value.
//
// Orders and their own separators: American mm/dd/yy, Ansi yy.mm.dd, British and French
// dd/mm/yy, German dd.mm.yy, Italian dd-mm-yy, Japan yy/mm/dd, Usa mm-dd-yy, Mdy mm/dd/yy,
// Dmy dd/mm/yy, Ymd yy/mm/dd; SET MARK replaces the separator; CENTURY ON writes yyyy.
// Reading text (CTOD, CTOT, {dd.mm.yyyy} literals) takes the three numbers in the order of
// SET DATE with any of . / - or blank between them; a year written with one or two digits
// falls in the hundred years from 50 years before the current year to 49 after it (the
// platform's default rollover), one written with three or four digits is taken as written.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rt {

struct Settings;

class Date {
 public:
  constexpr Date() = default;  // the empty date
  static constexpr Date from_julian(int32_t jd) { return Date(jd); }
  // nullopt for an impossible day (31.02.2026, month 13, year 0 or above 9999).
  static std::optional<Date> from_ymd(int year, int month, int day);
  // "yyyymmdd" as DTOS and the D field write it; blanks give the empty date; nullopt when
  // the text is neither.
  static std::optional<Date> from_dtos(std::string_view text);
  static Date today();

  constexpr bool is_empty() const { return jd_ == 0; }
  constexpr int32_t julian() const { return jd_; }
  int year() const;         // 0 for the empty date
  int month() const;        // 0 for the empty date
  int day() const;          // 0 for the empty date
  int day_of_week() const;  // DOW(): 1 Sunday .. 7 Saturday; 0 for the empty date

  // date + n days; the empty date stays empty.
  Date plus_days(long long n) const;
  // GOMONTH: n months later, the day clamped to the month's end.
  Date plus_months(int n) const;
  // date - date in days.
  long long minus(const Date& o) const { return static_cast<long long>(jd_) - o.jd_; }

  std::string dtos() const;  // "yyyymmdd", 8 blanks for the empty date
  // DTOC: per settings; the empty date gives blanks with the marks ("  .  .    ").
  std::string dtoc(const Settings& s) const;
  // CTOD: per settings; invalid text gives the empty date.
  static Date ctod(std::string_view text, const Settings& s);

  auto operator<=>(const Date&) const = default;

 private:
  constexpr explicit Date(int32_t jd) : jd_(jd) {}
  int32_t jd_ = 0;
};

class DateTime {
 public:
  static constexpr int32_t kMsPerDay = 86'400'000;

  constexpr DateTime() = default;  // the empty date-time
  constexpr DateTime(Date d, int32_t ms) : date_(d), ms_(d.is_empty() ? 0 : ms) {}
  static std::optional<DateTime> from_parts(int year, int month, int day, int hour, int minute,
                                            int second, int ms = 0);
  static DateTime now();

  bool is_empty() const { return date_.is_empty(); }
  Date date() const { return date_; }
  int32_t ms_of_day() const { return ms_; }
  int hour() const { return ms_ / 3'600'000; }
  int minute() const { return ms_ / 60'000 % 60; }
  int second() const { return ms_ / 1000 % 60; }

  // date-time + seconds (may carry over days); the empty value stays empty.
  DateTime plus_seconds(long long s) const;
  // date-time - date-time in seconds.
  long long minus(const DateTime& o) const;

  // TTOC: date per settings plus " hh:mm:ss"; with compact true "yyyymmddhhmmss".
  std::string ttoc(const Settings& s, bool compact = false) const;
  // CTOT: "date hh:mm[:ss]" per settings; invalid gives the empty value.
  static DateTime ctot(std::string_view text, const Settings& s);

  auto operator<=>(const DateTime&) const = default;

 private:
  Date date_;
  int32_t ms_ = 0;
};

// A date or date-time literal of the expression language, braces included:
//   {^2026-01-31}  {^2026-01-31 14:05:00}  {^2026-01-31 2:05p}   strict, any SET DATE
//   {31.01.2026}  {31.01.2026 14:05}                              per SET DATE, like CTOD
//   {}  {//}  {  .  .    }   the empty date;   {/:}  {:}   the empty date-time
// has_time tells a date-time literal from a date literal; nullopt for text that is no
// literal or names an impossible day or time (the parser reports it as a syntax error).
struct DateLiteral {
  bool has_time = false;
  DateTime value;  // for a date literal: the date at midnight
  Date date() const { return value.date(); }
};
std::optional<DateLiteral> parse_date_literal(std::string_view text, const Settings& s);

}  // namespace rt
