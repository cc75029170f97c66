/*
 * Turns a document reference into the view, alias, list key, title text and screen offset that its
 * window needs. The functions keep no state and use neither a session nor a widget, so each result
 * depends on the arguments alone.
 */
#include "ui/grid/windows/doc_window_rules.h"

#include <array>

#include "runtime/value/ascii.h"

namespace grid {

namespace {

std::string trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && s[b] == ' ') ++b;
  while (e > b && s[e - 1] == ' ') --e;
  return std::string(s.substr(b, e - b));
}

// Inner blanks go too, unlike in trim(): form "N R" becomes "NR" in the alias.
std::string without_blanks(std::string_view s) {
  std::string out;
  for (const char c : s)
    if (c != ' ') out += c;
  return out;
}

}  // namespace

std::optional<DocKindView> doc_kind_view(std::string_view fetr) {
  struct Row {
    const char* kind;
    const char* vname;
    const char* efld;
  };
  static constexpr std::array<Row, 7> kRows{{
      {"cc", "comanda_cli_", "denu"},
      {"co", "consum_", "denu"},
      {"to", "predare_", "la"},
      {"ti", "rec.interna_", "dela"},
      {"re", "receptie_", "denu"},
      {"ts", "transfer_", "la"},
      {"va", "vanzare_", "denu"},
  }};
  // substr() accepts a shorter string, so "" and "v" simply match no row, while "rea" is cut to
  // "re" and matches.
  const std::string kind = rt::ascii_lower(trim(fetr).substr(0, 2));
  for (const Row& r : kRows)
    if (kind == r.kind) return DocKindView{r.vname, r.efld};
  return std::nullopt;
}

std::string doc_loop_list(std::string_view efld) {
  // No comma follows the last name, so a search in this list must accept a name that ends the
  // string.
  return ",tipd,fetr,fldo,nrdo,data,tl,lp,surs,dest,dema1," + std::string(efld);
}

std::string doc_alias(const DocRef& doc) {
  return without_blanks(doc.fetr) + without_blanks(doc.fldo) + std::to_string(doc.nrdo);
}

std::string doc_key(const DocRef& doc) {
  // The bars keep the parts apart: form "F" number 11 and form "F1" number 1 give "va|F|11" and
  // "va|F1|1", though both have the alias "vaF11". Only the kind is lowercased; the form keeps its
  // case.
  return rt::ascii_lower(trim(doc.fetr)) + "|" + trim(doc.fldo) + "|" + std::to_string(doc.nrdo);
}

std::string doc_title(const DocRef& doc, std::string_view tipd, std::string_view date,
                      std::string_view title_value) {
  return "[" + trim(doc.fldo) + trim(tipd) + std::to_string(doc.nrdo) + "]/" + trim(date) + " " +
         trim(title_value);
}

int doc_cascade(int fnr) { return fnr > 1 ? (fnr - 1) * 22 : 0; }

}  // namespace grid
