/*
 * Computes the quick article forms' texts and checks from plain arguments, and keeps the
 * alternative name of an ArticleRecord in step with its name and characteristics. The functions
 * hold no state: what demav and caractv do depends only on the text now in dema1.
 */
#include "nomenclatures/articles/article_form_rules.h"

#include <fmt/format.h>

#include "lib/values/text_helpers.h"

namespace nom {

bool vat_allowed(const rt::Decimal& tva, const VatRates3& r) {
  return tva == 0 || tva == r.ktva || tva == r.ktva3 || tva == r.ntva1;
}

std::string vat_refusal(const VatRates3& r) {
  auto two = [](const rt::Decimal& d) { return fmt::format("{:>2}", d.to_string(0)); };
  return fmt::format("Valori admise: {},{},{} sau 0", two(r.ktva), two(r.ktva3), two(r.ntva1));
}

std::string box_caption(std::string_view unma) {
  return lib::trimmed(unma.substr(0, std::min<size_t>(6, unma.size()))) + "/cutie";
}

void demav(ArticleRecord& a) {
  if (a.text("dema1").empty()) a.set("dema1", rt::Value::character(a.text("dema")));
}

// Only the beginning is compared: with name "SURUB" and new characteristics "M10", "SURUB M8"
// becomes "SURUB M10", while "HOLZSCHRAUBE" stays. An empty name matches any alternative name,
// which is then replaced.
void caractv(ArticleRecord& a) {
  const std::string name = lib::trimmed(a.text("dema"));
  const std::string alt = a.text("dema1");
  if (alt.compare(0, name.size(), name) != 0) return;
  a.set("dema1", rt::Value::character(name + " " + lib::trimmed(a.text("cath"))));
}

void dema1_from_name(ArticleRecord& a) {
  a.set("dema1",
        rt::Value::character(lib::trimmed(a.text("dema")) + " " + lib::trimmed(a.text("cath"))));
}

void dema1_clear(ArticleRecord& a) { a.set("dema1", rt::Value::character("")); }

std::string article_form_caption(bool updatemode) {
  return updatemode ? "DEFINIRE ARTICOL - MODIFICARE" : "DEFINIRE ARTICOL - ADAUGARE";
}

bool documents_enabled(bool issqs, bool updatemode) { return issqs && updatemode; }

}  // namespace nom
