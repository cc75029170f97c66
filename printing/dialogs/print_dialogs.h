// printing::PrintDialogs: the print dialogs of the documents that do not go to the invoice
// driver. The print hub chooses the dialog from the document's kind and form; the windows of
// ui/printing implement it, and tests put a fake in its place.
#pragma once

#include "runtime/base/error.h"
#include "transactions/document/document_state.h"

namespace printing {

enum class PrintDialog {
  DeliveryNote,      // delivery notes (lisav)
  Receipt,           // receipts (lisre)
  SupplierOrder,     // supplier orders (liscf)
  HandOver,          // hand-overs and internal receipts
  CashReceipt,       // the cash-register receipt (lisbo, mode 2)
  ReceiptForm,       // the receipt form (lisch)
  Annex,             // the annex (lisanexa)
};

class PrintDialogs {
 public:
  virtual ~PrintDialogs() = default;
  // Shows `dialog` for the document of `state`; true when something was printed.
  virtual rt::Result<bool> open(PrintDialog dialog, trans::State& state) = 0;
};

}  // namespace printing
