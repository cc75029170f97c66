// ui::Frms0 (`frms0`): a form set of one form, Form1, of the base form class. ui::Frmsd
// (`frmsd`): the same with Form1 shown on the desktop, outside the main window; closing that
// form ends the event loop its caller runs for it (exec()).
#pragma once

#include "ui/base/forms/frms.h"

namespace ui {

class Frms0 : public Frms {
 public:
  explicit Frms0(FormEnv env);
  Frm& form1_frm() { return *form1(); }
};

class Frmsd : public Frms0 {
 public:
  explicit Frmsd(FormEnv env);
};

}  // namespace ui
