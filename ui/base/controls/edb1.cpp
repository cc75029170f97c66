/*
 * Turns key presses into moves between fields. Each key is reduced to a KeyName, edb1_key()
 * decides from cursor, selection and text length what it means, and keyPressEvent() carries the
 * decision out, falling back on Edb for what is the box's own.
 */
#include "ui/base/controls/edb1.h"

#include <QKeyEvent>
#include <QTextBlock>

#include "ui/base/controls/text_panes.h"
#include "ui/base/display/qt_text.h"

namespace ui {
namespace {

KeyName key_name(int key) {
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return KeyName::Enter;
    case Qt::Key_Right:
      return KeyName::Right;
    case Qt::Key_Up:
      return KeyName::Up;
    case Qt::Key_Down:
      return KeyName::Down;
    default:
      return KeyName::Other;
  }
}

}  // namespace

Edb1::Edb1(QWidget* parent) : Edb(parent) {
  setObjectName("edb1");
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void Edb1::focusInEvent(QFocusEvent* e) {
  Edb::focusInEvent(e);
  selectAll();
}

void Edb1::keyPressEvent(QKeyEvent* e) {
  const KeyName name = key_name(e->key());
  // Right is let through even with line_keys off, so it still drops a selection there.
  if (!line_keys && name != KeyName::Other && name != KeyName::Right) {
    QPlainTextEdit::keyPressEvent(e);
    return;
  }
  QTextCursor c = textCursor();
  const std::string text = from_q(toPlainText());
  // On an empty or all-blank text find_last_not_of() gives npos, and adding 1 wraps to 0; "ab  "
  // gives 2.
  const int trimmed = static_cast<int>(text.find_last_not_of(' ') + 1);
  const int per_line = edb1_chars_per_line(width(), fontMetrics().averageCharWidth());
  switch (edb1_key(name, e->modifiers() != Qt::NoModifier, c.position(), c.hasSelection(), trimmed,
                   per_line)) {
    case Edb1Key::EnterNext:
      tag = text;
      c.movePosition(QTextCursor::Start);
      setTextCursor(c);
      // Called on QWidget by name because QPlainTextEdit's override refuses to move the focus
      // while Tab is a text key.
      QWidget::focusNextPrevChild(true);
      return;
    case Edb1Key::Deselect:
      c.clearSelection();
      setTextCursor(c);
      return;
    case Edb1Key::UpThenPrevious:
      Edb::keyPressEvent(e);
      QWidget::focusNextPrevChild(false);
      return;
    case Edb1Key::DownThenNext:
      Edb::keyPressEvent(e);
      QWidget::focusNextPrevChild(true);
      return;
    case Edb1Key::Own:
      break;
  }
  Edb::keyPressEvent(e);
}

}  // namespace ui
