/*
 * Wraps the text file editor as a callback for opening logs.
 */
#include "ui/grid/windows/log_editor.h"

#include <QPointer>
#include <QWidget>

#include "ui/base/dialogs/text_file_editor.h"

namespace grid {

lib::TextEditor log_editor(lib::Messages& messages, QWidget* parent) {
  // Goes null when the parent is destroyed, so later calls pass no owner.
  QPointer<QWidget> owner(parent);
  return [&messages, owner](const lib::EditRequest& r) {
    (void)ui::edit_text_file(r.file, r.selstart, r.selend, r.options, messages, owner.data());
  };
}

}  // namespace grid
