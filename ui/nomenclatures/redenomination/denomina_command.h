// ui::add_denomina_command: the menu command "do denomina" (the row "Denominare" of the
// "Operatii" popup). It hides the open menu popups and shows the dialog "Denominare" over the
// firm the session works in; "Start" runs the redenomination (nom::denomina) from the firm's
// folder and the program root, with this session's slot passed over in the check for other
// sessions. "Help" shows the help of the topic "denominare" from the program root's vzhelp in
// the text window, where Alt+L prints it: the report "listhelp" of the program root over the
// topic's rows, through the listing dialog.
#pragma once

#include "lib/messages/messages.h"
#include "runtime/session/session.h"
#include "shell/session/app.h"
#include "shell/startup/login_loop.h"

class QWidget;

namespace ui {

struct DenominaCommandEnv {
  shell::App& app;
  rt::Session& session;
  lib::Messages& messages;
  QWidget* parent = nullptr;  // the main window
};

// denomina: what the command runs.
void denomina(DenominaCommandEnv env);

void add_denomina_command(shell::Program& program, DenominaCommandEnv env);

}  // namespace ui
