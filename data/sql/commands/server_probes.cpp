/*
 * Turns names, modes and column types into checked SQL text and sends it through sqcmd to look for
 * or change objects on the server. The probes share one path: the public function picks a kind,
 * probe_statement writes the statement or refuses, and `probe` runs it and looks at the row count.
 * The functions that change a table or trigger check their arguments before their first statement
 * goes out and report a bad one through `refuse`. Nothing is remembered here between calls; the
 * connection, messages and work areas all come in through SqcmdEnv.
 */
#include "data/sql/commands/server_probes.h"

#include <fmt/format.h>

#include <vector>

#include "data/sql/statement_text/names.h"
#include "runtime/value/ascii.h"
#include "runtime/value/blanks.h"

namespace sql {
namespace {

constexpr std::string_view kErrorTitle = "Eroare SQL";

// Mysql and Sqs differ only in how procedures and functions are looked up; for the other kinds it
// matters only that the mode is not None.
enum class Mode { None, Mysql, Sqs };

struct ParsedMode {
  Mode mode = Mode::None;
  bool alldb = false;
};

ParsedMode parse_mode(std::string_view text) {
  // Folding the case first lets "MySQL/alldb" give Mysql with alldb set, while "mssql" has neither
  // beginning and stays None.
  const std::string m = rt::ascii_lower(text);
  ParsedMode p;
  if (m.starts_with("mysql")) {
    p.mode = Mode::Mysql;
  } else if (m.starts_with("sqs")) {
    p.mode = Mode::Sqs;
  }
  p.alldb = m.find("/alldb") != std::string::npos;
  return p;
}

// A name written inside a text literal: a plain name, or for a LIKE pattern also "%".
rt::Status literal_name(std::string_view name, std::string_view what, bool pattern = false) {
  // The check runs on a copy in which each "%" became "_", so "fis%" is judged as "fis_". The
  // caller still writes the original name into its statement, and the error quotes the original
  // too.
  std::string probe(name);
  if (pattern)
    for (char& c : probe)
      if (c == '%') c = '_';
  if (!is_plain_name(probe))
    return rt::Error(rt::err::kSyntax, fmt::format("{} \"{}\" is not a name", what, name));
  return {};
}

// A column definition's type text: no quotes, semicolons or comment marks can reach the
// statement through it, and a comma only inside balanced parentheses (`decimal(12,2)`), so
// the text cannot add another clause to the alter statement.
bool is_column_type(std::string_view type) {
  if (rt::trim_blanks(type).empty()) return false;
  int depth = 0;
  for (char c : type) {
    // A whitelist: a quote, semicolon, backquote, "-", "/" or line break fails here, which also
    // rules out a negative or quoted default.
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == ' ' || c == '_' || c == ',' || c == '(' || c == ')';
    if (!ok) return false;
    if (c == '(') ++depth;
    // Checked at every ")", not just at the end: in "a) , b (c" the parentheses add up to zero,
    // yet the first one closes what was never opened.
    if (c == ')' && --depth < 0) return false;
    // In "decimal(12,2)" the comma is met at depth 1 and passes; in "int, drop column x" it is met
    // at depth 0 and would begin a new clause.
    if (c == ',' && depth == 0) return false;
  }
  return depth == 0;
}

// Returns false in every case, so a caller can show the error and leave in one `return
// refuse(...)`.
bool refuse(SqcmdEnv& env, const rt::Error& e) {
  env.messages.msgbox(kErrorTitle, {e.message});
  return false;
}

// Quotes its arguments as they come, so name and database must have passed literal_name before the
// call. `type` is expected in upper case, as the information_schema comparison uses it; the `show`
// form lowers it.
std::string routine_statement(std::string_view type, std::string_view name, const ParsedMode& m,
                              std::string_view database) {
  std::string s;
  if (m.mode == Mode::Mysql) {
    s = fmt::format("show {} status where name='{}'", rt::ascii_lower(type), name);
    if (!m.alldb) s += fmt::format(" and db='{}'", database);
  } else {
    // information_schema rather than the mysql.proc table: servers since MySQL 8 have no
    // such table, and it needs rights on the mysql database that an account rarely has.
    s = fmt::format(
        "select routine_name from information_schema.routines where routine_type='{}' and "
        "routine_name='{}'",
        type, name);
    if (!m.alldb) s += fmt::format(" and routine_schema='{}'", database);
  }
  return s;
}

// Empty without a server object. A probe that needs the database is then refused, because an empty
// text is not a name.
std::string database_of(const SqcmdEnv& env) { return env.sqs ? env.sqs->db() : std::string(); }

// Runs a probe: whether its statement found a row.
bool probe(SqcmdEnv& env, ProbeKind kind, std::string_view name, std::string_view mode) {
  auto statement = probe_statement(kind, name, mode, database_of(env));
  if (!statement) return refuse(env, statement.error());
  // A mode that asks for no statement is a plain false without a message, unlike the refused name
  // above.
  if (!*statement) return false;
  const SqcmdResult r = sqcmd(env, **statement);
  // Both conditions are needed: a statement that succeeds without rows means "not found", and a
  // failed one must not count as found.
  return r.command->ok() && r.command->tally > 0;
}

// The trimmed, checked items of a comma list of column names, back-quoted.
rt::Result<std::vector<std::string>> quoted_columns(std::string_view list) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= list.size()) {
    size_t comma = list.find(',', start);
    if (comma == std::string_view::npos) comma = list.size();
    const std::string_view item = rt::trim_blanks(list.substr(start, comma - start));
    // Steps past the comma before any `continue`. For the last item `comma` is the list's size, so
    // `start` ends one beyond it and the loop stops.
    start = comma + 1;
    // Doubled or trailing commas are skipped, so "a,,b," gives two columns and a list of blanks
    // gives an empty result, not an error.
    if (item.empty()) continue;
    // One bad item refuses the whole list, so the caller never works on part of it.
    if (!is_plain_name(item))
      return rt::Error(rt::err::kSyntax, fmt::format("column \"{}\" is not a name", item));
    auto q = backquoted(item);
    if (!q) return q.error();
    out.push_back(std::move(*q));
  }
  return out;
}

}  // namespace

