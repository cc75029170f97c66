/*
 * Composes one SQL statement from named parts, runs it on the session and reports the count.
 * prepare() has setcmd() write `cmd`; run() prepares if needed, then calls docmd() and
 * domessage(). A composition failure is kept in `error` and makes run() return false, while a
 * local statement that fails as it runs throws. setcmd() also leaves into_own_array_ and run_text_
 * for docmd(), so the two must agree.
 */
#include "data/sql/commands/ocmd.h"

#include <fmt/format.h>

#include "data/sql/statement_text/names.h"
#include "runtime/dbc/container.h"
#include "runtime/sql/session_source.h"
#include "runtime/value/ascii.h"
#include "runtime/value/blanks.h"

namespace sql {

namespace {

std::string trimmed(std::string_view s) { return std::string(rt::trim_blanks(s)); }

// Expects the type in lower case. The word reaches the count message through `caction`; a type
// without its own word, such as "cv", gets "operate".
std::string verb_of(const std::string& type) {
  if (type == "u") return "actualizate";
  if (type == "s") return "selectate";
  if (type == "i" || type == "is") return "inserate";
  return "operate";
}

// Splits at `sep` outside quotes and parentheses; `first_only` stops at the first one.
std::vector<std::string> split_top(std::string_view text, char sep, bool first_only) {
  std::vector<std::string> parts;
  std::string cur;
  int depth = 0;
  char quote = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '\'' || c == '"' || c == '`') {
      quote = c;
    } else if (c == '(' || c == '[') {
      ++depth;
    } else if ((c == ')' || c == ']') && depth > 0) {
      --depth;
    } else if (c == sep && depth == 0 &&
               !(sep == '=' && ((i + 1 < text.size() && text[i + 1] == '=') ||
                                (i > 0 && (text[i - 1] == '<' || text[i - 1] == '>' ||
                                           text[i - 1] == '!' || text[i - 1] == '='))))) {
      // An equal sign that is part of `==`, `<=`, `>=` or `!=` does not get here: with first_only,
      // `a = b == c` splits into `a ` and ` b == c`.
      parts.push_back(cur);
      cur.clear();
      if (first_only) {
        parts.emplace_back(text.substr(i + 1));
        return parts;
      }
      continue;
    }
    cur += c;
  }
  parts.push_back(cur);
  return parts;
}

}  // namespace

OCMD::OCMD(CommandEnv env, const CommandArgs& args, Deferred) : env_(std::move(env)) {
  type = rt::ascii_lower(trimmed(args.type));
  // Read from the type as given, because `type` is already in lower case: "S" gives type "s" with
  // dist true, "s" leaves it false.
  dist = !args.type.empty() && args.type.front() >= 'A' && args.type.front() <= 'Z';
  target = args.target;
  from = args.from;
  fields = args.fields;
  flds = args.flds;
  if (type == "i")
    valu = args.wher;
  else
    wher = args.wher;
  ordby = args.ordby;
  showcmd = args.showcmd;
  caction = verb_of(type);
  if (type.empty()) {
    // The text is complete as it stands, so run() must skip prepare() and go straight to docmd().
    cmd = from;
    prepared = true;
  }
}

OCMD::OCMD(CommandEnv env, CommandArgs args) : OCMD(std::move(env), args, Deferred{}) {
  // Inside this constructor the virtual setcmd() resolves to this class's own, so a derived class
  // that overrides it must use the Deferred constructor and prepare later. On failure `prepared`
  // stays false and run() composes again.
  if (args.doprepare && !type.empty()) {
    if (prepare()) prepared = true;
  }
}

void OCMD::append(std::string& part, std::string_view e, std::string_view sep) {
  if (!part.empty()) part += sep;
  part += e;
}

void OCMD::wher_(std::string_view e, std::string_view op) {
  if (wher.empty()) {
    wher = std::string(e);
    return;
  }
  // Joined without parentheses: `a or b` followed by `c` reads `a or b and c`, so a condition
  // holding `or` must bring its own.
  wher += op.empty() ? std::string(" and ") : fmt::format(" {} ", op);
  wher += e;
}

void OCMD::join(const std::string& alias, std::string_view condition, char kind) {
  const std::string key = rt::ascii_lower(alias);
  // A second join on the same alias is dropped even with another condition or kind; `T` and `t`
  // are the same alias.
  if (ljoin.count(key)) return;
  const char k = rt::ascii_lower(kind);
  const char* word = k == 'l' ? "left" : k == 'r' ? "right" : k == 'f' ? "full" : "inner";
  ljoin[key] = Join{k == 'l' || k == 'r' || k == 'f' ? k : 'i', std::string(condition)};
  from += fmt::format(" {} join {} on {}", word, alias, condition);
}

