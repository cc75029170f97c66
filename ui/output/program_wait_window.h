// ui::ProgramWaitWindow: the modal window that waits for an outside program
// ("ASTEPTATI INCHIDEREA BRELVO.."): it asks every 100 ms whether the program ended and
// closes when it did; its one button "Renunta" stops the waiting (the program runs on).
#pragma once

#include <QDialog>

#include "output/dorelvo.h"

namespace ui {

class ProgramWaitWindow : public output::ProgramWait {
 public:
  explicit ProgramWaitWindow(QWidget* parent = nullptr) : parent_(parent) {}
  bool wait(std::string_view caption, const std::function<bool()>& ended) override;

 private:
  QWidget* parent_;
};

}  // namespace ui
