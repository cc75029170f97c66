// ui::add_retusuri_commands: the way into the user scripts while the partner cards are not
// there to offer their button "Retusuri": the commands "do retusuri with 'cli'" and
// "do retusuri with 'fur'" open the list "RETUSURI" over the client or supplier table, as the
// card's button does. Like the card, they let only users of level 1 and 2 in; others are told
// "Operatie interzisa pt nivelul <level>. ". The partner table is opened from the data folder
// when the session does not have it open (and closed again afterwards); the list's table
// retusuri is the program root's. The scripts run the programs of `registry` only.
#pragma once

#include <string_view>

#include "lib/messages/messages.h"
#include "nomenclatures/scripts/user_scripts.h"
#include "runtime/session/session.h"
#include "shell/session/app.h"
#include "shell/startup/login_loop.h"
#include "ui/grid/grid_widget/host_registry.h"

class QWidget;

namespace ui {

inline constexpr std::string_view kLevelRefusal = "Operatie interzisa pt nivelul ";

struct RetusuriCommandEnv {
  shell::App& app;
  rt::Session& session;
  lib::Messages& messages;
  const grid::HostRegistry& hosts;
  const nom::ScriptRegistry& registry;  // the programs a script may name
  QWidget* parent = nullptr;            // the main window
};

// retusuri: the list over the partner table `cf` ("cli" or "fur").
void retusuri(RetusuriCommandEnv env, std::string_view cf);

void add_retusuri_commands(shell::Program& program, RetusuriCommandEnv env);

}  // namespace ui
