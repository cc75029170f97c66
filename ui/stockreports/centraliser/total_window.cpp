/*
 * Shows the centraliser's figures and passes the user's actions to a stock::Centraliser, which
 * does the calculating and keeps the state. In TotalWindow the typed dates are written into
 * figures(), recalc() works on them, and refresh() copies the results into read-only boxes.
 * Closing or opening a period first asks id_perv(), then runs PeriodDialog on the same
 * centraliser, and refreshes. Both classes hold it by reference, so it must outlive them.
 */
#include "ui/stockreports/centraliser/total_window.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "runtime/value/format.h"
#include "ui/base/display/qt_text.h"
#include "ui/stockreports/window_buttons.h"

namespace stockui {

namespace {

using B = stock::CentraliserBucket;

QString date_text(rt::Date d, const rt::Settings& s) { return ui::to_q(d.dtoc(s)); }

}  // namespace

// The title and the starting date come from the centraliser, so id_perv() must have accepted an
// action before this dialog is built.
PeriodDialog::PeriodDialog(stock::Centraliser& c, QWidget* parent) : QDialog(parent), c_(c) {
  setObjectName("id_per");
  setWindowTitle(c.action() == stock::PeriodAction::close ? " Inchidere perioada "
                                                          : " Deschidere perioada ");
  setModal(true);
  auto* column = new QVBoxLayout(this);
  auto* line = new QHBoxLayout;
  line->addWidget(new QLabel("Pana la data:", this));
  date_ = new QLineEdit(date_text(c.dialog_date(), c.settings()), this);
  date_->setObjectName("id_data");
  date_->installEventFilter(this);
  line->addWidget(date_);
  column->addLayout(line);
  const auto buttons = button_row(this, column, {{"start", "&Start"}, {"renunta", "&Renunta"}});
  QPushButton* start = buttons[0];
  QPushButton* renunta = buttons[1];
  start->setDefault(true);
  // The date is checked when the field is left and once more on Start, which does nothing further
  // if the text at that moment is replaced or empty.
  connect(date_, &QLineEdit::editingFinished, this, [this] { (void)valid(); });
  connect(start, &QPushButton::clicked, this, [this] {
    if (!valid()) return;
    // The dialog is hidden before the work starts, so it does not stay on screen while id_pv(1)
    // runs. Its result is not used here: the dialog closes either way.
    hide();
    (void)c_.id_pv(1);
    accept();
  });
  connect(renunta, &QPushButton::clicked, this, [this] {
    (void)c_.id_pv(2);
    reject();
  });
  // Hands over the starting date at once, as the focus handler does later with the field's text.
  c_.id_datawh(c.dialog_date());
}

// Reports the date as it stands when the field gains focus, before it is edited. The event is
// still passed on, so the field behaves as usual.
bool PeriodDialog::eventFilter(QObject* o, QEvent* e) {
  if (o == date_ && e->type() == QEvent::FocusIn)
    c_.id_datawh(rt::Date::ctod(ui::from_q(date_->text()), c_.settings()));
  return QDialog::eventFilter(o, e);
}

// id_datav() answers with the date to keep. If that differs from the typed one, the field is
// rewritten and the result is false; an empty date also gives false, even when it is kept.
bool PeriodDialog::valid() {
  const rt::Date typed = rt::Date::ctod(ui::from_q(date_->text()), c_.settings());
  const rt::Date kept = c_.id_datav(typed);
  date_->setText(date_text(kept, c_.settings()));
  return kept == typed && !typed.is_empty();
}

TotalWindow::TotalWindow(stock::Centraliser& c, std::function<void()> listing, bool returnables,
                         QWidget* parent)
    : QDialog(parent), c_(c), listing_(std::move(listing)) {
  setObjectName("total");
  setModal(true);
  auto* column = new QVBoxLayout(this);
  auto* period = new QHBoxLayout;
  period->addWidget(new QLabel("Perioada:", this));
  dat1_ = new QLineEdit(this);
  dat1_->setObjectName("dat1");
  dat2_ = new QLineEdit(this);
  dat2_->setObjectName("dat2");
  period->addWidget(dat1_);
  period->addWidget(new QLabel("-", this));
  period->addWidget(dat2_);
  column->addLayout(period);

  auto* grid = new QGridLayout;
  // Adds a label and box pair. Each logical column takes two grid columns, so col 2 lands in grid
  // columns 4 and 5, under the heading placed at column 4. The name is both the object name and
  // the key by which refresh() finds the box.
  auto amount = [&](int row, int col, const char* label, const char* name, bool enabled = true) {
    auto* l = new QLabel(label, this);
    auto* box = new QLineEdit(this);
    box->setObjectName(name);
    box->setReadOnly(true);
    // Without focus the boxes are skipped by Tab, which moves between the dates and the buttons.
    box->setFocusPolicy(Qt::NoFocus);
    box->setAlignment(Qt::AlignRight);
    box->setEnabled(enabled);
    l->setEnabled(enabled);
    grid->addWidget(l, row, col * 2);
    grid->addWidget(box, row, col * 2 + 1);
    amounts_[name] = box;
  };
  grid->addWidget(new QLabel("STOC", this), 0, 0);
  amount(1, 0, "Actual:", "st");
  amount(2, 0, "Initial:", "kst");
  amount(3, 0, "Ini(calc):", "ist");
  grid->addWidget(new QLabel("INTRARI", this), 0, 2);
  amount(1, 1, "Receptii:", "re");
  amount(2, 1, "Rec.int:", "ti");
  amount(3, 1, "Transfer:", "tsin");
  amount(4, 1, "Total intr:", "in");
  grid->addWidget(new QLabel("IESIRI", this), 0, 4);
  amount(1, 2, "Vanzari:", "va");
  amount(2, 2, "Predare:", "to");
  amount(3, 2, "Consum:", "co");
  amount(4, 2, "Transfer:", "tsout");
  amount(5, 2, "Total ies:", "ou");
  grid->addWidget(new QLabel("RULAJ NET", this), 5, 0);
  amount(6, 0, "(intr-ies):", "ru");
  amount(7, 0, "Err_tsfer:", "ets");
  // The returnables boxes are greyed out when not in use, but refresh() fills them all the same.
  amount(6, 1, "Vanz [ret]:", "vr", returnables);
  amount(7, 1, "Trsf [ret]:", "tro", returnables);
  amount(6, 2, "Rec [ret]:", "rer", returnables);
  amount(7, 2, "Total [ret]:", "pr", returnables);
  column->addLayout(grid);

  auto* closed = new QHBoxLayout;
  idata_ = new QLineEdit(this);
  idata_->setObjectName("idata");
  idata_->setReadOnly(true);
  idata_->setFocusPolicy(Qt::NoFocus);
  closed->addWidget(idata_);
  column->addLayout(closed);
  const auto change =
      button_row(this, closed, {{"inchide", "&Inchide"}, {"deschide", "&Deschide"}});
  inchide_ = change[0];
  deschide_ = change[1];
  const auto buttons = button_row(
      this, column, {{"recalc", "Re&calc"}, {"listare", "&Listare"}, {"renunta", "&Renunta"}});
  QPushButton* recalc = buttons[0];
  QPushButton* lis = buttons[1];
  QPushButton* renunta = buttons[2];
  connect(recalc, &QPushButton::clicked, this, [this] { totalv(1); });
  connect(lis, &QPushButton::clicked, this, [this] { totalv(2); });
  connect(renunta, &QPushButton::clicked, this, [this] { totalv(3); });
  connect(inchide_, &QPushButton::clicked, this, [this] { id_perv(stock::PeriodAction::close); });
  connect(deschide_, &QPushButton::clicked, this, [this] { id_perv(stock::PeriodAction::open); });
  // Asked once, while the window is built; nothing here updates the two buttons later.
  inchide_->setEnabled(c_.period_enabled());
  deschide_->setEnabled(c_.period_enabled());
  const rt::Settings& s = c_.settings();
  // The date fields are filled only here. refresh() leaves them alone, so it does not overwrite
  // what the user typed.
  dat1_->setText(date_text(c_.figures().dat1, s));
  dat2_->setText(date_text(c_.figures().dat2, s));
  refresh();
  setWindowTitle(ui::to_q(c_.caption()));
}

// recalc() takes no arguments, so the typed period has to be in figures() before it is called. The
// result is true in every case.
bool TotalWindow::take_dates() {
  const rt::Settings& s = c_.settings();
  c_.figures().dat1 = rt::Date::ctod(ui::from_q(dat1_->text()), s);
  c_.figures().dat2 = rt::Date::ctod(ui::from_q(dat2_->text()), s);
  return true;
}

void TotalWindow::refresh() {
  const stock::CentraliserFigures& f = c_.figures();
  const stock::MovementValues& v = f.moved;
  // Every key needs a box made by amount() with the same name, or there is no widget to write to.
  // The sums, such as in(), ou() and ru(), are computed on each refresh from the stored buckets.
  const std::map<std::string, rt::Decimal> values = {
      {"st", f.st},       {"kst", f.kst},       {"ist", f.ist()},       {"re", v[B::re]},
      {"ti", v[B::ti]},   {"tsin", v[B::tsin]}, {"in", v.in()},         {"va", v[B::va]},
      {"to", v[B::to]},   {"co", v[B::co]},     {"tsout", v[B::tsout]}, {"ou", v.ou()},
      {"ru", v.ru()},     {"ets", v.ets()},     {"vr", v[B::vr]},       {"tro", v[B::tro]},
      {"rer", v[B::rer]}, {"pr", v.pr()}};
  for (const auto& [name, value] : values) {
    amounts_[name]->setText(
        ui::to_q(rt::transform(rt::Value::numeric(value), "999,999,999.99", c_.settings())));
  }
  idata_->setText(ui::to_q(c_.closed_box()));
}

// pb is the button's number: 1 recalculates, 2 lists, 3 closes. Other numbers do nothing and leave
// the title as it is.
void TotalWindow::totalv(int pb) {
  switch (pb) {
    case 1:
      take_dates();
      if (rt::Status s = c_.recalc(); !s) {
        // The figures stay as they were; the reason is shown by the caller's messages.
        setWindowTitle(ui::to_q(c_.caption()));
        return;
      }
      refresh();
      break;
    case 2:
      // The cursor is made first because the listing reads from it; if that fails, or no callback
      // was given, nothing is printed.
      if (c_.listing_cursor() && listing_) listing_();
      break;
    case 3:
      setWindowTitle(ui::to_q(c_.caption()));
      accept();
      return;
    default:
      return;
  }
  setWindowTitle(ui::to_q(c_.caption()));
}

void TotalWindow::id_perv(stock::PeriodAction action) {
  // A refusal ends here, before any dialog appears.
  if (!c_.id_perv(action)) return;
  {
    // The dialog lives in its own block, so it is gone before the figures are redrawn.
    PeriodDialog d(c_, this);
    d.exec();
  }
  // Runs whatever the dialog's outcome, so the closed-period box shows the centraliser's current
  // state after Start and after Renunta alike.
  refresh();
}

}  // namespace stockui
