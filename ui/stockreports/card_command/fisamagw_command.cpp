/*
 * Runs the stock card as one blocking command. On a server firm it first secures a connection and
 * a server session, then it builds the openers, the host callbacks and the driver. The driver
 * opens the window through host.launch, and the window finds the driver through env.run.
 */
#include "ui/stockreports/card_command/fisamagw_command.h"

#include <memory>

#include "lib/values/text_helpers.h"
#include "ui/base/dialogs/menu_popups.h"
#include "ui/stockreports/card_command/card_server_session.h"

namespace stockui {

stock::CardSwitches card_switches(const shell::App& app) {
  stock::CardSwitches sw;
  const rt::Value pvar = app.get("pvar");
  sw.pvar = pvar.is_text() ? lib::trimmed(pvar.text()) : std::string();
  sw.issqs = app.issqs();
  const rt::Value lotwi = app.get("lotwi");
  // A missing, non-numeric, zero or negative width keeps the default of CardSwitches: 10 is taken,
  // 0 is not.
  if (lotwi.is_number() && lotwi.number() > rt::Decimal(0))
    sw.lotwi = static_cast<int>(lotwi.number().to_int64());
  const shell::KeyMacros& m = app.key_macros();
  // An empty macro leaves the switch's default key in place.
  auto take = [&m](const char* name, std::string& into) {
    const std::string v = m.get(name);
    if (!v.empty()) into = v;
  };
  take("tk", sw.tk);
  take("tnk", sw.tnk);
  take("k", sw.k);
  take("nk", sw.nk);
  take("k1", sw.k1);
  return sw;
}

void fisamagw(FisamagwCommandEnv env) {
  // Declared before the openers and the driver so that it is destroyed after them, as they work
  // with pointers into it.
  std::unique_ptr<CardServerSession> server;
  stock::CardServerLink link;
  if (env.app.issqs()) {
    sql::SQS* sqs = env.sqs ? env.sqs() : nullptr;
    // A server that did not answer at the login is asked again.
    if (sqs != nullptr && sqs->connection() == nullptr) (void)sqs->doconnect();
    if (sqs == nullptr || sqs->connection() == nullptr) {
      env.messages.warn(std::string(kCardServerUnreachable));
      return;
    }
    server = std::make_unique<CardServerSession>(env.app, env.session, *sqs);
    if (server->error()) {
      env.messages.warn(server->error()->message);
      return;
    }
    link = server->link();
  }
  data::TableOpeners openers(env.session, env.app.folders(), env.messages);
  if (server) openers.set_views(server->views());
  stock::CardHost host;
  host.hide_menus = [] { ui::hide_menu_popups(); };
  host.today = [] { return rt::Date::today(); };
  host.launch = [&env](stock::CardState&) {
    env.forms.dospr("fisamag");
    return rt::Status::ok();
  };
  stock::CardDriver driver(env.session, openers, env.messages, card_switches(env.app), host, link);
  // Set before the entry runs, because the window opens inside that call, and cleared right after
  // it, because driver is a local and the pointer would dangle.
  env.run.driver = &driver;
  env.run.server = link.connection;
  auto opened = driver.fisamagw();
  env.run.driver = nullptr;
  env.run.server = nullptr;
  if (!opened) env.messages.warn(opened.error().message);
}

void add_fisamagw_command(shell::CommandRegistry& commands, FisamagwCommandEnv env) {
  // The command keeps its own copy of env, but the references in it still need their objects alive
  // whenever the command runs.
  commands.add("do fisamagw", [env] { fisamagw(env); });
}

}  // namespace stockui
