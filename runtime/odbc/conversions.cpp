#include "runtime/odbc/conversions.h"

#include <fmt/format.h>

namespace rt::odbc {
namespace {

bool is_ascii(std::string_view s) {
  for (char c : s) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

bool digits(std::string_view s, size_t at, size_t count, int& out) {
  if (at + count > s.size()) return false;
  int v = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
  }
  out = v;
  return true;
}

}  // namespace

std::string from_server_text(std::string_view utf8, CodePage page) {
  if (is_ascii(utf8)) return std::string(utf8);
  return cp::from_utf8(utf8, page);
}

std::string to_server_text(std::string_view bytes, CodePage page) {
  if (is_ascii(bytes)) return std::string(bytes);
  return cp::to_utf8(bytes, page);
}

std::optional<Decimal> parse_server_decimal(std::string_view text) {
  // The server writes neither blanks nor exponents; Decimal::parse would allow blanks.
  if (text.find_first_of(" \t") != std::string_view::npos) return std::nullopt;
  return Decimal::parse(text);
}

std::optional<Date> parse_server_date(std::string_view text) {
  int y = 0, m = 0, d = 0;
  if (text.size() < 10 || text[4] != '-' || text[7] != '-' || !digits(text, 0, 4, y) ||
      !digits(text, 5, 2, m) || !digits(text, 8, 2, d))
    return std::nullopt;
  if (y == 0 && m == 0 && d == 0) return Date();
  return Date::from_ymd(y, m, d);
}

std::optional<DateTime> parse_server_datetime(std::string_view text) {
  auto date = parse_server_date(text);
  if (!date) return std::nullopt;
  int h = 0, mi = 0, s = 0, ms = 0;
  if (text.size() > 10) {
    if (text.size() < 19 || (text[10] != ' ' && text[10] != 'T') || text[13] != ':' ||
        text[16] != ':' || !digits(text, 11, 2, h) || !digits(text, 14, 2, mi) ||
        !digits(text, 17, 2, s))
      return std::nullopt;
    if (text.size() > 19) {
      if (text[19] != '.') return std::nullopt;
      int scale = 1000;
      for (size_t i = 20; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        scale /= 10;
        ms += (text[i] - '0') * scale;
      }
    }
  }
  if (date->is_empty()) return DateTime();
  return DateTime::from_parts(date->year(), date->month(), date->day(), h, mi, s, ms);
}

std::string server_date_text(Date d) {
  if (d.is_empty()) return "0000-00-00";
  return fmt::format("{:04}-{:02}-{:02}", d.year(), d.month(), d.day());
}

std::string server_datetime_text(DateTime t) {
  if (t.is_empty()) return "0000-00-00 00:00:00";
  std::string out = fmt::format("{} {:02}:{:02}:{:02}", server_date_text(t.date()), t.hour(),
                                t.minute(), t.second());
  if (int ms = t.ms_of_day() % 1000; ms != 0) out += fmt::format(".{:03}", ms);
  return out;
}

}  // namespace rt::odbc
