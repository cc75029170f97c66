/*
 * Turns one typed line into an action on the console's own data session and gives back the lines
 * to show, or an error. run looks at the first character, then at the first words, and either acts
 * on the session itself or hands over to sql, server, use or list. They all share the session's
 * selected work area: what USE, SELECT or a server result selects is what GO, SKIP, DISPLAY and
 * LIST then work on. A console comes only from open, which checks the user's level first.
 */
#include "shell/console/console.h"

#include <fmt/format.h>

#include <cctype>
#include <charconv>

#include "data/sql/commands/sqcmd.h"
#include "runtime/expr/expression.h"
#include "runtime/sql/session_source.h"
#include "runtime/value/ascii.h"
#include "runtime/value/format.h"

namespace shell {
namespace {

// The cast matters: std::tolower is undefined for a negative char, which a non-ASCII byte can be.
std::string lower_ascii(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The result is a view into the caller's text, so that text must outlive it. Blank input gives an
// empty view.
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Case is kept, so table names and aliases reach the session as typed; callers lower the words
// they compare.
std::vector<std::string> words_of(std::string_view s) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    const size_t start = i;
    while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    // Trailing white space ends the scan with nothing collected, and this keeps it from adding an
    // empty word.
    if (i > start) words.emplace_back(s.substr(start, i - start));
  }
  return words;
}

// The whole text must be a number: "-3" is accepted, while "12a", "+3", an empty text and a value
// too large for int give nullopt.
std::optional<int> whole_number(std::string_view s) {
  int n = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return n;
}

// The platform's command words may be cut to four letters ("disp", "sele").
bool is_word(const std::string& typed, std::string_view word) {
  // `typed` must already be in lower case. For "display", "disp" and "displ" match, "dis" is too
  // short and "displays" too long; a word of fewer than four letters must be typed in full.
  return typed.size() >= std::min<size_t>(4, word.size()) && typed.size() <= word.size() &&
         word.substr(0, typed.size()) == typed;
}

rt::Error unknown(std::string_view line) {
  return rt::Error(rt::err::kUnrecognisedCommand, fmt::format("{}{}", kConsoleUnknown, line));
}

std::string row_text(const std::vector<rt::Value>& values, const rt::Settings& s) {
  std::string out;
  for (size_t i = 0; i < values.size(); ++i) {
    if (i) out += " | ";
    out += rt::transform(values[i], s);
  }
  return out;
}

}  // namespace

std::unique_ptr<Console> Console::open(ConsoleContext context) {
  // ulevel is 0 unless it is set, so a context without a level is refused too.
  if (context.ulevel != 1) {
    context.messages.ww(-1, kConsoleRootOnly);
    return nullptr;
  }
  // The constructor is private, so std::make_unique could not call it.
  return std::unique_ptr<Console>(new Console(std::move(context)));
}

// The settings are read from context_, not from the parameter, which has been moved from by then.
// This relies on context_ being declared before session_.
Console::Console(ConsoleContext context)
    : context_(std::move(context)), session_(std::make_unique<rt::Session>(context_.settings)) {}

Console::~Console() { close(); }

// The session object itself stays, so run can open tables again after a close.
void Console::close() {
  if (session_) session_->close_all();
}

// Turns the null of an empty work area into an error, so GO, SKIP, DISPLAY and LIST report it
// alike.
rt::Result<rt::WorkArea*> Console::current() {
  rt::WorkArea* area = session_->current();
  if (!area) return rt::Error(rt::err::kNoTableInUse, "Nicio tabela deschisa in zona curenta.");
  return area;
}

