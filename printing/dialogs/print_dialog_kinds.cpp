/*
 * Turns a dialog kind into a new dialog that the caller owns. Receipts and hand-overs take the
 * whole state, the annex only its long note, and the two cash forms nothing of the document. The
 * dialog keeps a reference to the context, which must therefore outlive it.
 */
#include "printing/dialogs/print_dialog_kinds.h"

#include "printing/dialogs/document_dialogs.h"
#include "printing/dialogs/invoice_followups.h"

namespace printing {

std::unique_ptr<DocumentPrint> make_print_dialog(PrintDialog kind, PrintDialogContext& context,
                                                 trans::State& state,
                                                 const PrintDialogOptions& options) {
  switch (kind) {
    case PrintDialog::DeliveryNote:
      return std::make_unique<Lisav>(context, state.doc);
    case PrintDialog::Receipt:
      return std::make_unique<Lisre>(context, state);
    case PrintDialog::SupplierOrder:
      return std::make_unique<Liscf>(context, state.doc);
    case PrintDialog::HandOver:
      return std::make_unique<HandOverPrint>(context, state);
    case PrintDialog::CashReceipt:
      return std::make_unique<Lisbo>(context, options.lisbo_mode);
    case PrintDialog::ReceiptForm:
      return std::make_unique<Lisch>(context, options.lischcfgv);
    case PrintDialog::Annex:
      return std::make_unique<Lisanexa>(context, state.doc.notam);
  }
  // Reached only by a value outside the enumeration, since all seven kinds return above.
  return nullptr;
}

}  // namespace printing
