// ui::ProgramRights: the running session's access-rights object (shell::Policy of the
// program) as the windows and the menu commands see it (ui::Rights): the level above which
// protected fields are masked, and the operation passwords, which the rights object decides
// and asks for through its password window. The rights object is looked up at every call,
// since each session makes its own: between sessions (none) no operation is granted and
// protected fields stay at the default level.
#pragma once

#include <string_view>

#include "shell/startup/login_loop.h"
#include "ui/base/forms/frm.h"

namespace ui {

class ProgramRights : public Rights {
 public:
  explicit ProgramRights(shell::Program& program) : program_(program) {}
  int hfieldslevel() const override;
  // passw_a of the main program for the logged-in user's level, `message` the window's title.
  bool passw_a(std::string_view operation, std::string_view message) override;

 private:
  shell::Program& program_;
};

}  // namespace ui
