/*
 * Builds each dialog by handing its name, its form and an empty range type to DocumentPrint, whose
 * init() and print() do the rest.
 */
#include "printing/dialogs/invoice_followups.h"

namespace printing {

Lisbo::Lisbo(PrintDialogContext& context, int mode)
    : DocumentPrint(context, "lisbo", kCashReceiptForm, ""), mode_(mode) {
  if (mode_ == 2) lla = 2;
}

Lisch::Lisch(PrintDialogContext& context, std::function<void()> lischcfgv)
    : DocumentPrint(context, "lisch", kReceiptForm, "", "ch"), lischcfgv_(std::move(lischcfgv)) {}

rt::Status Lisch::config() {
  // An empty function is skipped; the row is read again all the same.
  if (lischcfgv_) lischcfgv_();
  return init();
}

Lisanexa::Lisanexa(PrintDialogContext& context, std::string notam)
    : DocumentPrint(context, "lisanexa", kAnnexForm, ""), notam_(std::move(notam)) {}

}  // namespace printing
