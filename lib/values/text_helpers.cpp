/*
 * Builds and trims the strings that become conditions, field lists, literals and file names, and
 * compares two texts. Most functions copy their input and return a new string, with replace_all
 * doing the repeated substitutions. Larger helpers rest on smaller ones: wrap quotes the rows of
 * word_wrap, vrg1_ chains del_last into vrg_, tofname1 starts from tofname, and chdif cleans both
 * texts before cutting excerpts. Only addif edits its argument in place, and getfp switches the
 * process's current folder while its dialog runs.
 */
#include "lib/values/text_helpers.h"

#include <fmt/format.h>

#include <cmath>
#include <filesystem>
#include <system_error>

#include "lib/values/text_form.h"
#include "runtime/value/blanks.h"

namespace lib {
namespace {

// Removes whole groups of 20 blanks and keeps the remainder: 45 blanks in a row become 5.
std::string erase_runs_of_20_blanks(std::string_view s) {
  return replace_all(std::string(s), std::string(20, ' '), "");
}

// Shows up to z characters before p, a bar, then up to width - z from p on. p may equal t.size(),
// which leaves nothing after the bar. Line breaks are dropped only after cutting, so they use up
// part of the width.
std::string excerpt(const std::string& t, size_t p, size_t z, size_t width) {
  size_t from = p > z ? p - z : 0;
  std::string out = t.substr(from, p - from) + "|";
  if (p < t.size()) out += t.substr(p, width > z ? width - z : 0);
  std::string clean;
  for (char c : out) {
    if (c != '\r' && c != '\n') clean += c;
  }
  return clean;
}

}  // namespace

std::string del_last(std::string_view text, std::string_view ending, std::string_view option) {
  if (option == "/inside") {
    size_t at = ending.empty() ? std::string_view::npos : text.rfind(ending);
    if (at == std::string_view::npos) return std::string(text);
    std::string out(text);
    // Only one character goes, however long the ending is: "and" inside "y and z" leaves "y nd z".
    out.erase(at, 1);
    return out;
  }
  std::string_view t = rt::trim_right_blanks(text);
  if (!ending.empty() && t.size() >= ending.size() &&
      t.substr(t.size() - ending.size()) == ending) {
    t.remove_suffix(ending.size());
  }
  return std::string(t);
}

std::string tranx(const rt::Value& v) {
  // Nulls are handled before the typed branches, so a null date never reaches the code that reads
  // its year.
  if (v.is_null()) return text_form(v);
  if (v.is_text()) {
    // The quote is closed, chr(34) concatenated and the quote reopened: a"b becomes
    // "a"+chr(34)+"b".
    return "\"" + replace_all(std::string(rt::trim_right_blanks(v.text())), "\"", "\"+chr(34)+\"") +
           "\"";
  }
  if (v.type() == rt::Type::Date) {
    rt::Date d = v.date();
    if (d.is_empty()) return "{}";
    return fmt::format("{{^{:04}-{:02}-{:02}}}", d.year(), d.month(), d.day());
  }
  if (v.type() == rt::Type::DateTime) {
    rt::DateTime t = v.datetime();
    if (t.is_empty()) return "{/:}";
    return fmt::format("{{^{:04}-{:02}-{:02} {:02}:{:02}:{:02}}}", t.date().year(),
                       t.date().month(), t.date().day(), t.hour(), t.minute(), t.second());
  }
  return text_form(v);
}

std::vector<std::string> word_wrap(std::string_view text, int width, int max_rows) {
  std::vector<std::string> rows;
  // Also keeps a negative width from turning into a huge size_t below.
  if (width <= 0) return rows;
  size_t w = static_cast<size_t>(width);
  std::string_view rest = text;
  while (static_cast<int>(rows.size()) < max_rows) {
    // An empty text passes here at once and gives one empty row, not zero rows.
    if (rest.size() <= w) {
      rows.emplace_back(rest);
      break;
    }
    size_t blank = rest.substr(0, w).rfind(' ');
    // The blank stays with the row it ends. With width 5, "aa bb cc" has its last blank at index 2
    // of "aa bb", so 3 characters are taken. len is at least 1, so each pass shortens the rest;
    // what remains after max_rows is dropped.
    size_t len = blank == std::string_view::npos ? w : blank + 1;
    rows.emplace_back(rest.substr(0, len));
    rest.remove_prefix(len);
  }
  return rows;
}

std::string wrap(std::string_view text, int width) {
  std::string out;
  for (const std::string& row : word_wrap(text, width, 100)) {
    // Testing out is enough to spot the first row, since even an empty row adds two quotes.
    if (!out.empty()) out += "\r\n";
    out += "\"" + row + "\"";
  }
  return out;
}

std::string strtn(std::string_view text, std::string_view keys, std::string_view replacement) {
  std::string out(text);
  size_t start = 0;
  // Keys are applied one after another, so a later key also sees text put in by an earlier
  // replacement. The last key runs to the end of keys; start then becomes size + 1 and ends the
  // loop.
  while (start <= keys.size()) {
    size_t bar = keys.find('|', start);
    if (bar == std::string_view::npos) bar = keys.size();
    out = replace_all(std::move(out), keys.substr(start, bar - start), replacement);
    start = bar + 1;
  }
  return out;
}

std::string jext(std::string_view text) {
  size_t dot = text.find('.');
  if (dot == std::string_view::npos) return std::string(text);
  // The prefix goes wherever it recurs: "a.b.a.c" loses "a." twice and gives "b.c".
  return replace_all(std::string(text), text.substr(0, dot + 1), "");
}

std::string and_(std::string_view c) { return c.empty() ? " " : " and " + std::string(c) + " "; }
std::string vrg_(std::string_view t) { return t.empty() ? " " : std::string(t) + ", "; }
std::string vrg0_(std::string_view t) { return t.empty() ? "" : std::string(t) + ","; }
std::string vrg1_(std::string_view t) { return vrg_(del_last(t, ",")); }

// Points are not counted, so "1.2.3" passes, while a sign or an inner blank fails.
bool alldigit(std::string_view text) {
  std::string_view t = rt::trim_blanks(text);
  if (t.empty()) return false;
  for (char c : t) {
    if (!(c == '.' || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

// The code page decides which bytes above ASCII are letters. An inner blank makes the result
// false, as only the ends are trimmed.
bool isallpha(std::string_view text, bool strict, rt::CodePage page) {
  for (char c : rt::trim_blanks(text)) {
    bool letter = rt::cp::is_alpha(c, page);
    bool digit = c >= '0' && c <= '9';
    if (!(letter || (!strict && digit))) return false;
  }
  return true;
}

std::string trimmed(std::string_view text) { return std::string(rt::trim_blanks(text)); }

// Works on characters, not on the number: "12.500" gives "12.5", but "100" gives "1".
std::string trimz(std::string_view text) {
  size_t e = text.find_last_not_of('0');
  return e == std::string_view::npos ? std::string() : std::string(text.substr(0, e + 1));
}

std::string th2a(std::string_view expression, std::string_view form_variable) {
  static constexpr std::string_view kPrefix = "thisformset.";
  // The search runs on the lowered copy and the pieces are cut from the original, so the rest
  // keeps its case. This needs lowering to keep every byte position.
  std::string lowered = rt::cp::lower(expression, rt::CodePage::Cp1250);
  std::string out;
  size_t pos = 0;
  for (size_t at; (at = lowered.find(kPrefix, pos)) != std::string::npos;
       pos = at + kPrefix.size()) {
    out.append(expression.substr(pos, at - pos));
    out.append(form_variable);
    out += '.';
  }
  out.append(expression.substr(pos));
  return out;
}

std::string chdif(std::string_view text1, std::string_view text2, int width, int reach) {
  std::string a = erase_runs_of_20_blanks(text1);
  std::string b = erase_runs_of_20_blanks(text2);
  if (a == b) return {};
  // The scan stops at reach even when no difference was met; the bar then stands at that point.
  size_t limit = std::min(a.size(), static_cast<size_t>(std::max(reach, 0)));
  size_t p = 0;
  while (p < limit && p < b.size() && a[p] == b[p]) ++p;
  // About an eighth of the width goes before the difference, but at least 4: width 40 gives 5,
  // width 20 gives 4 and leaves 16 for the part after it.
  size_t z = static_cast<size_t>(std::max(4L, std::lround(width / 8.0)));
  size_t w = static_cast<size_t>(std::max(width, 0));
  return excerpt(a, p, z, w) + "\n" + excerpt(b, p, z, w);
}

void addif(std::string& text, std::string_view piece) {
  // A plain, case-sensitive substring test: "alfa" counts as present in "alfabet". An empty piece
  // is found everywhere, so the text then stays as it is, trailing blanks included.
  if (text.find(piece) != std::string::npos) return;
  text = std::string(rt::trim_right_blanks(text)) + " " + std::string(rt::trim_blanks(piece));
}

// Only the part after the last slash or backslash is changed, so a drive colon in the folder
// survives. The point before an extension is replaced too: "rep.pdf" becomes "rep_pdf".
std::string tofname(std::string_view path) {
  size_t cut = path.find_last_of("\\/");
  size_t start = cut == std::string_view::npos ? 0 : cut + 1;
  std::string name(path.substr(start));
  for (char& c : name) {
    if (std::string_view("\\/|:*\"<>.").find(c) != std::string_view::npos) c = '_';
  }
  return std::string(path.substr(0, start)) + name;
}

std::string tofname1(std::string_view path) {
  std::string out = tofname(path);
  for (char& c : out) {
    if (c == ' ') c = '_';
  }
  return out;
}

void wwsemmi(lib::Messages& messages) { messages.ww(0.001, ""); }

std::string getfp(lib::Messages& messages, std::string_view folder, std::string_view extensions,
                  std::string_view text, std::string_view open_caption, int button_type,
                  std::string_view title) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // Read before any switch, as this is the folder to return to.
  fs::path previous = fs::current_path(ec);
  bool switched = false;
  if (!folder.empty() && fs::is_directory(fs::path(folder), ec)) {
    fs::current_path(fs::path(folder), ec);
    // Set only when the change succeeded, so a missing or refused folder leads to no switch back;
    // the dialog still opens.
    switched = !ec;
  }
  lib::FileDialog d{std::string(folder), std::string(extensions),
                   std::string(text),   std::string(open_caption),
                   button_type,         std::string(title)};
  std::string chosen = messages.getfile(d);
  if (switched) fs::current_path(previous, ec);
  return chosen;
}

}  // namespace lib
