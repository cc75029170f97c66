/*
 * Runs the discount recalculation from the menu: it opens the tables through a DiscCal, lends that
 * object to a modal window with all the window needs, and closes the tables afterwards. Whatever
 * is built here lives just for one run of the command.
 */
#include "ui/nomenclatures/discounts/disc_cal_command.h"

#include <QWidget>

#include "output/report_join.h"
#include "ui/base/dialogs/menu_popups.h"
#include "ui/nomenclatures/discounts/disc_cal_window.h"
#include "ui/output/qt_page_device.h"

namespace ui {

void disc_cal(DiscCalCommandEnv env) {
  hide_menu_popups();
  if (env.app.issqs()) {
    env.messages.warn(std::string(nom::kDisCalLocalOnly));
    return;
  }
  data::TableOpeners openers(env.session, env.app.folders(), env.messages, env.app.uname());
  nom::DiscCal cal(env.session, openers, env.messages, env.app.folder(data::FolderRole::dpath),
                   env.app.nwork());
  if (rt::Status st = cal.open(); !st) {
    env.messages.ww(0);
    env.messages.warn(st.error().message);
    // A failed open may come after some tables were opened, so these are closed too.
    cal.close();
    return;
  }
  QtPageDevice device(env.parent, env.session.settings().code_page);
  output::ReportContext context =
      output::command_report_context(env.app, env.session, env.messages, device);
  DiscCalDeps deps;
  deps.env.messages = &env.messages;
  deps.env.user_level = env.app.ulevel();
  deps.session = &env.session;
  deps.hosts = &env.hosts;
  deps.passw = env.passw;
  deps.vzini_path = env.app.folder(data::FolderRole::ppath) + "vzini.dbf";
  deps.rpath = env.app.folder(data::FolderRole::rpath);
  deps.report = output::report_run(context);
  {
    // The block destroys the window, which holds a reference to cal, before cal closes its tables.
    DiscCalWindow w(cal, std::move(deps), env.parent);
    w.exec();
  }
  cal.close();
}

void add_disc_cal_command(shell::Program& program, DiscCalCommandEnv env) {
  // env is copied into the command, but its references are not: what they name must outlive the
  // program's commands.
  program.commands().add("do disc_cal", [env] { disc_cal(env); });
}

}  // namespace ui
