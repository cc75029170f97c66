#include "ui/stockreports/centraliser/total_command.h"

#include <QWidget>
#include <optional>

#include "data/network/network_status.h"
#include "data/sql/connection/sqs.h"
#include "data/table_opening/folder_roles.h"
#include "lib/values/text_helpers.h"
#include "output/listing.h"
#include "output/report_join.h"
#include "stockreports/movement_totals/centraliser.h"
#include "stockreports/movement_totals/total_layout.h"
#include "ui/base/dialogs/menu_popups.h"
#include "ui/output/listing_window.h"
#include "ui/output/qt_page_device.h"
#include "ui/stockreports/centraliser/total_window.h"

namespace stockui {

void total(TotalCommandEnv env) {
  ui::hide_menu_popups();
  const std::string dpath = env.app.folder(data::FolderRole::dpath);
  std::unique_ptr<stock::MovementSource> source;
  rt::odbc::Connection* server = nullptr;
  if (env.app.issqs()) {
    sql::SQS* sqs = env.sqs ? env.sqs() : nullptr;
    if (sqs) server = sqs->connection();
    if (!server && sqs && sqs->doconnect()) server = sqs->connection();
    if (!server) {
      env.messages.warn("Nu exista legatura cu serverul.");
      return;
    }
    source = stock::server_movements(*server);
  } else {
    source = stock::local_movements(dpath);
  }
  std::optional<data::NetworkStatus> status;
  if (env.app.nwork())
    status.emplace(env.session, env.messages, data::StationId{env.app.mname(), env.app.usno()});

  stock::CentraliserDeps deps;
  deps.session = &env.session;
  deps.messages = &env.messages;
  deps.source = source.get();
  deps.target.dpath = dpath;
  deps.target.status = status ? &*status : nullptr;
  deps.target.server = server;
  deps.period_right = [&env] { return env.rights.passw_a("ID_PERV", "CENTRALIZATOR"); };
  deps.closed = [&env](rt::Date d) { env.app.set("idata", rt::Value::date(d)); };
  deps.today = rt::Date::today();
  stock::Centraliser c(std::move(deps));
  if (rt::Status s = c.env(); !s) {
    env.messages.ww(0);
    env.messages.warn(s.error().message);
    return;
  }
  const std::string rpath = env.app.folder(data::FolderRole::rpath);
  if (rt::Status s = stock::install_total_layout(rpath); !s) env.messages.warn(s.error().message);
  ui::QtPageDevice device(env.parent, env.session.settings().code_page);
  output::ReportContext context =
      output::command_report_context(env.app, env.session, env.messages, device);
  const output::ReportRun report = output::report_run(context);
  auto listing = [&] {
    output::LisCaller caller;
    caller.rpath = rpath;
    caller.repof = std::string(stock::kTotalReport);
    caller.msg = std::string(stock::kTotalPrintMessage);
    caller.alias = "total";
    output::Lis lis(caller, report, env.messages);
    ui::LisWindow w(lis, env.parent);
    w.exec();
  };
  const rt::Value pvar = env.app.get("pvar");
  const bool returnables = pvar.is_text() && lib::trimmed(pvar.text()) == "ik";
  {
    TotalWindow w(c, listing, returnables, env.parent);
    w.exec();
  }
  if (rt::WorkArea* cur = env.session.area("total")) (void)env.session.close(cur->number());
}

void add_total_command(shell::CommandRegistry& commands, TotalCommandEnv env) {
  commands.add("do total", [env] { total(env); });
}

}  // namespace stockui
