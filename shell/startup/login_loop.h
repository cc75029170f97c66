// shell::Program: the running program `tarvelw` between its start and its end. run() makes
// the program-wide variables, reads the firm list (`appdir`: the firms of soc whose folder
// begins with "_") and runs the login loop; one pass is one session:
//   login; the user's folder; the session's service objects (plcy); the user's logon.bat
//   with `logon`; the firm, the station folder and a free session slot (ghome); the main
//   window's caption; the shell initialisation, which runs `tw` (the toolbar and menu, or the
//   start screen, and the event loop) until iesi clears it;
// and the clean-up, which runs whatever ended the session: all tables closed, the protected
// share disconnected in protected-data mode, the current folder back at the root, the service
// objects released, logon.bat with `logout` (only
// after a logon of the same pass). A failed login ends the loop ("Eroare de autentificare..");
// a user folder or a work place that cannot be made shows its message and starts the next
// pass; iesi without a reason ends the program, with a reason ("CHNGUSER", "cbppdir") starts
// the next pass. The shutdown request closes the tables and ends the program at once.
//
// The windows are the SessionHost's: the program only says what to show and what a control
// does; menu and toolbar commands go through the command registry and doif.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "lib/messages/messages.h"
#include "runtime/os/share_connection.h"
#include "runtime/session/session.h"
#include "shell/menu/command_runner.h"
#include "shell/menu/form_launcher.h"
#include "shell/menu/main_menu.h"
#include "shell/menu/toolbar.h"
#include "shell/rights/policy.h"
#include "shell/session/app.h"
#include "shell/session/work_place.h"
#include "shell/startup/shell_init.h"
#include "shell/startup/start_args.h"
#include "shell/startup/user_hooks.h"
#include "shell/users/failure_delay.h"
#include "shell/users/login.h"

namespace shell {

inline constexpr std::string_view kLoginFailed = "Eroare de autentificare..";
inline constexpr std::string_view kNoUserFolder = "Nu se poate crea catalog utilizator..";
inline constexpr std::string_view kNoWorkPlace =
    "Nu se poate crea spatiu de lucru pt aceasta statie....";

class Program;

// The windows side of the program.
class SessionHost {
 public:
  virtual ~SessionHost() = default;
  // The main window's caption.
  virtual void set_caption(const std::string& caption) = 0;
  // tw: shows the session (program.main_menu(), program.toolbar()) and waits in the event loop
  // until quit_event_loop(); returns then.
  virtual void tw(Program& program) = 0;
  virtual void quit_event_loop() = 0;
};

struct ProgramOptions {
  std::string vzroot;  // the program root (the start folder)
  StartArgs args;
  bool first_installation = false;  // users.dbf may be made, its first user asked
  std::string machine_id;           // default: rt::os::machine_and_user()
  std::string codfref;
  FailureDelay::Sleep sleep;  // the login's delay between wrong passwords
  // Connects and disconnects the protected share in protected-data mode; none: the mode has
  // no share to disconnect.
  rt::os::ShareConnector* share = nullptr;
  // The operation-password window of each session's rights object; none: an operation that
  // needs a password is refused.
  PasswWindow* passw = nullptr;
};

class Program {
 public:
  Program(App& app, rt::Session& session, lib::Messages& messages, LoginWindows& login_windows,
          HookRunner& hooks, SessionHost& host, ProgramOptions options);
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // The start-up and the login loop; the program's exit code.
  int run();

  // iesi: ends the running session; without a reason the loop ends too.
  void iesi(std::string_view reason = {});
  // The shutdown request (the main window closed, the system ending).
  void shutdown();

  // What the windows of a session use.
  CommandRegistry& commands() { return commands_; }
  CommandRunner& runner() { return runner_; }
  FormLauncher& forms() { return forms_; }
  App& app() { return app_; }
  rt::Session& session() { return session_; }
  lib::Messages& messages() { return messages_; }
  const ProgramOptions& options() const { return options_; }
  Policy* plcy() { return plcy_.get(); }
  const std::vector<Firm>& appdir() const { return appdir_; }
  // The service objects of the running session.
  const SessionServices& services() const { return services_; }
  int session_slot() const { return app_.usno(); }

  // fomenu of the session (with hastampon); an error names the menu table.
  rt::Result<MainMenu> main_menu();
  // The toolbar's controls with the levels of the menu rows.
  std::vector<ToolbarControl> toolbar();
  // tw's step for users above level 2: the toolbar's Tranzactii pressed at once.
  void press_start_button();
  // tw's step for a start screen given on the command line: the screen runs (a window of
  // that name; none yet gives the inactive option's message) and the program ends after it.
  // False, doing nothing, when no start screen was given.
  bool run_start_screen();
  // The toolbar's firm chooser: a firm chosen by a user of levels 1 to 3 ends the session and
  // the next pass works in it; false (and the level message) for others.
  bool choose_firm(int ulevel, std::string_view spdir);

  // What happened, for the caller and the tests.
  int passes() const { return passes_; }
  bool work() const { return work_; }
  const std::string& last_reason() const { return reason_; }

 private:
  void start_up();
  void register_commands();
  void pass();
  void cleanup();

  App& app_;
  rt::Session& session_;
  lib::Messages& messages_;
  LoginWindows& login_windows_;
  HookRunner& hooks_;
  SessionHost& host_;
  ProgramOptions options_;
  CommandRegistry commands_;
  CommandRunner runner_;
  FormLauncher forms_;
  WorkPlace place_;
  std::vector<Firm> appdir_;
  std::unique_ptr<Policy> plcy_;
  SessionServices services_;
  bool work_ = true;
  bool in_session_ = false;
  bool logged_on_ = false;
  bool ishutdown_ = false;
  int passes_ = 0;
  std::string reason_;
};

}  // namespace shell