rt::Result<std::optional<std::string>> probe_statement(ProbeKind kind, std::string_view name,
                                                       std::string_view mode,
                                                       std::string_view database) {
  const ParsedMode m = parse_mode(mode);
  if (m.mode == Mode::None) return std::optional<std::string>();
  // Only the table probe allows "%", as only its statement uses `like`; the others compare with
  // "=".
  if (auto ok = literal_name(name, "name", kind == ProbeKind::Table); !ok) return ok.error();
  // Func always filters by database, so "/alldb" does not release it from this check. Tables and
  // triggers are looked up without naming a database, so theirs is not checked.
  const bool needs_db = kind == ProbeKind::Func ||
                        ((kind == ProbeKind::Procedure || kind == ProbeKind::Function) && !m.alldb);
  if (needs_db) {
    if (auto ok = literal_name(database, "database"); !ok) return ok.error();
  }
  switch (kind) {
    case ProbeKind::Table:
      return std::optional<std::string>(fmt::format("show tables like '{}'", name));
    case ProbeKind::Procedure:
      return std::optional<std::string>(routine_statement("PROCEDURE", name, m, database));
    case ProbeKind::Function:
      return std::optional<std::string>(routine_statement("FUNCTION", name, m, database));
    case ProbeKind::Func:
      return std::optional<std::string>(
          fmt::format("show function status where name='{}' and db='{}'", name, database));
    case ProbeKind::Trigger:
      return std::optional<std::string>(fmt::format("show triggers where `trigger`='{}'", name));
  }
  // Each kind above returns by itself; this covers a value outside the enumeration, treated like a
  // mode that asks for no statement.
  return std::optional<std::string>();
}

bool existstable(SqcmdEnv& env, std::string_view table, std::string_view mode) {
  return probe(env, ProbeKind::Table, table, mode);
}

