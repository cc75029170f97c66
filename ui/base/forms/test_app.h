// For window tests: the one QApplication of the test program (offscreen), created on first
// use, and small helpers that drive a window as a user would.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

namespace ui::test {

// The application lives in a test environment, so that it goes before the program's statics.
class QtEnvironment : public ::testing::Environment {
 public:
  QApplication& app() {
    if (!app_) {
      static int argc = 1;
      static char name[] = "ui_tests";
      static char* argv[] = {name, nullptr};
      app_ = std::make_unique<QApplication>(argc, argv);
    }
    return *app_;
  }
  void TearDown() override { app_.reset(); }

 private:
  std::unique_ptr<QApplication> app_;
};

// gtest owns the environment.
inline QtEnvironment* const kQtEnvironment = static_cast<QtEnvironment*>(
    ::testing::AddGlobalTestEnvironment(std::make_unique<QtEnvironment>().release()));

inline QApplication& app() { return kQtEnvironment->app(); }

// Shows the window and waits until it is the active one.
inline bool show_active(QWidget& w) {
  w.show();
  w.activateWindow();
  w.raise();
  return QTest::qWaitForWindowActive(&w, 2000);
}

// Runs `act` on the modal window that opens next (found by its object name when given).
// Each poll that finds no modal window arms the next with a copy of itself, so nothing is
// left behind once the window was found (a poll holding a reference to itself never went).
struct ModalPoll {
  std::function<void(QWidget&)> act;
  QString name = {};  // empty: any modal window
  void operator()() const {
    QWidget* m = QApplication::activeModalWidget();
    if (m && (name.isEmpty() || m->objectName() == name)) {
      // Keys and focus reach a window only once it is the active one; under load the modal
      // window is found before it is.
      (void)QTest::qWaitForWindowActive(m, 2000);
      act(*m);
      return;
    }
    QTimer::singleShot(10, *this);
  }
};

inline void when_modal_opens(std::function<void(QWidget&)> act) {
  QTimer::singleShot(10, ModalPoll{std::move(act)});
}

// The same for the modal window of that object name: a click that runs the event loop before
// the window opens leaves the window it was made in the active modal one meanwhile.
inline void when_window_opens(const char* name, std::function<void(QWidget&)> act) {
  QTimer::singleShot(10, ModalPoll{std::move(act), QString(name)});
}

}  // namespace ui::test
