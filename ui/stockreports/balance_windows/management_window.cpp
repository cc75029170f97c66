/*
 * Asks for the period, and for a place when the report is not global, then opens the listing over
 * the started report. The report object holds the values: refresh() shows them and take_dates()
 * stores the typed dates, while the place box works on the report directly and calls back when a
 * place is taken. The report must outlive the window.
 */
#include "ui/stockreports/balance_windows/management_window.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "lib/values/text_helpers.h"
#include "ui/base/display/date_text.h"
#include "ui/base/display/qt_text.h"
#include "ui/stockreports/balance_windows/place_lookup.h"
#include "ui/stockreports/balance_windows/report_listing.h"

namespace stockui {

namespace {

QLineEdit* make_box(QWidget* parent, const char* name, int width) {
  auto* b = new QLineEdit(parent);
  b->setObjectName(name);
  b->setMinimumWidth(width);
  return b;
}

}  // namespace

ManagementWindow::ManagementWindow(stock::ManagementReport& report, ManagementWindowDeps deps,
                                   QWidget* parent)
    : ui::Frm(deps.env, parent), r_(report), deps_(std::move(deps)) {
  setObjectName(r_.global() ? "dt" : "dtlp");
  setWindowTitle(ui::to_q(stock::report_text::kTitle));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  auto* column = new QVBoxLayout(this);
  auto row_of = [&](const char* label) {
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(label, this));
    column->addLayout(row);
    return row;
  };
  // The place box exists only for the per-place report, and only with a session and hosts for its
  // lookup. Otherwise lopa_ stays null, which refresh() has to test.
  if (!r_.global() && deps_.session && deps_.hosts) {
    lookup_ = std::make_unique<PlaceLookup>(deps_.env, *deps_.session, *deps_.hosts, this);
    lopa_ = new PlaceBox(r_, *lookup_, this);
    lopa_->setObjectName("txtLopa");
    lopa_->setMinimumWidth(240);
    // After a place is taken all boxes are filled again from the report, so dates typed but not
    // yet taken are replaced.
    lopa_->taken = [this] { refresh(); };
    row_of("Gestiune:")->addWidget(lopa_);
  }
  dat1_ = make_box(this, "txtDat1", 90);
  dat2_ = make_box(this, "txtDat2", 90);
  auto* period = row_of("Perioada:");
  period->addWidget(dat1_);
  period->addWidget(new QLabel("-", this));
  period->addWidget(dat2_);
  auto* buttons = new QHBoxLayout;
  const char* captions[] = {"OK", "Renunta"};
  const char* names[] = {"pbOk", "pbRenunta"};
  for (int i = 0; i < 2; ++i) {
    auto* b = new QPushButton(captions[i], this);
    b->setObjectName(names[i]);
    b->setAutoDefault(false);
    if (i == 0) b->setDefault(true);
    buttons->addWidget(b);
    connect(b, &QPushButton::clicked, this, [this, i] { dtlppbv(i + 1); });
  }
  column->addLayout(buttons);
  refresh();
}

// Defined here because the header only declares PlaceLookup, and unique_ptr needs the complete
// type to delete it.
ManagementWindow::~ManagementWindow() = default;

void ManagementWindow::refresh() {
  if (lopa_) lopa_->set_value(rt::Value::character(r_.place.lopa));
  dat1_->setText(ui::to_q(ui::box_date_text(r_.dat1)));
  dat2_->setText(ui::to_q(ui::box_date_text(r_.dat2)));
}

bool ManagementWindow::take_dates() {
  // Pairs each box with the report field it fills. The first date is already stored if the second
  // proves unreadable.
  for (auto [box, to] : {std::pair{dat1_, &r_.dat1}, std::pair{dat2_, &r_.dat2}}) {
    const auto d = ui::box_date_of(ui::from_q(box->text()));
    if (!d) {
      if (deps_.messages) deps_.messages->ww(3, "Data nu este corecta: " + ui::from_q(box->text()));
      box->setFocus();
      return false;
    }
    *to = *d;
  }
  return true;
}

void ManagementWindow::dtlppbv(int button) {
  if (button == 2) {
    // reject() leads back to this method, so the dialog has to be ended with done().
    done(QDialog::Rejected);
    return;
  }
  // A date that cannot be read stops OK here, with the focus in its box and no listing opened.
  if (!take_dates() || !deps_.messages) return;
  show_report_listing(deps_.rpath, deps_.report, *deps_.messages, r_.repof(), r_.range(),
                      stock::report_text::kCursor, this);
}

}  // namespace stockui
