// printing::Chnrs: the final number of a document before it is printed (mode "nr") and the
// change of a document in preparation into a final one (mode "doc").
//
// "nr" answers whether the print may go on:
// - true at once for forms other than CF, FA, AV, CH, AB (in either case), for a proforma and
//   for the report "lisnro1";
// - false after "Prea multe pozitii. Nu se poate lista. " when the document has more lines
//   than its form's `mxpoz` (a form without a configured count has no limit);
// - outside the windowed program, and for a printed document (`listat`), true;
// - otherwise the final-number dialog decides: it is shown the number the engine's numbering
//   proposes (the document's own number for a final form; for a form in preparation the first
//   free number after the highest of the final form in the document's range) and answers the
//   confirmed number, checked against the headers; cancelling it stops the print. A number
//   outside every range of the final form asks "Numarul documentului intre <nr1> si <nr2>
//   Doriti sa continuati cu acest numar?" and is taken, on yes, with the range type "i" (a
//   number in another range takes that range's type). A confirmed number other than the
//   document's own, or a form in preparation, changes the document as "doc" does.
// "doc" (and finalize()): the header and every line take the final form (upper case) and the
// number together; then, for a sale's preparation list, the chain link of a preparation list
// renumbered as an invoice (setkey(3)); then on the SQL back end with the warehouse-preparation
// switch (`vzini.mag1`) the server routine mg1_cngdoc(preparation number, final number) for a
// sale invoice, mg3_cngdoc for a delivery note in preparation (form `av`). These steps are one
// change: when any of them fails (the routine's failure included), the documents stay as they
// were, the error is shown and the answer is false. The kind's last number follows the new
// number afterwards.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "printing/document_changes/change_messages.h"
#include "printing/document_changes/doc_env.h"
#include "runtime/base/error.h"
#include "runtime/value/decimal.h"
#include "transactions/document_writer/numbering.h"

namespace printing {

// What the final-number dialog is shown, and its check of a typed number.
struct FinalNumberRequest {
  DocKey doc;              // the document as it is
  std::string final_form;  // the form it will have
  rt::Decimal proposed;    // the number proposed
  // The check of a number: empty when it may be used, else the message to show.
  std::function<rt::Result<std::string>(const rt::Decimal&)> check;
};

// The final-number dialog: the confirmed number, nullopt when it was cancelled.
class FinalNumberDialog {
 public:
  virtual ~FinalNumberDialog() = default;
  virtual std::optional<rt::Decimal> ask(const FinalNumberRequest& request) = 0;
};

// The chain step of a sale's preparation list renumbered as an invoice (setkey(3)): links
// the list and the invoice when the flow page's key object holds no chain, and on local tables
// writes "Anulat (" + nota1(3) + ")" into the list's note.
class ChainLink {
 public:
  virtual ~ChainLink() = default;
  virtual rt::Status renumbered(const DocKey& list, const DocKey& invoice) = 0;
};

struct ChnrsSettings {
  bool windowed = true;   // the windowed program
  bool proforma = false;  // the print is a proforma
  std::string repof;      // the report being printed
  bool mag1 = false;      // vzini.mag1: the warehouse preparation on the server
  // mxp: the line positions of the printed form (0: not configured).
  std::function<rt::Result<int>(std::string_view form)> mxp = {};
};

class Chnrs {
 public:
  Chnrs(DocEnv& env, trans::Numbering& numbering, ChnrsSettings settings = {});
  void set_dialog(FinalNumberDialog* dialog) { dialog_ = dialog; }
  void set_chain(ChainLink* chain) { chain_ = chain; }
  ChnrsSettings& settings() { return settings_; }

  // chnrs(mode) with mode "nr" or "doc"; another mode is true.
  rt::Result<bool> operator()(std::string_view mode);
  rt::Result<bool> nr();
  rt::Result<bool> doc();

  // The number proposed for the final form of the document in entry.
  rt::Result<rt::Decimal> propose();
  // Empty when `n` may be the final number of the document in entry, else why not.
  rt::Result<std::string> check(const rt::Decimal& n);
  // The document in entry changed to its final form with number `n` (see above).
  rt::Result<bool> finalize(const rt::Decimal& n);

 private:
  // The dialog shown; nullopt when it was cancelled (or there is none).
  rt::Result<std::optional<rt::Decimal>> ask();
  rt::Status server_routine(const DocKey& from, const rt::Decimal& n);
  // The ranges of the final form for number `n`.
  struct Range {
    bool inside = true;    // in a range, or the form has none
    std::string tipd;      // the range type the number takes
    rt::Decimal nr1, nr2;  // the document's range, for the question
  };
  rt::Result<Range> range_of(const rt::Decimal& n);

  DocEnv& env_;
  trans::Numbering& numbering_;
  ChnrsSettings settings_;
  FinalNumberDialog* dialog_ = nullptr;
  ChainLink* chain_ = nullptr;
};

}  // namespace printing
