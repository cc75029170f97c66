/*
 * Builds the sale page's price-group box, its label and the balance boxes, and reports the price
 * group to the frame. Typed values arrive through the box's valid callback and values set by the
 * program through refresh(); both end in gpret_taken(), which drops repeats. A separate function
 * installs a window shortcut to the client box.
 */
#include "ui/transactions/header_pages/header_page_sale.h"

#include <QHBoxLayout>
#include <QShortcut>

#include "ui/base/display/qt_text.h"

namespace ui_tr {

HeaderPage2Fields::HeaderPage2Fields(trans::State& state, lib::Messages&,
                                     ClientPageSettings settings, QWidget* parent)
    : QWidget(parent), state_(state), settings_(std::move(settings)) {
  setObjectName("wtrva_fields");
  auto* layout = ui::child<QHBoxLayout>(this);
  layout->setContentsMargins(0, 0, 0, 0);
  lbl1_ = ui::child<ui::Lbl>(ui::to_q(trans::kGpretLabel), this);
  lbl1_->setObjectName("Lbl1");
  lbl1_->setToolTip("Grupa pret");
  txtgpret_ = ui::child<ui::Tb>(this);
  txtgpret_->setObjectName("txtgpret");
  txtgpret_->setStatusTip(ui::to_q(trans::kGpretStatus));
  txtgpret_->setToolTip(ui::to_q(trans::kGpretTip));
  txtgpret_->set_control_source("gpret");
  // Read-only alone would still let Tab stop here, so the focus policy is removed too.
  if (!trans::gpret_editable(trans::ClientPage::va, settings_.user_level)) {
    txtgpret_->setReadOnly(true);
    txtgpret_->setFocusPolicy(Qt::NoFocus);
  }
  // Returning true means that this check never refuses a value; it only passes on the change.
  txtgpret_->valid = [this] {
    gpret_taken();
    return true;
  };
  balances_ =
      ui::child<HeaderBalanceBoxes>(state_, trans::ClientPage::va, settings_.show_detsold, this);
  layout->addWidget(lbl1_);
  layout->addWidget(txtgpret_);
  layout->addWidget(balances_);
}

// Rebinds the one box to another field and refreshes it at once, so the old field's value does not
// stay on display.
void HeaderPage2Fields::set_nrbonuri(bool on) {
  nrbonuri_ = on;
  const trans::GpretBox b = trans::gpret_box(trans::ClientPage::va, on);
  lbl1_->setText(ui::to_q(b.label));
  txtgpret_->set_control_source(std::string(b.source));
  txtgpret_->refresh();
}

void HeaderPage2Fields::refresh() {
  txtgpret_->refresh();
  balances_->refresh();
  gpret_taken();
}

void HeaderPage2Fields::gpret_taken() {
  // last_gpret_ starts empty, so the first call reports even an empty group. A typed receipts
  // count leaves gpret alone and is not reported.
  if (last_gpret_ && *last_gpret_ == state_.doc.gpret) return;
  last_gpret_ = state_.doc.gpret;
  if (settings_.gpret_changed) settings_.gpret_changed(state_.doc.gpret);
}

void HeaderPage2Fields::apply_codf(QWidget& codf) const {
  codf.setEnabled(trans::codf_usable(state_.doc));
}

QWidget* HeaderPage2Fields::first_control() const {
  // Derived from the focus policy, so a box locked for the user's level gives no Tab stop.
  return txtgpret_->focusPolicy() == Qt::NoFocus ? nullptr : txtgpret_;
}

void install_toctbkcli(QWidget& window, const trans::State& state,
                       std::function<QWidget*()> client) {
  auto* key = ui::child<QShortcut>(QKeySequence(Qt::CTRL | Qt::Key_Backspace), &window);
  key->setContext(Qt::WindowShortcut);
  // state is captured by reference and must outlive the window; client is asked at each key press,
  // so it may name a different box each time.
  QObject::connect(key, &QShortcut::activated, &window, [&state, client = std::move(client)] {
    if (!trans::toctbkcli(state.doc.fetr)) return;
    if (QWidget* box = client ? client() : nullptr) box->setFocus(Qt::ShortcutFocusReason);
  });
}

}  // namespace ui_tr