// The order of the tests counts: "?", "=" and "!" need no blank after them, so they are handled
// before the line is split into words. Success with nothing to show is an empty list.
rt::Result<std::vector<std::string>> Console::run(std::string_view typed) {
  const std::string_view line = trimmed(typed);
  if (line.empty()) return std::vector<std::string>{};
  if (line.front() == '?' || line.front() == '=') {
    const bool show = line.front() == '?';
    std::string_view expr = line.substr(1);
    if (show && !expr.empty() && expr.front() == '?') expr.remove_prefix(1);
    if (trimmed(expr).empty()) return std::vector<std::string>{};
    auto v = rt::evaluate(trimmed(expr), *session_, session_->settings());
    if (!v) return v.error();
    // With "=" the expression has been evaluated for its effects, and its errors reported, but its
    // value is not shown.
    if (!show) return std::vector<std::string>{};
    return std::vector<std::string>{rt::transform(*v, session_->settings())};
  }
  if (line.front() == '!')
    return rt::Error(rt::err::kUnrecognisedCommand, std::string(kConsoleNoShell));

  // The line is not empty and starts with a non-blank, so words[0] exists.
  const std::vector<std::string> words = words_of(line);
  const std::string first = lower_ascii(words[0]);
  const std::string second = words.size() > 1 ? lower_ascii(words[1]) : std::string();

  if (first == "run") return rt::Error(rt::err::kUnrecognisedCommand, std::string(kConsoleNoShell));
  // The statement is cut from the line, not joined from the words, so its inner spacing and case
  // stay as typed.
  if (first == "sqcmd") return server(trimmed(line.substr(words[0].size())));
  if (is_word(first, "select")) {
    // The word count tells the two SELECTs apart: "select * from tran" is a query, "select tran"
    // picks a work area.
    if (words.size() > 2) return sql(line);
    if (words.size() == 1) return unknown(line);
    // A number is tried first, so "select 3" means area 3 and not an alias "3".
    if (auto n = whole_number(words[1])) {
      if (rt::Status s = session_->select(*n); !s) return s.error();
    } else if (rt::Status s = session_->select(words[1]); !s) {
      return s.error();
    }
    return std::vector<std::string>{};
  }
  // DELETE counts as a statement only when FROM follows; otherwise it falls through to the unknown
  // command.
  if (first == "insert" || first == "update" || (first == "delete" && second == "from"))
    return sql(line);
  if (first == "use") return use(words);
  if (is_word(first, "close") && words.size() == 2 &&
      (is_word(second, "tables") || second == "all" || is_word(second, "databases"))) {
    session_->close_all();
    return std::vector<std::string>{};
  }
  if (first == "go" || first == "goto") {
    const std::optional<int> n = words.size() == 2 ? whole_number(words[1]) : std::nullopt;
    const bool top = second == "top";
    const bool bottom = is_word(second, "bottom");
    // The form is checked before the work area, so a mistyped GO is reported as unknown even when
    // no table is open.
    if (words.size() != 2 || (!n && !top && !bottom)) return unknown(line);
    auto area = current();
    if (!area) return area.error();
    const rt::Status s = top ? (*area)->go_top() : bottom ? (*area)->go_bottom() : (*area)->go(*n);
    if (!s) return s.error();
    return std::vector<std::string>{};
  }
  if (first == "skip") {
    // A bare SKIP moves one record on; "skip -2" passes -2, and a word that is no number empties n
    // and is refused.
    std::optional<int> n = 1;
    if (words.size() > 2) return unknown(line);
    if (words.size() == 2) n = whole_number(words[1]);
    if (!n) return unknown(line);
    auto area = current();
    if (!area) return area.error();
    if (rt::Status s = (*area)->skip(*n); !s) return s.error();
    return std::vector<std::string>{};
  }
  if (is_word(first, "display") && words.size() == 1) return list(false);
  if (first == "list" && words.size() == 1) return list(true);
  return unknown(line);
}

rt::Result<std::vector<std::string>> Console::sql(std::string_view statement) {
  auto r = rt::sql::execute(*session_, statement);
  if (!r) return r.error();
  std::vector<std::string> out;
  // Rows are shown only for a SELECT without a target. A result of 250 rows gives 102 lines: the
  // header, 100 rows and the tally.
  if (r->kind == rt::sql::Translation::Kind::Select &&
      r->into.kind == rt::sql::Target::Kind::None) {
    std::string header;
    for (size_t i = 0; i < r->columns.size(); ++i) {
      if (i) header += " | ";
      header += rt::ascii_upper(r->columns[i].name);
    }
    out.push_back(header);
    for (size_t i = 0; i < r->rows.size() && i < kConsoleRows; ++i)
      out.push_back(row_text(r->rows[i], session_->settings()));
  }
  out.push_back(fmt::format("_TALLY = {}", r->tally));
  return out;
}

