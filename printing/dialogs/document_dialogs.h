// The print dialogs of documents that are not invoices, each over its document's form and
// range type:
//
// - printing::Lisav: delivery notes.
// - printing::Liscf (`liscf`): supplier orders, over the lines `trann`. Its box "achitari"
//   is offered only when ordered quantities are kept in `cstoc`; ticking it opens the
//   settlements of the document (`wachit('doc', liscf)`), and while it is ticked the report
//   printed is the configured one + "_wach".
// - printing::Lisre (`lisre`): receipts, over the lines `tran_`, with "achitari" as above but
//   always offered, and "Ciorna", offered on the SQL back end, which saves the document as a
//   draft.
// - printing::HandOverPrint: hand-overs and internal receipts. Its PDF option is offered only
//   for a graphical layout (winrepo, asked when the dialog first shows); "Salvare" exports the
//   document (docsalv).
#pragma once

#include <string>

#include "printing/dialogs/document_print.h"

namespace printing {

inline constexpr const char* kSettlementsEnding = "_wach";

class Lisav : public DocumentPrint {
 public:
  Lisav(PrintDialogContext& context, const trans::Document& doc);
};

// The settlements box of the order and receipt dialogs.
class WithSettlements : public DocumentPrint {
 public:
  WithSettlements(PrintDialogContext& context, std::string name, const trans::Document& doc,
                  std::string alias, bool offered);
  bool achitari_enabled() const { return offered_; }
  bool achitari() const { return achitari_; }
  // A click on "achitari" that would tick it (or not); the box's value after.
  bool achitari_click(bool ticked);
  std::string report() const override;

 private:
  bool offered_;
  bool achitari_ = false;
};

class Liscf : public WithSettlements {
 public:
  Liscf(PrintDialogContext& context, const trans::Document& doc);
};

class Lisre : public WithSettlements {
 public:
  Lisre(PrintDialogContext& context, trans::State& state);
  bool ciorna_enabled() const;
  // "Ciorna": true when the draft was saved.
  bool ciorna();

 private:
  trans::State& state_;
};

class HandOverPrint : public DocumentPrint {
 public:
  HandOverPrint(PrintDialogContext& context, trans::State& state);
  // The first showing: asks winrepo of the configured report.
  void activate();
  bool graphical() const { return graphical_; }
  bool pdf_offered() const { return graphical_ && pdf_enabled(); }
  // "Salvare": true when the document was exported.
  bool salvare();

 protected:
  output::ListRequest request() const override;

 private:
  trans::State& state_;
  bool graphical_ = false;
  bool activated_ = false;
};

}  // namespace printing
