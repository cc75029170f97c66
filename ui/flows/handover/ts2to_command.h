// ui::add_ts2to_command: the menu command "do ts2to" (the row "Predare pe baza de transfer" of
// the "Operatii" popup). It hides the open menu popups, opens the tables of the hand-over on the
// firm's data folder (lines, headers, stock, articles, kinds, the internal places as lopad, the
// external places, the interface row), puts the engine over them as document entry does, shows
// the screen until it is closed, and closes the tables it opened. On the SQL back end it opens
// nothing and says that the hand-over works on the firm's local tables.
#pragma once

#include "lib/messages/messages.h"
#include "runtime/session/session.h"
#include "shell/session/app.h"
#include "shell/startup/login_loop.h"
#include "ui/grid/grid_widget/host_registry.h"

class QWidget;

namespace ui {

struct Ts2toCommandEnv {
  shell::App& app;
  rt::Session& session;
  lib::Messages& messages;
  const grid::HostRegistry& hosts;
  QWidget* parent = nullptr;  // the main window
};

inline constexpr std::string_view kTs2toLocalOnly =
    "Predarea pe baza de transfer lucreaza numai pe tabelele locale ale firmei; pe server nu se "
    "poate face de aici.";

// ts2to: what the command runs.
void ts2to(Ts2toCommandEnv env);

void add_ts2to_command(shell::Program& program, Ts2toCommandEnv env);

}  // namespace ui
