// grid::CtbkHelpform (`ctbk_helpform`): the small modal window, without a title bar, in which
// the user chooses the search mode of a lookup container (Ctbk) from four buttons. On showing,
// the button of the container's mode takes the focus; a button sets the container's mode and
// hides the window; Esc or leaving the window hides it. Each button's text colour is the
// colour the container's label takes in that mode.
#pragma once

#include <QColor>
#include <QPushButton>
#include <array>

#include "ui/base/forms/frm.h"

namespace grid {

class Ctbk;

class CtbkHelpform : public ui::Frm {
 public:
  explicit CtbkHelpform(Ctbk& ohost);

  // The text colour of the chooser button of a mode (0 to 3).
  static QColor mode_color(int mode);
  QPushButton& cmd(int mode) { return *cmds_[static_cast<size_t>(mode)]; }
  // Moves to the position (the mouse, in screen pixels) and shows, modal.
  void show_at(QPoint at);

 protected:
  void showEvent(QShowEvent* e) override;
  bool event(QEvent* e) override;

 private:
  Ctbk& ohost_;
  std::array<QPushButton*, 4> cmds_{};
};

}  // namespace grid
