// ui::LischcfgWindow (`lischcfg`): the window of printing::Lischcfg: the boxes of the
// receipt form's configuration row, "Ok" (writes the row and closes; a row that cannot be
// written is shown and the window stays) and "Renunta" (closes, nothing written).
#pragma once

#include <QDialog>
#include <memory>

#include "lib/messages/messages.h"
#include "printing/dialogs/lischcfg.h"
#include "ui/printing/print_config_row_boxes.h"

class QPushButton;

namespace ui {

class LischcfgWindow : public QDialog {
 public:
  LischcfgWindow(printing::Lischcfg& cfg, lib::Messages& messages, QWidget* parent = nullptr);
  QPushButton* ok() const { return ok_; }
  QPushButton* cancel() const { return cancel_; }

 private:
  void ok_click();
  printing::Lischcfg& cfg_;
  lib::Messages& messages_;
  std::unique_ptr<PrintConfigRowBoxes> boxes_;
  QPushButton* ok_;
  QPushButton* cancel_;
};

// lischcfg: reads the row and shows the window modally over `parent`; a configuration that
// cannot be read is shown and no window opens.
void lischcfg(printing::Lischcfg& cfg, lib::Messages& messages, QWidget* parent);

}  // namespace ui