bool isprocedure(SqcmdEnv& env, std::string_view name, std::string_view mode) {
  return probe(env, ProbeKind::Procedure, name, mode);
}

bool isfunction(SqcmdEnv& env, std::string_view name, std::string_view mode) {
  return probe(env, ProbeKind::Function, name, mode);
}

bool isfunc(SqcmdEnv& env, std::string_view name, std::string_view mode) {
  return probe(env, ProbeKind::Func, name, mode);
}

bool istrigger(SqcmdEnv& env, std::string_view name, std::string_view mode) {
  return probe(env, ProbeKind::Trigger, name, mode);
}

rt::Result<std::string> trigger_statement(std::string_view name, std::string_view timing,
                                          std::string_view table, std::string_view body) {
  auto n = backquoted(name);
  // Quoting alone is not enough: backquoted also takes a qualified name, as chkfieldg passes it.
  // The plain check keeps this a single name, which crea_trig relies on when it puts it between
  // back-quotes itself.
  if (!n || !is_plain_name(name))
    return rt::Error(rt::err::kSyntax, fmt::format("trigger \"{}\" is not a name", name));
  auto t = backquoted(table);
  if (!t) return t.error();
  std::vector<std::string> words;
  const std::string lower = rt::ascii_lower(timing);
  size_t i = 0;
  // Splits on runs of blanks, so "AFTER  update" gives "after" and "update". Trailing blanks leave
  // `end` equal to `i` and add no word.
  while (i < lower.size()) {
    while (i < lower.size() && lower[i] == ' ') ++i;
    const size_t j = lower.find(' ', i);
    const size_t end = j == std::string::npos ? lower.size() : j;
    if (end > i) words.push_back(lower.substr(i, end - i));
    i = end;
  }
  // The statement is written from these words, so only the six listed combinations can reach it;
  // extra text makes a third word and is refused.
  const bool ok = words.size() == 2 && (words[0] == "before" || words[0] == "after") &&
                  (words[1] == "insert" || words[1] == "update" || words[1] == "delete");
  if (!ok)
    return rt::Error(rt::err::kSyntax,
                     fmt::format("trigger \"{}\": \"{}\" is not a trigger time", name, timing));
  // Blanks and line ends may alternate, so blanks are trimmed again after each removed character:
  // "set @n = 1; \r\n" loses the LF, the CR and then the blank, which brings the ";" to the end
  // for the step below.
  std::string_view b = rt::trim_right_blanks(body);
  while (!b.empty() && (b.back() == '\r' || b.back() == '\n' || b.back() == '\t'))
    b = rt::trim_right_blanks(b.substr(0, b.size() - 1));
  // A body that ends its last statement itself would otherwise leave an empty statement
  // before "end", which the server refuses.
  if (!b.empty() && b.back() == ';') b.remove_suffix(1);
  return fmt::format("create trigger {} {} {} on {} for each row begin\r\n{}; end;", *n, words[0],
                     words[1], *t, b);
}

bool crea_trig(SqcmdEnv& env, std::string_view name, std::string_view timing,
               std::string_view table, std::string_view body, bool forced) {
  // Built before anything is sent, so a bad timing or table name is refused while an existing
  // trigger is still in place, even with `forced`.
  auto statement = trigger_statement(name, timing, table, body);
  if (!statement) return refuse(env, statement.error());
  if (forced) sqcmd(env, fmt::format("drop trigger if exists `{}`", name));
  // Also covers a forced drop that did not work: its result is not looked at, but a trigger still
  // present is found here.
  if (istrigger(env, name)) return false;
  if (!sqcmd(env, *statement).command->ok()) return false;
  env.messages.ww(0.8, "trigger " + rt::ascii_upper(name) + " created");
  return true;
}

