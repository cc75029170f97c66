// The dialect rewrite: statements written in the application's short SQL dialect (four-letter
// keywords, `iif(`, `#` for not-equal, `.t.`, the local aliases of the article table, the
// compound key comparisons) turned into the server's syntax, by a table of rules.
//
// Promises:
// - Rules run in table order, each on the result of the one before; within a rule its forms
//   run in the order listed. A form matches exactly as written (case counts: `Sele` is not
//   `sele `).
// - A form matches a whole name only: where it begins (ends) with a letter, digit or "_",
//   the character before (after) it must not be one, so a rule for `fma` leaves `fmax` and
//   `tfma` alone.
// - Text literals ('...' or "...", a backslash escaping the next character, a doubled quote
//   standing for one), comments (/* */ and "-- " to the end of the line) and everything from
//   the head of a stored routine or trigger (CREATE ... PROCEDURE | FUNCTION | TRIGGER) to the
//   end of the text reach the server untouched.
// - For `mysql`, after the rules, a comparison of two keys `<key of a>=<key of b>` (two or
//   more columns of one alias joined by "+", each plain or inside a call whose other
//   arguments are constants, the same calls and fields on both sides) becomes the equalities
//   of its columns, "(a.f=b.f and a.g=b.g)": the server would add the texts as numbers.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sql {

// The server kind: `mysql`; `mssql` for a SQL Server source; `native` for the local engine.
enum class ServerKind { Mysql, Mssql, Native };
std::string_view server_name(ServerKind kind);

// One rule: every form is replaced by the replacement. A call rule has one form, a function
// name, and rewrites its calls through fx2gx with the replacement as the mask.
struct RewriteRule {
  std::vector<std::string_view> forms;
  std::string_view replacement;
  bool call = false;
};

// The rules applied to the text outside literals, comments and routine bodies.
std::string rewrite(std::string_view text, std::span<const RewriteRule> rules);

// The server object's rules for `mysql` and for `native` (the local engine).
std::span<const RewriteRule> sqs_mysql_rules();
std::span<const RewriteRule> sqs_native_rules();
// The rules of the query sessions' connection class (MYSQL).
std::span<const RewriteRule> query_session_rules();

// tomysql of the server object: the `mysql` or `native` rules; any other kind unchanged.
std::string tomysql(ServerKind kind, std::string_view text);

// fx2gx: the argument is the text between the first `name(` and the next ")"; every call
// `name(<that argument>)` becomes the mask with each "~" replaced by the argument. Calls with
// another argument stay; without a call (or without a closing parenthesis) the text is
// unchanged. Case counts in the name.
std::string fx2gx(std::string_view text, std::string_view name, std::string_view mask);

}  // namespace sql
