// ui::add_liste_commands: the menu rows of the transaction lists, "do liste with '<host>'",
// run the list driver for that host on the firm's tables: the remembered list row of
// wliste.mem, the list rows of `liste` in the settings folder, the report folder of the lists
// (checked once per program run), the local database container, and the listing window with
// its filter container and list windows. The rows "do lisbefu with 'cli'" and 'fur' run the
// partner lists. The hosts rean and or open their text-style dialogs over the same tables.
#pragma once

#include <memory>
#include <string>

#include "lib/messages/messages.h"
#include "runtime/session/session.h"
#include "shell/menu/command_runner.h"
#include "shell/session/app.h"
#include "ui/grid/grid_widget/host_registry.h"

class QWidget;

namespace ui {

struct ListeCommandEnv {
  shell::App& app;
  rt::Session& session;
  lib::Messages& messages;
  const grid::HostRegistry& hosts;
  QWidget* parent = nullptr;
  // The report folder of the lists is checked once per program run.
  std::shared_ptr<bool> reports_checked = std::make_shared<bool>(false);
};

// The hosts the menu rows run the driver with.
inline constexpr const char* kListHosts[] = {"re", "rean", "va", "vr",  "cc", "to",
                                             "ti", "ts",   "co", "mco", "or"};

void liste(ListeCommandEnv env, const std::string& host);
void add_liste_commands(shell::CommandRegistry& commands, ListeCommandEnv env);

}  // namespace ui
