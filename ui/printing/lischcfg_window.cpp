/*
 * Loads the receipt configuration, shows its row in a modal dialog and writes it back only on Ok.
 * lischcfg() has to load before it builds the window, because the constructor fills the boxes from
 * cfg.row. The Ok handler works on that same cfg object.
 */
#include "ui/printing/lischcfg_window.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>

#include "ui/base/display/qt_text.h"

namespace ui {

LischcfgWindow::LischcfgWindow(printing::Lischcfg& cfg, lib::Messages& messages, QWidget* parent)
    : QDialog(parent), cfg_(cfg), messages_(messages) {
  setObjectName("lischcfg");
  setWindowTitle(to_q("CONFIGURARE LISTARE CHITANTA"));
  auto* layout = child<QFormLayout>(this);
  boxes_ = std::make_unique<PrintConfigRowBoxes>(layout, this, cfg.row);
  auto* row = child<QHBoxLayout>();
  ok_ = child<QPushButton>(caption("\\<Ok"), this);
  ok_->setObjectName("ok");
  cancel_ = child<QPushButton>(caption("\\<Renunta"), this);
  cancel_->setObjectName("renunta");
  // Buttons in a dialog are auto-default, so Enter would press this one while it has the focus.
  // With that off, Enter goes to Ok.
  cancel_->setAutoDefault(false);
  row->addWidget(ok_);
  row->addWidget(cancel_);
  layout->addRow(row);
  connect(ok_, &QPushButton::clicked, this, [this] { ok_click(); });
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void LischcfgWindow::ok_click() {
  // The row is replaced before the save, so after a failed one cfg_ already holds the edited
  // values.
  cfg_.row = boxes_->row();
  if (rt::Status st = cfg_.save(); !st) {
    messages_.msgbox("-!!!- ", {st.error().message});
    return;
  }
  accept();
}

void lischcfg(printing::Lischcfg& cfg, lib::Messages& messages, QWidget* parent) {
  if (rt::Status st = cfg.load(); !st) {
    messages.msgbox("-!!!- ", {st.error().message});
    return;
  }
  LischcfgWindow w(cfg, messages, parent);
  w.exec();
}

}  // namespace ui
