// stockui::add_fisamagw_command: the command "do fisamagw" of the toolbar button "Vizualizare
// fisa magazie" and of the menu row "Fisa magazie". It runs the stock card's entry over the
// firm's tables, with the firm's program variant, lot width and key macros, and opens the
// window "fisamag" through the form launcher; while the window is open the running card (its
// state and, on the SQL back end, its views) is reachable through the CardRun the window's
// factory is given too.
#pragma once

#include "lib/messages/messages.h"
#include "runtime/session/session.h"
#include "shell/menu/command_runner.h"
#include "shell/menu/form_launcher.h"
#include "shell/session/app.h"
#include "stockreports/card_environment/card_driver.h"

namespace stockui {

// The card running now; null between uses.
struct CardRun {
  stock::CardDriver* driver = nullptr;
};

struct FisamagwCommandEnv {
  shell::App& app;
  rt::Session& session;
  lib::Messages& messages;
  shell::FormLauncher& forms;
  CardRun& run;
  stock::CardServerLink server = {};  // with the SQL back end
};

// The firm's switches of the card, from the session's variables and key macros.
stock::CardSwitches card_switches(const shell::App& app);

// fisamagw: what the command runs.
void fisamagw(FisamagwCommandEnv env);
void add_fisamagw_command(shell::CommandRegistry& commands, FisamagwCommandEnv env);

}  // namespace stockui
