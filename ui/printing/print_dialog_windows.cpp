/*
 * Runs one print dialog from start to finish: the logic object is initialised before the window is
 * built on it, and outlives it to report whether anything was printed.
 */
#include "ui/printing/print_dialog_windows.h"

#include "ui/printing/document_print_window.h"

namespace ui {

rt::Result<bool> PrintDialogWindows::open(printing::PrintDialog dialog, trans::State& state) {
  std::unique_ptr<printing::DocumentPrint> d =
      printing::make_print_dialog(dialog, context_, state, options_);
  if (rt::Status st = d->init(); !st) return st.error();
  DocumentPrintWindow w(*d, *context_.messages, parent_);
  w.exec();
  return d->printed();
}

}  // namespace ui
