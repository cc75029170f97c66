// The command runner `doif` and the table of commands it runs. A command of a menu row or a
// toolbar button is data: its text is looked up in the CommandRegistry, which maps the texts
// the installation may name to C++ actions, and nothing of the text is ever run as code. A
// text the registry does not know is an option this program does not offer yet: the user is
// told so ("Optiune inactiva in varianta pt Windows. Apasati o tasta..") and nothing runs.
//
// doif(level, command) runs one command at a time, and only for a user whose level number is
// not above the command's level (1 root, 2 administrator, 3 to 6 users); the toolbar is hidden
// while it runs and shown again however it ends. A second command while one runs is refused
// ("Comanda in curs de executie"), as is a command above the user's level ("Comanda necesita
// nivel utilizator " and the level).
//
// An unexpected error (an exception) inside a command reaches the error window with the call
// chain. "Ignora" never goes on half-way: the operation that failed is abandoned there, the
// user is told, and the program goes on waiting for the next command; "Iesire din program"
// ends the program.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "lib/diagnostics/call_chain.h"
#include "lib/messages/messages.h"

namespace shell {

class FormLauncher;

inline constexpr std::string_view kInactiveOption =
    "Optiune inactiva in varianta pt Windows. Apasati o tasta..";
inline constexpr std::string_view kCommandRunning = "Comanda in curs de executie";
inline constexpr std::string_view kCommandNeedsLevel = "Comanda necesita nivel utilizator ";
inline constexpr std::string_view kOperationAbandoned =
    "Operatia a fost abandonata dupa eroare; nimic nu s-a continuat.";

// Shows a message that holds its own "Apasati o tasta.." and waits for a key.
void ww_key(lib::Messages& messages, std::string_view text);

// The key a command text is looked up by: blanks at both ends dropped, runs of blanks made
// one, letters outside quoted literals in lower case ("do IESI WITH 'CHNGUSER'" and
// "do iesi with 'CHNGUSER'" are one command).
std::string command_key(std::string_view command);

class CommandRegistry {
 public:
  using Action = std::function<void()>;
  void add(std::string_view command, Action action);
  // The action of a command text, null when the program does not offer it.
  const Action* find(std::string_view command) const;

 private:
  std::map<std::string, Action> actions_;
};

// What the error window shows and what the user chose.
struct ErrorReport {
  std::string message;  // the text of the error
  std::string chain;    // the call chain
};
enum class ErrorChoice { Ignore = 1, Exit = 2 };

// The call chain line of the error window: caller's caller, " => ", caller, " => ", program,
// "/" and the line number.
std::string error_chain(std::string_view callers_caller, std::string_view caller,
                        std::string_view program, int line);

class ErrorWindow {
 public:
  virtual ~ErrorWindow() = default;
  virtual ErrorChoice show(const ErrorReport& report) = 0;
};

class CommandRunner {
 public:
  CommandRunner(lib::Messages& messages, const CommandRegistry& commands);

  // The user's level the commands are checked against (ulevel).
  void set_user_level(int level) { ulevel_ = level; }
  // Hides (false) and shows (true) the toolbar; none: there is no toolbar.
  void set_toolbar(std::function<void(bool)> show) { toolbar_ = std::move(show); }
  void set_error_window(ErrorWindow* window) { error_window_ = window; }
  // Opens the forms of form-call commands (form_call, form_launcher.h); none: such commands
  // are not offered.
  void set_forms(FormLauncher* forms) { forms_ = forms; }
  // Called when the user leaves the program from the error window.
  void set_exit_program(std::function<void()> exit) { exit_program_ = std::move(exit); }

  // doif: true when the command ran to its end.
  bool doif(int level, std::string_view command);
  // The flag doif: a command is running.
  bool running() const { return running_; }
  lib::CallChain& chain() { return chain_; }

  // The error handler: shows the error window for an error inside `program` and acts on the
  // choice. Ignore: the user is told the operation was abandoned.
  void onerror(const std::string& message, std::string_view program);

 private:
  lib::Messages& messages_;
  const CommandRegistry& commands_;
  int ulevel_ = 0;
  bool running_ = false;
  std::function<void(bool)> toolbar_;
  ErrorWindow* error_window_ = nullptr;
  FormLauncher* forms_ = nullptr;
  std::function<void()> exit_program_;
  lib::CallChain chain_;
};

}  // namespace shell
