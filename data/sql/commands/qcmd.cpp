/*
 * Runs one statement on a MYSQL connection and hands back either that connection as an
 * expression-language object or the value of an expression evaluated on it. qcmd picks the
 * connection, saves the fields it changes for one run, then sends the statement through qca when a
 * schema is given and through makecmd and run otherwise. The outcome travels in the connection's
 * own fields (rezult, tally, time, into), which the browse title and the returned object read
 * after the run.
 */
#include "data/sql/commands/qcmd.h"

#include <fmt/format.h>

#include <chrono>

#include "data/sql/commands/object_expr.h"
#include "data/sql/connection/schema_fill.h"
#include "lib/window_hooks/form_helpers.h"
#include "runtime/value/ascii.h"

namespace sql {
namespace {

rt::Value number(long long n) { return rt::Value::numeric(rt::Decimal(n)); }

// The connection as the expression language reads it.
class ConnectionObject : public rt::Object {
 public:
  // Keeps a reference and copies nothing, so a later run changes what an older object returns, and
  // the object must not outlive the connection.
  explicit ConnectionObject(MYSQL& c) : c_(c) {}
  std::string class_name() const override { return "mysql"; }
  bool has_member(std::string_view n) const override {
    return n == "rezult" || n == "tally" || n == "time" || n == "cmd" || n == "into" ||
           n == "msg" || n == "quiet" || n == "db" || n == "acinfo";
  }
  rt::Result<rt::Value> get_property(std::string_view n) const override {
    if (n == "rezult") return c_.rezult;
    if (n == "tally") return number(c_.tally);
    if (n == "time") return rt::Value::numeric(c_.time);
    if (n == "cmd") return rt::Value::character(c_.cmd);
    if (n == "into") return rt::Value::character(c_.into);
    if (n == "msg") return rt::Value::character(c_.msg);
    if (n == "quiet") return rt::Value::logical(c_.quiet);
    if (n == "db") return rt::Value::character(c_.db());
    return rt::Error(rt::err::kVariableNotFound,
                     fmt::format("'{}' is no property of the connection {}", n, c_.pinfo()));
  }
  // Refuses whatever name it gets, so an expression can read the connection's properties but not
  // assign them; add_property ends here too.
  rt::Status set_property(std::string_view n, rt::Value) override {
    return rt::Error(rt::err::kVariableNotFound,
                     fmt::format("'{}' cannot be set on the connection {}", n, c_.pinfo()));
  }
  rt::Status add_property(std::string_view n, rt::Value v) override {
    return set_property(n, std::move(v));
  }
  // acinfo(n) / acinfo(r, c): the count information, rows of cursor name and count.
  rt::Result<rt::Value> call_method(std::string_view n, std::span<const rt::Value> args) override {
    if (n != "acinfo")
      return rt::Error(rt::err::kVariableNotFound,
                       fmt::format("'{}' is no method of the connection {}", n, c_.pinfo()));
    return acinfo_element(c_.acinfo, args);
  }

 private:
  MYSQL& c_;
};

}  // namespace

bool qca(rt::Session& session, lib::Messages& messages, MYSQL& connection,
         std::string_view statement, std::string_view schema, std::string_view into) {
  const std::string alias = into.empty() ? std::string("sqlresult") : std::string(into);
  // Set before the connection check, so into names the target cursor even when the fill never
  // starts.
  connection.into = alias;
  if (!connection.connection()) {
    messages.ww(-1, "Nu s-a conectat la server");
    return false;
  }
  const auto start = std::chrono::steady_clock::now();
  auto filled = schema_fill(session, *connection.connection(), alias, statement, schema);
  const auto us = std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::steady_clock::now() - start);
  // The count of microseconds is read as a decimal with six places and rounded to three: 1234567
  // gives 1.234567, then 1.235. A failed fill is timed as well.
  connection.time = rt::Decimal::from_units(us.count(), 6).round(3);
  if (!filled) {
    connection.rezult = rt::Value::logical(false);
    connection.tally = 0;
    // Earlier errors are dropped first, so the list handed to aex holds this failure alone.
    session.clear_errors();
    session.note_error(filled.error());
    lib::aex(messages, session.errors());
    return false;
  }
  connection.rezult = rt::Value::logical(true);
  connection.tally = static_cast<long long>(*filled);
  connection.acinfo = {{rt::ascii_upper(alias), connection.tally}};
  return true;
}

rt::Result<QcmdResult> qcmd(QcmdEnv& env, std::string_view statement, std::string_view options) {
  const int caller_area = env.session.selected();
  const SqcmdOptions o = SqcmdOptions::parse(options, false);
  std::optional<int> n;
  if (o.provider) n = o.provider_number();
  MYSQL* c = env.connection ? env.connection(n) : nullptr;
  // Nothing on the connection has been changed yet, so this error leaves it as it was.
  if (!c) {
    return rt::Error(
        rt::err::kConnectionHandleInvalid,
        n ? fmt::format("The query program has no connection {} for \"{}\"", *n, statement)
          : fmt::format("The query program has no connection for \"{}\"", statement));
  }
  c->quiet = o.quiet;
  const std::string msg = c->msg;
  if (o.wait_text) c->msg = *o.wait_text;
  const std::string cmd = c->cmd;
  const bool useca = c->useca;
  const rt::Decimal time = c->time;
  c->useca = false;
  if (o.schema) {
    // The returned flag is not used: a failed fill reaches the caller as rezult false inside an
    // otherwise successful result.
    qca(env.session, env.messages, *c, statement, *o.schema, o.cursor());
  } else {
    c->makecmd(statement, o.cursor());
    c->run(env.session);
  }
  c->cmd = cmd;
  c->useca = useca;
  c->msg = msg;
  if (o.oldtime) c->time = time;
  // A run that left no cursor is not browsed. For alias x and two rows the title is the
  // connection's pinfo, then [x] #2 and the seconds; with /oldtime those are the earlier seconds,
  // since time is already back.
  if (o.dobrow && env.screen && env.session.used(c->into)) {
    std::string title = c->pinfo();
    if (o.alias) title += " [" + *o.alias + "]";
    if (c->tally != 0) title += " #" + std::to_string(c->tally);
    title += " " + c->time.to_string() + "sec";
    env.screen->browse(env.session, c->into, title);
  }
  if (!o.selrez) (void)env.session.select(caller_area);
  auto object = std::make_shared<ConnectionObject>(*c);
  QcmdResult r{c, rt::Value::object(object)};
  // Evaluated after the restore, so <.cmd> gives the connection's own command and not the
  // statement just run. An error here replaces the result but undoes nothing the statement did.
  if (o.expr) {
    auto v = eval_on(*object, *o.expr, env.session.settings());
    if (!v) return v.error();
    r.value = std::move(*v);
  }
  return r;
}

}  // namespace sql