std::vector<std::pair<std::string, std::string>> OCMD::assignments(std::string_view set) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const std::string& item : split_top(set, ',', false)) {
    auto sides = split_top(item, '=', true);
    // An item without an equal sign is skipped, as is one with an empty side below, so it gets no
    // change test, though setcmd() still writes it in SET.
    if (sides.size() != 2) continue;
    const std::string f = trimmed(sides[0]), v = trimmed(sides[1]);
    if (!f.empty() && !v.empty()) out.emplace_back(f, v);
  }
  return out;
}

std::string OCMD::differs(const std::string& field, const std::string& value) const {
  // Exact comparison: the engine's "<>" follows the session's text rule, under which "abc"
  // and "ab" may count as equal and a real change would be skipped. A text field of the
  // target is compared without its padding, so an unchanged row is not counted as changed.
  bool text = false;
  // Needs the target open in the session under that alias; otherwise no field counts as text and
  // the plain `==` is used.
  if (rt::WorkArea* area = env_.session.area(trimmed(target))) {
    const std::string bare =
        field.substr(field.rfind('.') == std::string::npos ? 0 : field.rfind('.') + 1);
    if (auto i = area->table().field_index(bare)) {
      const char t = area->table().structure().fields[*i].type;
      text = t == 'C' || t == 'M' || t == 'V';
    }
  }
  const std::string same = text ? fmt::format("RTRIM({}) == RTRIM({})", field, value)
                                : fmt::format("{} == {}", field, value);
  // A comparison with NULL is itself NULL and would not select the row, so the two IS NULL
  // branches cover NULL to 1 and 1 to NULL; with NULL on both sides neither holds. AND binds
  // tighter than OR, and the outer parentheses keep the whole together.
  return fmt::format(
      "(NOT ({2}) OR {0} IS NULL AND {1} IS NOT NULL OR {0} IS NOT NULL "
      "AND {1} IS NULL)",
      field, value, same);
}

std::string OCMD::changed_condition() const {
  std::string out;
  for (const auto& [f, v] : assignments(set)) append(out, differs(f, v), " or ");
  return out.empty() ? out : "(" + out + ")";
}

std::string OCMD::with_changes(const std::string& w) const {
  if (!changedonly) return w;
  const std::string changed = changed_condition();
  if (changed.empty()) return w;
  // The caller's condition in parentheses: "a or b" must not bind to the change test.
  return w.empty() ? changed : "(" + w + ") and " + changed;
}

rt::Result<std::string> OCMD::target_name() const {
  return checked_name(trimmed(target), "The target");
}

rt::Result<std::string> OCMD::into_target() const {
  const std::string t = trimmed(target);
  if (t.empty()) return std::string();
  const size_t blank = t.find(' ');
  const std::string kind = rt::ascii_upper(t.substr(0, blank));
  std::string rest = blank == std::string::npos ? std::string() : trimmed(t.substr(blank));
  std::string option;
  // `CURSOR x READWRITE` leaves rest `x` and option `READWRITE`; two options would form one string
  // that matches neither.
  if (const size_t b = rest.find(' '); b != std::string::npos) {
    option = rt::ascii_upper(trimmed(rest.substr(b)));
    rest = rest.substr(0, b);
  }
  // A table may be given as a file path, so it has its own character set; the other kinds need a
  // qualified name.
  const bool name_ok = kind == "TABLE"
                           ? !rest.empty() && rest.find_first_not_of(
                                                  "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRS"
                                                  "TUVWXYZ0123456789_$-.:/\\") == std::string::npos
                           : is_qualified_name(rest);
  const bool option_ok =
      option.empty() || (kind == "CURSOR" && (option == "READWRITE" || option == "NOFILTER"));
  if ((kind != "CURSOR" && kind != "TABLE" && kind != "DBF" && kind != "ARRAY") || !name_ok ||
      !option_ok)
    return rt::Error(rt::err::kSyntax,
                     fmt::format("The target \"{}\" is not CURSOR, TABLE or ARRAY and a name", t));
  return " INTO " + t;
}

rt::Status OCMD::prepare(std::optional<std::string> f, std::optional<std::string> w,
                         std::optional<std::string> o) {
  error.reset();
  // A part passed in wins even when empty; only nullopt falls back to the property.
  rt::Status s = setcmd(f ? *f : flds, w ? *w : (type == "i" ? valu : wher), o ? *o : ordby);
  if (!s) {
    error = s.error();
    return s;
  }
  if (showcmd) env_.messages.msgbox("Se va executa comanda:", {cmd});
  return {};
}

