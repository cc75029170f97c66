/*
 * Decides what the client header pages show and allow: which boxes are editable or visible, their
 * labels and bindings, and how the ptstoc check box is handled. The answers come from the page,
 * the document and the arguments.
 */
#include "transactions/header/header_pages_sale.h"

#include "transactions/lines/prices.h"

namespace trans {
namespace {

// Returns a view into the argument, so the caller's text must outlive the result.
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  return s;
}

}  // namespace

bool gpret_editable(ClientPage page, std::optional<int> level) {
  if (page == ClientPage::cc) return true;
  // A missing level refuses the edit, as does any level other than 1 or 2.
  return level && (*level == 1 || *level == 2);
}

GpretBox gpret_box(ClientPage page, bool nrbonuri) {
  if (page == ClientPage::va && nrbonuri) return {kNrBonuriLabel, "nr_bonuri"};
  return {kGpretLabel, "gpret"};
}

bool codf_usable(const Document& doc) { return doc.first || doc.kor; }

// Uses the same limit as rdclflds, which fills the balances only when vfclsd is above 1.
bool balances_visible(const Document& doc) { return doc.vfclsd > rt::Decimal(1); }

std::vector<BalanceBox> balance_boxes(ClientPage page) {
  const bool va = page == ClientPage::va;
  return {
      {"TblbSoldl", "SoldLim:", "", "", "Sold limit"},
      {"TbsSoldl", "", "soldl", "", "Sold limit"},
      {"TblbUscad", "UScad:", "", "", "Urmatoarea scadenta"},
      {"TbsUscad", "", "uscadent", "", va ? "Urmatoarea scadenta" : ""},
      {"TbsTdoc", "", "t_doc", "99999999", "Total doc emis"},
      {"TbsInca", "", "t_inca", "99999999", "Total incasat"},
      {"TbsSold", "", "t_sold", "99999999",
       va ? "Total sold (DUBLU CLICK pt detalii)" : "Total sold"},
      {"TbsNtrsfrt", "", "ntrsfrt", "99999999", "Netransferat in contabilitate"},
  };
}

bool ptstoc_check(Document& doc, const std::function<void(Document&)>& reread) {
  ptstocv(doc, doc.ptstoc, reread);
  // Reads the flag after ptstocv has run, so the answer follows whatever value that call leaves.
  return !doc.ptstoc;
}

bool toctbkcli(std::string_view fetr) {
  const std::string_view k = trimmed(fetr);
  return k == "va" || k == "cc";
}

}  // namespace trans
