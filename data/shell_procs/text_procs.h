// The small text, number and date procedures the document, list and print modules call by
// name: VAT-percentage snapping, list membership, pieces between markers, folder names, word
// counts and words, the word wrap of the message dialogs, month steps, and the captions and
// readable text of the list filters. None of them fails: odd input gives the documented empty
// or unchanged answer.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/value/date.h"
#include "runtime/value/decimal.h"

namespace data {

// kerek(n, z): n rounded to 4 decimals, snapped to a whole number when its fraction is 10^-z
// from it (18.9999 and 19.0001 give 19 with z = 4); otherwise n as rounded.
rt::Decimal kerek(const rt::Decimal& n, int z);

// isin1: the value is one of the comma list's elements, compared without regard to case.
bool isin1(std::string_view value, std::string_view list);

// stre: the part of `text` after the i-th occurrence of `a` and before the i-th occurrence of
// `b` (both counted from the start); empty when either is missing.
std::string stre(std::string_view text, std::string_view a, std::string_view b, int i = 1);

// stuffzj: the text without its first parenthesised part, when a ")" follows the "(".
std::string stuffzj(std::string_view text);

// strtn1: the procedure library's strtn.
std::string strtn1(std::string_view text, std::string_view keys, std::string_view replacement);

// eldfpth: the last folder name of a path that ends with a backslash and holds at least two;
// otherwise empty.
std::string eldfpth(std::string_view path);

// getwc: the number of words of the trimmed text (occurrences of `d` plus one); getwn: word i.
int getwc(std::string_view s, std::string_view d = " ");
std::string getwn(std::string_view s, int i, std::string_view d = " ");

// scrw: `kar` wrapped into rows of at most `lng` characters; the first `hig` rows of `arr`
// receive the rows (rows after the end of the text keep what the caller put there). scrw1:
// the rows actually used, at most `hig`.
void scrw(std::string_view kar, int lng, int hig, std::vector<std::string>& arr);
std::vector<std::string> scrw1(std::string_view kar, int lng, int hig);

// chch: with pb 1 every occurrence of `e` removed from `s`; otherwise `e` appended to `s`
// when `s` does not contain it.
void chch(std::string& s, std::string_view e, int pb);

// fstaft: the first day of the month `n` months after the month of `d`.
rt::Date fstaft(rt::Date d, int n);

// The state of a list filter that eflt and flsr read.
struct ListFilter {
  std::string tol = "toate gestiunile";  // caption for all places
  std::string tog = "toate grupele";     // caption for all groups
  std::string top = "toate produsele";   // caption for all articles
  std::string lopa;                      // chosen place's name
  std::string den;                       // chosen group's name
  std::string dema;                      // chosen article's name
  std::string flt;                       // the filter text
  // The parameters the filter text names.
  std::string tl, la, td, client;
  std::string lp, grup, artnr;  // plain numbers as text
  bool only_marked = false;     // the filter lists only marked rows
};

// eflt(i, c): the caption of list filter field i (1 place, 2 ownership, 3 group, 4 article)
// for choice c.
std::string eflt(int i, int c, const ListFilter& o);

// flsr: the readable text of the list filter of the list `host` ("to", "va", ...), with
// `rpflt` appended when given; in lower case.
std::string flsr(const ListFilter& o, std::string_view host,
                 const std::optional<std::string>& rpflt = std::nullopt);

}  // namespace data
