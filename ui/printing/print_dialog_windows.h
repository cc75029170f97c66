// ui::PrintDialogWindows: the windows of the print dialogs, as the print hub opens them
// (printing::PrintDialogs). open() makes the dialog's logic for the kind, reads its
// configuration row, shows its window modally and answers whether anything was printed while
// it was open; a configuration that cannot be read is an error and no window opens.
#pragma once

#include <QPointer>
#include <QWidget>

#include "printing/dialogs/print_dialog_kinds.h"

namespace ui {

class PrintDialogWindows : public printing::PrintDialogs {
 public:
  PrintDialogWindows(printing::PrintDialogContext& context, printing::PrintDialogOptions options,
                     QWidget* parent = nullptr)
      : context_(context), options_(std::move(options)), parent_(parent) {}

  rt::Result<bool> open(printing::PrintDialog dialog, trans::State& state) override;

 private:
  printing::PrintDialogContext& context_;
  printing::PrintDialogOptions options_;
  QPointer<QWidget> parent_;
};

}  // namespace ui
