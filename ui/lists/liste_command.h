// ui::add_liste_commands: the menu rows of the transaction lists, "do liste with '<host>'",
// run the list driver for that host on the firm's tables: the remembered list row of
// wliste.mem, the list rows of `liste` in the settings folder, the report folder of the lists
// (checked once per program run), the local database container, and the listing window with
// its filter container and list windows. The rows "do lisbefu with 'cli'" and 'fur' run the
// partner lists. The hosts rean and or open their text-style dialogs over the same tables.
//
// On a firm on the server the detail statement of a list runs on the session's server
// connection (asked again when it did not answer at the login) and is grouped locally as on
// local tables; the partner lookups query the server. The text-style dialogs of rean and or
// work on local tables only and say so.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "lib/messages/messages.h"
#include "runtime/session/session.h"
#include "shell/menu/command_runner.h"
#include "shell/session/app.h"
#include "ui/grid/grid_widget/host_registry.h"

class QWidget;

namespace sql {
class SQS;
}

namespace ui {

inline constexpr std::string_view kListeServerUnreachable =
    "Nu se poate face conexiunea la server.";
inline constexpr std::string_view kListeLocalOnly =
    "Aceasta lista se face numai pe tabele locale; firma lucreaza pe server.";

struct ListeCommandEnv {
  shell::App& app;
  rt::Session& session;
  lib::Messages& messages;
  const grid::HostRegistry& hosts;
  QWidget* parent = nullptr;
  // The report folder of the lists is checked once per program run.
  std::shared_ptr<bool> reports_checked = std::make_shared<bool>(false);
  // The session's server object (null without one).
  std::function<sql::SQS*()> sqs = {};
};

// The hosts the menu rows run the driver with.
inline constexpr const char* kListHosts[] = {"re", "rean", "va", "vr",  "cc", "to",
                                             "ti", "ts",   "co", "mco", "or"};

void liste(ListeCommandEnv env, const std::string& host);
void add_liste_commands(shell::CommandRegistry& commands, ListeCommandEnv env);

}  // namespace ui
