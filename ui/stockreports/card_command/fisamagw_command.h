// stockui::add_fisamagw_command: the command "do fisamagw" of the toolbar button "Vizualizare
// fisa magazie" and of the menu row "Fisa magazie". It runs the stock card's entry over the
// firm's tables, with the firm's program variant, lot width and key macros, and opens the
// window "fisamag" through the form launcher; while the window is open the running card (its
// state and, on the SQL back end, its views and the server connection) is reachable through the
// CardRun the window's factory is given too. On a firm on the server the card's tables are the
// views of the firm's container over the session's server object, connected at the login (asked
// again when it did not answer then).
#pragma once

#include <functional>

#include "data/sql/connection/sqs.h"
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
  rt::odbc::Connection* server = nullptr;  // on the SQL back end
};

struct FisamagwCommandEnv {
  shell::App& app;
  rt::Session& session;
  lib::Messages& messages;
  shell::FormLauncher& forms;
  CardRun& run;
  // The session's server object (null: none); read at each run.
  std::function<sql::SQS*()> sqs = {};
};

// The firm's switches of the card, from the session's variables and key macros.
stock::CardSwitches card_switches(const shell::App& app);

// fisamagw: what the command runs.
void fisamagw(FisamagwCommandEnv env);
void add_fisamagw_command(shell::CommandRegistry& commands, FisamagwCommandEnv env);

}  // namespace stockui
