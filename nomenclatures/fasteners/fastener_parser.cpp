/*
 * Takes numbers and finish codes out of free article text. din, grp and srfx work on the words
 * that fastener_words cuts, while dia and lng look for the first "x" in a trimmed, lower-cased
 * copy and let number_beside collect the digits to its left or right. Without an "x" to start
 * from, dia falls back to the words. What was collected becomes a number through read. gsrf tries
 * the finish codes in turn through srfx, and srf reduces its answer to zinc or nothing.
 */
#include "nomenclatures/fasteners/fastener_parser.h"

#include "runtime/value/ascii.h"
#include "runtime/value/format.h"
#include "runtime/value/settings.h"

namespace nom {

namespace {

bool separator(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool digit(char c) { return c >= '0' && c <= '9'; }

// VAL with the point ".", whatever SET POINT the session has.
rt::Decimal read(std::string_view text) {
  static const rt::Settings plain;
  return rt::val(text, plain);
}

std::string_view trim_blanks(std::string_view s) {
  const size_t first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// The digits and one decimal separator ("," taken as ".") of `text` from `from` on, going
// right (step 1) or left (step -1) after the blanks there; the first other character (a
// second separator, a blank) stops.
std::string number_beside(std::string_view text, size_t from, int step) {
  // The index is signed because a walk to the left ends at -1, which an unsigned index could not
  // show.
  auto inside = [&](long i) { return i >= 0 && i < static_cast<long>(text.size()); };
  long i = static_cast<long>(from);
  while (inside(i) && text[static_cast<size_t>(i)] == ' ') i += step;
  std::string taken;
  auto take = [&](char c) {
    // Walking left meets the last digit first, so each character goes in front: for "m8,5x40" the
    // walk takes 5, the point and 8, and yields "8.5" when "m" stops it.
    if (step > 0) {
      taken.push_back(c);
    } else {
      taken.insert(taken.begin(), c);
    }
  };
  bool point = false;
  for (; inside(i); i += step) {
    const char c = text[static_cast<size_t>(i)];
    if (digit(c)) {
      take(c);
    } else if ((c == ',' || c == '.') && !point) {
      point = true;
      take('.');
    } else {
      break;
    }
  }
  return taken;
}

bool above_zero(const rt::Decimal& d) { return d > rt::Decimal(0); }

}  // namespace

// The words are views into `text`, which must outlive them. No word is empty; grp relies on that
// when it calls front().
std::vector<std::string_view> fastener_words(std::string_view text) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && separator(text[i])) ++i;
    const size_t start = i;
    while (i < text.size() && !separator(text[i])) ++i;
    if (i > start) words.push_back(text.substr(start, i - start));
  }
  return words;
}

rt::Decimal din(std::string_view cdema) {
  if (cdema.find("DIN ") == std::string_view::npos) return 0;
  const auto words = fastener_words(cdema);
  for (size_t i = 0; i < words.size(); ++i) {
    if (words[i] != "DIN") continue;
    if (i + 1 == words.size()) return 0;
    const rt::Decimal n = read(words[i + 1]);
    // The first word "DIN" decides even when no number follows it: "DIN M8 DIN 933" gives 0.
    return above_zero(n) ? n : rt::Decimal(0);
  }
  return 0;
}

rt::Decimal grp(std::string_view ccath) {
  for (std::string_view w : fastener_words(ccath)) {
    if (w.front() != 'G') continue;
    std::string rest;
    for (char c : w) {
      if (c != 'G' && c != '.') rest.push_back(c);
    }
    // A test only: "G8.8" leaves "88", which is above 0, while "GALV" leaves "ALV", reads as 0 and
    // is passed over. The grade itself is collected afresh below, with its points.
    if (!above_zero(read(rest))) continue;
    std::string taken;
    for (size_t i = 1; i < w.size() && (digit(w[i]) || w[i] == '.'); ++i) taken.push_back(w[i]);
    return read(taken);
  }
  return 0;
}

rt::Decimal dia(std::string_view ccath) {
  const std::string text = rt::ascii_lower(trim_blanks(ccath));
  const size_t x = text.find('x');
  if (x != std::string::npos && x > 0) return read(number_beside(text, x - 1, -1));
  for (std::string_view w : fastener_words(text)) {
    const rt::Decimal n = read(w);
    if (!above_zero(n)) continue;
    // A number above 99999 ends the search with 0; later words are not tried.
    return n > rt::Decimal(99999) ? rt::Decimal(0) : n;
  }
  return 0;
}

rt::Decimal lng(std::string_view ccath) {
  const std::string text = rt::ascii_lower(trim_blanks(ccath));
  const size_t x = text.find('x');
  if (x == std::string::npos || x == 0) return 0;
  return read(number_beside(text, x + 1, 1));
}

std::string srfx(std::string_view ccath, std::string_view cid, int wc, bool znx) {
  const std::string lower = rt::ascii_lower(ccath);
  const std::string code(cid);
  // This condition covers the whole text, not just the first `wc` words, and accepts blanks only,
  // so a code set between tabs is not found.
  if (lower.find(" " + code) == std::string::npos && lower.find(code + " ") == std::string::npos)
    return {};
  const auto words = fastener_words(ccath);
  const size_t n = wc < 0 ? words.size() : std::min(words.size(), static_cast<size_t>(wc));
  for (size_t i = 0; i < n; ++i) {
    const std::string_view w = words[i];
    const std::string lw = rt::ascii_lower(w);
    // Matching uses the lower-cased word, but the answer is cut from `w` and keeps its capitals:
    // for "zn" with `znx`, "ZnB" comes back whole and "Znbb" as "Zn".
    if (znx && lw.starts_with(code) && (w.size() == 2 || w.size() == 3)) return std::string(w);
    if (lw.starts_with(code)) return std::string(w.substr(0, code.size()));
    if (lw.ends_with(code)) return std::string(w.substr(w.size() - code.size()));
  }
  return {};
}

std::string gsrf(std::string_view ccath) {
  const int wc = static_cast<int>(fastener_words(ccath).size());
  // The order of the codes outranks the order of the words: "NAT Zn" gives "Zn".
  std::string s = srfx(ccath, "zn", wc, true);
  if (s.empty()) s = srfx(ccath, "nat", wc, false);
  if (s.empty()) s = srfx(ccath, "br", wc, false);
  return s;
}

std::string srf(std::string_view ccath) {
  return rt::ascii_upper(gsrf(ccath)).starts_with("ZN") ? "ZN" : "";
}

}  // namespace nom
