/*
 * Turns a document kind and a handful of switches into page numbers, a program name and enabled
 * states, with no state kept between calls. The three functions that take the whole input trim the
 * kind first, then return at the first test that matches, so the order of the tests is the
 * priority.
 */
#include "transactions/form/page_choice.h"

#include "lib/values/text_helpers.h"
#include "transactions/document/kinds.h"

namespace trans {

namespace {
std::string norm(std::string_view kind) { return lib::trimmed(kind); }
}  // namespace

int line_page(const PageChoiceInput& in) {
  const std::string k = norm(in.kind);
  if (k == "fc") return 3;
  if (k == "rx") return 5;
  if (in.automatic) return 2;
  if (in.trandd_new) return 4;
  return 1;
}

std::string fetrqry_for(const PageChoiceInput& in) {
  const std::string k = norm(in.kind);
  if (k == "va" || k == "cc") return in.ccautomat ? "cdcliw_" : "of2_";
  if (k == "fc") return "of2f_";
  if (k == "cf") return "cdfurw_";
  if (k == "re") return in.automatic ? "reimp_" : "";
  if (k == "ti") return in.ccautomat && in.use_cstoc ? "tiafw_" : "";
  return "";
}

int flow_page(const PageChoiceInput& in) {
  const std::string k = norm(in.kind);
  if (k == "fc") return 2;
  if (k == "rx") return 6;
  // With `re` and `has_rx`, mobile scanning skips this line and the next one gives 5; `rp` has no
  // such second chance and ends at 0.
  if ((k == "re" || k == "rp") && !in.mobilscan && in.has_rx) return 6;
  if (in.mobilscan && (k == "re" || k == "va" || k == "cc")) return 5;
  return 0;
}

bool sql_enabled(std::string_view kind, bool kor) { return !kor && fttip(kind) < 0; }

bool dout_in_use(bool sql, int activepage) {
  return sql && (activepage == 1 || activepage == 3 || activepage == 4 || activepage == 5);
}

bool asks_ap_assign(bool mobilscan, std::string_view fd01) {
  return mobilscan && lib::trimmed(fd01) == "SD";
}

}  // namespace trans
