#include "runtime/value/date.h"

#include <fmt/format.h>

#include <cctype>
#include <chrono>
#include <ctime>
#include <vector>

#include "runtime/value/settings.h"

namespace rt {
namespace {

// Julian day number of 1970-01-01.
constexpr int32_t kUnixEpochJd = 2'440'588;
// Julian day numbers of 0001-01-01 and 9999-12-31, the range of valid dates.
constexpr int32_t kFirstJd = 1'721'426;
constexpr int32_t kLastJd = 5'373'484;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's civil algorithms).
constexpr long long days_from_civil(long long y, unsigned m, unsigned d) {
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

struct Ymd {
  int y, m, d;
};

constexpr Ymd civil_from_days(long long z) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long y = static_cast<long long>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  return {static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

static_assert(days_from_civil(1, 1, 1) + kUnixEpochJd == kFirstJd);
static_assert(days_from_civil(9999, 12, 31) + kUnixEpochJd == kLastJd);

bool leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int days_in_month(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && leap(y) ? 29 : kDays[m - 1];
}

Ymd ymd_of(int32_t jd) { return civil_from_days(static_cast<long long>(jd) - kUnixEpochJd); }

Date checked(long long jd) {
  return jd < kFirstJd || jd > kLastJd ? Date() : Date::from_julian(static_cast<int32_t>(jd));
}

enum class Parts { Mdy, Dmy, Ymd };

Parts parts_of(DateOrder o) {
  switch (o) {
    case DateOrder::American:
    case DateOrder::Usa:
    case DateOrder::Mdy:
      return Parts::Mdy;
    case DateOrder::Ansi:
    case DateOrder::Japan:
    case DateOrder::Ymd:
      return Parts::Ymd;
    default:
      return Parts::Dmy;
  }
}

char mark_of(const Settings& s) {
  if (s.mark != 0) return s.mark;
  switch (s.date_order) {
    case DateOrder::Ansi:
    case DateOrder::German:
      return '.';
    case DateOrder::Italian:
    case DateOrder::Usa:
      return '-';
    default:
      return '/';
  }
}

int current_year() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm.tm_year + 1900;
}

int widen_year(int yy) {
  const int now = current_year();
  int y = now / 100 * 100 + yy;
  if (y > now + 49) y -= 100;
  if (y < now - 50) y += 100;
  return y;
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view t) {
  while (!t.empty() && is_blank(t.front())) t.remove_prefix(1);
  while (!t.empty() && is_blank(t.back())) t.remove_suffix(1);
  return t;
}

// Reads a run of digits at t[i]; false when there is none. Leaves i after it.
bool read_number(std::string_view t, size_t& i, int& value, int& ndigits) {
  value = 0;
  ndigits = 0;
  while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) {
    if (ndigits < 9) value = value * 10 + (t[i] - '0');
    ++ndigits;
    ++i;
  }
  return ndigits > 0;
}

bool date_separator(char c) { return c == '.' || c == '/' || c == '-' || is_blank(c); }

// Three numbers of a date in the given order; i is left after the last one.
std::optional<Date> read_date(std::string_view t, size_t& i, Parts parts, bool widen = true) {
  int n[3], nd[3];
  for (int k = 0; k < 3; ++k) {
    if (k > 0) {
      if (i >= t.size() || !date_separator(t[i])) return std::nullopt;
      ++i;
      while (i < t.size() && is_blank(t[i])) ++i;
    }
    if (!read_number(t, i, n[k], nd[k])) return std::nullopt;
  }
  int y, m, d, yd;
  switch (parts) {
    case Parts::Mdy:
      m = n[0], d = n[1], y = n[2], yd = nd[2];
      break;
    case Parts::Dmy:
      d = n[0], m = n[1], y = n[2], yd = nd[2];
      break;
    default:
      y = n[0], m = n[1], d = n[2], yd = nd[0];
      break;
  }
  if (yd > 4) return std::nullopt;
  if (widen && yd <= 2) y = widen_year(y);
  return Date::from_ymd(y, m, d);
}

// hh[:mm[:ss]][ ][a|am|p|pm] at t[i..]; the whole rest must be the time.
std::optional<int32_t> read_time(std::string_view t, size_t i, bool need_minutes) {
  int v[3] = {0, 0, 0}, nd;
  int parts = 0;
  for (; parts < 3; ++parts) {
    if (parts > 0) {
      if (i >= t.size() || t[i] != ':') break;
      ++i;
    }
    if (!read_number(t, i, v[parts], nd) || nd > 2) return std::nullopt;
  }
  if (need_minutes && parts < 2) return std::nullopt;
  while (i < t.size() && is_blank(t[i])) ++i;
  if (i < t.size()) {
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(t[i])));
    if (c != 'a' && c != 'p') return std::nullopt;
    ++i;
    if (i < t.size() && std::tolower(static_cast<unsigned char>(t[i])) == 'm') ++i;
    if (i != t.size() || v[0] < 1 || v[0] > 12) return std::nullopt;
    v[0] = v[0] % 12 + (c == 'p' ? 12 : 0);
  }
  if (v[0] > 23 || v[1] > 59 || v[2] > 59) return std::nullopt;
  return (v[0] * 3600 + v[1] * 60 + v[2]) * 1000;
}