bool dropcolumns(SqcmdEnv& env, std::string_view table, std::string_view fields) {
  auto t = backquoted(table);
  if (!t) return refuse(env, t.error());
  auto columns = quoted_columns(fields);
  if (!columns) return refuse(env, columns.error());
  // Without this an empty list would send an `alter table` with no clause.
  if (columns->empty()) return false;
  std::string s = "alter table " + *t + " ";
  // For "dflag, ix" the clauses become "drop column `dflag`, drop column `ix`".
  for (size_t i = 0; i < columns->size(); ++i) {
    if (i) s += ", ";
    s += "drop column " + (*columns)[i];
  }
  return sqcmd(env, s).command->ok();
}

bool clonefield(SqcmdEnv& env, std::string_view table, std::string_view field,
                std::string_view copy) {
  // Without a copy name, "suma" is cloned to "suma_".
  const std::string copy_name = copy.empty() ? std::string(field) + "_" : std::string(copy);
  auto t = backquoted(table);
  if (!t) return refuse(env, t.error());
  // Both names are checked before the first statement: the field goes into a text literal, the
  // copy between back-quotes, and neither is escaped later.
  if (auto ok = literal_name(field, "column"); !ok) return refuse(env, ok.error());
  if (auto ok = literal_name(copy_name, "column"); !ok) return refuse(env, ok.error());
  const SqcmdResult found =
      sqcmd(env, fmt::format("show columns from {} where field='{}'", *t, field));
  if (!found.command->ok() || found.command->tally <= 0) return false;
  // The rows are read from the cursor the command names, so this must happen before another sqcmd
  // call can replace them.
  rt::WorkArea* result = env.session.area(found.command->cname);
  if (!result) return false;
  // This column holds the bare type, such as "int(11)". Whether the original allows nulls, its
  // default, key and auto_increment are reported elsewhere and do not reach the copy.
  auto type = result->value("type");
  if (!type || !type->is_text()) return false;
  // The type text comes from the server's own catalogue (it may hold the quoted members of
  // an enum), so it is written back as the server gave it.
  const std::string_view type_text = rt::trim_blanks(type->text());
  if (type_text.empty()) return false;
  return sqcmd(env, fmt::format("alter table {} add column `{}` {}", *t, copy_name, type_text))
      .command->ok();
}

bool chkfieldg(SqcmdEnv& env, std::string_view database, std::string_view table,
               std::string_view field, std::string_view type) {
  const std::string shown =
      database.empty() ? std::string(table) : std::string(database) + "." + std::string(table);
  auto target = backquoted(shown);
  // The joined name can be quoted as a qualified one, so each part is also checked alone;
  // otherwise a table given as "a.b" with no database would pass.
  if (!target || !is_plain_name(table) || (!database.empty() && !is_plain_name(database)))
    return refuse(env,
                  rt::Error(rt::err::kSyntax, fmt::format("table \"{}\" is not a name", shown)));
  if (auto ok = literal_name(field, "column"); !ok) return refuse(env, ok.error());
  // Checked before the column is looked up, so a bad type is refused even when the column already
  // exists.
  if (!is_column_type(type))
    return refuse(env, rt::Error(rt::err::kSyntax,
                                 fmt::format("column \"{}\" of table \"{}\": \"{}\" is not a type",
                                             field, shown, type)));
  // Matched as a name, not as a LIKE pattern: "no_" must not find a column "nos".
  const SqcmdResult found =
      sqcmd(env, fmt::format("show columns from {} where field='{}'", *target, field));
  if (found.command->ok() && found.command->tally > 0) return true;
  // Answer 2 is yes; every other answer leaves the table alone.
  if (env.messages.nuda("Adaugati campul (" + std::string(field) + ") la tabela [" + shown +
                        "] ?") != 2)
    return false;
  // The type goes in unquoted, which is why is_column_type had to accept it first.
  if (sqcmd(env, fmt::format("alter table {} add column `{}` {}", *target, field, type))
          .command->ok())
    return true;
  env.messages.ww(-1,
                  "Actualizare structuri la tabela " + rt::ascii_upper(shown) + " nu s-a efectuat");
  return false;
}

}  // namespace sql
