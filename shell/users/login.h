// shell::login: finds the installation's users table, lets a user log in, and leaves that
// user's data in the session variables (uname, ulevel, ugrup, usfont, the session font, ppdir,
// the array protpath of the root rows, u_path, u_last); u.mem in the current folder keeps
// u_path and u_last from one run to the next.
//
// The table is looked for in the current folder, then in u_path, then in a folder the user
// chooses. When none is found, the user is told where the program looked; a table (and its
// first user, a root by default) is made only when the start-up runs the first installation.
// An existing table without a live user is treated the same way: a missing share, a damaged
// or emptied table never lets whoever sits at the station create a new root.
//
// The login step (u_log) logs a user in without a window after a switch of buffer warehouse
// and when the only user has no password; otherwise it asks through the login window until a
// name and its password are right or the window is left. Each refusal is shown on the status
// line ("Introduceti nume utilizator", "Utilizator nedefinit", "Parola incorecta"); wrong
// passwords in a row are slowed down (FailureDelay). A login that fails or is cancelled leaves
// no user's data in the session. A plain password of an older table logs in once and is
// stored again hashed, when the column is wide enough (it is widened at login when the table
// can be had alone).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "lib/messages/messages.h"
#include "runtime/session/session.h"
#include "shell/session/app.h"
#include "shell/users/failure_delay.h"
#include "shell/users/users_table.h"

namespace shell {

// Texts of the login.
inline constexpr std::string_view kChooseUsersFolder = "Cautati folderul cu users.dbf";
inline constexpr std::string_view kNoUsersFile = "Lipseste fisierul cu utilizatori";
inline constexpr std::string_view kEnterUserName = "Introduceti nume utilizator";
inline constexpr std::string_view kUnknownUser = "Utilizator nedefinit";
inline constexpr std::string_view kWrongPassword = "Parola incorecta";
inline constexpr std::string_view kWrongLevel = "Nivel de securitate incorect..";
inline constexpr std::string_view kWrongConfirmation = "Parola de verificare incorecta..";
inline constexpr std::string_view kNameExists = "Nume deja existent..";

enum class LoginFocus { Name, Password, Confirmation, Level };

// A row of the login window's list of users (frmk): the live rows of the users table.
struct ListedUser {
  std::string name;  // trimmed
  int level = 0;
  std::string ugrup;
};

// The row the list opens on for a typed text (kbri): the first whose name begins with it,
// the first row for an empty text; null for an empty list or when none begins with it.
const ListedUser* listed_user_for(const std::vector<ListedUser>& users, std::string_view typed);

// What the login window shows when it opens (again, after a refusal).
struct LoginScreen {
  std::string name;                    // the name box
  std::string level;                   // utype of the loaded row
  std::string caption;                 // station\account, or domain\user, in lower case
  bool touch = false;                  // the touch variant u_log1
  bool account_check_enabled = false;  // "verificare parola windows"
  LoginFocus focus = LoginFocus::Name;
  std::vector<ListedUser> users;  // the list of the name box, in the table's order
};

// What the user gave when pressing Ok.
struct LoginAttempt {
  std::string name;
  std::string password;
  bool check_account_password = false;
};

// What the new-user window shows, and what it gives on Adauga.
struct NewUserScreen {
  int proposed_level = 1;
  bool group_editable = true;
  LoginFocus focus = LoginFocus::Name;
  // The font asked when the window first opened; none: the window asks it at once.
  std::optional<std::string> usfont;
};
struct NewUser {
  std::string name;
  std::string password;
  std::string confirmation;
  int level = 1;
  std::string usfont;
  std::string ugrup;
};

// The windows the login opens; the windowed program draws them, tests script them.
class LoginWindows {
 public:
  virtual ~LoginWindows() = default;
  // The folder dialog: the chosen folder, or nullopt when cancelled.
  virtual std::optional<std::string> choose_folder(std::string_view title) = 0;
  // The login window: the user's Ok, or nullopt for Renunta or Escape.
  virtual std::optional<LoginAttempt> ask_login(const LoginScreen& screen) = 0;
  // The new-user window: the user's Adauga, or nullopt for Renunta or Escape.
  virtual std::optional<NewUser> ask_new_user(const NewUserScreen& screen) = 0;
};

struct LoginOptions {
  std::string current_folder;       // where u.mem lives and users.dbf is looked for first
  bool first_installation = false;  // the start-up's explicit first installation
  bool touch = false;               // started on a warehouse terminal's start screen (tscr)
  bool station_account = false;     // dateprot1: started with a Windows account and station
  std::string account;              // option2
  std::string station;              // option3
};

// Why the Ok of the login window is refused; None when the user may log in.
enum class LoginRefusal { None, EmptyName, UnknownUser, WrongPassword };

// The decision of Ok over the live rows of the users table `users`: the row of exactly that
// name (both trimmed) whose password matches. On None the pointer is on that row and
// `rehash` says the row held an older plain password.
LoginRefusal u_log_ok(rt::WorkArea& users, std::string_view name, std::string_view password,
                      bool* rehash = nullptr);

// namev: the live row whose name equals the typed name (both trimmed), or nullopt; the list
// opens when there is none. kbri: the row the list opens on: the first live row, in the
// table's order, whose name begins with the typed text (the first live row for an empty box).
std::optional<UserRow> u_log_namev(rt::WorkArea& users, std::string_view typed);
std::optional<UserRow> u_log_kbri(rt::WorkArea& users, std::string_view typed);

// The decision of Adauga of the new-user window: the message to show, empty when the user
// may be added. `creator_level` is the creator's level, 0 at the first start.
std::string u_new_refusal(rt::WorkArea& users, const NewUser& user, int creator_level,
                          LoginFocus* focus = nullptr);

class Login {
 public:
  Login(App& app, rt::Session& session, lib::Messages& messages, LoginWindows& windows,
        LoginOptions options, FailureDelay::Sleep sleep = {});

  // login(): true when a user is logged in.
  bool run();

  FailureDelay& delay() { return delay_; }

 private:
  bool open_users();
  bool u_log(rt::WorkArea& users);
  bool u_new(rt::WorkArea& users);
  bool ask(rt::WorkArea& users, const std::vector<UserRow>& rows);
  void after_login(rt::WorkArea*& users);
  void save_mem();
  std::string caption() const;

  App& app_;
  rt::Session& session_;
  lib::Messages& messages_;
  LoginWindows& windows_;
  LoginOptions options_;
  FailureDelay delay_;
  std::string u_path_;
  std::string previous_;  // the user of the session before this login
  std::vector<std::string> looked_in_;
  bool found_ = false;  // a users.dbf was found (it may still not open)
};

// The path of u.mem in a folder.
std::string u_mem_path(const std::string& folder);

}  // namespace shell
