#include "ui/base/dialogs/menu_popups.h"

#include <QApplication>
#include <QWidget>

namespace ui {

void hide_menu_popups() {
  for (int i = 0; i < 20; ++i) {
    QWidget* popup = QApplication::activePopupWidget();
    if (!popup) return;
    popup->close();
  }
}

}  // namespace ui
