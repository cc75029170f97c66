/*
 * Filters the events of one note box and turns certain keys and a double click into calls of the
 * two callbacks. Returning true swallows the event; returning false lets the box handle it as
 * usual.
 */
#include "ui/transactions/header_pages/header_page_note_keys.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>
#include <optional>

#include "transactions/header/header_pages_supplier.h"
#include "ui/base/forms/tb.h"

namespace ui_tr {

// The filter is a child of the box, so Qt deletes it together with the box it refers to.
NoteKeys::NoteKeys(QWidget& box, std::string page, std::string note, std::function<void()> article,
                   std::function<void()> memo)
    : QObject(&box),
      box_(box),
      page_(std::move(page)),
      note_(std::move(note)),
      article_(std::move(article)),
      memo_(std::move(memo)) {
  box.installEventFilter(this);
}

bool NoteKeys::eventFilter(QObject* watched, QEvent* event) {
  if (watched != &box_) return false;
  if (event->type() == QEvent::MouseButtonDblClick && memo_) {
    memo_();
    return true;
  }
  if (event->type() != QEvent::KeyPress) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
  // Enter on the numeric keypad carries KeypadModifier; masking it makes both Enter keys count
  // alike.
  const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
  if (enter && mods == Qt::ControlModifier && memo_) {
    memo_();
    return true;
  }
  // Keys with any other modifier are left to the box.
  if (mods != Qt::NoModifier) return false;
  std::optional<trans::NoteKey> which;
  if (enter) which = trans::NoteKey::enter;
  if (key->key() == Qt::Key_Tab) which = trans::NoteKey::tab;
  if (!which || !trans::note_to_article(page_, note_, *which) || !article_) return false;
  // The note is written before the focus goes: a refused value keeps the focus in the box.
  if (auto* tb = dynamic_cast<ui::Tb*>(&box_); tb && !tb->commit()) return true;
  article_();
  return true;
}

}  // namespace ui_tr
