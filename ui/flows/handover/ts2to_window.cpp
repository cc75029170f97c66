/*
 * Keeps the boxes of the dialog and the fields of the hand-over program in step. refresh copies
 * program to boxes; take_boxes copies the dates and the number back just before Select or Start,
 * while a place enters the program only through pick. Every button, and Esc through reject, ends
 * in sre, where the program's sel flag decides what the first button does. The list of the
 * selection is a member because it stays open between two presses.
 */
#include "ui/flows/handover/ts2to_window.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>

#include "lib/values/text_helpers.h"
#include "runtime/value/ascii.h"
#include "ui/base/display/date_text.h"
#include "ui/base/display/qt_text.h"
#include "ui/output/listing_window.h"

namespace ui {

namespace {

std::string quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

QLineEdit* make_box(QWidget* parent, const char* name, int width) {
  auto* b = new QLineEdit(parent);
  b->setObjectName(name);
  b->setMinimumWidth(width);
  return b;
}

}  // namespace

Ts2toWindow::Ts2toWindow(flows::Ts2to& program, Ts2toDeps deps, QWidget* parent)
    : QDialog(parent), t_(program), deps_(std::move(deps)) {
  setObjectName("ts2to");
  setWindowTitle(to_q(flows::kTs2toTitle));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  auto* column = new QVBoxLayout(this);
  auto row_of = [&](const char* label) {
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(label, this));
    column->addLayout(row);
    return row;
  };
  // The boxes are created in reading order because Qt's default tab order follows creation.
  lopad_ = make_box(this, "txtLopad", 200);
  bene_ = make_box(this, "txtBene", 200);
  dat1_ = make_box(this, "txtDat1", 90);
  dat2_ = make_box(this, "txtDat2", 90);
  nrdo_ = make_box(this, "txtNrdo", 70);
  data_ = make_box(this, "txtData", 90);
  row_of("Transferat la:")->addWidget(lopad_);
  row_of("Predare la:")->addWidget(bene_);
  auto* period = row_of("Perioada:");
  period->addWidget(dat1_);
  period->addWidget(new QLabel("-", this));
  period->addWidget(dat2_);
  auto* doc = row_of("Se va crea documentul:");
  auto* form = new QLabel(to_q(t_.fldo + " /"), this);
  form->setObjectName("lblFldo");
  doc->addWidget(form);
  doc->addWidget(nrdo_);
  doc->addWidget(data_);
  for (QLineEdit* b : {lopad_, bene_, dat1_, dat2_, nrdo_, data_}) b->installEventFilter(this);
  // textEdited fires for the user's typing but not for setText, so writing the upper-case text
  // back does not call this handler again.
  connect(lopad_, &QLineEdit::textEdited, this,
          [this] { lopad_->setText(lopad_->text().toUpper()); });
  connect(bene_, &QLineEdit::textEdited, this, [this] { bene_->setText(bene_->text().toUpper()); });
  auto* group = new QWidget(this);
  group->setObjectName("cmgSre");
  auto* row = new QHBoxLayout(group);
  const char* captions[] = {"&Select", "&Renunta", "&Erori"};
  for (int i = 0; i < 3; ++i) {
    auto* b = new QPushButton(captions[i], group);
    b->setObjectName(QString("sre%1").arg(i + 1));
    // Without this, Enter typed in a box would press one of the buttons, as QDialog does with
    // auto-default ones.
    b->setAutoDefault(false);
    row->addWidget(b);
    buttons_[i] = b;
    connect(b, &QPushButton::clicked, this, [this, i] { sre(i + 1); });
  }
  column->addWidget(group);
  refresh();
}

Ts2toWindow::~Ts2toWindow() = default;

QLineEdit* Ts2toWindow::box(std::string_view name) const {
  for (QLineEdit* b : {lopad_, bene_, dat1_, dat2_, nrdo_, data_})
    if (b->objectName() == to_q(name)) return b;
  return nullptr;
}

QPushButton* Ts2toWindow::button(int sre) const {
  return sre >= 1 && sre <= 3 ? buttons_[sre - 1] : nullptr;
}

// Each box is rewritten from the program, so text not yet stored there is replaced. That is why
// sre calls take_boxes before it selects or starts.
void Ts2toWindow::refresh() {
  lopad_->setText(to_q(t_.lopad));
  bene_->setText(to_q(t_.bene));
  dat1_->setText(to_q(box_date_text(t_.dat1)));
  dat2_->setText(to_q(box_date_text(t_.dat2)));
  nrdo_->setText(to_q(t_.nrdo.to_string(0)));
  data_->setText(to_q(box_date_text(t_.data)));
  const flows::Ts2toControls c = flows::ts2to_controls(t_.sel);
  lopad_->setEnabled(c.lopad);
  bene_->setEnabled(c.bene);
  buttons_[0]->setText(to_q("&" + c.button1));
  buttons_[2]->setEnabled(c.erori);
}