rt::Result<std::vector<std::string>> Console::server(std::string_view statement) {
  if (!context_.sqs)
    return rt::Error(rt::err::kConnectionHandleInvalid, std::string(kConsoleNoServer));
  if (statement.empty()) return unknown("sqcmd");
  sql::SqcmdEnv env{*session_, context_.messages, context_.sqs};
  // sqcmd can throw rt::Exception; it becomes an ordinary error here, so the console can take the
  // next line.
  try {
    const sql::SqcmdResult r = sql::sqcmd(env, statement);
    if (!r.command || !r.command->ok())
      return rt::Error(rt::err::kOdbc, fmt::format("sqcmd: {}", statement));
    std::vector<std::string> out;
    if (session_->used("sqlresult")) {
      // list works on the selected area, so the result has to be selected first. It stays
      // selected, and a later SKIP or DISPLAY acts on it.
      if (rt::Status s = session_->select("sqlresult"); !s) return s.error();
      auto rows = list(true);
      if (!rows) return rows.error();
      out = std::move(*rows);
    }
    out.push_back(fmt::format("_TALLY = {}", r.command->tally));
    return out;
  } catch (const rt::Exception& e) {
    return e.error();
  }
}

rt::Result<std::vector<std::string>> Console::use(const std::vector<std::string>& words) {
  // USE alone closes the table of the selected area.
  if (words.size() == 1) {
    session_->close(session_->selected());
    return std::vector<std::string>{};
  }
  rt::UseOptions options;
  // Words 0 and 1 are USE and the table. Options may come in any order and the last mode given
  // wins. ALIAS takes the next word with it; as the last word it is refused. A bad option returns
  // before anything is opened.
  for (size_t i = 2; i < words.size(); ++i) {
    const std::string w = lower_ascii(words[i]);
    if (w == "alias" && i + 1 < words.size())
      options.alias = words[++i];
    else if (w == "again")
      options.again = true;
    else if (is_word(w, "shared"))
      options.mode = rt::dbf::OpenMode::Shared;
    else if (is_word(w, "exclusive"))
      options.mode = rt::dbf::OpenMode::Exclusive;
    else if (is_word(w, "noupdate"))
      options.mode = rt::dbf::OpenMode::ReadOnly;
    else
      return unknown(fmt::format("{}", fmt::join(words, " ")));
  }
  auto area = session_->use(words[1], options);
  if (!area) return area.error();
  return std::vector<std::string>{};
}

rt::Result<std::vector<std::string>> Console::list(bool all) {
  auto found = current();
  if (!found) return found.error();
  rt::WorkArea& area = **found;
  std::vector<std::string> out;
  std::string header = "Record#";
  for (const rt::FieldInfo& f : area.afields()) header += " | " + f.name;
  out.push_back(header);
  // Reads the record the area stands on and does not move it. An error on a value ends the whole
  // listing, and the lines gathered so far are not returned.
  auto row = [&]() -> rt::Status {
    std::string text = std::to_string(area.recno());
    for (size_t i = 0; i < area.afields().size(); ++i) {
      auto v = area.value(i);
      if (!v) return v.error();
      text += " | " + rt::transform(*v, session_->settings());
    }
    out.push_back(std::move(text));
    return {};
  };
  if (!all) {
    // At the end of the file DISPLAY gives the header alone.
    if (!area.eof())
      if (rt::Status s = row(); !s) return s.error();
    return out;
  }
  if (rt::Status s = area.go_top(); !s) return s.error();
  size_t shown = 0;
  while (!area.eof()) {
    // Tested before a row is written: with exactly 100 records the loop ends at eof and no "..."
    // appears; with 101 it stops on the last record, which stays current.
    if (shown++ == kConsoleRows) {
      out.push_back("...");
      break;
    }
    if (rt::Status s = row(); !s) return s.error();
    if (rt::Status s = area.skip(1); !s) return s.error();
  }
  return out;
}

}  // namespace shell
