// For window tests: the one QApplication of the test program (offscreen), created on first
// use, and small helpers that drive a window as a user would.
#pragma once

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace ui::test {

inline QApplication& app() {
  static int argc = 1;
  static char name[] = "ui_tests";
  static char* argv[] = {name, nullptr};
  static QApplication a(argc, argv);
  return a;
}

// Shows the window and waits until it is the active one.
inline bool show_active(QWidget& w) {
  w.show();
  w.activateWindow();
  w.raise();
  return QTest::qWaitForWindowActive(&w, 2000);
}

// Runs `act` on the modal window that opens next (found by its object name when given).
inline void when_modal_opens(std::function<void(QWidget&)> act) {
  auto poll = std::make_shared<std::function<void()>>();
  *poll = [act, poll] {
    if (QWidget* m = QApplication::activeModalWidget()) {
      act(*m);
      return;
    }
    QTimer::singleShot(10, *poll);
  };
  QTimer::singleShot(10, *poll);
}

}  // namespace ui::test
