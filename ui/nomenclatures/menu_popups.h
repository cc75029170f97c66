// The menu popups open when a menu command starts, closed as the menu leaves them.
#pragma once

#include <QApplication>
#include <QWidget>

namespace ui {

inline void hide_popups() {
  for (int i = 0; i < 20; ++i) {
    QWidget* popup = QApplication::activePopupWidget();
    if (!popup) return;
    popup->close();
  }
}

}  // namespace ui
