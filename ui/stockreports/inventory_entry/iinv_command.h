// stockui::add_iinv_command: the command "do iinv" of the menu row "Inscriere inventar". On a
// network installation or the SQL back end it says the option is inactive there; otherwise it
// proposes the inventory document in the dialog " Inscriere inventar " and, after "Start",
// opens the count window until it is closed; the tables are closed on every path.
#pragma once

#include "lib/messages/messages.h"
#include "runtime/session/session.h"
#include "shell/menu/command_runner.h"
#include "shell/session/app.h"

class QWidget;

namespace stockui {

struct IinvCommandEnv {
  shell::App& app;
  rt::Session& session;
  lib::Messages& messages;
  QWidget* parent = nullptr;
};

void iinv(IinvCommandEnv env);
void add_iinv_command(shell::CommandRegistry& commands, IinvCommandEnv env);

}  // namespace stockui
