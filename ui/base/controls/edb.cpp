/*
 * Carries text between the control source and the editor. refresh() reads the source into like_
 * and shows it; focusOutEvent() converts the edited text back with like_ as the model and writes
 * it. The focus events also swap the two colour pairs, and changes made in between raise the ich
 * flag, which losing the focus clears.
 */
#include "ui/base/controls/edb.h"

#include <QFocusEvent>
#include <QKeyEvent>

#include "lib/messages/messages.h"
#include "ui/base/display/qt_text.h"
#include "ui/base/display/value_text.h"
#include "ui/base/forms/frm.h"

namespace ui {
namespace {

QColor qcolour(Colour c) { return QColor(nc2rgb(c, 1), nc2rgb(c, 2), nc2rgb(c, 3)); }

}  // namespace

Edb::Edb(QWidget* parent) : QPlainTextEdit(parent) {
  saveoldvalue = false;
  apply(forecolorlf(), backcolorlf());
  connect(this, &QPlainTextEdit::textChanged, this, [this] {
    // Only a change made while the box has the focus counts; text set from code without focus
    // leaves the flag alone.
    if (hasFocus()) set_ich(true);
  });
}

void Edb::set_colours(Colour text, Colour back) {
  forecolorgf = text;
  backcolorgf = back;
  if (hasFocus()) {
    apply(forecolorgf, backcolorgf);
  } else {
    apply(forecolorlf(), backcolorlf());
  }
}

void Edb::apply(Colour text, Colour back) {
  QPalette p = palette();
  p.setColor(QPalette::Text, qcolour(text));
  p.setColor(QPalette::Base, qcolour(back));
  if (dforecolor) p.setColor(QPalette::Disabled, QPalette::Text, qcolour(*dforecolor));
  setPalette(p);
}

void Edb::refresh() {
  if (control_source().empty()) return;
  auto v = read_source();
  if (!v) return;
  like_ = *v;
  // The same text left alone, as a text box does (Tb::show_value): setting it repaints.
  const QString shown = to_q(display_text(like_, settings()));
  if (!hasFocus() && !document()->isModified() && toPlainText() == shown) return;
  const QSignalBlocker block(this);
  setPlainText(shown);
}

void Edb::focusInEvent(QFocusEvent* e) {
  apply(forecolorgf, backcolorgf);
  if (saveoldvalue) value_ = like_;
  QPlainTextEdit::focusInEvent(e);
}

void Edb::focusOutEvent(QFocusEvent* e) {
  QPlainTextEdit::focusOutEvent(e);
  apply(forecolorlf(), backcolorlf());
  // Losing the focus to another window or a popup is not leaving the box: the text is neither cut
  // nor written.
  if (e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason &&
      !isReadOnly() && !control_source().empty()) {
    // Until a value is known there is none to model the text on, so an empty memo stands in.
    rt::Value like = like_.is_unknown() ? rt::Value::memo("") : like_;
    std::string text = from_q(toPlainText());
    // The length is that of the converted byte string: with maxchar 10, 14 bytes are cut to the
    // first 10, and the shorter text is both shown and written.
    if (maxchar > 0 && text.size() > static_cast<size_t>(maxchar)) {
      text.resize(static_cast<size_t>(maxchar));
      const QSignalBlocker block(this);
      setPlainText(to_q(text));
      if (Frm* f = form(); f && f->messages()) {
        f->messages()->ww(0.6, "Max " + std::to_string(maxchar) + " caractere");
      }
    }
    auto v = parse_text(text, like, settings());
    if (v && write_source(*v)) like_ = *v;
    if (!allow_leave()) refocus_later();
  }
  set_ich(false);
}

void Edb::keyPressEvent(QKeyEvent* e) {
  // Shift is masked out, so Shift+Right drops the selection too; with Ctrl or Alt the key goes to
  // the platform.
  if (e->key() == Qt::Key_Right && textCursor().hasSelection() &&
      (e->modifiers() & ~Qt::ShiftModifier) == Qt::NoModifier) {
    QTextCursor c = textCursor();
    c.clearSelection();
    setTextCursor(c);
    return;
  }
  QPlainTextEdit::keyPressEvent(e);
}

}  // namespace ui