// Date, then optionally a time after blanks or a comma.
std::optional<DateTime> read_date_time(std::string_view t, Parts parts, bool& has_time,
                                       bool widen = true) {
  size_t i = 0;
  auto d = read_date(t, i, parts, widen);
  if (!d) return std::nullopt;
  size_t j = i;
  while (j < t.size() && (is_blank(t[j]) || t[j] == ',')) ++j;
  has_time = j < t.size();
  if (!has_time) return DateTime(*d, 0);
  if (j == i) return std::nullopt;
  auto ms = read_time(t, j, false);
  if (!ms) return std::nullopt;
  return DateTime(*d, *ms);
}

bool only_marks(std::string_view t, bool& has_time) {
  has_time = false;
  for (char c : t) {
    if (c == ':') {
      has_time = true;
    } else if (!date_separator(c) && c != ',') {
      return false;
    }
  }
  return true;
}

}  // namespace

std::optional<Date> Date::from_ymd(int year, int month, int day) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
      day > days_in_month(year, month)) {
    return std::nullopt;
  }
  return Date(static_cast<int32_t>(
      days_from_civil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) +
      kUnixEpochJd));
}

std::optional<Date> Date::from_dtos(std::string_view text) {
  if (trim(text).empty()) return Date();
  if (text.size() != 8) return std::nullopt;
  int v[3] = {0, 0, 0};
  const int widths[3] = {4, 2, 2};
  size_t i = 0;
  for (int k = 0; k < 3; ++k) {
    for (int n = 0; n < widths[k]; ++n, ++i) {
      if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
      v[k] = v[k] * 10 + (text[i] - '0');
    }
  }
  return from_ymd(v[0], v[1], v[2]);
}

