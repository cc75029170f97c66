/*
 * Cuts a comma list into statements and runs them in order on a session, adding up rows, time and
 * a log. split_commands and inserted_rows share one scanner, walk, which hides literals from them
 * and tells them the parenthesis depth. make() builds the items, run() fills them in turn, and
 * finish() derives the public totals from the items alone.
 */
#include "data/sql/commands/dbacts.h"

#include <fmt/format.h>

#include <chrono>
#include <cmath>

#include "runtime/sql/session_source.h"
#include "runtime/value/ascii.h"
#include "runtime/value/blanks.h"

namespace sql {
namespace {

// Walks the text outside literals, calling `at` with each position and the depth of
// parentheses there; an error for a literal or parenthesis left open.
template <typename F>
rt::Status walk(std::string_view text, F at) {
  int depth = 0;
  size_t open_paren = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\'' || c == '"' || c == '[') {
      const char close = c == '[' ? ']' : c;
      const size_t end = text.find(close, i + 1);
      if (end == std::string_view::npos)
        return rt::Error(rt::err::kSyntax,
                         fmt::format("A text begun at {} is not closed: {}", i + 1, text));
      i = end;
      continue;
    }
    if (c == '(') {
      // Only the outermost opening is remembered, so for `insert into t (a values (1)` the final
      // error names position 15, counted from 1.
      if (depth++ == 0) open_paren = i;
    } else if (c == ')') {
      if (depth == 0)
        return rt::Error(rt::err::kSyntax,
                         fmt::format("A parenthesis at {} closes nothing: {}", i + 1, text));
      --depth;
    }
    // Depth has already moved here: an outermost `(` is reported at depth 1 and its `)` at depth
    // 0, and inserted_rows relies on that.
    at(i, depth, c);
  }
  if (depth > 0)
    return rt::Error(rt::err::kSyntax, fmt::format("A parenthesis opened at {} is not "
                                                   "closed: {}",
                                                   open_paren + 1, text));
  return {};
}

}  // namespace

rt::Result<std::vector<std::string>> split_commands(std::string_view list) {
  std::vector<std::string> out;
  size_t from = 0;
  auto cut = [&](size_t to) {
    std::string piece(rt::trim_blanks(list.substr(from, to - from)));
    if (!piece.empty()) out.push_back(std::move(piece));
    from = to + 1;
  };
  rt::Status s = walk(list, [&](size_t i, int depth, char c) {
    if (c == ',' && depth == 0) cut(i);
  });
  if (!s) return s.error();
  // The text after the last comma has no comma to end it; a list ending in a comma gives an empty
  // piece here, which cut drops.
  cut(list.size());
  return out;
}

std::optional<long long> inserted_rows(std::string_view statement) {
  const std::string lower = rt::ascii_lower(std::string(rt::trim_blanks(statement)));
  if (lower.rfind("insert into", 0) != 0) return std::nullopt;
  // The value list: what follows the word "values" standing outside literals and parentheses.
  size_t values = std::string::npos;
  (void)walk(lower, [&](size_t i, int depth, char) {
    if (values == std::string::npos && depth == 0 && lower.compare(i, 6, "values") == 0 &&
        (i == 0 || !std::isalnum(static_cast<unsigned char>(lower[i - 1]))))
      values = i + 6;
  });
  if (values == std::string::npos) return std::nullopt;
  long long groups = 0;
  (void)walk(std::string_view(lower).substr(values), [&](size_t, int depth, char c) {
    // Depth 1 limits the count to outermost openings: `(f(1), 2)` is one group.
    if (c == '(' && depth == 1) ++groups;
  });
  return groups;
}

std::string tofilename(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (std::string_view("\\/|:*\"<>&+-.'").find(c) != std::string_view::npos) c = '_';
  return out;
}

rt::Result<DBACTS> DBACTS::make(std::string_view list) {
  auto pieces = split_commands(list);
  if (!pieces) return pieces.error();
  DBACTS d;
  for (std::string& p : *pieces) {
    DBACT a;
    // Must come before the move below, which takes the text out of p.
    a.name = tofilename(p);
    a.cmd = std::move(p);
    d.items_.push_back(std::move(a));
  }
  return d;
}

void DBACTS::run(rt::Session& session) {
  // Cleared for the whole batch before anything runs: finish() stops at the first rezult 0, so a
  // result left from an earlier run behind a failing command would be counted again.
  for (DBACT& a : items_) {
    a.rezult = 0;
    a.time = 0;
    a.tally = 0;
    a.error.clear();
  }
  for (DBACT& a : items_) {
    const auto began = std::chrono::steady_clock::now();
    auto r = rt::sql::execute(session, a.cmd);
    a.time = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    if (!r) {
      a.rezult = -1;
      a.error = r.error().message;
      break;
    }
    a.rezult = 1;
    const auto rows = inserted_rows(a.cmd);
    a.tally = rows ? *rows : static_cast<long long>(r->tally);
  }
  finish();
}

void DBACTS::finish() {
  rezult = 0;
  time = 0;
  tally = 0;
  log.clear();
  int n = 0;
  for (const DBACT& a : items_) {
    // Commands that log nothing are numbered too, so a logged number is the command's position in
    // the list.
    ++n;
    if (a.rezult == 0) break;  // not reached
    rezult = a.rezult;
    time += a.time;
    if (a.tally > 0) tally += a.tally;
    const double shown = std::round(a.time * 1000) / 1000;
    if (a.rezult < 0) {
      log += fmt::format("[{}.] {}\r\n", n, a.cmd);
      if (!a.error.empty()) log += fmt::format("\t{}\r\n", a.error);
    } else if (a.tally == 0 && shown == 0) {
      continue;
    } else if (shown == 0) {
      log += fmt::format("[{}.] {}\r\n{} records\r\n", n, a.cmd, a.tally);
    } else {
      log += fmt::format("[{}.] {}\r\n{} records in {:.3f} sec\r\n", n, a.cmd, a.tally, shown);
    }
  }
  // Rounded once, after summing: three commands of 0.0004 s each show as 0, yet their total 0.0012
  // becomes 0.001.
  time = std::round(time * 1000) / 1000;
}

}  // namespace sql
