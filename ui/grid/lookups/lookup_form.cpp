/*
 * Runs a lookup from its opening to the hand-back of a row. Typing reaches the title box through
 * preview_key and moves the table's pointer by seek_title; keres_now_ is the mode in force, while
 * keresmode_ tells whether the typing is in the title box. The hand-back goes through cmdclose,
 * which selects the work area the host reads, runs kbre and kbrs, and ends in lost_activation.
 * Closing and deactivation cause each other, so closing_ and losing_ stop the second entry.
 * envisave has to run before the host changes the table's order or filter, because envirestore
 * puts back only what was saved and does so once per save.
 */
#include "ui/grid/lookups/lookup_form.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QStyle>
#include <QWindow>
#include <algorithm>

#include "lib/messages/messages.h"
#include "runtime/expr/expression.h"
#include "runtime/value/ascii.h"
#include "ui/base/forms/frms.h"
#include "ui/grid/lookups/lookup_box.h"

namespace grid {
namespace {

constexpr std::string_view kEscTitle = " ESC=IESIRE";

// Strips spaces only, no tabs; a text of nothing but spaces gives an empty one. "  AB C " gives
// "AB C", the inner space kept.
std::string trimmed(std::string s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  const auto e = s.find_last_not_of(' ');
  return s.substr(b, e - b + 1);
}

std::string upper(std::string s) {
  // The cast keeps a byte above 127 from reaching toupper as a negative number, which is
  // undefined.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

bool starts_with_k(std::string_view status) { return !status.empty() && status[0] == 'k'; }

void set_disabled_base(QLineEdit& box, QColor c) {
  QPalette p = box.palette();
  p.setColor(QPalette::Disabled, QPalette::Base, c);
  box.setPalette(p);
}

}  // namespace

FrmgK::FrmgK(ui::FormEnv env, rt::Session& session, const HostRegistry& hosts, std::string name,
             QWidget* parent)
    : Frmg(std::move(env), session, hosts, std::move(name), parent) {
  grd1().setToolTip("CTRL+ENTER: Mod Editare / Mod Cautare");
  tba().installEventFilter(this);
  // textEdited is not emitted by setText, so putting the title into the box does not start a
  // search.
  connect(&tba(), &QLineEdit::textEdited, this, [this] { tba_changed(); });
  lbl_wait_ = new QLabel("Asteptati..", this);
  lbl_wait_->setObjectName("Lblwait");
  lbl_wait_->hide();
  img1_ = new QLabel(this);
  img1_->setObjectName("Img1");
  img1_->setScaledContents(false);
  img1_->setPixmap(style()->standardIcon(QStyle::SP_BrowserReload).pixmap(32, 32));
  img1_->hide();
  hook_refresh_button();
  hide();
}

FrmgK::~FrmgK() = default;

void FrmgK::set_keres(int mode) {
  // The title is taken once, before the Esc hint is ever added, so title_ stays the plain title
  // that later mode changes start from.
  if (title_.empty()) title_ = tba().text().toStdString();
  if (mode == 0) {
    set_buffering(3);
    setwr();
    if (!highlightfix) grd1().setSelectionBehavior(QAbstractItemView::SelectItems);
    set_disabled_base(tba(), QColor(102, 151, 181));
    std::string t = title_;
    if (t.find(kEscTitle) == std::string::npos) {
      const std::string with = t + std::string(kEscTitle);
      // An estimate of the width with 30 percent to spare: a title of 7 characters and the hint's
      // 11 make 18, at 7 pixels each 163.8, so the hint appears in a box 164 pixels wide but not
      // in one of 163.
      const double w =
          static_cast<double>(with.size()) * tba().fontMetrics().averageCharWidth() * 1.3;
      if (w < tba().width()) t = with;
    }
    tba().setText(QString::fromStdString(t));
    // keres_now_ still holds the old mode here. If this takes the focus from the title box during
    // typing, tba_left runs at once and in modes 2 and 3 still copies the typed text to the host
    // box.
    grd1().setFocus();
  } else {
    set_buffering(1);
    clearwr();
    if (!highlightfix) grd1().setSelectionBehavior(QAbstractItemView::SelectRows);
    tba().setText(QString::fromStdString(title_));
  }
  keres_now_ = mode;
}

void FrmgK::set_keresmode(bool on) {
  if (title_.empty()) title_ = tba().text().toStdString();
  // Set before the focus moves or the text changes: eventFilter runs tba_left only while this is
  // on, so a focus loss after switching off does not end the typing twice.
  keresmode_ = on;
  if (on) {
    tba().setReadOnly(false);
    tba().setAlignment(Qt::AlignLeft);
    tba().setStyleSheet("color: rgb(150,0,0); font-weight: bold;");
    if (keres_now_ == 3) {
      // Mode 3 starts from the host box: "ABC " there and the key D give "ABCD", with the cursor
      // at the end. In the other modes the box starts empty and preview_key inserts the character.
      std::string text = host_box_ ? trimmed(host_box_->text().toStdString()) : std::string();
      if (key_ != '\0') text += key_;
      tba().setText(QString::fromStdString(text));
      tba().setCursorPosition(static_cast<int>(tba().text().size()));
    } else {
      tba().clear();
    }
    tba().setFocus();
    return;
  }
  tba().setReadOnly(true);
  tba().setStyleSheet("color: rgb(255,255,255); font-weight: normal;");
  tba().setAlignment(Qt::AlignCenter);
  tba().setText(QString::fromStdString(title_));
}

void FrmgK::envisave() {
  seek_order_ = "\x01";  // the next search binds the grid to the order of this opening
  wa = session().selected();
  // Below rstype 3 the lookup's own source is saved; from 3 up the base table grsource_, if it is
  // named and differs from grsource beyond letter case. Otherwise ali_ is empty and only the
  // selected work area is put back.
  if (rstype() < 3) {
    ali_ = grsource;
  } else if (!grsource_.empty() && !rt::ascii_iequal(grsource_, grsource)) {
    ali_ = grsource_;
  } else {
    ali_.clear();
  }
  if (!ali_.empty()) {
    if (rt::WorkArea* a = session().area(ali_)) {
      od = a->order();
      fl = a->filter();
    }
  }
  env_saved_ = true;
  rela_break();
}

void FrmgK::envirestore() {
  if (!env_saved_) return;
  // Cleared first, so a second loss of activation without a new envisave changes nothing.
  env_saved_ = false;
  if (!ali_.empty()) {
    if (rt::WorkArea* a = session().area(ali_)) {
      // The record is noted before the order and filter change and gone to afterwards, so the
      // pointer stays on the row handed back. 0 stands for end of file, where there is no record
      // to return to.
      const int32_t rec = a->eof() ? 0 : a->recno();
      (void)a->set_order(od);
      (void)a->set_filter(fl);
      if (rec > 0) (void)a->go(rec);
    }
  }
  if (wa > 0) (void)session().select(wa);
}

// sendEvent delivers at once, so the activation has been handled when this returns.
void FrmgK::activate() {
  QEvent e(QEvent::WindowActivate);
  QCoreApplication::sendEvent(this, &e);
}

// A full activation hides the grid, and showait(0) sets plain_activate when it shows the grid
// again; the next activation then runs only the base step and clears the flag. With noshowait,
// showait returns early and does not set the flag. For an rstype other than 1 the box's kbri runs
// here, after the base activation.
void FrmgK::m2a() {
  if (plain_activate) {
    Frmg::m2a();
    plain_activate = false;
  } else {
    showait();
    Frmg::m2a();
    if (rstype() != 1) {
      set_icon("refreshicon", true);
      if (!hostobj.empty() && host_box_) host_box_->do_kbri();
      if (noshowait) grd1().setFocus();
    } else {
      set_icon("refreshicon", issqs || refreshicon_force);
    }
    if (refreshicon_force) set_icon("refreshicon", true);
    showait(0);
  }
  if (status.rfind("k.end", 0) == 0) {
    set_nrdorstype(0);
    status.clear();
  }
}

void FrmgK::showait(int mode) {
  if (noshowait) return;
  if (mode > 0) {
    setCursor(Qt::WaitCursor);
    if (messages()) messages()->ww(1, "asteptati..");
    waiting_ = true;
    // Before the first set-up the form shows the label with the picture below it.
    lbl_wait_->setVisible(!rdwh());
    place_wait();
    img1_->show();
    grd1().hide();
    return;
  }
  if (messages()) messages()->ww(0);
  waiting_ = false;
  img1_->hide();
  lbl_wait_->hide();
  if (grd1().isHidden()) {
    grd1().show();
    plain_activate = true;
  }
  unsetCursor();
}

void FrmgK::place_wait() {
  lbl_wait_->adjustSize();
  img1_->adjustSize();
  // A hidden label takes no height, so its visibility must be set before this runs. In a form 300
  // high with a label of 20 and a picture of 32, the label stands at 124 and the picture at 144;
  // without the label the picture stands at 134.
  const int below = lbl_wait_->isVisible() ? lbl_wait_->height() : 0;
  const int top = std::max(0, (height() - below - img1_->height()) / 2);
  lbl_wait_->move(std::max(0, (width() - lbl_wait_->width()) / 2), top);
  img1_->move(std::max(0, (width() - img1_->width()) / 2), top + below);
}

void FrmgK::resizeEvent(QResizeEvent* e) {
  Frmg::resizeEvent(e);
  place_wait();
}

void FrmgK::showEvent(QShowEvent* e) {
  if (!shown_once_) {
    shown_once_ = true;
    if (keres_ == 3) set_disabled_base(tba(), QColor(23, 70, 232));
  }
  // The title bar names the list as its title box does, not what the user types there; a
  // list without a title keeps the window's.
  const QString title = title_.empty() ? tba().text() : QString::fromStdString(title_);
  if (title != "---") setWindowTitle(title);
  if (rstype() == 1 || rstyp() == 1) rows_for_opening();
  Frmg::showEvent(e);
}

void FrmgK::rows_for_opening() {
  GridModel* m = model();
  rt::WorkArea* area = m ? m->area() : nullptr;
  if (area == nullptr) return;
  // The host's kbri may have ordered, filtered and positioned the table since the rows were
  // read: they are read again in its order, and the grid stands on the record positioned.
  const QModelIndex before = grd1().currentIndex();
  // With norefresh the old rows stay, but the grid still moves to the table's pointer below.
  if (!norefresh) m->reload();
  grd1().sync_to_pointer();
  const QModelIndex now = grd1().currentIndex();
  if (before.isValid() && now.isValid() && now.column() != before.column()) {
    grd1().show_cell(now.row(), before.column());
  }
}

void FrmgK::lost_activation() {
  // An empty status passes, as do traces such as "k.end/v" and the "kbre" and "kbrs" of cmdclose;
  // any other status leaves the form open and the environment as it is.
  if (!status.empty() && !starts_with_k(status)) return;
  // The close below hides the form, which deactivates it again (and a form hidden by the
  // program is still visible while its hiding deactivates it): one pass does it all.
  if (losing_) return;
  losing_ = true;
  // Clears the flag on each way out, an exception included; a flag left on would block later
  // closes by deactivation.
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{losing_};
  // noclose keeps the form open, yet the environment below is still restored unless noenvirestore
  // is set.
  if (!noclose) {
    if (keres_now_ == 0 && keres_ != 0) set_keres(keres_);
    // The close comes before envirestore so that kbre still finds the order and filter the host
    // set. The lost_activation call at the end of cmdclose returns at once here because losing_ is
    // on.
    if (isVisible()) cmdclose();
    elsokeres = true;
  }
  insmode = insmode_;
  if (!noenvirestore) envirestore();
}

// The callers' gain is the work area left selected, not only the text returned. For a hybrid query
// with grsrestore, the key of the query's row is sought in the base table, and if found the host
// reads the full base row; otherwise it reads the area the grid shows.
std::string FrmgK::kbre_source() {
  std::string result;
  const std::string sel = session().alias();
  const bool on_query = rt::ascii_iequal(sel, grsource) || rt::ascii_iequal(sel, cursor_name());
  if (hibrid && grsrestore && !grsource_.empty() && rstype() > 2 && on_query) {
    auto key = rt::evaluate(grspkey, session(), session().settings());
    rt::WorkArea* base = session().area(grsource_);
    bool found = false;
    if (key && base && base->set_order(grsptag)) {
      auto f = base->seek(*key);
      found = f && *f;
    }
    if (!found) {
      result = "restore_fail";
    } else if (!grsource_1.empty()) {
      (void)session().select(grsource_);
      // grspkey1 is evaluated with the base table selected, on the row just found there, so this
      // must follow the first seek.
      auto key1 = rt::evaluate(grspkey1, session(), session().settings());
      rt::WorkArea* second = session().area(grsource_1);
      bool found1 = false;
      if (key1 && second && second->set_order(grsptag1)) {
        auto f = second->seek(*key1);
        found1 = f && *f;
      }
      result = found1 ? "restore_ok1" : "restore_fail1";
    } else {
      result = "restore_ok";
    }
  } else {
    result = on_query ? "ok" : "set";
  }
  // A prefix test, so "restore_ok1" counts too. After "restore_fail1" the selection goes back from
  // the base table to the grid's area.
  if (result.rfind("restore_ok", 0) == 0) {
    (void)session().select(grsource_);
  } else if (rt::WorkArea* shown = model() ? model()->area() : nullptr) {
    // The row under the cursor: the work area the grid shows.
    for (const auto& [n, alias] : session().aused()) {
      if (session().area(n) == shown) (void)session().select(n);
    }
  }
  return result;
}

bool FrmgK::cmdclose() {
  if (closing_) return false;
  closing_ = true;
  Tbk* box = host_box_.data();
  const bool closed = Frmg::cmdclose();
  // A refused close runs no hook and unlocks the form, so it can be closed again later.
  if (!closed) {
    closing_ = false;
    return false;
  }
  status = "kbre";
  (void)kbre_source();
  rt::WorkArea* cur = session().current();
  if (box && box->in_container() && cur && !cur->eof()) box->lastrn = cur->recno();
  // At end of file there is no row to hand back: kbre is skipped, while kbrs below still runs.
  if (cur && !cur->eof()) {
    if (box) {
      box->do_kbre(*this);
    } else {
      HostCall call;
      call.form = this;
      call.name = name();
      (void)hosts().call(hostproc, "kbre", call);
    }
  }
  if (keresmode_) set_keresmode(false);
  status = "kbrs";
  if (box && box->iskbrs) {
    box->kbrs();
  } else {
    HostCall call;
    call.form = this;
    call.name = name();
    (void)hosts().call(hostproc, "kbrs", call);
  }
  status.clear();
  if (box && hostobjfocus && box->isVisible()) box->setFocus();
  if (formset()) formset()->showgets();
  closing_ = false;
  lost_activation();
  return true;
}

void FrmgK::setVisible(bool visible) {
  const bool showing = visible && !isVisible();
  // Read before the base call, since hiding takes the activation away and release_input needs to
  // know who had it.
  const bool was_active = isActiveWindow();
  // Qt applies a change of modality only to a window that is not visible, so this must come before
  // the show.
  if (showing) hold_input();
  Frmg::setVisible(visible);
  if (showing && held_) {
    raise();
    activateWindow();
  }
  if (!visible) release_input(was_active);
}

void FrmgK::hold_input() {
  QWidget* modal = QApplication::activeModalWidget();
  if (!isWindow() || modal == nullptr || modal == this || modal->windowHandle() == nullptr) return;
  setWindowModality(Qt::WindowModal);
  winId();  // the native window, to hang it on the modal one
  windowHandle()->setTransientParent(modal->windowHandle());
  held_ = modal;
}

void FrmgK::release_input(bool was_active) {
  if (!held_) return;
  // The guarded pointer turns null if the modal window is destroyed meanwhile, and held_ is
  // cleared first so that a nested hide finds nothing to release.
  QPointer<QWidget> back = held_;
  held_.clear();
  setWindowModality(Qt::NonModal);
  if (windowHandle()) windowHandle()->setTransientParent(nullptr);
  // Not every window manager activates the window below again.
  if (was_active && back && back->isVisible()) back->activateWindow();
}

bool FrmgK::event(QEvent* e) {
  if (e->type() == QEvent::WindowDeactivate && !closing_) lost_activation();
  return Frmg::event(e);
}

bool FrmgK::eventFilter(QObject* watched, QEvent* e) {
  if (watched == &tba()) {
    if (e->type() == QEvent::FocusOut && keresmode_) tba_left();
    if (e->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(e);
      if (k->key() == Qt::Key_PageDown) {
        grd1().setFocus();
        return true;
      }
      // Overwrite while insert mode is off: the typed character replaces the one after the
      // cursor.
      if (!insmode && !tba().isReadOnly() && k->text().size() == 1 && k->text().at(0).isPrint() &&
          !tba().hasSelectedText() && tba().cursorPosition() < tba().text().size()) {
        // Selecting one character lets the line edit replace it: in "ABC" with the cursor after A,
        // typing X gives "AXC". At the end of the text there is nothing to replace.
        tba().setSelection(tba().cursorPosition(), 1);
      }
    }
  }
  return Frmg::eventFilter(watched, e);
}

void FrmgK::seek_title(const std::string& text) {
  rt::WorkArea* area = session().area(grsource);
  if (!area) return;
  query().state.ciexpr.clear();
  if (auto* order = area->current_order()) query().state.ciexpr = order->key_expression();
  if (query().state.ciexpr.empty()) return;
  // An order on UPPER(name) holds capitals, so a typed "abc" is sought as "ABC". upperk is only
  // switched on here, so a value set by the creator also holds for other orders.
  if (upper(query().state.ciexpr).rfind("UPPE", 0) == 0) upperk = true;
  const std::string key = upperk ? upper(text) : text;
  const int32_t before = area->eof() ? 0 : area->recno();
  auto found = area->seek(rt::Value::character(key));
  if ((!found || !*found) && area->eof()) {
    // No row begins with the text: the row stays where it was.
    if (before > 0) (void)area->go(before);
  }
  if (!norefresh && model()) {
    // The rows change only with the order (the host's kbri may set one); a seek moves the
    // pointer alone.
    const std::string order = area->order();
    if (order != seek_order_) {
      model()->reload();
      seek_order_ = order;
    }
    grd1().sync_to_pointer();
  }
}

void FrmgK::tba_changed() {
  if (!keresmode_) return;
  const std::string text = trimmed(tba().text().toStdString());
  seek_title(text);
  // With keres1nrch at 1 the second character moves the focus to the grid, which ends the typing
  // through tba_left. Outer spaces are trimmed first and do not count.
  if (keres_now_ == 1 && static_cast<int>(text.size()) > keres1nrch) grd1().setFocus();
}

void FrmgK::tba_left() {
  elsokeres = false;
  const std::string text = trimmed(tba().text().toStdString());
  if ((keres_now_ == 2 || keres_now_ == 3) && host_box_) {
    host_box_->setText(QString::fromStdString(text));
  }
  // Once the text is emptied there is nothing to continue, so the mode falls back to 2 and the
  // next character starts a new search.
  if (text.empty() && keres_now_ == 3) keres_now_ = 2;
  set_keresmode(false);
}

bool FrmgK::preview_key(QKeyEvent& e) {
  // Masking drops the keypad flag, so Enter on the keypad compares equal to no modifier, like
  // Return.
  const auto mods = e.modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
  const int key = e.key();
  const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
  // In the title box Shift+Space is typing.
  if (key == Qt::Key_Space && mods == Qt::ShiftModifier && !grd1().editing() && !tba().hasFocus()) {
    const QModelIndex cur = grd1().currentIndex();
    if (cur.isValid()) h1_dblclick(cur.column());
    return true;
  }
  if (enter && mods == Qt::ControlModifier) {
    const int col = grd1().currentIndex().isValid() ? grd1().currentIndex().column() : -1;
    // A query lookup with a current cell uses Ctrl+Enter for the quick filter, so there the key
    // switches the mode only with noqfl_brow.
    if (!noqfl_brow && rstype() > 1 && col >= 0) {
      // The quick filter window takes the activation: the lookup must not close meanwhile.
      const bool held = noclose;
      noclose = true;
      const int answer = qfl_brow(col, true);
      actkolumn(col + 1, true);
      noclose = held;
      if (answer == 1) refresh_click();
    } else if (keres_now_ != 0) {
      keres__ = keres_now_;
      set_keres(0);
      if (keresmode_) set_keresmode(false);
    } else {
      // Returns to the mode editing was entered from, else to the designed one, and at least to 1:
      // with both at 0 the form goes to quick pick.
      set_keres(keres__ != 0 ? keres__ : std::max(1, keres_));
    }
    return true;
  }
  if (enter && mods == Qt::NoModifier) {
    if (keres_now_ == 1 || ((keres_now_ == 2 || keres_now_ == 3) && grd1().hasFocus())) {
      cmdclose();
      return true;
    }
    if (keres_now_ != 0 && tba().hasFocus()) return true;  // the search only moved
  }
  if (key == Qt::Key_Insert && mods == Qt::NoModifier && onins > 0 && keres_now_ != 0) {
    keres__ = keres_now_;
    set_keres(0);
    if (keresmode_) set_keresmode(false);
    return Frmg::preview_key(e);
  }
  if (Frmg::preview_key(e)) return true;
  const QString t = e.text();
  if (keres_now_ != 0 && !keresmode_ && mods == Qt::NoModifier && t.size() == 1 &&
      !grd1().editing()) {
    // toLatin1 gives 0 for a character outside Latin-1, which fails the test below, so such a
    // letter does not start the typing.
    const char c = t.at(0).toLatin1();
    if (std::isalnum(static_cast<unsigned char>(c)) || c == ' ') {
      if (keres_now_ == 3) {
        insmode_ = insmode;
        insmode = true;
      }
      // Must be set before set_keresmode, which appends it to the host box's text in mode 3.
      key_ = c;
      set_keresmode(true);
      if (keres_now_ != 3) tba().insert(t);
      // In mode 3 the text came in by setText, which emits no textEdited, so the search has to be
      // started here.
      tba_changed();
      return true;
    }
  }
  return false;
}

}  // namespace grid
