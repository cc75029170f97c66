// The main window of the windowed program and the session host that drives it: tw shows the
// main menu built from the menu table (the pad "TARVEL" with its popups) and the main toolbar
// docked at the top, then waits in the event loop until the session ends. Every menu bar and
// toolbar button runs its command through the program's doif with its level; the firm
// chooser lists the firms and switches the session to the chosen one. Closing the main
// window is the shutdown request.
//
// Object names: "tarvelw" (the window), "otbar" (the toolbar), "vzpad" (the menu), the
// buttons by their names ("go", "iesi", ...), "cbppdir", "lbl_userinfo2", "lbl_prgvar",
// "lblsqlx", "ltampon"; each menu action carries its bar's command as its object name.
#pragma once

#include <QEventLoop>
#include <QMainWindow>
#include <QPointer>
#include <string>

#include "shell/startup/login_loop.h"

class QToolBar;
class QMenu;

namespace ui {

class MainWindow : public QMainWindow {
 public:
  MainWindow();
  // Builds the menu and the toolbar of the running session.
  void show_session(shell::Program& program);
  // Takes the menu and toolbar down (the session has ended).
  void clear_session();
  // Called when the window is closed by the user or the system.
  void set_on_close(std::function<void()> f) { on_close_ = std::move(f); }
  QToolBar* toolbar() const { return toolbar_; }
  QMenu* menu() const { return menu_; }

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void build_menu(shell::Program& program);
  void build_toolbar(shell::Program& program);
  void bind_keys();

  QToolBar* toolbar_ = nullptr;
  QMenu* menu_ = nullptr;
  std::function<void()> on_close_;
};

class QtSessionHost : public shell::SessionHost {
 public:
  explicit QtSessionHost(MainWindow& window) : window_(window) {}
  void set_caption(const std::string& caption) override;
  void tw(shell::Program& program) override;
  void quit_event_loop() override;
  // Runs once the session's window is shown (tests and the start check use it).
  void set_on_shown(std::function<void(shell::Program&)> f) { on_shown_ = std::move(f); }

 private:
  MainWindow& window_;
  QPointer<QEventLoop> loop_;
  bool quit_ = false;
  std::function<void(shell::Program&)> on_shown_;
};

}  // namespace ui
