// tarvelw: the main program. Its command line is the system's: up to three arguments
// (`protejat`, `x` or a start screen; a workstation account; a station). Options of this build
// begin with "--" and are read before them:
//   --root <folder>        the installation's root (default: the current folder)
//   --demo                 make a demonstration installation in the root when it has none;
//                          while its users table is empty, the start asks for the root user
//   --exit-at-login        end the program as soon as the login window is shown (a check
//                          that the program starts)
//   --demo-server          with --demo: the demonstration firm works on the MySQL or MariaDB
//                          server whose ODBC connection string (with DATABASE=) is in the
//                          environment variable TARVEL_DEMO_SERVER; the firm is made there once
//                          (kept out of the command line, where its password would show)
#include <stdlib.h>
#include <unistd.h>

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lib/settings/secret_store.h"
#include "printing/reports/default_layouts.h"
#include "runtime/os/environment.h"
#include "runtime/session/session.h"
#include "shell/session/app.h"
#include "shell/session/screen_saver.h"
#include "shell/startup/demo_installation.h"
#include "shell/startup/demo_server_firm.h"
#include "shell/startup/login_loop.h"
#include "shell/startup/start_args.h"
#include "shell/startup/user_hooks.h"
#include "shell/users/users_table.h"
#include "ui/base/dialogs/korvanet_loader.h"
#include "ui/base/dialogs/qt_messages.h"
#include "ui/base/display/qt_text.h"
#include "ui/flows/handover/ts2to_command.h"
#include "ui/grid/windows/thermo_progress.h"
#include "ui/lists/liste_command.h"
#include "ui/nomenclatures/discounts/disc_cal_command.h"
#include "ui/nomenclatures/partners/partner_cards.h"
#include "ui/nomenclatures/redenomination/denomina_command.h"
#include "ui/nomenclatures/scripts/retusuri_command.h"
#include "ui/probe/widget_probe.h"
#include "ui/shell/error_window.h"
#include "ui/shell/login_window.h"
#include "ui/shell/main_window.h"
#include "ui/shell/operation_password_windows.h"
#include "ui/shell/password_window.h"
#include "ui/shell/program_rights.h"
#include "ui/shell/user_admin_window.h"
#include "ui/shell/users_grid_window.h"
#include "ui/shell/vat_rates_menu.h"
#include "ui/stockreports/balance_windows/balance_commands.h"
#include "ui/stockreports/stock_list/stock_list_command.h"
#include "ui/stockreports/card_command/fisamagw_command.h"
#include "ui/stockreports/card_window/fisamag_form.h"
#include "ui/stockreports/centraliser/total_command.h"
#include "ui/stockreports/inventory_entry/iinv_command.h"
#include "ui/transactions/entry_window/comtranz_command.h"

namespace {

// An unexpected error that reaches the event loop outside a command (a window's own handler)
// goes to the error window too, instead of ending the program unannounced.
class Application : public QApplication {
 public:
  using QApplication::QApplication;
  std::function<void(const std::string&)> on_error;
  bool notify(QObject* receiver, QEvent* e) override {
    try {
      return QApplication::notify(receiver, e);
    } catch (const std::exception& ex) {
      if (on_error) on_error(ex.what());
    } catch (...) {
      if (on_error) on_error("Eroare necunoscuta");
    }
    return false;
  }
};

// Polls for the login window; once it is up the program says so and ends.
void exit_when_login_shown() {
  QWidget* m = QApplication::activeModalWidget();
  if (m &&
      (m->objectName() == "u_log" || m->objectName() == "u_new" || m->objectName() == "u_log1")) {
    std::printf("login window shown: %s\n", m->objectName().toUtf8().constData());
    std::fflush(stdout);
    _exit(0);
  }
  QTimer::singleShot(50, exit_when_login_shown);
}

}  // namespace

