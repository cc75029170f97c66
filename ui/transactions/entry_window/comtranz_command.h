// ui_tr::add_comtranz_command: the program's way into document entry. The window "comtranz_scx"
// joins the program's forms and the command "do comtranz" (the toolbar's "Tranzactii") opens it
// through them. On the firm's local tables (data folder `dpath`, firm folder `ppath` of the
// session's settings) the tables document entry works on are opened for the window where the
// session does not have them open yet, and closed again when it closes; a table that cannot
// be opened is said and the window does not open. The order stock and currency tables are
// opened only where the firm has their files, and the window settles orders by the firm's
// order-stock flag (`use_cstoc` of its feature flags) and moves stock by the firm's
// negative-stock level `stnegw` and its exception `stnegexc`. Its reports print to the preview
// and the printers of the window system, and to PDF files in the folder of the user's PDF
// settings (pdfsettings.xml in the user folder, its passwords sealed with the installation's
// key "tarvel.key" in the program root). On a firm on the SQL server the window works through the
// session's server object (connected at the login): the engine saves, numbers and moves stock
// there, the lines grid reads the kinds' views, the lookups list the server's nomenclatures from
// cursors of their aliases, and only the kinds stay in the data folder's local table; without
// a connection the window says so and does not open.
#pragma once

#include <string>
#include <string_view>

#include "lib/messages/messages.h"
#include "runtime/session/session.h"
#include "shell/session/app.h"
#include "shell/startup/login_loop.h"
#include "ui/grid/grid_widget/host_registry.h"

class QWidget;

namespace ui_tr {

struct ComtranzCommandEnv {
  shell::App& app;
  rt::Session& session;
  lib::Messages& messages;
  const grid::HostRegistry& hosts;  // the program's host procedures
  QWidget* parent = nullptr;        // the main window
  std::string root;                 // the program root
};

// Said when the firm is on the server and the session holds no connection to it.
inline constexpr std::string_view kComtranzServerUnreachable =
    "Serverul firmei nu raspunde: documentele nu se pot introduce acum. Verificati legatura cu "
    "serverul si incercati din nou.";

void add_comtranz_command(shell::Program& program, ComtranzCommandEnv env);

}  // namespace ui_tr
