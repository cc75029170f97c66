// ui::Edb1 (`edb1`): the edit box used as a multi-line field: no scroll bars, its text selected
// on entry, `selstart_`, and the line-wise keys of text_panes.h: Enter keeps the value (the
// box's tag keeps a copy of it) and goes on, Right with a selection only removes it, Up on the
// first line and Down on the last leave for the previous and next control. A box with
// line_keys off (the panes of the text window) keeps the platform's Enter, Up and Down.
#pragma once

#include <string>

#include "ui/base/controls/edb.h"

namespace ui {

class Edb1 : public Edb {
 public:
  explicit Edb1(QWidget* parent = nullptr);

  bool line_keys = true;
  int selstart_ = 0;
  std::string tag;  // the value kept by Enter

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
};

}  // namespace ui