int main(int argc, char** argv) {
  Application qt(argc, argv);
  // The end-to-end tests read the windows through it; nothing is served without them.
  const std::unique_ptr<ui::WidgetProbe> probe = ui::probe_from_environment();
  std::string root = rt::os::current_folder();
  bool demo = false;
  bool exit_at_login = false;
  bool demo_server = false;
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--root" && i + 1 < argc) {
      root = argv[++i];
    } else if (a == "--demo") {
      demo = true;
    } else if (a == "--exit-at-login") {
      exit_at_login = true;
    } else if (a == "--demo-server") {
      demo_server = true;
    } else if (a.rfind("--", 0) == 0) {
      std::fprintf(stderr, "tarvelw: unknown option %s\n", a.c_str());
      return 2;
    } else {
      args.push_back(a);
    }
  }
  root = std::filesystem::absolute(root).lexically_normal().string();
  if (demo) {
    rt::Status made =
        shell::make_demo_installation(root, {.print_forms = printing::install_print_forms});
    if (!made) {
      std::fprintf(stderr, "tarvelw: %s\n", made.error().message.c_str());
      return 1;
    }
  }
  if (!shell::is_installation(root)) {
    std::fprintf(stderr, "tarvelw: %s holds no installation (soc.dbf)\n", root.c_str());
    return 1;
  }
  if (rt::Status st = rt::os::change_folder(root); !st) {
    std::fprintf(stderr, "tarvelw: %s\n", st.error().message.c_str());
    return 1;
  }

  ui::MainWindow window;
  window.show();
  // The library's long loops count in the thermometer window when their caller shows nothing.
  grid::register_thermo_progress(&window);
  ui::QtMessages messages(&window);
  // The native library from the program root; without it the program goes on (the user is
  // told once).
  ui::KorvanetLoader korvanet;
  korvanet.load_from(root, messages);
  ui::QtLoginWindows login_windows(&window);
  ui::QtErrorWindow error_window(&window);
  ui::QtSessionHost host(window);
  shell::ShellHookRunner hooks;
  shell::App app;
  rt::Session session;
  session.set_outer(&app);

  shell::ProgramOptions options;
  options.vzroot = root;
  options.args = shell::parse_start_args(args);
  // An installation without users has sealed nothing yet: its key may be made unasked.
  bool no_users = !shell::users_exists(root);
  if (!no_users) {
    rt::Session probe;
    auto users = probe.use(shell::users_path(root));
    no_users = users && (*users)->reccount() == 0;
  }
  // The demonstration's users table starts empty; once its root user is made, the users table
  // is never made or filled this way again.
  options.first_installation = demo && no_users;
  // The installation's key, opened once: every stored secret is sealed and opened with it.
  const lib::SecretStore secrets = lib::SecretStore::open_at_start(root, messages, no_users);
  app.set_secrets(&secrets);
  if (demo && demo_server) {
    const char* cs = std::getenv("TARVEL_DEMO_SERVER");
    if (cs == nullptr || *cs == 0) {
      std::fprintf(stderr,
                   "tarvelw: --demo-server needs the connection string in "
                   "TARVEL_DEMO_SERVER\n");
      return 2;
    }
    rt::Status made = shell::make_demo_server_firm(
        root, {.cs = cs, .secrets = &secrets, .layouts = printing::install_default_layouts});
    // The programs the session starts never see the password.
    unsetenv("TARVEL_DEMO_SERVER");
    if (!made) {
      std::fprintf(stderr, "tarvelw: %s\n", made.error().message.c_str());
      return 1;
    }
  }
  ui::QtPasswWindow passw_window(&window);
  options.passw = &passw_window;
  shell::Program program(app, session, messages, login_windows, hooks, host, options);
  program.runner().set_error_window(&error_window);
  program.runner().set_exit_program([&program] { program.shutdown(); });
  window.set_on_close([&program] { program.shutdown(); });
  // Users, program passwords and the screen lock.
  program.forms().add("u_edit", [&](const std::string&, int) {
    ui::UserAdminPlaces places{
        app.get("u_path").text(), app.get("vzroot_").text() + "logon_.bat", {}};
    for (const shell::Firm& f : program.appdir()) places.firms.emplace_back(f.firma, f.spdir);
    ui::u_edit(app, session, messages, std::move(places), &window);
  });
  program.commands().add("do u_edit", [&program] { program.forms().dospr("u_edit"); });
  program.commands().add("do chpw", [&] { ui::chpw(app, session, messages, &window); });
  shell::FailureDelay lock_delay;
  program.commands().add("do scrsaver", [&] {
    const auto text = [&app](const char* n) {
      const rt::Value v = app.get(n);
      return v.is_text() ? std::string(v.text()) : std::string();
    };
    const rt::Value uss = app.get("uss");
    rt::os::SpawnRunner saver;
    shell::run_screen_saver(!uss.is_null() && uss.type() == rt::Type::Logical && uss.logical(),
                            saver, messages, std::filesystem::current_path().root_path().string());
    ui::QtPasswfs screen(text("firma"), {}, &window);
    shell::scrsaver(
        {text("genpw"), text("clspw"), text("browpw")}, [&screen] { return screen.ask(); },
        lock_delay);
  });
  // The session's rights for the windows and the commands that ask operation passwords.
  ui::ProgramRights rights(program);
  ui::add_tvaini_edit_command(program, rights, &window);
  grid::HostRegistry hosts;
  program.forms().add("brusers", [&](const std::string&, int) {
    ui::FormEnv env;
    env.messages = &messages;
    env.rights = &rights;
    env.user_level = app.ulevel();
    const std::string vzroot = app.get("vzroot_").text();
    (void)ui::brusers(
        env, app, session, hosts,
        {app.get("u_path").text(), vzroot + "vzhelp.dbf",
         app.get("userdir").is_text() ? app.get("userdir").text() : std::string(), app.issqs()});
  });
  program.commands().add("do brusers", [&program] { program.forms().dospr("brusers"); });
  // The discount recalculation of the menu's "Operatii" (with the firm's disc_calc on).
  ui::add_disc_cal_command(program, {app, session, messages, hosts, &passw_window, &window});
  // The programs of the system that the partner cards' user scripts may name, each added here
  // by name; the scripts' list, from the menu's "Operatii" while the cards are not there.
  nom::ScriptRegistry script_programs;
  ui::add_retusuri_commands(program, {app, session, messages, hosts, script_programs, &window});
  // The hand-over from the transfers into an internal place, of the menu's "Operatii".
  ui::add_ts2to_command(program, {app, session, messages, hosts, &window});
  // The partner cards' documents and deletion: the menu's "Carti clienti", "Carti furnizori".
  ui::add_partner_cards_command(program, app, session, messages, hosts, &window);
  // The redenomination of the firm, from the menu's "Operatii".
  ui::add_denomina_command(program, {app, session, messages, &window});
  // The stock card: the toolbar's "Vizualizare fisa magazie" and the menu's "Fisa magazie".
  stockui::CardRun card_run;
  stockui::add_fisamagw_command(program.commands(),
                                {app, session, messages, program.forms(), card_run,
                                 [&program] { return program.services().sqs.get(); }});
  stockui::add_fisamag_form(program.forms(), {app, session, messages, card_run, &window});
  // The stock balance and the management report, from the menu's "Rapoarte".
  stockui::add_balance_commands(program, {app, session, messages, hosts, &window});
  // The stock list, current and at a date, from the menu's "Rapoarte".
  stockui::add_stock_list_commands(program,
                                  {app, session, messages, hosts, &window, &rights});
  // The movement centraliser with the period close: the menu's "Centralizator".
  stockui::add_total_command(program.commands(),
                             {app, session, messages, rights,
                              [&program] { return program.services().sqs.get(); }, &window});
  // The entry of a counted inventory: the menu's "Inscriere inventar".
  stockui::add_iinv_command(program.commands(), {app, session, messages, &window});
  // The transaction lists: the menu's "Liste".
  ui::add_liste_commands(program.commands(),
                         {app, session, messages, hosts, &window, std::make_shared<bool>(false),
                          [&program] { return program.services().sqs.get(); }});
  // Document entry: the toolbar's "Tranzactii".
  ui_tr::add_comtranz_command(program, {app, session, messages, hosts, &window, root});
  qt.on_error = [&program](const std::string& message) {
    program.runner().onerror(message, "tarvelw");
  };
  if (exit_at_login) QTimer::singleShot(0, exit_when_login_shown);
  return program.run();
}
