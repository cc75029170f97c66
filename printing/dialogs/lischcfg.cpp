/*
 * Fills the editable row from the configuration, or from defaults that stay in memory until
 * save().
 */
#include "printing/dialogs/lischcfg.h"

#include "printing/dialogs/invoice_followups.h"

namespace printing {

rt::Status Lischcfg::load() {
  auto found = read_print_config_row(session_, alias_, kReceiptForm, "");
  if (!found) return found.status();
  if (*found) {
    row = **found;
  } else {
    // Clears what an earlier load or edit left behind.
    row = PrintConfigRow{};
    row.fldo = kReceiptForm;
    row.port = "win";
  }
  return rt::Status::ok();
}

}  // namespace printing
