/*
 * Lets the user set the period and the global switch of a monthly totals object, then opens the
 * report listing over it. Edits go straight into the referenced totals: each date when its box
 * finishes editing, the switch on every toggle. OK reads both boxes again before listing, so a
 * text that is no date stops it.
 */
#include "ui/stockreports/balance_windows/monthly_window.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/base/display/date_text.h"
#include "ui/base/display/qt_text.h"
#include "ui/stockreports/balance_windows/report_listing.h"

namespace stockui {

// The totals are held by reference and must outlive the form. The base takes deps.env before deps
// is moved into deps_, since bases are initialised first.
MonthlyWindow::MonthlyWindow(stock::MonthlyTotals& totals, MonthlyWindowDeps deps, QWidget* parent)
    : ui::Frm(deps.env, parent), t_(totals), deps_(std::move(deps)) {
  setObjectName("totalm");
  setWindowTitle(ui::to_q(stock::monthly_text::kTitle));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  auto* column = new QVBoxLayout(this);
  auto* period = new QHBoxLayout;
  period->addWidget(new QLabel("Perioada:", this));
  dat1_ = new QLineEdit(this);
  dat1_->setObjectName("txtDat1");
  dat2_ = new QLineEdit(this);
  dat2_->setObjectName("txtDat2");
  period->addWidget(dat1_);
  period->addWidget(new QLabel("\u2014", this));
  period->addWidget(dat2_);
  column->addLayout(period);
  tper_ = new QCheckBox("global", this);
  tper_->setObjectName("chkTper");
  column->addWidget(tper_);
  connect(tper_, &QCheckBox::toggled, this, [this](bool on) { t_.global = on; });
  connect(dat1_, &QLineEdit::editingFinished, this, [this] { (void)take_date(dat1_, true); });
  connect(dat2_, &QLineEdit::editingFinished, this, [this] { (void)take_date(dat2_, false); });
  auto* buttons = new QHBoxLayout;
  const char* captions[] = {"OK", "Renunta"};
  const char* names[] = {"pbOk", "pbRenunta"};
  for (int i = 0; i < 2; ++i) {
    auto* b = new QPushButton(captions[i], this);
    b->setObjectName(names[i]);
    // A button in a dialog is auto-default and would take Enter over from OK once it has the
    // focus.
    b->setAutoDefault(false);
    if (i == 0) b->setDefault(true);
    buttons->addWidget(b);
    connect(b, &QPushButton::clicked, this, [this, i] { tmpbv(i + 1); });
  }
  column->addLayout(buttons);
  refresh();
}

void MonthlyWindow::refresh() {
  dat1_->setText(ui::to_q(ui::box_date_text(t_.dat1)));
  dat2_->setText(ui::to_q(ui::box_date_text(t_.dat2)));
  tper_->setChecked(t_.global);
}

bool MonthlyWindow::take_date(QLineEdit* box, bool first) {
  const auto d = ui::box_date_of(ui::from_q(box->text()));
  if (!d) {
    if (deps_.messages) deps_.messages->ww(3, "Data nu este corecta: " + ui::from_q(box->text()));
    return false;
  }
  if (first)
    t_.set_dat1(*d);
  else
    t_.set_dat2(*d);
  // Rewritten from the stored date, so the box shows what the setter made of the typed one.
  // setText does not emit editingFinished, so the check is not run again.
  box->setText(ui::to_q(ui::box_date_text(first ? t_.dat1 : t_.dat2)));
  return true;
}

void MonthlyWindow::tmpbv(int button) {
  if (button == 2) {
    // done() is called directly because reject() is overridden to call tmpbv(2) and would come
    // back here without end.
    done(QDialog::Rejected);
    return;
  }
  // The first box that fails gets the focus and ends the OK; a good first date is already stored
  // by then.
  for (auto [box, first] : {std::pair{dat1_, true}, std::pair{dat2_, false}}) {
    if (!take_date(box, first)) {
      box->setFocus();
      return;
    }
  }
  if (!deps_.messages) return;
  show_report_listing(deps_.rpath, deps_.report, *deps_.messages, t_.repof(), t_.range(),
                      stock::monthly_text::kCursor, this);
}

}  // namespace stockui
