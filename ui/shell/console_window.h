// The window of the command console (shell/console/console.h): "Comenzi (ESC-IESIRE)", a monospaced
// log of what ran and a prompt line under it. Enter runs the line (kept in the history),
// the up and down arrows recall lines of the history into the prompt, Esc closes the window
// without running the line, and the console's tables close with it. A failing command's error
// is written in the log in place of its output, and the next prompt follows. The window opens
// only over a console, which root alone gets.
//
// Object names: "console", "log", "prompt".
#pragma once

#include <QDialog>
#include <memory>

#include "shell/console/console.h"

class QLineEdit;
class QPlainTextEdit;

namespace ui {

class ConsoleWindow : public QDialog {
 public:
  ConsoleWindow(std::unique_ptr<shell::Console> console, QWidget* parent = nullptr);
  ~ConsoleWindow() override;

  shell::Console& console() { return *console_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void done(int result) override;

 private:
  void enter();
  void recall();

  std::unique_ptr<shell::Console> console_;
  QPlainTextEdit* log_;
  QLineEdit* prompt_;
};

// comfd: the console window for root, modal until Esc; for anyone else the console's refusal
// is shown and nothing opens. False when it did not open.
bool comfd(shell::ConsoleContext context, QWidget* parent = nullptr);

}  // namespace ui
