// make_print_dialog: the dialog logic of each kind of printing::PrintDialog over the document
// of `state` (the hand-overs' dialog serves internal receipts too). The receipt form's
// "Config" runs `lischcfgv`; the cash-register receipt opens in `lisbo_mode`.
#pragma once

#include <functional>
#include <memory>

#include "printing/dialogs/document_print.h"
#include "printing/dialogs/print_dialogs.h"

namespace printing {

struct PrintDialogOptions {
  std::function<void()> lischcfgv;
  int lisbo_mode = 2;
};

std::unique_ptr<DocumentPrint> make_print_dialog(PrintDialog kind, PrintDialogContext& context,
                                                 trans::State& state,
                                                 const PrintDialogOptions& options = {});

}  // namespace printing
