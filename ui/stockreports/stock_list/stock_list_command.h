// stockui::add_stock_list_commands: the menu commands "listoc(0)" (the current stock) and
// "listoc(-1)" (the stock at a date) of the stock list, and "do ofpcfg" (the price offer's
// configuration).
//
// At a date the date dialog " Recalculare stoc " comes first (Renunta: nothing is shown) and the
// stock at the chosen day is written into the session's stocx. The list's tables are opened for
// the run (stoc, at a date the session's stocx under that alias; the articles, places, groups
// and suppliers) and closed when the window closes; a fresh local installation gets its
// database container first. The layouts the report folder lacks are written there.
#pragma once

#include "lib/messages/messages.h"
#include "runtime/session/session.h"
#include "shell/menu/command_runner.h"
#include "shell/session/app.h"
#include "shell/startup/login_loop.h"
#include "ui/base/forms/frm.h"
#include "ui/grid/grid_widget/host_registry.h"

class QWidget;

namespace stockui {

struct StockListEnv {
  shell::App& app;
  rt::Session& session;
  lib::Messages& messages;
  const grid::HostRegistry& hosts;
  QWidget* parent = nullptr;
  ui::Rights* rights = nullptr;  // the level of the hidden fields ("format redus")
};

// listoc(time): false when the date dialog was given up.
bool listoc(shell::Program& program, StockListEnv env, int time);
// ofpcfg: the price offer's configuration dialog (the command "do ofpcfg").
void run_ofpcfg(shell::Program& program, StockListEnv env);
void add_stock_list_commands(shell::Program& program, StockListEnv env);

}  // namespace stockui
