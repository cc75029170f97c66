// stockui::add_fisamag_form: the window "fisamag" of the form launcher, which the stock card's
// entry opens over the tables it opened (fisamagw_command.h). The window runs modally and
// returns when it closes.
#pragma once

#include <QWidget>

#include "lib/messages/messages.h"
#include "runtime/session/session.h"
#include "shell/menu/form_launcher.h"
#include "shell/session/app.h"
#include "ui/stockreports/card_command/fisamagw_command.h"

namespace stockui {

struct FisamagFormEnv {
  shell::App& app;
  rt::Session& session;
  lib::Messages& messages;
  CardRun& run;
  QWidget* parent = nullptr;
};

void add_fisamag_form(shell::FormLauncher& forms, FisamagFormEnv env);

}  // namespace stockui
