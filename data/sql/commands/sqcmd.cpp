/*
 * Runs one SQL statement, or a script of them, and hands back a command object carrying the
 * result, row counts, time and error. A single statement goes through run, which remembers the
 * selected work area, picks one of three runners by server kind and options, and leaves the
 * closing steps to finish. Whichever runner is chosen fills in the same SqcmdCommand, while
 * session, messages and the optional screen come in through SqcmdEnv. qcm wraps run with the wait
 * display; qcmdx calls qcm per statement and gathers the command objects in a list.
 */
#include "data/sql/commands/sqcmd.h"

#include <fmt/format.h>

#include <chrono>

#include "data/sql/commands/object_expr.h"
#include "data/sql/commands/ocmds.h"
#include "data/sql/connection/error_array.h"
#include "data/sql/connection/schema_fill.h"
#include "data/sql/statement_text/script_split.h"
#include "lib/window_hooks/form_helpers.h"
#include "lib/window_hooks/wait_pointer.h"
#include "runtime/odbc/diagnostics.h"
#include "runtime/value/ascii.h"

namespace sql {
namespace {

constexpr std::string_view kConnectError = "Eroare de conectare!..";

using Clock = std::chrono::steady_clock;

// The count becomes a decimal with six places and is then rounded to three: 1,234,567 microseconds
// read as 1.235 seconds.
rt::Decimal seconds_since(Clock::time_point start) {
  const auto us = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
  return rt::Decimal::from_units(us.count(), 6).round(3);
}

rt::Value number(long long n) { return rt::Value::numeric(rt::Decimal(n)); }

// A SELECT of the local engine's dialect (keywords may be cut to four letters).
bool is_select(std::string_view statement) {
  size_t i = 0;
  while (i < statement.size() && (statement[i] == ' ' || statement[i] == '\t' ||
                                  statement[i] == '\r' || statement[i] == '\n'))
    ++i;
  size_t j = i;
  while (j < statement.size() && rt::ascii_lower(statement[j]) >= 'a' &&
         rt::ascii_lower(statement[j]) <= 'z')
    ++j;
  const std::string word = rt::ascii_lower(statement.substr(i, j - i));
  // The word is the first run of letters after leading blanks. "SELE" and "select*" pass, "sel" is
  // too short, and "selected" is no prefix of "select".
  return word.size() >= 4 && std::string_view("select").starts_with(word);
}

void fill_error(SqcmdCommand& c, const rt::Error& e, int handle) {
  c.a_err = error_array(e, handle);
}

void run_native(SqcmdEnv& env, SqcmdCommand& c, std::string_view statement) {
  std::string text(statement);
  if (is_select(statement)) text += " into curs " + c.cname;
  c.local = std::make_shared<OCMD>(CommandEnv{env.session, env.messages},
                                   CommandArgs{.type = "", .from = text});
  c.local->run();
  c.time = rt::Decimal::from_double(c.local->time, 3).value_or(rt::Decimal(0));
  c.rezult = number(c.local->rezult.value_or(0));
  c.tally = c.local->tally;
  // used() alone would not do: a cursor of that name left open by an earlier run would make an
  // UPDATE look as if it had produced a result.
  if (env.session.used(c.cname) && is_select(statement)) {
    c.acinfo.push_back({rt::ascii_upper(c.cname), c.tally});
  } else {
    c.acinfo.push_back({"", c.tally});
  }
}

void run_server(SqcmdEnv& env, SqcmdCommand& c, SQS* sqs, std::string_view statement,
                const SqcmdOptions& o) {
  if (!sqs) {
    env.messages.warn(kConnectError);
    return;
  }
  c.server = std::make_shared<SQSCMD>(CommandEnv{env.session, env.messages}, *sqs, "",
                                      std::string(statement));
  c.server->cname = c.cname;
  c.server->showerror = !o.noerrors;
  c.server->run();
  c.rezult = number(c.server->rezult.value_or(0));
  c.time = rt::Decimal::from_double(c.server->time, 3).value_or(rt::Decimal(0));
  c.acinfo = c.server->acinfo;
  // With several results the tally is that of the first one; the others are read from acinfo.
  c.tally = c.acinfo.empty() ? 0 : c.acinfo.front().rows;
  if (const auto& e = c.server->a_err) {
    // This order fixes what a_err(1) to a_err(7) mean. call_method accepts subscripts up to 7 and
    // indexes straight into the vector, so a shorter list would be read past its end.
    c.a_err = {number(e->number),
               rt::Value::character(e->message),
               rt::Value::character(e->driver_text),
               rt::Value::character(e->sql_state),
               number(e->native),
               number(e->handle),
               rt::Value::character(e->extra)};
  }
  // A failed run must not report rows: a count of 5 from the first result becomes 0, while -1
  // stays -1.
  if (!succeeded(c.rezult)) c.tally = std::min<long long>(c.tally, 0);
}

void run_schema(SqcmdEnv& env, SqcmdCommand& c, SQS* sqs, std::string_view statement,
                const SqcmdOptions& o) {
  c.kind = SqcmdCommand::Kind::Schema;
  // Set before the early returns below, so that a run without a connection reads as false and not
  // as the null rezult starts with.
  c.rezult = rt::Value::logical(false);
  SQS* source = sqs;
  // A numbered server object replaces the default one, even when there is no default. Text that is
  // no number, as in (x), leaves sqs in charge.
  if (const auto n = o.provider_number()) {
    source = env.server_object ? env.server_object(*n) : nullptr;
  }
  if (!source) {
    env.messages.warn(kConnectError);
    return;
  }
  if (!source->connection() && !source->doconnect()) return;
  rt::odbc::Connection* link = source->connection();
  if (!link) return;
  const auto start = Clock::now();
  auto filled = schema_fill(env.session, *link, c.cname, statement, *o.schema);
  c.time = seconds_since(start);
  if (!filled) {
    fill_error(c, filled.error(), source->sh());
    // The session's error list is emptied first because aex is handed the whole list and should
    // show this failure without older ones.
    env.session.clear_errors();
    env.session.note_error(filled.error());
    lib::aex(env.messages, env.session.errors());
    return;
  }
  c.rezult = rt::Value::logical(true);
  c.tally = static_cast<long long>(*filled);
  c.acinfo.push_back({rt::ascii_upper(c.cname), c.tally});
}

SqcmdResult finish(SqcmdEnv& env, std::shared_ptr<SqcmdCommand> c, const SqcmdOptions& o,
                   int caller_area) {
  if (o.dobrow && env.screen && c->ok() && env.session.used(c->cname)) {
    env.screen->browse(env.session, c->cname, c->time.to_string());
  }
  if (!o.selrez) (void)env.session.select(caller_area);
  SqcmdResult r{c, rt::Value::object(c)};
  // Evaluated after the work area is reselected, so that a throw from here still leaves the
  // caller's area selected unless /selrez was given.
  if (o.expr) {
    auto v = eval_on(*c, *o.expr, env.session.settings());
    if (!v) throw rt::Exception(v.error());
    r.value = std::move(*v);
  }
  return r;
}

SqcmdResult run(SqcmdEnv& env, std::string_view statement, const SqcmdOptions& o,
                SQS* server_object) {
  const int caller_area = env.session.selected();
  // The argument counts only when the session has a server object of its own; with env.sqs null it
  // is ignored and sqs is null.
  SQS* sqs = env.sqs && server_object ? server_object : env.sqs;
  auto c = std::make_shared<SqcmdCommand>();
  c->cmd = std::string(statement);
  c->name = c->cmd;
  c->cname = o.cursor();
  // Native is tested first, so {schema} has no effect there. A null sqs can still reach
  // run_schema, where (n) may supply the server object.
  if (sqs && sqs->server() == ServerKind::Native) {
    c->kind = SqcmdCommand::Kind::Native;
    run_native(env, *c, statement);
  } else if (o.schema) {
    run_schema(env, *c, sqs, statement, o);
  } else {
    run_server(env, *c, sqs, statement, o);
  }
  return finish(env, std::move(c), o, caller_area);
}

}  // namespace

bool SqcmdCommand::ok() const { return succeeded(rezult); }

// acinfo and a_err are announced here but not answered by get_property: they are arrays, read with
// a subscript through call_method.
bool SqcmdCommand::has_member(std::string_view n) const {
  return n == "cmd" || n == "name" || n == "cname" || n == "rezult" || n == "tally" ||
         n == "time" || n == "acinfo" || n == "a_err";
}

rt::Result<rt::Value> SqcmdCommand::get_property(std::string_view n) const {
  if (n == "cmd") return rt::Value::character(cmd);
  if (n == "name") return rt::Value::character(name);
  if (n == "cname") return rt::Value::character(cname);
  if (n == "rezult") return rezult;
  if (n == "tally") return number(tally);
  if (n == "time") return rt::Value::numeric(time);
  return rt::Error(rt::err::kVariableNotFound,
                   fmt::format("'{}' is no property of the command object", n));
}

rt::Status SqcmdCommand::set_property(std::string_view n, rt::Value v) {
  if (n == "name" && v.is_text()) {
    name = v.text();
    return {};
  }
  return rt::Error(rt::err::kVariableNotFound,
                   fmt::format("'{}' cannot be set on the command object", n));
}

rt::Status SqcmdCommand::add_property(std::string_view n, rt::Value v) {
  // Nothing new can be added: the call is handled as an assignment, so anything but a text for
  // name fails.
  return set_property(n, std::move(v));
}

rt::Result<rt::Value> SqcmdCommand::call_method(std::string_view n,
                                                std::span<const rt::Value> args) {
  auto index = [&](size_t i) -> long long {
    return i < args.size() && args[i].is_number() ? args[i].number().to_int64() : 0;
  };
  const auto out_of_range = [&] {
    return rt::Error(rt::err::kInvalidSubscript,
                     fmt::format("The command object's array '{}': subscript out of range", n));
  };
  if (n == "acinfo" && (args.size() == 1 || args.size() == 2)) return acinfo_element(acinfo, args);
  if (n == "a_err" && args.size() == 1) {
    const long long e = index(0);
    // The range is checked before the empty case: after a run without an error a_err(8) still
    // fails, while a_err(1) gives .F.
    if (e < 1 || e > 7) return out_of_range();
    if (a_err.empty()) return rt::Value::logical(false);
    return a_err[static_cast<size_t>(e - 1)];
  }
  return rt::Error(rt::err::kVariableNotFound,
                   fmt::format("'{}' is no method of the command object", n));
}

rt::Result<rt::Value> acinfo_element(const std::vector<rt::remote::ResultCount>& acinfo,
                                     std::span<const rt::Value> args) {
  auto index = [&](size_t i) -> long long {
    // A missing or non-numeric argument becomes 0, which lies below the first valid subscript and
    // so ends in the range error.
    return i < args.size() && args[i].is_number() ? args[i].number().to_int64() : 0;
  };
  const size_t rows = std::max<size_t>(4, acinfo.size());
  long long e = index(0);
  // Row and column are flattened row by row, counting from 1: acinfo(2,1) becomes (2-1)*2+1 = 3,
  // the same element as acinfo(3), the second result's alias.
  if (args.size() == 2) e = (index(0) - 1) * 2 + index(1);
  // The column needs its own check, since acinfo(1,3) would otherwise flatten to 3 and silently
  // read row 2.
  if (args.empty() || args.size() > 2 || e < 1 || static_cast<size_t>(e) > rows * 2 ||
      (args.size() == 2 && (index(1) < 1 || index(1) > 2)))
    return rt::Error(rt::err::kInvalidSubscript,
                     "The count array 'acinfo': subscript out of range");
  const size_t row = static_cast<size_t>(e - 1) / 2;
  // With one result, elements 3 to 8 exist but are unused and give .F.; element 9 has already
  // failed above.
  if (row >= acinfo.size()) return rt::Value::logical(false);
  return (e % 2 == 1) ? rt::Value::character(acinfo[row].alias) : number(acinfo[row].rows);
}

SqcmdResult sqcmd(SqcmdEnv& env, std::string_view statement, std::string_view options,
                  SQS* server_object) {
  return run(env, statement, SqcmdOptions::parse(options), server_object);
}

SqcmdResult sqcmd(SqcmdEnv& env, std::string_view statement, const SqcmdOptions& options,
                  SQS* server_object) {
  return run(env, statement, options, server_object);
}

SqcmdResult qcm(SqcmdEnv& env, std::string_view statement, std::string_view options) {
  const SqcmdOptions o = SqcmdOptions::parse(options);
  // Presence is tested, not length: an empty wait text still takes the path below. Without one,
  // /log writes nothing here.
  if (!o.wait_text) return run(env, statement, o, nullptr);
  lib::MPOINT pointer("counter");
  lib::MPOINT::Guard waiting(pointer, env.messages.screen());
  std::string caption;
  if (env.screen) {
    caption = env.screen->caption();
    env.screen->set_caption(*o.wait_text);
    if (o.log) env.screen->show(*o.wait_text + "->");
  }
  // The caption comes back also when the run throws.
  struct Restore {
    // Holds a reference to caption, which must therefore be declared before it and so outlive it.
    SqcmdScreen* screen;
    const std::string& caption;
    ~Restore() {
      if (screen) screen->set_caption(caption);
    }
  } restore{env.screen, caption};
  SqcmdResult r = run(env, statement, o, nullptr);
  if (env.screen && o.log) {
    env.screen->show(
        fmt::format("\t-< {} sec #{}\r\n", r.command->time.to_string(), r.command->tally));
  }
  return r;
}

rt::Result<QcmdxResult> qcmdx(SqcmdEnv& env, std::string_view script, std::string_view options,
                              std::string_view per_statement, bool forced) {
  const std::string delimiter = script_delimiter(options);
  auto statements = split_script(script, delimiter);
  if (!statements) return statements.error();
  std::vector<std::string> each;
  if (!per_statement.empty()) each = split_options(per_statement, delimiter);
  auto list = std::make_shared<QCMDX>();
  for (size_t i = 0; i < statements->size(); ++i) {
    std::string o;
    // Without per-statement options only the last statement gets the script's options. For three
    // statements and "/dobrow<.count>" the first two run with none and the third with "/dobrow";
    // the expression is held back for the list.
    if (per_statement.empty()) {
      if (i + 1 == statements->size()) o = without_expr(options);
    } else if (i < each.size()) {
      o = each[i];
    }
    SqcmdResult r = qcm(env, (*statements)[i], o);
    (void)list->add(rt::Value::object(r.command), std::to_string(i + 1));
    // The failed command is already in the list at this point, so the caller finds it as the last
    // entry.
    if (!r.command->ok() && !forced) break;
  }
  list->finish();
  QcmdxResult out{list, rt::Value::object(list)};
  const SqcmdOptions o = SqcmdOptions::parse(options);
  if (o.expr) {
    auto v = eval_on(*list, *o.expr, env.session.settings());
    // Returned as an error, whereas finish throws when a single statement's expression does not
    // evaluate.
    if (!v) return v.error();
    out.value = std::move(*v);
  }
  return out;
}

}  // namespace sql
