/*
 * Adapts the common print dialog to delivery notes, supplier orders, receipts and hand-overs. Each
 * constructor picks the name and, for orders and receipts, the lines' alias; the overrides of
 * report() and request() then change what the base's print() sends.
 */
#include "printing/dialogs/document_dialogs.h"

#include "printing/reports/winrepo.h"

namespace printing {

Lisav::Lisav(PrintDialogContext& context, const trans::Document& doc)
    : DocumentPrint(context, "lisav", doc.fldo, doc.tipd) {}

WithSettlements::WithSettlements(PrintDialogContext& context, std::string name,
                                 const trans::Document& doc, std::string alias, bool offered)
    : DocumentPrint(context, std::move(name), doc.fldo, doc.tipd, std::move(alias)),
      offered_(offered) {}

bool WithSettlements::achitari_click(bool ticked) {
  // A box that is not offered never leaves its initial false, and no settlements open.
  if (!offered_) return achitari_;
  achitari_ = ticked;
  if (ticked && context_.settlements) context_.settlements->wachit("doc", name());
  return achitari_;
}

std::string WithSettlements::report() const {
  const std::string& r = configured();
  // While ticked, "lisre" becomes "lisre_wach"; an empty name stays empty and gets no ending.
  return achitari_ && !r.empty() ? r + kSettlementsEnding : r;
}

Liscf::Liscf(PrintDialogContext& context, const trans::Document& doc)
    : WithSettlements(context, "liscf", doc, "trann", context.use_cstoc) {}

Lisre::Lisre(PrintDialogContext& context, trans::State& state)
    : WithSettlements(context, "lisre", state.doc, "tran_", true), state_(state) {}

bool Lisre::ciorna_enabled() const { return context_.server && context_.drafts; }

bool Lisre::ciorna() { return ciorna_enabled() && context_.drafts->todrafts(state_); }

HandOverPrint::HandOverPrint(PrintDialogContext& context, trans::State& state)
    : DocumentPrint(context, "lisdoc", state.doc.fldo, state.doc.tipd), state_(state) {}

void HandOverPrint::activate() {
  // The layout is examined once; later showings keep the first answer.
  if (activated_) return;
  activated_ = true;
  graphical_ = winrepo(context_.rpath, configured());
}

bool HandOverPrint::salvare() {
  return context_.document_export && context_.document_export->docsalv(state_);
}

output::ListRequest HandOverPrint::request() const {
  output::ListRequest r = DocumentPrint::request();
  // Replaces the base's PDF choice with one that also needs a graphical layout.
  r.topdf = topdf && pdf_offered();
  return r;
}

}  // namespace printing
