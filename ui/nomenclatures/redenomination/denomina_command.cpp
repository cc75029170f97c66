/*
 * Joins the redenomination dialog to the session: the menu command builds two actions, hands them
 * to the dialog and runs it modally. Start collects folders, user and network status from the
 * application and calls nom::denomina. Help reads the topic's text into a second modal window,
 * whose shortcut builds a cursor of the same topic and prints it as a report. Both help paths
 * report a failed read as a message and stop there.
 */
#include "ui/nomenclatures/redenomination/denomina_command.h"

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>
#include <optional>

#include "nomenclatures/redenomination/denomina.h"
#include "nomenclatures/redenomination/topic_help.h"
#include "output/listing.h"
#include "output/report_join.h"
#include "ui/base/dialogs/frmtxt.h"
#include "ui/base/dialogs/menu_popups.h"
#include "ui/nomenclatures/redenomination/denomina_window.h"
#include "ui/output/listing_window.h"
#include "ui/output/qt_page_device.h"

namespace ui {

namespace {

constexpr const char* kHelpCursor = "vzhelp_lis";

// A value that is not text counts as empty, which lets the callers put a default in its place.
std::string text_of(const shell::App& app, const char* name) {
  const rt::Value v = app.get(name);
  return v.is_text() ? std::string(v.text()) : std::string();
}

// A non-empty vzroot_ wins over the configured folder. The result ends in a separator, so callers
// append a file name to it directly.
std::string program_root(const shell::App& app) {
  const std::string root = text_of(app, "vzroot_");
  return data::with_trailing_separator(root.empty() ? app.folder(data::FolderRole::vzroot) : root);
}

// listhelp over the topic's rows, through the listing dialog.
void print_help(DenominaCommandEnv& env, QWidget* parent) {
  const std::string root = program_root(env.app);
  auto n = nom::topic_help_cursor(env.session, root + "vzhelp.dbf", nom::kDenominaHelpTopic,
                                  kHelpCursor);
  if (!n) {
    env.messages.ww(-1, n.error().message);
    return;
  }
  QtPageDevice device(parent, env.session.settings().code_page);
  output::ReportContext context =
      output::command_report_context(env.app, env.session, env.messages, device);
  output::LisCaller caller;
  caller.rpath = root;
  caller.repof = "listhelp";
  caller.alias = kHelpCursor;
  output::Lis lis(caller, output::report_run(context), env.messages);
  {
    // The inner block destroys the window before the cursor under its report is closed.
    LisWindow w(lis, parent);
    w.exec();
  }
  // The area is looked up again by alias and closed only if it is still there.
  if (rt::WorkArea* c = env.session.area(kHelpCursor)) env.session.close(c->number());
}

void show_help(DenominaCommandEnv& env, QWidget* parent) {
  const std::string root = program_root(env.app);
  auto text = nom::topic_help_text(env.session, root + "vzhelp.dbf", nom::kDenominaHelpTopic);
  if (!text) {
    env.messages.ww(-1, text.error().message);
    return;
  }
  FormEnv fenv;
  fenv.messages = &env.messages;
  fenv.user_level = env.app.ulevel();
  fenv.code_page = env.session.settings().code_page;
  Frmtxt w(fenv, "Help " + std::string(nom::kDenominaTitle), *text, nullptr, {}, parent);
  w.setObjectName("denomina_help");
  // The shortcut belongs to the help window, and its references stay valid because exec() holds
  // this function until that window closes.
  auto* print = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_L), &w);
  QObject::connect(print, &QShortcut::activated, &w, [&env, &w] { print_help(env, &w); });
  w.exec();
}

}  // namespace

void denomina(DenominaCommandEnv env) {
  hide_menu_popups();
  DenominaActions actions;
  actions.start = [&env](int zdnm) {
    nom::DenominaEnv d{env.session,
                       env.messages,
                       program_root(env.app),
                       env.app.folder(data::FolderRole::ppath),
                       env.app.ppdir(),
                       env.app.issqs(),
                       text_of(env.app, "vzu"),
                       text_of(env.app, "vzresodir")};
    // Declared outside the condition because d keeps only a pointer to it: it must live until
    // nom::denomina returns. Without a network d.status is left as it was.
    std::optional<data::NetworkStatus> status;
    if (env.app.nwork()) {
      status.emplace(env.session, env.messages, data::StationId{env.app.mname(), env.app.usno()});
      d.status = &*status;
    }
    // An empty name becomes "wvzuser" and then "wvzuser.dbf"; a name that already has a dot is
    // kept as it is.
    if (d.resource.empty()) d.resource = "wvzuser";
    if (d.resource.find('.') == std::string::npos) d.resource += ".dbf";
    (void)nom::denomina(d, zdnm);
  };
  // The actions are moved into the window, so they must exist before it does. The help action
  // therefore holds a reference to this pointer, which is filled in once the window is built and
  // read only at the click.
  DenominaWindow* shown = nullptr;
  actions.help = [&env, &shown] { show_help(env, shown); };
  DenominaWindow w(std::move(actions), env.parent);
  shown = &w;
  w.exec();
  env.messages.sayc("");
}

void add_denomina_command(shell::Program& program, DenominaCommandEnv env) {
  // The environment is copied into the command, which runs after this call has returned; the
  // objects it refers to must outlive the command.
  program.commands().add("do denomina", [env] { denomina(env); });
}

}  // namespace ui
