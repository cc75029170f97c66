/*
 * Text, number and date helpers, and the readable form of a list filter. The word functions rest
 * on nth and count separators from the start of the trimmed text; chch and flsr rest on
 * replace_all. flsr rewrites a query condition step by step, each replacement working on what the
 * previous ones left. The functions keep no state between calls, and those that change something
 * do so through a reference parameter.
 */
#include "data/shell_procs/text_procs.h"

#include "lib/values/text_helpers.h"
#include "runtime/value/ascii.h"

namespace data {
namespace {

void replace_all(std::string& s, std::string_view from, std::string_view to) {
  // An empty pattern matches at every position, so the loop would not end.
  if (from.empty()) return;
  // The search goes on after the inserted text, so a replacement that contains the pattern is not
  // replaced again.
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
}

std::string quoted(std::string_view v) { return "\"" + lib::trimmed(v) + "\""; }

// The position of the i-th occurrence of `what` in `text`.
size_t nth(std::string_view text, std::string_view what, int i) {
  if (what.empty() || i < 1) return std::string_view::npos;
  size_t at = std::string_view::npos;
  size_t from = 0;
  for (int k = 0; k < i; ++k) {
    at = text.find(what, from);
    if (at == std::string_view::npos) return at;
    // Occurrences do not overlap: the next search starts behind the whole match. In "a,b,c" the
    // second comma is at 3.
    from = at + what.size();
  }
  return at;
}

}  // namespace

rt::Decimal kerek(const rt::Decimal& n, int z) {
  const rt::Decimal r = n.round(4);
  const rt::Decimal whole = r.trunc();
  const rt::Decimal f = (r - whole).abs();
  if (z < 0 || z > 4) return r;
  // One unit at z decimals, 0.01 for z = 2. A fraction of exactly one step, or one step short of a
  // whole, is pulled to that whole: 5.01 and 4.99 give 5, while 5.02 stays.
  const rt::Decimal step = rt::Decimal::from_units(1, z);
  if (f == step) return whole;
  // trunc cuts toward zero, so a negative number moves down: -4.99 has the whole part -4 and gives
  // -5.
  if (f == rt::Decimal(1) - step) return r < rt::Decimal(0) ? whole - 1 : whole + 1;
  return r;
}

bool isin1(std::string_view value, std::string_view list) {
  // Commas on both sides make whole entries match: "1" is not found in "10,11". Blanks inside the
  // list count, so "b" is not found in "a, b".
  const std::string l = "," + rt::ascii_lower(lib::trimmed(list)) + ",";
  return l.find("," + rt::ascii_lower(value) + ",") != std::string::npos;
}

std::string stre(std::string_view text, std::string_view a, std::string_view b, int i) {
  // The two marks are counted separately from the start of the text. In "(x)(y)" with i = 2 they
  // are at 3 and 5, which gives "y".
  const size_t from = nth(text, a, i);
  const size_t to = nth(text, b, i);
  if (from == std::string_view::npos || to == std::string_view::npos) return {};
  const size_t start = from + a.size();
  // Also covers equal marks, where both positions are the same and the result is empty.
  if (to < start) return {};
  return std::string(text.substr(start, to - start));
}

std::string stuffzj(std::string_view text) {
  const size_t open = text.find('(');
  const size_t close = text.find(')');
  if (open == std::string_view::npos || close == std::string_view::npos || close < open)
    return std::string(text);
  // The first "(" is paired with the first ")": "ab(cd)ef" gives "abef", and "a(b(c)d)" gives
  // "ad)".
  return std::string(text.substr(0, open)) + std::string(text.substr(close + 1));
}

std::string strtn1(std::string_view text, std::string_view keys, std::string_view replacement) {
  return lib::strtn(text, keys, replacement);
}

std::string eldfpth(std::string_view path) {
  if (path.empty() || path.back() != '\\') return {};
  // The closing backslash is set aside so that the search finds the one before the last folder:
  // "C:\A\B\" gives "B", and "C:\" gives an empty text.
  const std::string_view inner = path.substr(0, path.size() - 1);
  const size_t prev = inner.rfind('\\');
  if (prev == std::string_view::npos) return {};
  return std::string(inner.substr(prev + 1));
}

int getwc(std::string_view s, std::string_view d) {
  const std::string t = lib::trimmed(s);
  if (d.empty()) return 1;
  // Words are separators plus one, so an empty text still counts as one word.
  int n = 1;
  for (size_t at = t.find(d); at != std::string::npos; at = t.find(d, at + d.size())) ++n;
  return n;
}

std::string getwn(std::string_view s, int i, std::string_view d) {
  const std::string t = lib::trimmed(s);
  if (d.empty() || i < 1) return i == 1 ? t : std::string();
  const int words = getwc(t, d);
  if (i > words) return {};
  // For "a,b,c" and i = 2 the word starts at 1 + 1 = 2 and ends at the second comma, 3, giving
  // "b". The first and last words have no separator on their outer side and use the ends of the
  // text.
  const size_t start = i == 1 ? 0 : nth(t, d, i - 1) + d.size();
  const size_t end = i == words ? t.size() : nth(t, d, i);
  return t.substr(start, end - start);
}

void scrw(std::string_view kar, int lng, int hig, std::vector<std::string>& arr) {
  if (hig < 1) return;
  // The array grows but does not shrink. When scrw1 gives fewer rows, such as none for a width
  // below 1, the remaining elements keep their old text.
  if (arr.size() < static_cast<size_t>(hig)) arr.resize(static_cast<size_t>(hig));
  const std::vector<std::string> rows = scrw1(kar, lng, hig);
  for (size_t i = 0; i < rows.size(); ++i) arr[i] = rows[i];
}

std::vector<std::string> scrw1(std::string_view kar, int lng, int hig) {
  if (lng < 1 || hig < 1) return {};
  return lib::word_wrap(kar, lng, hig);
}

void chch(std::string& s, std::string_view e, int pb) {
  if (e.empty()) return;
  if (pb == 1) {
    // One pass only: removing "ab" from "aabb" leaves "ab", since the joined halves are not
    // searched again.
    replace_all(s, e, "");
  } else if (s.find(e) == std::string::npos) {
    s += e;
  }
}

rt::Date fstaft(rt::Date d, int n) {
  if (d.is_empty()) return d;
  // Months are counted from zero so that division and remainder carry the year: November 2023 plus
  // 3 is 24289, which is year 2024, remainder 1, so 1 February 2024. A negative n goes back the
  // same way.
  const int months = d.year() * 12 + (d.month() - 1) + n;
  const auto first = rt::Date::from_ymd(months / 12, months % 12 + 1, 1);
  return first ? *first : rt::Date();
}

std::string eflt(int i, int c, const ListFilter& o) {
  switch (i) {
    case 1:
      return c == 1 ? o.tol : rt::ascii_upper(o.lopa);
    case 2:
      if (c == 1) return rt::ascii_upper("marfa proprie");
      if (c == 2) return rt::ascii_upper("marfa furnizorului");
      if (c == 3) return rt::ascii_upper("marfa la beneficiari");
      return "situatie globala";
    case 3:
      return c == 1 ? o.tog : rt::ascii_upper(o.den);
    case 4:
      return c == 1 ? o.top : rt::ascii_upper(o.dema);
    default:
      return {};
  }
}

std::string flsr(const ListFilter& o, std::string_view host,
                 const std::optional<std::string>& rpflt) {
  std::string t = o.flt;
  replace_all(t, "tr.fetr=?o.fetr and ", "");
  if (const size_t from = t.find("fd.data between"); from != std::string::npos) {
    const size_t to = t.find("?o.dat2", from);
    // The 7 is the length of "?o.dat2", so the end mark goes too. Without that mark the condition
    // stays whole.
    if (to != std::string::npos) t.erase(from, to + 7 - from);
  }
  replace_all(t, "\"*\"+allt(?lowe(O.lopa))+\"*\"",
              "*" + rt::ascii_lower(lib::trimmed(o.lopa)) + "*");
  replace_all(t, "\"*\"+allt(?lowe(O.den))+\"*\"",
              "*" + rt::ascii_lower(lib::trimmed(o.den)) + "*");
  replace_all(t, "concat(\"%\",", "");
  // Must run before the dema replacement below: the pattern there ends at the blank in quotes
  // because this step has already cut the rest of the inner replace call.
  replace_all(t, ",\"%\")", "");
  replace_all(t, "trim(?O.lopa)", quoted(o.lopa));
  replace_all(t, "trim(?O.den)", quoted(o.den));
  replace_all(t, "replace(trim(?o.dema),\" \"", quoted(o.dema));
  replace_all(t, "?o.tl", quoted(o.tl));
  replace_all(t, "?O.lp", lib::trimmed(o.lp));
  replace_all(t, "?O.grup", lib::trimmed(o.grup));
  replace_all(t, "?O.artnr", lib::trimmed(o.artnr));
  // The placeholders of these two hosts stay as they are for any other host.
  if (host == "to") {
    replace_all(t, "?o.td", quoted(o.td));
    replace_all(t, "trim(?O.la)", quoted(o.la));
  } else if (host == "va") {
    replace_all(t, "?o.client", quoted(o.client));
    replace_all(t, "trim(?O.la)", quoted(o.la));
  }
  if (rpflt) t += " " + *rpflt;
  if (o.only_marked) t += " -- numai marcate";
  // Lower-casing comes last because the patterns above match by case, "?o.tl" but "?O.lp". It also
  // lowers the inserted values and the added report filter.
  return rt::ascii_lower(t);
}

}  // namespace data
