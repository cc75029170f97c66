/*
 * Edits the parameters of a started stock balance and opens its listing. The balance object holds
 * the state: refresh() copies it into the boxes, while the date, place, group and check box
 * handlers write to it. OK goes through take_dates(), then recomputes the balance, then shows the
 * listing, and stops at the first step that fails. The balance and the session in deps must
 * outlive the window.
 */
#include "ui/stockreports/balance_windows/balance_window.h"

#include <QCheckBox>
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
#include "ui/stockreports/balance_windows/pick_list.h"
#include "ui/stockreports/balance_windows/report_boxes.h"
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

BalanceWindow::BalanceWindow(stock::StockBalance& balance, BalanceWindowDeps deps, QWidget* parent)
    : QDialog(parent), b_(balance), deps_(std::move(deps)) {
  setObjectName("dtlpgr");
  setWindowTitle(ui::to_q(stock::balance_text::kTitle));
  // With only the title hint set, the window has no close button; it is left through "Renunta" or
  // Escape.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  auto* column = new QVBoxLayout(this);
  auto* title = new QLineEdit(title_line(stock::balance_text::kTitle), this);
  title->setObjectName("txtTitlu");
  title->setReadOnly(true);
  title->setFocusPolicy(Qt::NoFocus);
  column->addWidget(title);
  // Adds the row to the column at once, so the order of the calls is the order on screen.
  auto row_of = [&](const char* label) {
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(label, this));
    column->addLayout(row);
    return row;
  };
  dat1_ = make_box(this, "txtDat1", 90);
  dat2_ = make_box(this, "txtDat2", 90);
  lopa_ = make_box(this, "txtLopa", 220);
  grupa_ = make_box(this, "txtGrupa", 220);
  totl_ = new QCheckBox("tot", this);
  totl_->setObjectName("chkTotl");
  totg_ = new QCheckBox("tot", this);
  totg_->setObjectName("chkTotg");
  auto* period = row_of("Perioada:");
  period->addWidget(dat1_);
  period->addWidget(new QLabel("-", this));
  period->addWidget(dat2_);
  auto* place = row_of("Gestiune:");
  place->addWidget(lopa_);
  place->addWidget(totl_);
  auto* group = row_of("Grupa:");
  group->addWidget(grupa_);
  group->addWidget(totg_);
  auto* buttons = new QHBoxLayout;
  const char* captions[] = {"OK", "Renunta", "Config"};
  const char* names[] = {"pbOk", "pbRenunta", "pbConfig"};
  for (int i = 0; i < 3; ++i) {
    auto* b = new QPushButton(captions[i], this);
    b->setObjectName(names[i]);
    // Without this a focused button would become the default one, and Enter would no longer mean
    // OK.
    b->setAutoDefault(false);
    if (i == 0) b->setDefault(true);
    buttons->addWidget(b);
    // The loop index counts from 0 and pbv() from 1, so "Config" at i = 2 calls pbv(3).
    connect(b, &QPushButton::clicked, this, [this, i] { pbv(i + 1); });
  }
  column->addLayout(buttons);
  for (QLineEdit* box : {dat1_, dat2_, lopa_, grupa_}) box->installEventFilter(this);
  connect(totl_, &QCheckBox::toggled, this, [this](bool on) { b_.totl = on; });
  connect(totg_, &QCheckBox::toggled, this, [this](bool on) { b_.totg = on; });
  refresh();
}

// Overwrites whatever is typed in the boxes, so text not yet taken into b_ is lost. The check
// boxes may fire toggled here, which only writes the same value back.
void BalanceWindow::refresh() {
  dat1_->setText(ui::to_q(ui::box_date_text(b_.dat1)));
  dat2_->setText(ui::to_q(ui::box_date_text(b_.dat2)));
  lopa_->setText(ui::to_q(b_.place.lopa));
  grupa_->setText(ui::to_q(b_.grupa));
  totl_->setChecked(b_.totl);
  totg_->setChecked(b_.totg);
}

// Takes the start date first and stops at the first bad box, leaving the focus there. When only
// the second date is unreadable, the first has already been stored.
bool BalanceWindow::take_dates() {
  for (QLineEdit* box : {dat1_, dat2_}) {
    const auto d = ui::box_date_of(ui::from_q(box->text()));
    if (!d) {
      if (deps_.messages) deps_.messages->ww(3, "Data nu este corecta: " + ui::from_q(box->text()));
      box->setFocus();
      return false;
    }
    if (box == dat1_) {
      // On a refused start date the boxes are filled again from b_, so the stored period replaces
      // the typed one.
      if (!b_.set_dat1(*d, deps_.session->settings())) {
        refresh();
        dat1_->setFocus();
        return false;
      }
    } else {
      b_.set_dat2(*d);
    }
  }
  return true;
}