Date Date::today() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return *from_ymd(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

int Date::year() const { return is_empty() ? 0 : ymd_of(jd_).y; }
int Date::month() const { return is_empty() ? 0 : ymd_of(jd_).m; }
int Date::day() const { return is_empty() ? 0 : ymd_of(jd_).d; }

int Date::day_of_week() const {
  if (is_empty()) return 0;
  // In 64 bits and kept non-negative: a day number read from a damaged field may be anything.
  const long long r = (static_cast<long long>(jd_) + 1) % 7;
  return static_cast<int>(r < 0 ? r + 7 : r) + 1;
}

Date Date::plus_days(long long n) const {
  // Beyond the span of valid dates; also keeps the sum below from overflowing.
  constexpr long long kSpan = kLastJd - kFirstJd;
  if (is_empty() || n > kSpan || n < -kSpan) return is_empty() ? *this : Date();
  return checked(static_cast<long long>(jd_) + n);
}

Date Date::plus_months(int n) const {
  if (is_empty()) return *this;
  const Ymd p = ymd_of(jd_);
  const long long months = static_cast<long long>(p.y) * 12 + (p.m - 1) + n;
  const long long y = months / 12;
  const int m = static_cast<int>(months % 12) + 1;
  if (months < 0 || y < 1 || y > 9999) return Date();
  const int d = std::min(p.d, days_in_month(static_cast<int>(y), m));
  return *from_ymd(static_cast<int>(y), m, d);
}

std::string Date::dtos() const {
  if (is_empty()) return std::string(8, ' ');
  const Ymd p = ymd_of(jd_);
  return fmt::format("{:04}{:02}{:02}", p.y, p.m, p.d);
}

std::string Date::dtoc(const Settings& s) const {
  const char mark = mark_of(s);
  const Parts parts = parts_of(s.date_order);
  const int yw = s.century ? 4 : 2;
  if (is_empty()) {
    const std::string y(static_cast<size_t>(yw), ' ');
    return parts == Parts::Ymd ? fmt::format("{}{}  {}  ", y, mark, mark)
                               : fmt::format("  {}  {}{}", mark, mark, y);
  }
  const Ymd p = ymd_of(jd_);
  const std::string y = s.century ? fmt::format("{:04}", p.y) : fmt::format("{:02}", p.y % 100);
  switch (parts) {
    case Parts::Mdy:
      return fmt::format("{:02}{}{:02}{}{}", p.m, mark, p.d, mark, y);
    case Parts::Dmy:
      return fmt::format("{:02}{}{:02}{}{}", p.d, mark, p.m, mark, y);
    default:
      return fmt::format("{}{}{:02}{}{:02}", y, mark, p.m, mark, p.d);
  }
}

Date Date::ctod(std::string_view text, const Settings& s) {
  const std::string_view t = trim(text);
  size_t i = 0;
  auto d = read_date(t, i, parts_of(s.date_order));
  return d && i == t.size() ? *d : Date();
}

std::optional<DateTime> DateTime::from_parts(int year, int month, int day, int hour, int minute,
                                             int second, int ms) {
  auto d = Date::from_ymd(year, month, day);
  if (!d || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
      ms < 0 || ms > 999) {
    return std::nullopt;
  }
  return DateTime(*d, ((hour * 60 + minute) * 60 + second) * 1000 + ms);
}

DateTime DateTime::now() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm tm{};
  localtime_r(&t, &tm);
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  return *from_parts(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                     std::min(tm.tm_sec, 59), static_cast<int>(ms));
}

DateTime DateTime::plus_seconds(long long s) const {
  constexpr long long kSpanSeconds = static_cast<long long>(kLastJd - kFirstJd + 1) * 86'400;
  if (is_empty()) return *this;
  if (s > kSpanSeconds || s < -kSpanSeconds) return DateTime();
  const long long total = static_cast<long long>(ms_) + s * 1000;
  long long days = total / kMsPerDay;
  long long ms = total % kMsPerDay;
  if (ms < 0) {
    ms += kMsPerDay;
    --days;
  }
  const Date d = date_.plus_days(days);
  return d.is_empty() ? DateTime() : DateTime(d, static_cast<int32_t>(ms));
}

long long DateTime::minus(const DateTime& o) const {
  const long long ms = date_.minus(o.date_) * kMsPerDay + (static_cast<long long>(ms_) - o.ms_);
  return ms / 1000;
}

std::string DateTime::ttoc(const Settings& s, bool compact) const {
  if (compact) {
    if (is_empty()) return std::string(14, ' ');
    return fmt::format("{}{:02}{:02}{:02}", date_.dtos(), hour(), minute(), second());
  }
  if (is_empty()) return date_.dtoc(s) + "   :  :  ";
  return fmt::format("{} {:02}:{:02}:{:02}", date_.dtoc(s), hour(), minute(), second());
}

DateTime DateTime::ctot(std::string_view text, const Settings& s) {
  bool has_time = false;
  auto r = read_date_time(trim(text), parts_of(s.date_order), has_time);
  return r ? *r : DateTime();
}

std::optional<DateLiteral> parse_date_literal(std::string_view text, const Settings& s) {
  text = trim(text);
  if (text.size() < 2 || text.front() != '{' || text.back() != '}') return std::nullopt;
  std::string_view inner = trim(text.substr(1, text.size() - 2));
  DateLiteral lit;
  if (only_marks(inner, lit.has_time)) return lit;
  const bool strict = inner.front() == '^';
  if (strict) inner = trim(inner.substr(1));
  // The strict form is always year-month-day and takes the year as written.
  auto r =
      read_date_time(inner, strict ? Parts::Ymd : parts_of(s.date_order), lit.has_time, !strict);
  if (!r) return std::nullopt;
  lit.value = *r;
  return lit;
}

}  // namespace rt