// Values are stored one by one as they pass: if the second date is wrong, the first is already in
// the program. On a wrong value the box gets the focus and the caller must stop.
bool Ts2toWindow::take_boxes() {
  lib::Messages* m = deps_.env.messages;
  for (auto [box, to] : {std::pair{dat1_, &t_.dat1}, {dat2_, &t_.dat2}, {data_, &t_.data}}) {
    const auto d = box_date_of(from_q(box->text()));
    if (!d) {
      if (m) m->ww(3, "Data nu este corecta: " + from_q(box->text()));
      box->setFocus();
      return false;
    }
    *to = *d;
  }
  const auto n = rt::Decimal::parse(lib::trimmed(from_q(nrdo_->text())));
  // The limit is tested before rounding, so 0.6 is refused although it would round to 1, while
  // 12.4 is stored as 12.
  if (!n || *n < rt::Decimal(1)) {
    if (m) m->ww(3, "Numarul documentului nu este corect: " + from_q(nrdo_->text()));
    nrdo_->setFocus();
    return false;
  }
  t_.nrdo = n->round(0);
  return true;
}

bool Ts2toWindow::eventFilter(QObject* watched, QEvent* e) {
  auto* box = qobject_cast<QLineEdit*>(watched);
  if (!box) return QDialog::eventFilter(watched, e);
  const bool place = box == lopad_ || box == bene_;
  switch (e->type()) {
    case QEvent::FocusIn:
      // One string serves all six boxes, since only one of them has the focus at a time.
      on_entry_ = from_q(box->text());
      break;
    case QEvent::FocusOut:
      // The valid of the box: a place typed anew is picked from its list; a number typed anew
      // is tested.
      if (from_q(box->text()) == on_entry_) break;
      if (place) {
        pick(box == lopad_);
      } else if (box == nrdo_) {
        // The old number is kept because t_.nrdo is overwritten before nrdov gets to compare. Text
        // that is no number is not stored, and refresh puts the program's number back in the box.
        const rt::Decimal previous = t_.nrdo;
        const auto n = rt::Decimal::parse(lib::trimmed(from_q(nrdo_->text())));
        if (n) {
          t_.nrdo = n->round(0);
          if (rt::Status st = t_.nrdov(previous); !st && deps_.env.messages)
            deps_.env.messages->warn(st.error().message);
        }
        refresh();
      }
      break;
    case QEvent::ContextMenu:
      if (place && box->isEnabled()) {
        pick(box == lopad_);
        // Consuming the event keeps the line edit's own context menu from opening as well.
        return true;
      }
      break;
    case QEvent::KeyPress: {
      auto* k = static_cast<QKeyEvent*>(e);
      if (place && (k->modifiers() & Qt::ControlModifier) &&
          (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
        pick(box == lopad_);
        return true;
      }
      break;
    }
    default:
      break;
  }
  return QDialog::eventFilter(watched, e);
}

// Lets the user choose a place and takes it into the program. The choice travels as the current
// row of the alias, so the take methods need no argument. If the list is cancelled, the box goes
// back to the place the program already had.
void Ts2toWindow::pick(bool internal) {
  rt::Session& s = *deps_.session;
  const char* alias = internal ? "lopad" : "lopae";
  QLineEdit* box = internal ? lopad_ : bene_;
  if (rt::WorkArea* a = s.area(alias)) {
    // The list stands on the typed name, or the next one after it.
    const std::string typed = rt::ascii_upper(lib::trimmed(from_q(box->text())));
    (void)a->set_order("lopa");
    // The session's near setting is shared, so it is switched on for this one seek and put back at
    // once.
    const bool near = s.settings().near;
    s.settings().near = true;
    (void)a->seek(rt::Value::character(typed));
    s.settings().near = near;
    // A name sorting after the last place leaves the area at its end; the list then starts at the
    // first row.
    if (a->eof()) (void)a->go_top();
    grid::Wbr1 list(deps_.env, s, *deps_.hosts, alias, {}, this);
    if (list.init("(lopa)|.title=" + quoted(flows::kTs2toDestinatii)) && list.show_modal()) {
      rt::Status st = internal ? t_.take_internal() : t_.take_beneficiary();
      if (!st && deps_.env.messages) deps_.env.messages->warn(st.error().message);
    }
  }
  // This must come before setFocus below: the box then loses the focus, and eventFilter would take
  // a differing text for a new entry and open the list again.
  on_entry_ = internal ? t_.lopad : t_.bene;
  refresh();
  activateWindow();
  buttons_[0]->setFocus();
}

// Used by the third button and by the callback given to start. The listing works on avize, so that
// area is selected before the Lis is built, and the caller's area is selected again once the
// dialog closes.
void Ts2toWindow::list_errors() {
  if (!deps_.env.messages) return;
  output::LisCaller caller;
  caller.rpath = deps_.rpath;
  caller.repof = std::string(flows::kTs2toErrorReport);
  caller.range = std::string(flows::kTs2toErrorScope);
  caller.msg = std::string(flows::kTs2toListareErori);
  caller.lla = 1;
  caller.alias = "avize";
  rt::Session& s = *deps_.session;
  const int was = s.selected();
  (void)s.select("avize");
  output::Lis lis(caller, deps_.report, *deps_.env.messages);
  LisWindow w(lis, this);
  w.exec();
  (void)s.select(was);
}

void Ts2toWindow::close_avizat() {
  if (avizat_) avizat_->close();
  avizat_.reset();
}

// The first button has two meanings: Select while t_.sel is false, Start while it is true. The
// third does nothing without a selection, and other numbers are ignored.
void Ts2toWindow::sre(int button) {
  lib::Messages* m = deps_.env.messages;
  auto said = [&](const rt::Error& e) {
    if (m) m->warn(e.message);
  };
  if (button == 1 && !t_.sel) {
    if (!take_boxes()) return;
    auto r = t_.select();
    if (!r) return said(r.error());
    if (*r == flows::Ts2to::Selection::Errors) {
      grid::Wbr1 list(deps_.env, *deps_.session, *deps_.hosts, "erori", {}, this);
      if (list.init("(artnr,dema,cath,tl,lp,lot,prun,fetr,fldo,nrdo,data)|.title=" +
                    quoted(flows::kTs2toInexistente)))
        list.show_modal();
    } else if (*r == flows::Ts2to::Selection::Empty) {
      QThread::msleep(500);
      if (m) m->ww(-1, flows::kTs2toNiciOPozitie);
    } else {
      // Held in the member, not in a local like the modal list above, because it must survive this
      // call; close_avizat or the window's destructor ends it.
      avizat_ = std::make_unique<grid::Wbr1>(deps_.env, *deps_.session, *deps_.hosts, "avize",
                                             "avizat", this);
      if (avizat_->init("(artnr,dema,cath,prun,prva,sum_cant,stoc)|.title=" +
                        quoted(flows::kTs2toAvizat) + "|.fullwidth=.f.")) {
        // A window of its own on the right half of the screen, beside the screen, which keeps
        // the keys.
        avizat_->setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
        avizat_->setAttribute(Qt::WA_ShowWithoutActivating);
        grid::br_fgw_modeless(*avizat_, std::string(flows::kTs2toAvizat), true);
        avizat_->show();
        avizat_->torightside();
        // Moves this dialog left only if it would run under the list. With the list's left edge at
        // 960 the limit is 952, so a dialog 400 wide goes to x 552; one wider than 952 stops at 0.
        const int right_of_list = avizat_->frameGeometry().left() - 8;
        if (frameGeometry().right() > right_of_list)
          move(std::max(0, right_of_list - frameGeometry().width()), y());
        activateWindow();
        raise();
        buttons_[0]->setFocus();
      } else {
        // Only the list is given up; the program's selection stands, and the refresh below shows
        // the Start state.
        avizat_.reset();
      }
    }
    refresh();
    buttons_[0]->setFocus();
  } else if (button == 1) {
    if (!take_boxes()) return;
    auto w = t_.start([this] { list_errors(); });
    if (!w) said(w.error());
    // sel tells whether start finished with the selection. While it is still true, the list stays
    // open for another press.
    if (!t_.sel) close_avizat();
    refresh();
    lopad_->setFocus();
  } else if (button == 2) {
    // True means there was nothing left to drop and the dialog may close. Otherwise the selection
    // has been dropped and the screen returns to its Select state.
    if (t_.renunta()) {
      close_avizat();
      accept();
      return;
    }
    close_avizat();
    refresh();
  } else if (button == 3 && t_.sel) {
    list_errors();
  }
}

// Esc arrives here, so it first drops a selection and only then closes. sre closes with accept,
// since calling reject from there would come back into sre.
void Ts2toWindow::reject() { sre(2); }

}  // namespace ui
