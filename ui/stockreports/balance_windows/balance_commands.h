// stockui::add_balance_commands: the menu commands of the stock balance and the management
// report: "do balstoc with 'det'" (detailed), "do balstoc with 'tot'" (totalised), "do
// balstocg" (global), "do rapgest" (per place), "do rapgestg" (for the firm) and the monthly
// totals "do lspec with 'totalm'" and the stock cards per article name "do lfmagden".
//
// Each hides the open menu popups, opens the firm's tables (on local tables; on the SQL back
// end the statements go to the server through the session's server object), starts its
// computation, browses the lines of kinds that count neither way and the stock rows in error
// when there are any, and shows its dialog until it closes; then every table it opened is
// closed. The layouts the report folder lacks are written there first.
#pragma once

#include <functional>

#include "data/sql/connection/sqs.h"
#include "lib/messages/messages.h"
#include "runtime/session/session.h"
#include "shell/session/app.h"
#include "shell/startup/login_loop.h"
#include "ui/grid/windows/browse_window.h"

class QWidget;

namespace stockui {

struct BalanceCommandEnv {
  shell::App& app;
  rt::Session& session;
  lib::Messages& messages;
  const grid::HostRegistry& hosts;
  QWidget* parent = nullptr;
};

void add_balance_commands(shell::Program& program, BalanceCommandEnv env);

}  // namespace stockui
