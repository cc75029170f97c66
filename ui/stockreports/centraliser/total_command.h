// stockui::add_total_command: the command "do total" of the menu row "Centralizator". It reads
// the centraliser's figures from the firm's local tables or, on the SQL back end, from the
// server, and opens the window "CENTRALIZATOR" until it is closed. The period close and open
// ask the operation right ID_PERV; a close or open sets the session's closed-period date, so
// the document entry defends it at once.
#pragma once

#include <functional>

#include "lib/messages/messages.h"
#include "runtime/session/session.h"
#include "shell/menu/command_runner.h"
#include "shell/session/app.h"
#include "ui/base/forms/frm.h"

class QWidget;

namespace sql {
class SQS;
}

namespace stockui {

struct TotalCommandEnv {
  shell::App& app;
  rt::Session& session;
  lib::Messages& messages;
  ui::Rights& rights;
  // The firm's server on the SQL back end, as the session has it when the command runs.
  std::function<sql::SQS*()> sqs = {};
  QWidget* parent = nullptr;
};

// total: what the command runs.
void total(TotalCommandEnv env);
void add_total_command(shell::CommandRegistry& commands, TotalCommandEnv env);

}  // namespace stockui
