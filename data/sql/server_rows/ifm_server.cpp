/*
 * Builds and runs one parameterised INSERT from the values the caller's session holds for the
 * columns of a catalogue table. ifm1 resolves the target, walks the catalogue fields while growing
 * the column list, the markers and the value vector in step, and asks for a connection once there
 * is something to send. ifmu wraps it and decides which number the caller gets back. Failures
 * leave ifm1 through one lambda that shows the text and yields 0, which ifmu takes as its signal
 * to stop.
 */
#include "data/sql/server_rows/ifm_server.h"

#include <fmt/format.h>

#include <cctype>

#include "data/sql/statement_text/names.h"
#include "runtime/expr/expression.h"
#include "runtime/odbc/pass_through.h"
#include "runtime/value/ascii.h"

namespace sql {
namespace {

// A name that cannot be compiled or evaluated counts as absent, not as an error, which lets ifm1
// go on to the page object. The "m." prefix keeps the lookup to memory variables, so a table field
// of the same name is not taken instead.
std::optional<rt::Value> variable(rt::Session& session, std::string_view name) {
  auto e = rt::Expression::compile("m." + std::string(name), session.settings());
  if (!e) return std::nullopt;
  auto v = e->eval(session, session.settings());
  if (!v) return std::nullopt;
  return std::move(v).value();
}

rt::Value bound(rt::Value v) {
  if (v.type() == rt::Type::Character && !v.is_null()) {
    std::string t = v.text();
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return rt::Value::character(t);
  }
  return v;
}

}  // namespace

std::string ifm_target(std::string_view f, const IfmContext& context) {
  if (rt::ascii_iequal(f, "tran")) {
    if (context.ectran) return "ctran";
    if (context.eftran) return "ftran";
    if (context.etranrx) return "tran_rx";
  }
  if (rt::ascii_iequal(f, "fmdc")) return "fismat";
  return std::string(f);
}

long long ifm1(const CommandEnv& env, SQS& sqs, const Vztru& catalogue, std::string_view f,
               const IfmContext& context) {
  const std::string target = ifm_target(f, context);
  auto fail = [&](const std::string& text) -> long long {
    env.messages.msgbox("", {text});
    return 0;
  };
  const VZ_ACTSTRU* t = catalogue.get(rt::ascii_upper(target));
  if (!t) return fail(fmt::format("The table {} is not in the structure catalogue", target));
  auto table = backquoted(t->table);
  if (!table) return fail(table.error().message);
  std::string cols, marks;
  std::vector<rt::Value> values;
  for (const lib::DB_FIELD& field : t->fields.fields()) {
    if (field.autoinc) continue;
    std::optional<rt::Value> v = variable(env.session, rt::ascii_lower(field.name));
    if (!v && context.page_property)
      v = context.page_property(t->table, rt::ascii_lower(field.name));
    if (!v) continue;
    // A date box left empty holds a blank text: the column takes the empty date.
    const char type = static_cast<char>(std::toupper(static_cast<unsigned char>(field.ftype)));
    if ((type == 'D' || type == 'T') && v->type() == rt::Type::Character &&
        v->text().find_first_not_of(' ') == std::string::npos)
      v = type == 'D' ? rt::Value::date(rt::Date()) : rt::Value::datetime(rt::DateTime());
    auto col = backquoted(field.name);
    if (!col) return fail(col.error().message);
    cols += (cols.empty() ? "" : ",") + *col;
    // The marker number is the value's index, read before the push below: the third column sent
    // gets ?p2. Skipped fields use up no number.
    marks += fmt::format("{}?p{}", marks.empty() ? "" : ",", values.size());
    values.push_back(bound(std::move(*v)));
  }
  if (values.empty()) return fail(fmt::format("Nothing to insert into {}", t->table));
  rt::odbc::Connection* c = sqs.connection();
  if (!c && sqs.doconnect()) c = sqs.connection();
  if (!c) return fail(fmt::format("{}: no server connection", t->table));
  const std::string sql = fmt::format("INSERT INTO {} ({}) VALUES ({})", *table, cols, marks);
  auto r = rt::odbc::sqlexec(*c, sql, [&values](std::string_view name) -> std::optional<rt::Value> {
    // The name comes without its question mark, so dropping the leading p leaves the index: p2
    // gives values[2].
    const size_t i = static_cast<size_t>(std::stoul(std::string(name.substr(1))));
    if (i >= values.size()) return std::nullopt;
    return values[i];
  });
  if (!r) return fail(r.error().message);
  return r->affected_rows;
}

long long ifmu(const CommandEnv& env, SQS& sqs, const Vztru& catalogue, FirmViews* views,
               std::string_view f, bool fetraut, long long current_no, const IfmContext& context) {
  const long long added = ifm1(env, sqs, catalogue, f, context);
  if (added <= 0) return 0;
  // An automatic kind leaves here, before the requery, with the number it passed in.
  if (fetraut) return current_no;
  if (views) {
    if (rt::WorkArea* lines = env.session.area("trann")) {
      if (rt::remote::RemoteCursor* c = remote_cursor(*lines)) (void)views->requery(*c, false);
    }
  }
  return 0;
}

}  // namespace sql
