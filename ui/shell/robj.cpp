/*
 * Searches the application's top-level widgets and their direct children by object name, then
 * detaches the first match and schedules its deletion.
 */
#include "ui/shell/robj.h"

#include <QApplication>
#include <QWidget>

#include "ui/base/display/qt_text.h"

namespace ui {

bool robj(std::string_view object, std::string_view member) {
  const QString o = to_q(object);
  const QString m = to_q(member);
  // Unnamed widgets have an empty object name, so an empty argument would match one of them.
  if (o.isEmpty() || m.isEmpty()) return false;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->objectName().compare(o, Qt::CaseInsensitive) != 0) continue;
    for (QObject* child : w->children()) {
      if (child->objectName().compare(m, Qt::CaseInsensitive) != 0) continue;
      if (auto* cw = qobject_cast<QWidget*>(child)) {
        cw->hide();
        cw->setParent(nullptr);
      } else {
        child->setParent(nullptr);
      }
      child->deleteLater();
      // Returning at once matters: setParent has just changed the child list this loop walks.
      return true;
    }
  }
  return false;
}

}  // namespace ui
