// comfd: the command console of the administrator. Only root opens it (level 1); anyone else
// is told so and gets no console, whatever the menu row's level says. Each line typed runs
// as one command of our run time, in a data session of the console's own, so that tables
// opened there never touch those of the program's windows and all close with the console:
//   ? expr / = expr          evaluate an expression (? shows its value)
//   SELECT ... / INSERT ... / UPDATE ... / DELETE FROM ...   a statement of the local engine
//   sqcmd <statement>        a statement sent to the SQL server through sqcmd
//   USE [table [ALIAS a] [AGAIN] [SHARED|EXCLUSIVE|NOUPDATE]]   open (or close) a table
//   SELECT area|alias, CLOSE TABLES|ALL|DATABASES, GO TOP|BOTTOM|n, SKIP [n], DISPLAY, LIST
// A line that is none of these is refused, and nothing of it reaches the operating system's
// command shell (RUN and ! are refused by name). A failing command gives its error; the
// console goes on with the next line.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "lib/messages/messages.h"
#include "runtime/base/error.h"
#include "runtime/session/session.h"
#include "shell/console/console_history.h"

namespace sql {
class SQS;
}

namespace shell {

inline constexpr std::string_view kConsoleTitle = "Comenzi (ESC-IESIRE)";
inline constexpr std::string_view kConsoleRootOnly =
    "Consola de comenzi este permisa numai utilizatorului root.";
inline constexpr std::string_view kConsoleNoShell =
    "Consola nu ruleaza comenzi ale sistemului de operare.";
inline constexpr std::string_view kConsoleUnknown = "Comanda necunoscuta: ";
inline constexpr std::string_view kConsoleNoServer = "Nu exista conexiune la serverul SQL.";
// At most this many rows of a result or a LIST are written; the rest are counted.
inline constexpr size_t kConsoleRows = 100;

struct ConsoleContext {
  lib::Messages& messages;
  int ulevel = 0;
  rt::Settings settings{};  // the session state the console's data session starts with
  sql::SQS* sqs = nullptr;  // the public server object; null without the SQL back end
};

class Console {
 public:
  // The console for root; null, after telling the user, for any other level.
  static std::unique_ptr<Console> open(ConsoleContext context);
  ~Console();

  // Runs one line and gives the lines to show.
  rt::Result<std::vector<std::string>> run(std::string_view line);

  ConsoleHistory& history() { return history_; }
  rt::Session& session() { return *session_; }
  // Closes the tables of the console's data session (also done when it goes).
  void close();

 private:
  explicit Console(ConsoleContext context);

  rt::Result<std::vector<std::string>> sql(std::string_view statement);
  rt::Result<std::vector<std::string>> server(std::string_view statement);
  rt::Result<std::vector<std::string>> use(const std::vector<std::string>& words);
  rt::Result<std::vector<std::string>> list(bool all);
  rt::Result<rt::WorkArea*> current();

  ConsoleContext context_;
  std::unique_ptr<rt::Session> session_;
  ConsoleHistory history_;
};

}  // namespace shell
