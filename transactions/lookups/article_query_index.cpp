/*
 * Picks an index expression and tag from the end of a form's name, and decides separately whether
 * the index has to be built; both functions are pure and keep no state.
 */
#include "transactions/lookups/article_query_index.h"

#include "runtime/value/ascii.h"

namespace trans {

ArticleIndexKey frmgkde_index_key(std::string_view form_name) {
  // Padding goes first: "frmgkdct  " would otherwise end in two blanks and get "dc" instead of
  // "ct".
  std::string_view name = form_name;
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  // A name shorter than two letters is taken whole, since size() - 2 would wrap around and make
  // substr throw.
  const std::string last = rt::ascii_lower(name.size() >= 2 ? name.substr(name.size() - 2) : name);
  if (last == "ca") return {"UPPER(codart)", "ca"};
  if (last == "ct") return {"UPPER(cath)", "ct"};
  if (last == "bc") return {"codbar", "bc"};
  if (last == "d1") return {"UPPER(dema1)", "d1"};
  return {"UPPER(dema)+UPPER(cath)", "dc"};
}

bool frmgkde_index_runs(bool query_mode, std::string_view ciexpr, bool forced) {
  // Forcing wins over both the mode and an existing expression.
  if (forced) return true;
  while (!ciexpr.empty() && ciexpr.back() == ' ') ciexpr.remove_suffix(1);
  return query_mode && ciexpr.empty();
}

}  // namespace trans
