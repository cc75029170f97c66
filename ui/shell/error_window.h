// The error window " Eroare ": modal, centred, movable, no close box; it shows the error's
// text, a warning icon and the call chain, and offers "Ignora" and "Iesire din program".
// Object names: "onerror", "onerror_text", "onerror_chain", "ignora", "iesire".
#pragma once

#include <QWidget>

#include "shell/menu/command_runner.h"

namespace ui {

class QtErrorWindow : public shell::ErrorWindow {
 public:
  explicit QtErrorWindow(QWidget* parent = nullptr) : parent_(parent) {}
  shell::ErrorChoice show(const shell::ErrorReport& report) override;

 private:
  QWidget* parent_;
};

}  // namespace ui
