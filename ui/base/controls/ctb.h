// ui::Ctb: a labelled input row: the label lbl1 and the text box tb1, which the window binds
// to one of its variables. The label also names the calendar of a date box. In check mode
// the check box chk1 ("«") takes the text box's place: shown, enabled and in the tab order,
// the text box hidden; out of it chk1 is hidden, disabled and skipped by Tab. A disabled row
// disables its label and text box, and the text box then shows the row's background.
#pragma once

#include <string>

#include "ui/base/controls/cntn.h"

namespace ui {

class Chk;

class Ctb : public Cntn {
 public:
  // caption: the label's text in the firm's code page ("Data:"); cs: tb1's control source.
  explicit Ctb(const std::string& caption = "Lbl1", const std::string& cs = {},
               QWidget* parent = nullptr);

  Lbl* lbl1;
  Tb* tb1;
  Chk* chk1;

  void set_caption(const std::string& caption);
  bool chkmode() const { return chkmode_; }
  void set_chkmode(bool on);

 protected:
  void changeEvent(QEvent* e) override;

 private:
  void take_background();
  bool chkmode_ = false;
};

}  // namespace ui