rt::Status OCMD::setcmd(const std::string& f, const std::string& w, const std::string& o) {
  // Cleared first, or a select into the own array would leave its text to run in place of a later
  // statement.
  into_own_array_ = false;
  run_text_.clear();
  if (type.empty()) {
    cmd = from;
    return {};
  }
  const std::string where = w.empty() ? std::string() : " WHERE " + w;
  if (type == "s") {
    auto into = into_target();
    if (!into) return into.error();
    std::string body =
        fmt::format("SELECT {}{} FROM {}{}", dist ? "DISTINCT " : "", f, from, where);
    if (!grby.empty()) body += " GROUP BY " + grby;
    if (!o.empty()) body += " ORDER BY " + o;
    cmd = body + *into;
    const std::string t = rt::ascii_lower(trimmed(target));
    if (t == "array arezult" || t == "array this.arezult") {
      // `cmd` keeps the INTO for showing, while run_text_ runs without it, because run_local()
      // copies the rows into arezult itself.
      into_own_array_ = true;
      run_text_ = body;
    }
    return {};
  }
  auto name = target_name();
  if (!name) return name.error();
  if (type == "i") {
    cmd = fmt::format("INSERT INTO {} ({}) VALUES ({})", *name, f, w);
  } else if (type == "is") {
    cmd = fmt::format("INSERT INTO {} ({}) SELECT {} FROM {}{}", *name, f, f, from, where);
  } else if (type == "u") {
    const std::string cond = with_changes(w);
    cmd = fmt::format("UPDATE {} SET {}", *name, set);
    if (!from.empty()) cmd += " FROM " + from;
    if (!cond.empty()) cmd += " WHERE " + cond;
  } else if (type == "cv") {
    // run_view() takes the view's query from behind the first ` AS ` and sets the connection and
    // the sharing itself, so a change to this wording must be matched there.
    cmd = fmt::format("CREATE SQL VIEW {} REMOTE CONNECT CN1 SHARE AS SELECT {} FROM {}{}", *name,
                      f, from, where);
    if (!o.empty()) cmd += " ORDER BY " + o;
  } else {
    return rt::Error(rt::err::kSyntax,
                     fmt::format("Unknown command type \"{}\" for {}", type, trimmed(target)));
  }
  return {};
}

rt::Status OCMD::generate_fields(const std::vector<lib::DB_FIELD>& list) {
  flds.clear();
  for (const lib::DB_FIELD& fd : list) append(flds, fd.descr, ",");
  return {};
}

double OCMD::elapsed(std::chrono::steady_clock::time_point since) const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

bool OCMD::run(std::string_view message) {
  // While `prepared` is false each run composes anew from the current properties; once it is true,
  // `cmd` runs as it is and later changes to the parts have no effect.
  if (!prepared) {
    if (!prepare()) return false;
  } else if (error) {
    return false;
  }
  docmd();
  domessage(message);
  return rezult && *rezult > 0;
}

void OCMD::docmd() {
  const auto start = std::chrono::steady_clock::now();
  if (type == "cv")
    run_view();
  else
    run_local(into_own_array_ ? run_text_ : cmd);
  time = elapsed(start);
}

void OCMD::run_local(const std::string& text) {
  auto r = rt::sql::execute(env_.session, text);
  if (!r) {
    env_.session.note_error(r.error());
    throw rt::Exception(r.error());
  }
  rezult = 1;
  tally = r->tally;
  // No rows leave arezult as it was. Array positions count from 1, hence the + 1 below.
  if (into_own_array_ && !r->rows.empty()) {
    const size_t cols = r->columns.size();
    if (rt::Status s = arezult.dimension(r->rows.size(), cols); !s) throw rt::Exception(s.error());
    for (size_t i = 0; i < r->rows.size(); ++i)
      for (size_t c = 0; c < cols; ++c) (void)arezult.set(i + 1, c + 1, r->rows[i][c]);
  }
}

void OCMD::run_view() {
  if (env_.dbc_path.empty())
    throw rt::Exception(rt::err::kNoTableInUse,
                        fmt::format("No database container is open for the view {}", target));
  rt::dbc::ViewEntry view;
  view.name = trimmed(target);
  view.sql = cmd.substr(cmd.find(" AS ") + 4);
  view.remote = true;
  view.connection = "cn1";
  view.share_connection = true;
  if (rt::Status s = rt::dbc::put_view(env_.dbc_path, view); !s) throw rt::Exception(s.error());
  rezult = 1;
  tally = 0;
}

void OCMD::domessage(std::string_view message) {
  if (nomessage || (tally == 0 && !zeromessage)) return;
  // A caller's message is shown for any type; only an update has a default text, such as `3
  // pozitii actualizate in T in 0.012 secunde `.
  if (!message.empty()) {
    env_.messages.ww(wwtime, message);
    return;
  }
  if (type != "u") return;
  const std::string shown = rt::ascii_upper(mtarget.empty() ? trimmed(target) : mtarget);
  env_.messages.ww(
      wwtime, fmt::format("{} pozitii {} in {} in {:.3f} secunde ", tally, caction, shown, time));
}

std::string OCMD::aerr(int indent, bool nocrlf) const {
  if (!a_err) return {};
  // indent must not be negative: the cast would turn it into a huge length.
  const std::string pad(static_cast<size_t>(indent), ' ');
  return fmt::format("{}{}{}/{}\r\n{} {}\r\n{}  {}/{}/{}", nocrlf ? "" : "\r\n", pad, a_err->number,
                     a_err->native, pad, a_err->message, pad, a_err->sql_state, a_err->handle,
                     a_err->extra);
}

}  // namespace sql
