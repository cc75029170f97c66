#include "shell/helpers/utilities.h"

#include <fmt/format.h>

#include <chrono>
#include <ctime>
#include <filesystem>

#include "runtime/value/blanks.h"
#include "runtime/value/format.h"
#include "shell/helpers/properties.h"

namespace shell {
namespace {

namespace fs = std::filesystem;

std::string trim(std::string_view s) { return std::string(rt::trim_blanks(s)); }

bool numeric_type(char t) { return t == 'N' || t == 'F' || t == 'B' || t == 'I'; }

// Text of the number with exactly its own decimals, the settings' point.
std::string with_point(std::string text, char point) {
  for (char& c : text)
    if (c == '.') c = point;
  return text;
}

}  // namespace

bool file_(const std::string& name) {
  std::error_code ec;
  return fs::is_regular_file(fs::path(name), ec);
}

std::string dtime(const std::string& name) {
  if (!file_(name)) return "";
  std::error_code ec;
  const fs::file_time_type t = fs::last_write_time(name, ec);
  if (ec) return "";
  const std::time_t tt = std::chrono::system_clock::to_time_t(
      std::chrono::time_point_cast<std::chrono::system_clock::duration>(
          std::chrono::file_clock::to_sys(t)));
  std::tm tm{};
  localtime_r(&tt, &tm);
  return fmt::format("{:04}{:02}{:02}{:02}:{:02}:{:02}", tm.tm_year + 1900, tm.tm_mon + 1,
                     tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
}

std::string dtimew(std::string_view folder, std::string_view name, std::string_view ext) {
  return dtime(std::string(folder) + trim(name) + std::string(ext));
}

rt::Date elseje(rt::Date d) {
  if (d.is_empty()) return d;
  return *rt::Date::from_ymd(d.year(), d.month(), 1);
}

rt::Date hovege(rt::Date d) {
  if (d.is_empty()) return d;
  return elseje(d).plus_months(1).plus_days(-1);
}

std::string honev(int month) {
  static const char* const names[] = {"ian", "feb", "mar", "apr", "mai", "iun",
                                      "iul", "aug", "sep", "oct", "noi", "dec"};
  return month >= 1 && month <= 12 ? names[month - 1] : "";
}

std::string dtnev(rt::Date d) {
  if (d.is_empty()) return "";
  return honev(d.month()) + std::to_string(d.day());
}

std::string trsfrm(const rt::Decimal& n, const rt::Settings& s) {
  std::string text = n.to_string();
  if (n.scale() > 0) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  return with_point(text, s.point);
}

std::string trsfrm(const rt::Decimal& n, int z, const rt::Settings& s) {
  rt::Settings wide = s;
  wide.decimals = std::max(s.decimals, z);
  std::string picture = "@R #,###,###";
  if (z != 0) picture += "." + std::string(static_cast<size_t>(z), '#');
  std::string out = rt::transform(rt::Value::numeric(n), picture, wide);
  std::erase(out, ' ');
  return out;
}

int dplaces(const rt::FieldInfo& f) { return numeric_type(f.type) ? f.decimals : 0; }

int ndplaces(const rt::FieldInfo& f) {
  if (!numeric_type(f.type)) return 0;
  return f.decimals == 0 ? f.width : f.width - f.decimals - 1;
}

std::string fld_mask(const rt::FieldInfo& f) {
  if (!numeric_type(f.type)) return "";
  if (f.decimals == 0) return std::string(static_cast<size_t>(f.width), '9');
  return std::string(static_cast<size_t>(f.width - f.decimals - 1), '9') + "." +
         std::string(static_cast<size_t>(f.decimals), '9');
}

std::optional<rt::FieldInfo> field_of(const rt::WorkArea& area, std::string_view name) {
  const std::string want = lower_name(trim(name));
  for (const rt::FieldInfo& f : area.afields())
    if (lower_name(f.name) == want) return f;
  return std::nullopt;
}

int dplaces(const rt::WorkArea& area, std::string_view name) {
  const auto f = field_of(area, name);
  return f ? dplaces(*f) : 0;
}
int ndplaces(const rt::WorkArea& area, std::string_view name) {
  const auto f = field_of(area, name);
  return f ? ndplaces(*f) : 0;
}
std::string fld_mask(const rt::WorkArea& area, std::string_view name) {
  const auto f = field_of(area, name);
  return f ? fld_mask(*f) : "";
}

rt::Value fntinfo(std::string_view font, int part, const rt::Value& dflt) {
  if (font.empty()) return dflt;
  const size_t c1 = font.find(',');
  const size_t c2 = c1 == std::string_view::npos ? c1 : font.find(',', c1 + 1);
  switch (part) {
    case 1:
      return rt::Value::character(std::string(font.substr(0, c1)));
    case 2: {
      if (c1 == std::string_view::npos) return dflt;
      const std::string size = trim(
          font.substr(c1 + 1, c2 == std::string_view::npos ? std::string_view::npos : c2 - c1 - 1));
      const auto d = rt::Decimal::parse(size);
      return d ? rt::Value::numeric(*d) : dflt;
    }
    case 3:
      if (c2 == std::string_view::npos) return dflt;
      return rt::Value::character(std::string(font.substr(c2 + 1)));
    default:
      return dflt;
  }
}

int sumchar(std::string& x, int& y) {
  x.clear();
  y = 0;
  return 0;
}

int sumchar(std::string& x, int& y, std::string_view c, std::string_view deli) {
  x += trim(c);
  x += deli;
  return ++y;
}

int c_stlu(rt::Decimal& st_lu, const rt::Decimal& s) {
  st_lu += s;
  return 0;
}

std::string sbs(std::string_view e, int n1, int n2) {
  const int start = std::max(n1, 1);
  if (n2 <= start || static_cast<size_t>(start) > e.size()) return "";
  return std::string(e.substr(static_cast<size_t>(start - 1), static_cast<size_t>(n2 - start)));
}

std::string tplp(
    std::string_view pvar, std::string_view tl, std::string_view lp,
    const std::function<std::optional<std::string>(std::string_view, std::string_view)>& lookup) {
  if (lower_name(trim(pvar)) != "ia") return "i";
  const std::string type = trim(tl);
  if (type == "c") return "a";
  if (!type.empty()) return "i";
  const std::optional<std::string> found = lookup ? lookup(tl, lp) : std::nullopt;
  const std::string kind = found ? trim(*found) : "";
  return kind.empty() ? "i" : kind;
}

std::string notavta(std::string_view nota) {
  const std::string low = lower_name(nota);
  if (low.find("eur=") != std::string::npos) return "EUR";
  if (low.find("usd=") != std::string::npos) return "USD";
  return "LEI";
}

rt::Decimal notacurs(std::string_view nota) {
  const rt::Decimal one = rt::Decimal::from_units(1, 0);
  const std::string cur = notavta(nota);
  if (cur == "LEI") return one;
  const std::string low = lower_name(nota);
  const std::string marker = lower_name(cur) + "=";
  const size_t start = low.find(marker) + marker.size();
  const size_t end = low.find("lei", start);
  // Without "lei" after the marker the rate runs to the end of the note.
  std::string text =
      trim(low.substr(start, end == std::string::npos ? std::string::npos : end - start));
  for (char& c : text)
    if (c == ',') c = '.';
  const auto d = rt::Decimal::parse(text);
  if (!d || d->is_zero()) return one;
  return *d;
}

std::string tofilename(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    switch (c) {
      case '\\':
      case '/':
      case '|':
      case ':':
      case '*':
      case '"':
      case '<':
      case '>':
      case '&':
      case '+':
      case '-':
      case '.':
      case '\'':
        c = '_';
        break;
      default:
        break;
    }
  }
  return out;
}

std::string tofldname(std::string_view text) {
  std::string out = tofilename(text);
  std::erase(out, ' ');
  return out;
}

}  // namespace shell
