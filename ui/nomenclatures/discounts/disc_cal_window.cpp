/*
 * Shows the period and rate of a DiscCal in text boxes and runs its actions from four buttons.
 * Each button goes through pbv, which, except for closing, first takes the boxes into the DiscCal,
 * then runs the action and writes the values back to the boxes. The DiscCal calls back into this
 * window whenever it needs a list, a report, the password or the grid editor shown, and each of
 * these is modal, so the action waits for it. The caller owns the DiscCal and must keep it alive
 * longer than the window.
 */
#include "ui/nomenclatures/discounts/disc_cal_window.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

#include "lib/values/text_helpers.h"
#include "ui/base/display/date_text.h"
#include "ui/base/display/qt_text.h"
#include "ui/output/listing_window.h"

namespace ui {

namespace {

std::string quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

}  // namespace

// --- GrilaWindow ---------------------------------------------------------------------------

GrilaWindow::GrilaWindow(FormEnv env, rt::Session& session, const grid::HostRegistry& hosts,
                         QWidget* parent)
    : grid::Wbr1(std::move(env), session, hosts, "grila_d", {}, parent) {}

bool GrilaWindow::preview_key(QKeyEvent& e) {
  // Other modifier bits, such as the keypad's, are masked out. The comparison is exact, so
  // Ctrl+Shift+N is not taken here and goes on to the base class.
  const auto mods = e.modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
  if (mods == Qt::ControlModifier && e.key() == Qt::Key_N) {
    on_ins();
    return true;
  }
  if (mods == Qt::ControlModifier && e.key() == Qt::Key_T) {
    ctrlt();
    return true;
  }
  return grid::Wbr1::preview_key(e);
}

// --- DiscCalWindow -------------------------------------------------------------------------

DiscCalWindow::DiscCalWindow(nom::DiscCal& cal, DiscCalDeps deps, QWidget* parent)
    : QDialog(parent), cal_(cal), deps_(std::move(deps)) {
  setObjectName("dis_cal");
  setWindowTitle(to_q(kDisCalTitle));
  // The program's help topic while the window is up.
  setWhatsThis(to_q(nom::kDiscountHelpTopic));
  // Customized hints with only a title give no close button: the window is left by Renunta or Esc.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  auto* column = new QVBoxLayout(this);
  auto* period = new QHBoxLayout;
  period->addWidget(new QLabel("Perioada:", this));
  dat1_ = new QLineEdit(this);
  dat1_->setObjectName("txtDat14");
  dat2_ = new QLineEdit(this);
  dat2_->setObjectName("txtDat25");
  // The date is optional as a whole, so a box may be left empty, and the year may have from 0 to 4
  // digits, so 1.2.24 can be typed. Whether it is a real date is decided later, in take_boxes.
  const QRegularExpression date_text(R"(\s*(\d{1,2}\.\d{1,2}\.\d{0,4})?\s*)");
  for (QLineEdit* d : {dat1_, dat2_}) {
    d->setValidator(new QRegularExpressionValidator(date_text, d));
    d->setMaxLength(10);
  }
  period->addWidget(dat1_);
  period->addWidget(new QLabel("-", this));
  period->addWidget(dat2_);
  column->addLayout(period);
  auto* rate = new QHBoxLayout;
  rate->addWidget(new QLabel("Curs:", this));
  curs_ = new QLineEdit(this);
  curs_->setObjectName("txtCurs6");
  // At most five digits and four decimals, with no sign; an empty box is allowed and counts as 0.
  curs_->setValidator(
      new QRegularExpressionValidator(QRegularExpression(R"(\s*\d{0,5}(\.\d{0,4})?\s*)"), curs_));
  curs_->setStatusTip(to_q(kCursStatus));
  curs_->setToolTip(to_q(kCursStatus));
  curs_->installEventFilter(this);
  rate->addWidget(curs_);
  rate->addStretch();
  column->addLayout(rate);
  auto* group = new QWidget(this);
  group->setObjectName("cmgPb7");
  auto* row = new QHBoxLayout(group);
  const std::pair<const char*, const char*> captions[] = {
      {"start", "&Start"}, {"listare", "&Listare"}, {"renunta", "&Renunta"}, {"config", "&Config"}};
  for (int i = 0; i < 4; ++i) {
    auto* b = new QPushButton(captions[i].second, group);
    b->setObjectName(captions[i].first);
    // Without this a focused button would become the default one; as it is, Enter keeps going to
    // Start.
    b->setAutoDefault(false);
    row->addWidget(b);
    buttons_[i] = b;
    // pbv numbers the buttons from 1, the array from 0; i is captured by value, because the loop
    // variable is gone when a click comes.
    connect(b, &QPushButton::clicked, this, [this, i] { pbv(i + 1); });
  }
  buttons_[0]->setDefault(true);
  column->addWidget(group);
  refresh_boxes();
}

QPushButton* DiscCalWindow::button(int pb) const {
  return pb >= 1 && pb <= 4 ? buttons_[pb - 1] : nullptr;
}

bool DiscCalWindow::eventFilter(QObject* watched, QEvent* e) {
  // The selection waits for the next turn of the event loop: done at once, the mouse press that
  // gave the focus would place the cursor and undo it.
  if (watched == curs_ && e->type() == QEvent::FocusIn)
    QTimer::singleShot(0, curs_, [this] { curs_->selectAll(); });
  return QDialog::eventFilter(watched, e);
}

void DiscCalWindow::refresh_boxes() {
  dat1_->setText(to_q(box_date_text(cal_.dat1)));
  dat2_->setText(to_q(box_date_text(cal_.dat2)));
  curs_->setText(to_q(cal_.curs.to_string(4)));
}

// Takes all three boxes or none: cal_ is written only after every text has been parsed, so a wrong
// rate does not leave a new period beside the old rate. The first wrong box is reported, gets the
// focus and makes the result false.
bool DiscCalWindow::take_boxes() {
  lib::Messages* m = deps_.env.messages;
  const auto d1 = box_date_of(from_q(dat1_->text()));
  const auto d2 = box_date_of(from_q(dat2_->text()));
  for (auto [d, box] : {std::pair{d1, dat1_}, std::pair{d2, dat2_}}) {
    if (d) continue;
    if (m) m->ww(3, std::string(kDataGresita) + from_q(box->text()));
    box->setFocus();
    return false;
  }
  const std::string rate = lib::trimmed(from_q(curs_->text()));
  // An empty box gives the rate 0, which passes the check below; only unreadable or negative text
  // is refused.
  const auto c =
      rate.empty() ? std::optional<rt::Decimal>(rt::Decimal()) : rt::Decimal::parse(rate);
  if (!c || c->sign() < 0) {
    if (m) m->ww(3, std::string(kCursGresit) + rate);
    curs_->setFocus();
    return false;
  }
  cal_.dat1 = *d1;
  cal_.dat2 = *d2;
  cal_.curs = *c;
  return true;
}

void DiscCalWindow::pbv(int pb) {
  // Closing comes before the boxes are read, so a half-typed date cannot keep the window open.
  if (pb == 3) {
    accept();
    return;
  }
  if (!take_boxes()) return;
  rt::Status st;
  switch (pb) {
    case 1:
      st = cal_.start([this](const std::string& alias) { show_list(alias); });
      break;
    case 2:
      st = cal_.listare(deps_.rpath, [this](const output::LisCaller& c) { show_lis(c); });
      break;
    case 4: {
      // config asks for the password and opens the grid through these two callbacks; only an error
      // counts here, not the value it gives on success.
      auto done = cal_.config([this] { return password_ok(); }, [this] { edit_grid(); });
      if (!done) st = done.error();
      break;
    }
    default:
      break;
  }
  if (!st && deps_.env.messages) deps_.env.messages->msgbox("Eroare", {st.error().message});
  // Done after a failure too, so the boxes show what cal_ now holds, in its own format: a rate
  // typed as 4.5 comes back as 4.5000.
  refresh_boxes();
}

// Esc reaches a dialog as reject; sent through button 3, it closes the window the same way as
// Renunta.
void DiscCalWindow::reject() { pbv(3); }

void DiscCalWindow::show_list(const std::string& alias) {
  grid::Wbr1 list(deps_.env, *deps_.session, *deps_.hosts, alias, {}, this);
  // Called from within cal_.start for the alias it names. If the grid cannot be set up, the list
  // is skipped and start goes on.
  if (!list.init("(client,ftva_lei,ftva_val,disc_1,disc_2,blocat)|.title=" +
                 quoted(nom::kListTitle)))
    return;
  list.show_modal();
}

void DiscCalWindow::show_lis(const output::LisCaller& caller) {
  if (!deps_.env.messages) return;
  // The window works on lis by reference, so lis is declared first and destroyed last.
  output::Lis lis(caller, deps_.report, *deps_.env.messages);
  LisWindow w(lis, this);
  w.exec();
}

bool DiscCalWindow::password_ok() {
  // Without a password prompt the answer is no, so config gets no permission to open the grid.
  if (!deps_.passw) return false;
  shell::PasswRequest r;
  r.title = std::string(kGrilaPassword);
  r.level = 2;
  // The callback says false to every text; what was typed is judged afterwards, by
  // config_password_ok against vzini.dbf.
  const std::string typed = deps_.passw->passw(r, [](std::string_view) { return false; });
  return nom::config_password_ok(*deps_.session, deps_.vzini_path, typed);
}

void DiscCalWindow::edit_grid() {
  GrilaWindow grid(deps_.env, *deps_.session, *deps_.hosts, this);
  if (!grid.init("<,pana_la,disc,>|.title=" + quoted(nom::kGridTitle))) return;
  grid.show_modal();
}

}  // namespace ui
