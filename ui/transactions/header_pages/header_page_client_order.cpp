/*
 * Lays out the client-order page's own fields and keeps the stock check box, the client box and
 * the price group in step with the document. Clicks and changes of the automatic mode meet in
 * ptstoc_check(), which ends in refresh(). refresh() and the price-group box both end in
 * gpret_taken(), which reports a new group.
 */
#include "ui/transactions/header_pages/header_page_client_order.h"

#include <QHBoxLayout>

#include "transactions/header/header_pages_sale.h"
#include "ui/base/display/qt_text.h"

namespace ui_tr {

HeaderPage3Fields::HeaderPage3Fields(trans::State& state, lib::Messages&,
                                     ClientOrderPageSettings settings, QWidget* parent)
    : QWidget(parent), state_(state), settings_(std::move(settings)) {
  setObjectName("wtrcc_fields");
  auto* layout = ui::child<QHBoxLayout>(this);
  layout->setContentsMargins(0, 0, 0, 0);
  chkptstoc_ = ui::child<ui::Chk>(this);
  chkptstoc_->setObjectName("chkPtstoc4");
  chkptstoc_->setText("Pt stoc");
  chkptstoc_->set_control_source("ptstoc");
  chkptstoc_->setVisible(false);
  chkptstoc_->setEnabled(false);
  // clicked comes from the user and not from a state set in code, so refresh() does not start the
  // check again.
  QObject::connect(chkptstoc_, &QCheckBox::clicked, this, [this] { ptstoc_check(); });
  lbl1_ = ui::child<ui::Lbl>(ui::to_q(trans::kGpretLabel), this);
  lbl1_->setObjectName("Lbl1");
  lbl1_->setToolTip("Grupa pret:");
  txtgpret_ = ui::child<ui::Tb>(this);
  txtgpret_->setObjectName("txtgpret");
  txtgpret_->setStatusTip(ui::to_q(trans::kGpretStatus));
  txtgpret_->setToolTip(ui::to_q(trans::kGpretTip));
  txtgpret_->set_control_source("gpret");
  if (!trans::gpret_editable(trans::ClientPage::cc, settings_.page.user_level)) {
    txtgpret_->setReadOnly(true);
    txtgpret_->setFocusPolicy(Qt::NoFocus);
  }
  txtgpret_->valid = [this] {
    gpret_taken();
    return true;
  };
  balances_ = ui::child<HeaderBalanceBoxes>(state_, trans::ClientPage::cc,
                                            settings_.page.show_detsold, this);
  layout->addWidget(chkptstoc_);
  layout->addWidget(lbl1_);
  layout->addWidget(txtgpret_);
  layout->addWidget(balances_);
}

void HeaderPage3Fields::set_automatic(bool on, bool use_cstoc) {
  const bool shown = on && use_cstoc;
  chkptstoc_->setVisible(shown);
  chkptstoc_->setEnabled(shown);
  // The first call only records the mode: on, then off runs the check once, at the second call. A
  // change of use_cstoc alone affects just the box's visibility and usability.
  const bool changed = automatic_ && *automatic_ != on;
  automatic_ = on;
  if (!changed) return;
  if (!on) state_.doc.ptstoc = false;
  ptstoc_check();
}

void HeaderPage3Fields::ptstoc_check() {
  const bool usable = trans::ptstoc_check(state_.doc, settings_.reread_client);
  if (settings_.client_enabled) settings_.client_enabled(usable);
  refresh();
}

void HeaderPage3Fields::refresh() {
  chkptstoc_->refresh();
  txtgpret_->refresh();
  balances_->refresh();
  gpret_taken();
}

void HeaderPage3Fields::gpret_taken() {
  // With no group recorded yet, the first call reports even an empty one. The group is stored
  // before the callback runs, so a refresh from inside it does not report it twice.
  if (last_gpret_ && *last_gpret_ == state_.doc.gpret) return;
  last_gpret_ = state_.doc.gpret;
  if (settings_.page.gpret_changed) settings_.page.gpret_changed(state_.doc.gpret);
}

QWidget* HeaderPage3Fields::first_control() const {
  // isHidden() tells the box's own setting, so the answer holds even before the page is on screen.
  if (!chkptstoc_->isHidden() && chkptstoc_->isEnabled()) return chkptstoc_;
  return txtgpret_;
}

}  // namespace ui_tr
