/*
 * Keeps a logical or numeric value and derives the tick and the caption colour from it. Clicks
 * arrive in nextCheckState() and pass through set_value(), which shows the value and may write it
 * to the control source; refresh() goes the other way and writes nothing. The focus handlers ask
 * allow_enter() and allow_leave() before the focus may stay or move on.
 */
#include "ui/base/controls/chk.h"

#include <QFocusEvent>
#include <QKeyEvent>

#include "ui/base/display/colour.h"
#include "ui/base/forms/frm.h"

namespace ui {
namespace {

// A null logical counts as false, and a value that is neither logical nor a number counts as
// empty, so it shows unticked.
bool is_empty_value(const rt::Value& v) {
  if (v.type() == rt::Type::Logical) return v.is_null() || !v.logical();
  if (v.is_number()) return v.number().is_zero();
  return true;
}

}  // namespace

Chk::Chk(QWidget* parent) : QCheckBox(parent) { setText("Chk1"); }

void Chk::show_value() {
  const QSignalBlocker block(this);
  // 2 is tested first, because the test below would show it as a plain tick.
  if (value_now_.is_number() && value_now_.number() == 2) {
    setTristate(true);
    setCheckState(Qt::PartiallyChecked);
  } else {
    setCheckState(is_empty_value(value_now_) ? Qt::Unchecked : Qt::Checked);
  }
  captionstatus();
}

void Chk::set_value(rt::Value v) {
  value_now_ = std::move(v);
  show_value();
  if (!nopchange && !control_source().empty()) (void)write_source(value_now_);
}

void Chk::refresh() {
  if (control_source().empty()) return;
  auto v = read_source();
  if (!v) return;
  value_now_ = *v;
  // The first value read becomes the old value while none is known; later each allowed entry
  // renews it.
  if (value_.is_unknown() && saveoldvalue) value_ = value_now_;
  show_value();
}

void Chk::invert() {
  // nopchange keeps set_value() from writing, so the flipped value is shown but does not go to the
  // source here.
  nopchange = true;
  rt::Value v = value_now_;
  if (v.type() == rt::Type::Logical) {
    v = rt::Value::logical(!v.logical());
  } else if (v.is_number() && v.number() == 0) {
    v = rt::Value::numeric(1);
  } else if (v.is_number() && v.number() == 1) {
    v = rt::Value::numeric(0);
  }
  set_value(v);
  nopchange = false;
}

void Chk::captionstatus() {
  if (!hidecaption) return;
  // The designed colour is read once, before grey is first applied; read later, the palette might
  // already hold the grey.
  if (!designed_known_) {
    designed_ = palette().color(QPalette::WindowText);
    designed_known_ = true;
  }
  const QColor grey(nc2rgb(kUntickedCaption, 1), nc2rgb(kUntickedCaption, 2),
                    nc2rgb(kUntickedCaption, 3));
  const QColor wanted = is_empty_value(value_now_) ? grey : designed_;
  // A caption already in its colour is left alone: a refresh of the same value draws nothing.
  if (palette().color(QPalette::WindowText) == wanted) return;
  QPalette p = palette();
  p.setColor(QPalette::WindowText, wanted);
  setPalette(p);
  if (Frm* f = form()) f->szepit();
}

bool Chk::lastenter() const { return nkeycode == 13 && nshiftaltctrl == 0; }

// Replaces Qt's own cycling of states, so the tick follows the value alone. An unknown value
// becomes true; 0 becomes 1, and any other number, 2 included, becomes 0.
void Chk::nextCheckState() {
  // A user change: the value flips and goes to the source at once.
  rt::Value v = value_now_;
  if (v.type() == rt::Type::Logical || v.is_unknown()) {
    v = rt::Value::logical(v.is_unknown() ? true : !v.logical());
  } else if (v.is_number()) {
    v = rt::Value::numeric(v.number().is_zero() ? 1 : 0);
  }
  set_ich(true);
  set_value(v);
}

void Chk::keyPressEvent(QKeyEvent* e) {
  bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
  nkeycode = enter ? 13 : e->key();
  // The keypad flag is masked out, so Enter on the numeric pad counts as a plain Enter. The key is
  // noted before the focus moves, so exit code can still ask lastenter(); focusOutEvent() then
  // clears it.
  nshiftaltctrl = (e->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier ? 1 : 0;
  if (enter) {
    focusNextPrevChild(true);
    return;
  }
  QCheckBox::keyPressEvent(e);
}

void Chk::focusInEvent(QFocusEvent* e) {
  if (!allow_enter()) {
    bool back = e->reason() == Qt::BacktabFocusReason;
    QCheckBox::focusInEvent(e);
    // A refused entry passes the focus on in the direction it came. The base method is called
    // directly, so allow_leave() is not asked.
    QCheckBox::focusNextPrevChild(!back);
    return;
  }
  if (saveoldvalue) value_ = value_now_;
  QCheckBox::focusInEvent(e);
}

void Chk::focusOutEvent(QFocusEvent* e) {
  QCheckBox::focusOutEvent(e);
  nkeycode = 0;
  nshiftaltctrl = 0;
  set_ich(false);
}

bool Chk::focusNextPrevChild(bool next) {
  // Returning true reports the move as handled, so the focus stays.
  if (hasFocus() && !allow_leave()) return true;
  return QCheckBox::focusNextPrevChild(next);
}

}  // namespace ui
