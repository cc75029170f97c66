/*
 * Shows a client's name and three balance amounts in labels, with trans::DetSold holding the data
 * behind them. refresh() has that object read the balances, and only on success does
 * show_amounts() copy the new amounts to the labels.
 */
#include "ui/transactions/header_pages/detsold_window.h"

#include <QFormLayout>

#include "lib/messages/messages.h"
#include "ui/base/display/qt_text.h"

namespace ui {

// The balances are kept by reference and must outlive the window.
FrmDetsold::FrmDetsold(FormEnv env, trans::ClientBalances& balances, bool slave,
                       std::string source_kind, QWidget* parent)
    : Frm(std::move(env), parent), balances_(balances) {
  setObjectName("frmdetsold");
  d_.slave = slave;
  d_.source_kind = std::move(source_kind);
  auto* form = new QFormLayout(this);
  client_ = new QLabel(this);
  t_doc_ = new QLabel(this);
  t_inca_ = new QLabel(this);
  t_sold_ = new QLabel(this);
  form->addRow(client_);
  form->addRow("Total:", t_doc_);
  form->addRow("Incasat:", t_inca_);
  form->addRow("Sold:", t_sold_);
  show_amounts();
}

// Only the name changes at once; the amounts stay as they were until refresh() succeeds.
void FrmDetsold::set_client(const rt::Decimal& ccod, std::string bene) {
  d_.ccod = ccod;
  d_.bene = std::move(bene);
  client_->setText(to_q(d_.bene));
}

bool FrmDetsold::refresh() {
  const rt::Status st = d_.refresh(balances_);
  if (!st) {
    if (messages()) messages()->warn(st.error().message);
    return false;
  }
  show_amounts();
  return true;
}

void FrmDetsold::show_amounts() {
  // Two decimals are shown, so 1250.5 reads 1250.50. The window's visibility and place are copied
  // in the same step, as they are at that moment.
  t_doc_->setText(QString::fromStdString(d_.t_doc.to_string(2)));
  t_inca_->setText(QString::fromStdString(d_.t_inca.to_string(2)));
  t_sold_->setText(QString::fromStdString(d_.t_sold.to_string(2)));
  d_.visible = isVisible();
  d_.left = x();
  d_.width = width();
}

QString FrmDetsold::amounts_text() const {
  return t_doc_->text() + " " + t_inca_->text() + " " + t_sold_->text();
}

}  // namespace ui
