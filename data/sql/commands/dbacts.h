// DBACTS: a batch of statements run one after the other against the local tables, with the
// same summary as a server batch: `rezult` (the last command's: 1 when it ran, -1 when it
// failed), `time` (the sum of the commands' seconds, rounded to 3 decimals), `tally` (the sum
// of their rows) and a printable log.
//
// The command list is cut at the commas that stand outside text literals ('...', "...",
// [...]) and outside parentheses, so a value or a column list that holds a comma stays in its
// command; blank pieces are dropped. A literal or a parenthesis left open is an error naming
// where it starts, and nothing runs.
//
// Running: each command's rows are the rows the engine processed, except that an insert with
// a value list ("insert into ... values (...), (...)") counts its value groups. A command
// that fails ends the batch: it is held with rezult -1 and its error, so the batch reports
// failure and the log names the failing statement with its error on the next line.
//
// The log, per command held, numbered from 1: "[<n>.] <statement>", then for a failed one its
// error indented by a tab; else "<rows> records in <seconds> sec", or "<rows> records" when
// it took no measurable time, and nothing at all for a command with neither rows nor time.
// Lines end with CR LF.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/base/error.h"
#include "runtime/session/session.h"

namespace sql {

struct DBACT {
  std::string cmd;
  std::string name;  // the command made file-safe
  int rezult = 0;
  double time = 0;
  long long tally = 0;
  std::string error;
};

class DBACTS {
 public:
  static rt::Result<DBACTS> make(std::string_view list);

  const std::vector<DBACT>& items() const { return items_; }
  // do: runs the batch (again from its first command).
  void run(rt::Session& session);

  int rezult = 0;
  double time = 0;
  long long tally = 0;
  std::string log;

 private:
  void finish();
  std::vector<DBACT> items_;
};

// The pieces of a comma list cut outside literals and parentheses.
rt::Result<std::vector<std::string>> split_commands(std::string_view list);
// The number of value groups of "insert into ... values (...), ..."; nullopt for another
// statement.
std::optional<long long> inserted_rows(std::string_view statement);
// tofilename: each of \ / | : * " < > & + - . ' becomes an underscore.
std::string tofilename(std::string_view text);

}  // namespace sql