bool BalanceWindow::eventFilter(QObject* watched, QEvent* e) {
  auto* box = qobject_cast<QLineEdit*>(watched);
  if (!box) return QDialog::eventFilter(watched, e);
  // The place and group boxes open a list and the date boxes take their dates; the flag tells the
  // two kinds apart. The lambdas capture locals by reference, so the ReportBox must not be kept
  // beyond this call.
  const ReportBox b{box, box == lopa_ || box == grupa_,
                    [&] { box == lopa_ ? pick_place() : pick_group(); },
                    [&] { (void)take_dates(); }};
  return report_box_event(b, e, on_entry_) || QDialog::eventFilter(watched, e);
}

void BalanceWindow::pick_place() {
  std::vector<QString> entries;
  std::vector<std::string> names;
  for (const stock::BalancePlace& p : b_.places()) {
    names.push_back(p.lopa);
    entries.push_back(ui::to_q(p.lopa + stock::ltip(p.tl)));
  }
  const int start = position_of(names, lib::trimmed(ui::from_q(lopa_->text())));
  // Names and entries are built in the order of places(), so the chosen index leads back to the
  // same place. With no choice, b_.place stays and refresh() puts its name back in the box.
  if (auto i = pick_list(this, "lpksoabl", "Gestiune", entries, start)) b_.place = b_.places()[*i];
  // Records the accepted name as the entry text, so that leaving the box does not count it as a
  // change.
  on_entry_ = b_.place.lopa;
  refresh();
  activateWindow();
}

void BalanceWindow::pick_group() {
  std::vector<QString> entries;
  std::vector<std::string> names;
  for (const auto& [cod, den] : b_.groups()) {
    names.push_back(den);
    char code[8];
    // The code is padded to three places: code 7 with the name "X" is shown as "X [  7]".
    std::snprintf(code, sizeof code, "%3lld", static_cast<long long>(cod));
    entries.push_back(ui::to_q(den + " [" + code + "]"));
  }
  const int start = position_of(names, lib::trimmed(ui::from_q(grupa_->text())));
  if (auto i = pick_list(this, "grksoabl", "Grupa", entries, start)) {
    // Code and name are set together, as the box shows the name while the code identifies the
    // group.
    b_.grup = b_.groups()[*i].first;
    b_.grupa = b_.groups()[*i].second;
  }
  on_entry_ = b_.grupa;
  refresh();
  activateWindow();
}

void BalanceWindow::config() {
  QDialog d(this);
  d.setObjectName("bstgcfg");
  d.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  auto* column = new QVBoxLayout(&d);
  auto* fnumi = new QCheckBox("fara stocul nemiscat", &d);
  fnumi->setObjectName("chkFnumi");
  fnumi->setChecked(b_.bstg_fnumi);
  auto* fstz = new QCheckBox("fara stocul zero", &d);
  fstz->setObjectName("chkFstz");
  fstz->setChecked(b_.bstg_fstz);
  auto* ok = new QPushButton("Ok", &d);
  ok->setObjectName("pbOk");
  ok->setDefault(true);
  column->addWidget(fnumi);
  column->addWidget(fstz);
  column->addWidget(ok);
  connect(ok, &QPushButton::clicked, &d, &QDialog::accept);
  d.exec();
  // Read after exec() however the dialog was closed, so Escape applies the ticks just as "Ok"
  // does. The options must be stored before secq(), which totals again with them.
  b_.bstg_fnumi = fnumi->isChecked();
  b_.bstg_fstz = fstz->isChecked();
  (void)b_.secq();
}

void BalanceWindow::pbv(int button) {
  if (button == 2) {
    // Calls done() and not reject(), because reject() is overridden to call pbv(2) and would
    // recurse without end.
    done(QDialog::Rejected);
    return;
  }
  if (button == 3) {
    // In the detailed and totalised modes the button does nothing.
    if (b_.mode() == stock::BalanceMode::glob) config();
    return;
  }
  if (!take_dates()) return;
  if (!b_.refresh()) {
    if (deps_.messages && b_.error()) deps_.messages->warn(b_.error()->message);
    return;
  }
  if (!deps_.messages) return;
  show_report_listing(deps_.rpath, deps_.report, *deps_.messages, b_.repof(), "",
                      stock::balance_text::kCursor, this);
}

}  // namespace stockui
