/*
 * Moves the local demonstration firm to a server by running a fixed chain of steps, each returning
 * its error at once. The settings row is read first and decides whether there is anything to do;
 * then come the database, the structure update, a count of the result on the server, and the
 * report layouts. The connection string enters vzini in the last statement, so an earlier return
 * here leaves field cs as it was read. One session serves the macros, the update and the final
 * write, and its tables are closed between these stages.
 */
#include "shell/startup/demo_server_firm.h"

#include <fmt/format.h>

#include <string>

#include "data/sql/connection/handles.h"
#include "data/sql/connection/server_query.h"
#include "data/sql/connection/sqs.h"
#include "data/sql/routines/routine_bodies.h"
#include "data/sql/statement_text/names.h"
#include "data/sql/structure_update/actstru_w.h"
#include "data/table_opening/folder_roles.h"
#include "lib/messages/scripted_messages.h"
#include "lib/values/text_helpers.h"
#include "runtime/odbc/connection.h"
#include "runtime/session/session.h"
#include "shell/back_end/firm_catalogue.h"
#include "shell/session/firm_settings.h"
#include "shell/settings/key_macros.h"
#include "shell/startup/demo_installation.h"

namespace shell {
namespace {

std::string firm_folder(const std::string& root) {
  return data::with_trailing_separator(root) + kDemoFirmFolder + "/";
}

// The firm's settings row: its connection string and report folder.
struct Settings {
  std::string cs, rpath, pvar;
};

// Uses a session of its own, so vzini is not open in the session the caller later works with. A
// table without rows gives empty strings and no error.
rt::Result<Settings> read_settings(const std::string& root) {
  rt::Session s;
  auto a = s.use(firm_folder(root) + "vzini.dbf");
  if (!a) return a.error();
  Settings out;
  if (!(*a)->go_top() || (*a)->eof()) return out;
  // A field that cannot be read or is not text becomes an empty string. Trimming makes a cs field
  // that holds only blanks count as empty.
  const auto text = [&](const char* f) {
    auto v = (*a)->value(f);
    return v && v->is_text() ? lib::trimmed(v->text()) : std::string();
  };
  out.cs = text("cs");
  out.rpath = text("rpath");
  out.pvar = text("pvar");
  return out;
}

// What the structure update said, for the error of a failed step.
std::string said(const lib::ScriptedMessages& messages) {
  // Each message starts with a line break so that the result can be appended to a sentence: title
  // "A" and text "b" give a new line "A: b". No messages give an empty string.
  std::string out;
  for (const auto& m : messages.shown()) {
    if (m.text.empty()) continue;
    out += "\n" + (m.title.empty() ? std::string() : m.title + ": ") + m.text;
  }
  return out;
}

}  // namespace

// Settings that cannot be read also answer false.
bool demo_firm_on_server(const std::string& root) {
  auto s = read_settings(root);
  return s && !s->cs.empty();
}

rt::Status make_demo_server_firm(const std::string& root, const DemoServerFirm& firm) {
  auto settings = read_settings(root);
  if (!settings) return settings.error();
  if (!settings->cs.empty()) return {};
  // Asked before anything is made, though the key is needed for the settings only at the end.
  if (!firm.secrets) return rt::Error(rt::err::kFunctionArgument, "no installation key");
  const std::string db = sql::database_of(firm.cs);
  // The name is put between backquotes in the statement below, where no parameter can be bound, so
  // it has to be a plain one.
  if (db.empty() || !sql::is_plain_name(db)) {
    return rt::Error(rt::err::kFunctionArgument,
                     "the connection string names no database of a plain name (DATABASE=)");
  }
  // The database first, on a link that selects none.
  {
    // Naming a database that does not exist yet would make the connection itself fail.
    auto c = rt::odbc::Connection::open(sql::without_database(firm.cs));
    if (!c) return c.error();
    auto made = sql::server_query(**c, "create database if not exists `" + db + "`");
    if (!made) return made.error();
  }

  const std::string ppath = firm_folder(root);
  const std::string dpath = ppath + "date/";
  rt::Session session;
  auto macros = gprogt(session, ppath + "gprog.dbf", false);
  if (!macros) return macros.error();
  session.close_all();
  const sql::Profile profile = server_profile(settings->pvar, 8);
  auto catalogue = server_catalogue(profile, *macros, sql::ServerLink{"vz", db, firm.cs});
  if (!catalogue) return catalogue.error();
  auto routines = sql::routine_switches(profile, false);
  if (!routines) return routines.error();

  // Nobody answers the structure update's questions: the database is kept, and the tables stay
  // in this program's format.
  lib::ScriptedMessages messages;
  for (int i = 0; i < 8; ++i) messages.answer(lib::kNuda_Nu);
  sql::Handles handles;
  sql::SQS sqs(handles, messages, {firm.cs, db}, true);
  if (!sqs.connection()) {
    return rt::Error(rt::err::kOdbc, "the server does not answer" + said(messages));
  }
  const lib::SecretStore& secrets = *firm.secrets;
  // The environment points at sqs and routines and its callback refers to secrets, so these must
  // live until actstru_w returns.
  sql::ActstruWEnv env{.session = session,
                       .messages = messages,
                       .sqs = &sqs,
                       .catalogue = *catalogue,
                       .dpath = dpath,
                       .ppath = ppath,
                       .routines = &*routines,
                       .seal = [&secrets](std::string_view password) {
                         auto sealed = secrets.seal(password);
                         // The callback can return only a string, so a failed seal gives an empty
                         // one and not the clear password.
                         return sealed ? *sealed : std::string();
                       }};
  sql::ActstruWSwitches switches;
  switches.doddb = false;
  const sql::ActstruWResult run = sql::actstru_w(env, switches);
  session.close_all();
  // Every table of the catalogue must be there, with the copied articles.
  auto tables = sql::server_query(
      *sqs.connection(),
      "select count(*) from information_schema.tables where table_schema = database() and "
      "table_type = 'BASE TABLE'");
  auto articles = sql::server_query(*sqs.connection(), "select count(*) from fismat");
  // A failed query, an answer without rows and a value that is no number all count as 0, which the
  // test below takes as failure.
  const auto first = [](const rt::Result<rt::odbc::ResultSet>& r) {
    if (!r || r->rows.empty() || r->rows[0].empty()) return 0;
    const rt::Value& v = r->rows[0][0];
    return v.is_number() ? v.as_int() : 0;
  };
  // An update that reports ok is still refused when, say, 40 tables exist but fismat has 0 rows.
  // The database stays, and since cs is still empty the next call goes through the steps again.
  if (!run.ok || first(tables) == 0 || first(articles) == 0) {
    return rt::Error(rt::err::kOdbc, fmt::format("the firm could not be put on the server{}\n{}",
                                                 said(messages), run.log));
  }

  if (firm.layouts) {
    const std::string rpath = report_folder(report_folder(settings->rpath, false), true, true);
    if (rt::Status st = firm.layouts(rpath); !st) return st;
  }
  auto sealed = secrets.seal_connection(firm.cs);
  if (!sealed) return sealed.error();
  rt::UseOptions o;
  o.mode = rt::dbf::OpenMode::Exclusive;
  auto a = session.use(ppath + "vzini.dbf", o);
  if (!a) return a.error();
  if (!(*a)->go_top()) return rt::Error(rt::err::kOdbc, "vzini holds no row");
  // This write is the switch to the server: from here demo_firm_on_server() answers true and a
  // repeated call returns early.
  return (*a)->replace({{"cs", rt::Value::character(*sealed)}});
}

}  // namespace shell
