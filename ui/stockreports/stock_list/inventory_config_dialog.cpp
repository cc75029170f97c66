/*
 * Lets the user pick one inventory definition and stores the choice for later listings. The
 * constructor loads the remembered choice into choice_, a change of row updates it together with
 * the description, and ok() writes it to the firm folder. A row of the list is also the index into
 * defs_, so both must keep the same order.
 */
#include "ui/stockreports/stock_list/inventory_config_dialog.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/base/display/qt_text.h"

namespace stockui {

InventoryConfigDialog::InventoryConfigDialog(std::vector<lists::ListDefinition> defs,
                                             std::string ppath, lib::Messages& messages,
                                             QWidget* parent)
    : QDialog(parent), defs_(std::move(defs)), ppath_(std::move(ppath)), messages_(messages) {
  setObjectName("inventar");
  setWindowTitle(ui::to_q(stock::kInventoryCaption));
  setModal(true);
  help_topic = std::string(stock::kInventoryHelpTopic);
  auto* root = new QVBoxLayout(this);
  list_ = new QListWidget(this);
  list_->setObjectName("lstInventar");
  for (const lists::ListDefinition& d : defs_) list_->addItem(ui::to_q(d.titlu));
  root->addWidget(list_);
  descr_ = new QLabel(this);
  descr_->setObjectName("lblDescr");
  descr_->setWordWrap(true);
  descr_->setFocusPolicy(Qt::NoFocus);
  root->addWidget(descr_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  auto* ok = new QPushButton(ui::to_q("Ok"), this);
  ok->setObjectName("cmdOk");
  ok->setDefault(true);
  auto* cancel = new QPushButton(ui::to_q("Renunta"), this);
  cancel->setObjectName("cmdRenunta");
  // An auto-default button becomes the default when it gets the focus; turning that off here keeps
  // "Ok" as the default button.
  cancel->setAutoDefault(false);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  root->addLayout(buttons);
  // The remembered row is selected before the signal is connected, so choice_ stays as
  // rdmem_inventar() filled it. The refresh() further down shows the first description for the
  // same reason.
  const int row = stock::rdmem_inventar(ppath_, defs_, choice_);
  if (row >= 0) list_->setCurrentRow(row);
  connect(list_, &QListWidget::currentRowChanged, this, [this](int r) {
    // Qt reports row -1 when no row is current; choice_ then keeps its last value.
    if (r >= 0 && r < static_cast<int>(defs_.size())) {
      choice_.li_tip = defs_[static_cast<size_t>(r)].titlu;
      choice_.li_cod = defs_[static_cast<size_t>(r)].cod;
    }
    refresh();
  });
  connect(ok, &QPushButton::clicked, this, &InventoryConfigDialog::ok);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  refresh();
  ok->setFocus();
}

void InventoryConfigDialog::refresh() {
  const int r = list_->currentRow();
  descr_->setText(r >= 0 && r < static_cast<int>(defs_.size())
                      ? ui::to_q(defs_[static_cast<size_t>(r)].descr)
                      : QString());
}

void InventoryConfigDialog::ok() {
  if (rt::Status st = stock::save_inventory_choice(ppath_, choice_); !st) {
    messages_.warn(st.error().message);
    // After a failed save the dialog stays open, so Accepted means the choice was written.
    return;
  }
  accept();
}

void InventoryConfigDialog::changeEvent(QEvent* e) {
  // ActivationChange comes both when the window gains and when it loses activation; the topic is
  // cleared only on losing it.
  if (e->type() == QEvent::ActivationChange && !isActiveWindow()) help_topic.clear();
  QDialog::changeEvent(e);
}

bool licfgv(const std::vector<lists::ListDefinition>& defs, const std::string& ppath,
            lib::Messages& messages, QWidget* parent) {
  // The dialog takes the definitions by value, so it works on its own copy and the caller's vector
  // stays unchanged.
  InventoryConfigDialog d(defs, ppath, messages, parent);
  return d.exec() == QDialog::Accepted;
}

}  // namespace stockui
