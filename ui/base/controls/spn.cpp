/*
 * Keeps an exact decimal beside the text of a spin box and moves it between the editor, the step
 * and a bound source. Typed text becomes the value only through take_text, which stepping and
 * leaving the control both call first; write_and_validate then stores it and allow_leave decides
 * whether the focus may go. The type last read from the source steers both the parsing and the
 * writing back.
 */
#include "ui/base/controls/spn.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include "lib/messages/messages.h"
#include "ui/base/display/qt_text.h"
#include "ui/base/display/value_text.h"
#include "ui/base/forms/frm.h"

namespace ui {

Spn::Spn(QWidget* parent, bool upd, int given, rt::Decimal start, rt::Decimal largest,
         rt::Decimal smallest)
    : QAbstractSpinBox(parent), updownchanged(upd) {
  steps_ = spinner_steps(1, given, start, largest, smallest);
  QString tip = "click.dr/ctrl+enter : schimba increment (pe baza selectiei)";
  if (updownchanged) tip += " | ctrl-sus/jos pt incr/decr";
  setStatusTip(tip);
  connect(lineEdit(), &QLineEdit::textEdited, this, [this] { set_ich(true); });
  show_value();
}

void Spn::show_value() {
  lineEdit()->setText(to_q(display_text(rt::Value::numeric(value_now_), settings())));
}

void Spn::set_value(rt::Decimal v) {
  value_now_ = v;
  show_value();
}

void Spn::refresh() {
  // An unbound spinner, a failed read or a value that is not a number leaves the present value and
  // type untouched.
  if (control_source().empty()) return;
  auto v = read_source();
  if (!v || !v->is_number()) return;
  like_ = *v;
  set_value(v->number());
}

// Only the characters are checked, so "1-2" passes here and is left for take_text to parse.
QValidator::State Spn::validate(QString& input, int&) const {
  for (QChar c : input) {
    if (!c.isDigit() && c != '.' && c != '-' && c != '+' && c != ' ') return QValidator::Invalid;
  }
  return QValidator::Acceptable;
}

bool Spn::take_text() {
  auto v = parse_text(from_q(lineEdit()->text()), like_, settings());
  if (!v) return false;
  value_now_ = v->number();
  return true;
}

void Spn::write_and_validate() {
  if (!control_source().empty()) {
    // An integer source gets the value without its fraction: 2.7 is written as 2.
    rt::Value v = like_.type() == rt::Type::Integer
                      ? rt::Value::integer(static_cast<int32_t>(value_now_.trunc().to_int64()))
                      : rt::Value::numeric(value_now_);
    (void)write_source(v);
  }
}

void Spn::stepBy(int n) {
  // The result is ignored on purpose of flow: text that does not parse steps from the last good
  // value. With 5 and a step of 0.1, n = -1 gives 4.9.
  take_text();
  value_now_ = value_now_ + steps_.step * n;
  show_value();
  set_ich(true);
  if (validonclick) {
    write_and_validate();
    (void)allow_leave();
    set_ich(false);
  }
}

void Spn::change_step() {
  std::optional<rt::Decimal> s = next_step(steps_, from_q(lineEdit()->selectedText()));
  if (!s) return;
  steps_.step = *s;
  Frm* f = form();
  if (f && f->messages()) {
    f->messages()->ww(1, "increment=" + s->to_string());
    lib::Messages* m = f->messages();
    QTimer::singleShot(800, this, [m] { m->ww(0); });
  }
}

void Spn::contextMenuEvent(QContextMenuEvent*) { change_step(); }

void Spn::keyPressEvent(QKeyEvent* e) {
  bool ctrl = e->modifiers() & Qt::ControlModifier;
  // Must be tested before the plain Enter branch below, which would move the focus instead.
  if (ctrl && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
    change_step();
    return;
  }
  if (updownchanged && (e->key() == Qt::Key_Up || e->key() == Qt::Key_Down)) {
    if (ctrl) {
      stepBy(e->key() == Qt::Key_Up ? 1 : -1);
    } else {
      focusNextPrevChild(e->key() == Qt::Key_Down);
    }
    return;
  }
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    focusNextPrevChild(true);
    return;
  }
  QAbstractSpinBox::keyPressEvent(e);
}

void Spn::focusInEvent(QFocusEvent* e) {
  QAbstractSpinBox::focusInEvent(e);
  if (saveoldvalue) value_ = rt::Value::numeric(value_now_);
  selectAll();
}

void Spn::focusOutEvent(QFocusEvent* e) {
  QAbstractSpinBox::focusOutEvent(e);
  Qt::FocusReason r = e->reason();
  // Moves by Tab or Enter have already been written and checked in focusNextPrevChild, so only the
  // mouse and other causes are handled here.
  if ((r == Qt::MouseFocusReason || r == Qt::OtherFocusReason) && !refocusing()) {
    if (take_text()) write_and_validate();
    if (!allow_leave()) refocus_later();
  }
  set_ich(false);
}

bool Spn::focusNextPrevChild(bool next) {
  if (hasFocus() && !refocusing()) {
    // Returning true without moving tells Qt the key was handled, so the focus stays on unreadable
    // or refused input.
    if (!take_text()) return true;
    write_and_validate();
    if (!allow_leave()) return true;
  }
  return QAbstractSpinBox::focusNextPrevChild(next);
}

}  // namespace ui
