// printing::Listd (`listd`, the print hub): where a document goes when the user prints it.
//
// - listd_route(kind, form, variant): a sale or a sale return (`va`, `vr`) of form "FA" or
//   "fa" goes to the invoice driver, except in the program variants "av" and "ig" (compared
//   as the beginning of the variant code); every other document opens its print dialog:
//   delivery notes (form "AV"/"av", and the sales that do not go to the driver), receipts,
//   supplier orders, hand-overs and internal receipts (with transfers and consumptions), the
//   cash-register receipt (sale forms "BO"/"CR") and the receipt form (sale form "CH"). A
//   document of another kind (client orders, offers), or a removed one (its kind in
//   capitals), has no print of its own: nullopt.
// - Listd::print(state): the invoice driver gets the hub's private values (InvoicePrintValues)
//   with the hub's options `listd_chexp` ("C/V" unless listd.mem says otherwise) and
//   `listd_facuav` (the driver's `facuav` for a sale `va` of form "FA" only); after the driver
//   the facuav choice of such a sale is remembered and the options are saved to listd.mem of
//   the firm folder (a damaged file is said, and the defaults take its place). Other documents go
//   to PrintDialogs::open. The answer is whether something was printed; a failure is shown to the
//   user and answers false.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "lib/messages/messages.h"
#include "printing/dialogs/print_dialogs.h"
#include "runtime/base/error.h"
#include "runtime/value/decimal.h"
#include "transactions/document/document_state.h"
#include "transactions/document_writer/deletion.h"

namespace printing {

// The values the hub keeps private for the invoice driver, at their start values.
struct InvoicePrintValues {
  int pb = 0;                       // the driver's last button
  int lla = 2;                      // destination: 1 screen preview, 2 printer
  int dft = 1;                      // draft layout
  int txt = 0;                      // text option
  int prof = 0;                     // proforma print
  int efnrpo = 0;                   // printed positions of the invoice (set by the print cursor)
  bool docinca = false;             // a collection document is being printed
  std::string fldoe;                // the document's form at entry
  rt::Decimal nrdoe;                // the document's number at entry
  bool facuav = false;              // print the invoice on the delivery-note form
  bool toefact = false;             // write the e-invoice when printing
  int chl = 0;                      // receipt-form print step
  int b = 1;                        // print option "1"/"2" of the invoice dialog
  std::string listd_chexp = "C/V";  // text in front of the receipt line
};

// The invoice print driver (`lisfv`).
class InvoiceDriver {
 public:
  virtual ~InvoiceDriver() = default;
  // Runs the driver on the state's document; true when something was printed. The driver may
  // change `values` (facuav, lla, ...), which the hub reads back.
  virtual rt::Result<bool> lisfv(trans::State& state, InvoicePrintValues& values) = 0;
};

// The hub's remembered options (listd.mem).
struct ListdOptions {
  std::string listd_chexp = "C/V";
  bool listd_facuav = false;
};

enum class PrintRoute { InvoiceDriver, Dialog };

struct Route {
  PrintRoute to = PrintRoute::Dialog;
  PrintDialog dialog = PrintDialog::DeliveryNote;  // with PrintRoute::Dialog
  bool operator==(const Route&) const = default;
};

std::optional<Route> listd_route(std::string_view kind, std::string_view form,
                                 std::string_view variant);

// Reads and writes listd.mem (`listd_*`) in the firm folder `ppath`; a missing file gives the
// defaults; a damaged one is an error value naming it.
rt::Result<ListdOptions> read_listd_options(const std::string& ppath, bool windowed = true);
rt::Status save_listd_options(const ListdOptions& options, const std::string& ppath,
                              bool windowed = true);

inline constexpr std::string_view kNoPrintForDocument = "Documentul nu are un formular de listare.";

class Listd : public trans::PrintHub {
 public:
  struct Settings {
    std::string ppath;    // the firm folder, where listd.mem lives
    std::string variant;  // the program variant (pvar)
    bool windowed = true;
  };
  Listd(lib::Messages& messages, InvoiceDriver& driver, PrintDialogs& dialogs, Settings settings);

  // listd on the state's document.
  rt::Result<bool> listd(trans::State& state);
  // trans::PrintHub: listd with its failure shown.
  bool print(trans::State& state) override;

 private:
  lib::Messages& messages_;
  InvoiceDriver& driver_;
  PrintDialogs& dialogs_;
  Settings settings_;
};

}  // namespace printing
