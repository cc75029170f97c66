// ui::add_disc_cal_command: the menu command "do disc_cal" (the row "Recalculare procente
// discount" that the firm's switch disc_calc adds to the "Operatii" popup). It hides the open
// menu popups, opens the recalculation on the firm's data folder (dpath), shows the window
// "Recalculare discount" until it is closed, and closes the tables it opened. Its reports print
// to the preview, the printer or a text file in the session's folder. On the SQL back end it
// opens nothing and says that the recalculation works on the firm's local tables; a table that
// cannot be opened is said and the window does not open.
#pragma once

#include "lib/messages/messages.h"
#include "runtime/session/session.h"
#include "shell/rights/policy.h"
#include "shell/session/app.h"
#include "shell/startup/login_loop.h"
#include "ui/grid/grid_widget/host_registry.h"

class QWidget;

namespace ui {

struct DiscCalCommandEnv {
  shell::App& app;
  rt::Session& session;
  lib::Messages& messages;
  const grid::HostRegistry& hosts;
  shell::PasswWindow* passw = nullptr;  // the password prompt
  QWidget* parent = nullptr;            // the main window
};

// disc_cal: what the command runs.
void disc_cal(DiscCalCommandEnv env);

void add_disc_cal_command(shell::Program& program, DiscCalCommandEnv env);

}  // namespace ui
