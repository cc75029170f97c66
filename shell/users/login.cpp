/*
 * Carries a login from the search for the users table to the saved u.mem. Login::run restores
 * u.mem, has open_users open the table, widens the password column if it is narrow, then hands
 * over to u_log, or to u_new when a first installation has no live user; after_login then adds
 * ppdir and protpath. The free functions take the decisions over rows freshly read from the table
 * and keep no state of their own. The steps are tied together by the table's record pointer, which
 * must stand on the user's record before rdudb is called, and by the members that open_users and
 * run fill in.
 */
#include "shell/users/login.h"

#include <fmt/format.h>

#include <cstdlib>

#include "data/passwords/password_hash.h"
#include "data/table_opening/folder_roles.h"
#include "runtime/mem/mem_file.h"
#include "runtime/os/environment.h"
#include "runtime/os/file_ops.h"
#include "runtime/os/path_map.h"
#include "runtime/value/ascii.h"
#include "runtime/value/blanks.h"
#include "shell/users/users_table.h"

namespace shell {
namespace {

using rt::Value;

// Both sides of an exact name comparison pass through here, so a typed " ana " finds ana. Case is
// kept: ANA is another name.
std::string trimmed(std::string_view s) { return std::string(rt::trim_blanks(s)); }

// A level of 0 or 7 makes a row no user at all, whatever its name and password.
bool valid_level(int level) { return level >= 1 && level <= 6; }

// A row that may log in: live, named, of a real level.
bool live(const UserRow& r) { return !r.deleted && !r.name.empty() && valid_level(r.level); }

// The result points into `rows`, so it is good only while that vector lives unchanged. Blank names
// find nothing, and of two live rows with the same name the first wins.
const UserRow* find_live(const std::vector<UserRow>& rows, std::string_view name) {
  const std::string n = trimmed(name);
  if (n.empty()) return nullptr;
  for (const UserRow& r : rows) {
    if (live(r) && trimmed(r.name) == n) return &r;
  }
  return nullptr;
}

// A variable that does not hold text reads as empty. Only blanks on the right are dropped; leading
// ones stay.
std::string text_var(const App& app, std::string_view name) {
  const Value v = app.get(name);
  return v.is_text() ? std::string(rt::trim_right_blanks(v.text())) : std::string();
}

// The workstation's domain and account as Windows names them (the host and the account here).
std::string env(const char* name) { return rt::os::get_env(name); }

}  // namespace

// An empty folder means the current one, so "" gives the path of u.mem under ".".
std::string u_mem_path(const std::string& folder) {
  return data::with_trailing_separator(folder.empty() ? "." : folder) + "u.mem";
}

// The checks run from name to password, and the first that fails gives the refusal. `rehash` is
// cleared before them, so a refused login never leaves it true. A table that cannot be read counts
// as UnknownUser.
LoginRefusal u_log_ok(rt::WorkArea& users, std::string_view name, std::string_view password,
                      bool* rehash) {
  if (rehash != nullptr) *rehash = false;
  if (trimmed(name).empty()) return LoginRefusal::EmptyName;
  auto rows = read_users(users);
  if (!rows) return LoginRefusal::UnknownUser;
  const UserRow* row = find_live(*rows, name);
  if (row == nullptr) return LoginRefusal::UnknownUser;
  const data::PasswordMatch m = data::upwcheck(password, row->pw);
  if (m == data::PasswordMatch::No) return LoginRefusal::WrongPassword;
  // The caller goes on from this record: ask() passes users.recno() to store_pw and then calls
  // rdudb. That is why a failed move refuses the login even though the password matched.
  if (!users.go(row->recno)) return LoginRefusal::UnknownUser;
  if (rehash != nullptr) *rehash = m == data::PasswordMatch::YesPlain;
  return LoginRefusal::None;
}

std::optional<UserRow> u_log_namev(rt::WorkArea& users, std::string_view typed) {
  auto rows = read_users(users);
  if (!rows) return std::nullopt;
  const UserRow* r = find_live(*rows, typed);
  if (r == nullptr) return std::nullopt;
  // Returned as a copy, because the rows read here end with the function.
  return *r;
}

std::optional<UserRow> u_log_kbri(rt::WorkArea& users, std::string_view typed) {
  auto rows = read_users(users);
  if (!rows) return std::nullopt;
  const std::string prefix = trimmed(typed);
  for (const UserRow& r : *rows) {
    // An empty prefix compares equal to the start of any name, so an empty box gives the first
    // live row. The stored name is not trimmed here; only the typed text is.
    if (live(r) && r.name.compare(0, prefix.size(), prefix) == 0) return r;
  }
  return std::nullopt;
}

// Stops at the first objection and moves `focus` to the box concerned; when nothing is wrong
// `focus` keeps its old value.
std::string u_new_refusal(rt::WorkArea& users, const NewUser& user, int creator_level,
                          LoginFocus* focus) {
  auto at = [&](LoginFocus f, std::string_view msg) {
    if (focus != nullptr) *focus = f;
    return std::string(msg);
  };
  if (trimmed(user.name).empty()) return at(LoginFocus::Name, kEnterUserName);
  // A new user's level number must be greater than the creator's. A creator of level 2 may give 3
  // to 6, one of level 6 none, and creator_level 0 opens up 1 to 6, which is how the first root is
  // made.
  if (!valid_level(user.level) || user.level <= creator_level) {
    return at(LoginFocus::Level, kWrongLevel);
  }
  // Both go through password_text first, so " Tare1 " and "Tare1" agree.
  if (data::password_text(user.password) != data::password_text(user.confirmation)) {
    return at(LoginFocus::Confirmation, kWrongConfirmation);
  }
  auto rows = read_users(users);
  if (rows) {
    // Rows are compared without asking live(), so the name of a deleted row in the list is taken
    // as well.
    for (const UserRow& r : *rows) {
      if (trimmed(r.name) == trimmed(user.name)) return at(LoginFocus::Name, kNameExists);
    }
  }
  return {};
}

Login::Login(App& app, rt::Session& session, lib::Messages& messages, LoginWindows& windows,
             LoginOptions options, FailureDelay::Sleep sleep)
    : app_(app),
      session_(session),
      messages_(messages),
      windows_(windows),
      options_(std::move(options)),
      delay_(std::move(sleep)) {}

std::string Login::caption() const {
  std::string c = options_.station_account ? options_.station + "\\" + options_.account
                                           : env("USERDOMAIN") + "\\" + env("USERNAME");
  return rt::ascii_lower(c);
}

bool Login::open_users() {
  looked_in_.clear();
  found_ = false;
  const std::string current = options_.current_folder.empty() ? "." : options_.current_folder;
  std::string found;
  looked_in_.push_back(current);
  if (users_exists(current)) {
    found = current;
  } else {
    const std::string u_path = text_var(app_, "u_path");
    if (!u_path.empty()) {
      looked_in_.push_back(u_path);
      if (users_exists(u_path)) found = u_path;
    }
    if (found.empty()) {
      const std::optional<std::string> chosen = windows_.choose_folder(kChooseUsersFolder);
      // Set even when the chosen folder has no table, because run() reads u_path to decide where a
      // first installation creates one. A cancelled dialog leaves it empty, and run() then falls
      // back on the current folder.
      app_.set("u_path", Value::character(chosen ? data::with_trailing_separator(*chosen) : ""));
      if (chosen) {
        looked_in_.push_back(*chosen);
        if (users_exists(*chosen)) found = *chosen;
      }
      if (found.empty()) messages_.ww(-1, kNoUsersFile);
    }
  }
  if (found.empty()) return false;
  found_ = true;
  u_path_ = data::with_trailing_separator(found);
  app_.set("u_path", Value::character(u_path_));
  rt::UseOptions o;
  o.alias = std::string(kUsersTable);
  o.in = 0;
  o.mode = rt::dbf::OpenMode::Shared;
  auto a = session_.use(users_path(u_path_), o);
  if (!a) {
    messages_.ww(-1, fmt::format("{}: {}", users_path(u_path_), a.error().message));
    return false;
  }
  const std::vector<std::string> tags = (*a)->tags();
  // The order is chosen only when the table's first tag is the expected one; otherwise rows come
  // in the order the table opened with.
  if (!tags.empty() && rt::ascii_iequal(tags.front(), kUsersTag)) {
    (void)(*a)->set_order(kUsersTag);
  }
  return true;
}

bool Login::run() {
  // Remembered so that the caller's work area can be selected again at the end, whatever the login
  // did in between.
  const int caller = session_.selected();
  app_.declare("u_path", Value::character(""));
  app_.declare("u_last", Value::character(""));
  app_.set("chk_accountpass", Value::logical(false));
  const std::string mem = u_mem_path(options_.current_folder);
  if (rt::os::file_exists(rt::os::map_path(mem))) {
    auto vars = rt::mem::restore(mem);
    if (vars) {
      for (const rt::mem::Variable& v : *vars) {
        const std::string n = rt::ascii_lower(v.name);
        // Only text variables beginning with u_ are taken over. A variable called uname or ulevel
        // in the file does not pass, since its second character is not an underscore.
        if (n.rfind("u_", 0) == 0 && !v.is_array() && v.value().is_text()) app_.set(n, v.value());
      }
    }
  }
  // Must come before clear_user, which empties uname; u_log needs the earlier user to log the same
  // one in again.
  previous_ = text_var(app_, "uname");
  clear_user(app_);

  bool ok = false;
  bool opened = open_users();
  if (!opened && !found_) {
    std::vector<std::string> lines{"Fisierul users.dbf nu a fost gasit in:"};
    for (const std::string& f : looked_in_) lines.push_back(f);
    if (!options_.first_installation) {
      lines.push_back("Un fisier nou se creeaza numai la prima instalare a programului.");
      messages_.msgbox(kNoUsersFile, lines);
    } else {
      std::string folder = text_var(app_, "u_path");
      if (folder.empty()) folder = options_.current_folder.empty() ? "." : options_.current_folder;
      rt::Status st = create_users_table(session_, folder);
      if (!st) {
        messages_.ww(-1, st.error().message);
      } else {
        app_.set("u_path", Value::character(data::with_trailing_separator(folder)));
        // The second search finds the new table in the current folder or through u_path, so the
        // folder dialog does not come up again.
        opened = open_users();
      }
    }
  }
  rt::WorkArea* users = opened ? session_.area(kUsersTable) : nullptr;
  if (users != nullptr) {
    if (pw_width(*users) < data::kStoredFormWidth) {
      chkfield(session_, messages_, u_path_, kUsersTable, {"pw", 'C', data::kStoredFormWidth},
               true);
      // chkfield is given the session and the table's name, not this pointer, so the work area is
      // looked up again and may now be null.
      users = session_.area(kUsersTable);
    }
  }
  if (users != nullptr) {
    auto rows = read_users(*users);
    bool any_live = false;
    if (rows) {
      for (const UserRow& r : *rows) any_live = any_live || live(r);
    }
    if (!rows) {
      messages_.ww(-1, fmt::format("{}: {}", users->dbf(), rows.error().message));
    } else if (!any_live) {
      if (options_.first_installation) {
        ok = u_new(*users);
      } else {
        messages_.msgbox(kNoUsersFile,
                         {"Fisierul " + users->dbf() + " nu are niciun utilizator.",
                          "Primul utilizator se adauga numai la prima instalare a programului."});
      }
    } else {
      ok = u_log(*users);
    }
    if (ok) after_login(users);
  }
  // On failure the session is emptied before u.mem is written. u_last changes only after a
  // success, so a cancelled login keeps the last user who did get in.
  if (!ok) clear_user(app_);
  if (rt::WorkArea* u = session_.area(kUsersTable)) session_.close(u->number());
  if (ok) app_.set("u_last", Value::character(text_var(app_, "uname")));
  save_mem();
  (void)session_.select(caller);
  return ok;
}

// `users` is a reference to the caller's pointer because each chkfield is followed by a new lookup
// of the work area. The user's row is found again by name instead of through the record pointer.
void Login::after_login(rt::WorkArea*& users) {
  const std::string uname = text_var(app_, "uname");
  if (chkfield(session_, messages_, u_path_, kUsersTable, {"ppdir", 'C', 40})) {
    users = session_.area(kUsersTable);
    if (users != nullptr) {
      auto rows = read_users(*users);
      if (rows) {
        if (const UserRow* r = find_live(*rows, uname))
          app_.set("ppdir", Value::character(r->ppdir));
      }
    }
  }
  users = session_.area(kUsersTable);
  if (chkfield(session_, messages_, u_path_, kUsersTable, {"protpath", 'C', 25})) {
    users = session_.area(kUsersTable);
    if (users != nullptr) {
      auto rows = read_users(*users);
      if (rows) {
        std::vector<std::string> roots;
        for (const UserRow& r : *rows) {
          if (!r.deleted && r.level == 1) roots.push_back(r.protpath);
        }
        auto arr = app_.declare_array("protpath");
        if (arr) {
          // The array has at least one element and counts from 1. Two root rows fill at(1) and
          // at(2); with no root row the single element is logical false, which tells it apart from
          // a root whose protpath is blank.
          rt::Array a(std::max<size_t>(roots.size(), 1), 0);
          for (size_t i = 0; i < roots.size(); ++i) a.at(i + 1) = Value::character(roots[i]);
          if (roots.empty()) a.at(1) = Value::logical(false);
          **arr = std::move(a);
        }
      }
    }
  }
  users = session_.area(kUsersTable);
}

// Tries the two logins without a window first and falls through to ask() when neither applies,
// also when the earlier user is no longer live or the record cannot be reached.
bool Login::u_log(rt::WorkArea& users) {
  auto rows = read_users(users);
  if (!rows) return false;
  // Step 2: the same user again after a switch of buffer warehouse or of program root.
  const std::string& last_session = previous_;
  const std::string vzroot = rt::ascii_lower(text_var(app_, "vzroot"));
  const std::string vzroot_ = rt::ascii_lower(text_var(app_, "vzroot_"));
  const bool buffer =
      app_.get("tamponvz").type() == rt::Type::Logical && app_.get("tamponvz").logical();
  const bool switched = vzroot != vzroot_ && (vzroot.find("\\g\\") != std::string::npos ||
                                              vzroot.find("/g/") != std::string::npos);
  if (!last_session.empty() && (switched || buffer)) {
    if (const UserRow* r = find_live(*rows, last_session)) {
      if (users.go(r->recno)) {
        rdudb(app_, session_, users, 1);
        return true;
      }
    }
  }
  // Step 3: the only user, without password.
  std::vector<const UserRow*> alive;
  for (const UserRow& r : *rows) {
    if (live(r)) alive.push_back(&r);
  }
  // Deleted and level 0 rows do not count, so one live row among several deleted ones still
  // qualifies.
  if (alive.size() == 1 && alive.front()->pw.empty()) {
    if (users.go(alive.front()->recno)) {
      rdudb(app_, session_, users, 1);
      return true;
    }
  }
  return ask(users, *rows);
}

const ListedUser* listed_user_for(const std::vector<ListedUser>& users, std::string_view typed) {
  const std::string t = trimmed(typed);
  for (const ListedUser& u : users)
    if (u.name.compare(0, t.size(), t) == 0) return &u;
  return nullptr;
}

// `screen` lives across the rounds, so a refusal brings the window back with the typed name and
// the focus on the box to correct. `rows` serves for the list and the level text; the decision
// itself reads the table again in u_log_ok.
bool Login::ask(rt::WorkArea& users, const std::vector<UserRow>& rows) {
  LoginScreen screen;
  for (const UserRow& r : rows) {
    if (live(r)) screen.users.push_back({trimmed(r.name), r.level, trimmed(r.ugrup)});
  }
  screen.caption = caption();
  screen.touch = options_.touch;
  screen.account_check_enabled = options_.station_account;
  // The last user is proposed only while still live; otherwise the name box opens empty.
  if (const UserRow* r = find_live(rows, text_var(app_, "u_last"))) {
    screen.name = r->name;
    screen.level = utype(r->level, 2, r->ugrup);
  }
  for (;;) {
    const std::optional<LoginAttempt> attempt = windows_.ask_login(screen);
    if (!attempt) return false;
    bool rehash = false;
    const LoginRefusal why = u_log_ok(users, attempt->name, attempt->password, &rehash);
    screen.name = attempt->name;
    switch (why) {
      // Only a wrong password reaches delay_.failed(); an empty or unknown name costs no wait and
      // does not reset the delay either.
      case LoginRefusal::EmptyName:
        messages_.ww(-1, kEnterUserName);
        screen.focus = LoginFocus::Name;
        continue;
      case LoginRefusal::UnknownUser:
        messages_.ww(-1, kUnknownUser);
        screen.focus = LoginFocus::Name;
        screen.level.clear();
        continue;
      case LoginRefusal::WrongPassword: {
        auto r = find_live(rows, attempt->name);
        screen.level = r != nullptr ? utype(r->level, 2, r->ugrup) : std::string();
        messages_.ww(-1, kWrongPassword);
        delay_.failed();
        screen.focus = LoginFocus::Password;
        continue;
      }
      case LoginRefusal::None:
        break;
    }
    delay_.succeeded();
    // A hash needs the full column width. In a narrower column the plain password stays, and the
    // login succeeds whether or not storing works.
    if (rehash && pw_width(users) >= data::kStoredFormWidth) {
      (void)store_pw(users, users.recno(), data::upwhash(attempt->password));
    }
    rdudb(app_, session_, users, 1);
    app_.set("chk_accountpass",
             Value::logical(attempt->check_account_password && options_.station_account));
    return true;
  }
}

bool Login::u_new(rt::WorkArea& users) {
  // Checked before the window opens, because the hash of the new password would not fit.
  if (pw_width(users) < data::kStoredFormWidth) {
    messages_.ww(-1, fmt::format("Actualizare structuri la {}.dbf nu s-a efectuat", kUsersTable));
    return false;
  }
  NewUserScreen screen;
  screen.proposed_level = 1;
  screen.group_editable = true;
  screen.usfont = std::string();  // the first user's font is chosen later, in the edit window
  for (;;) {
    const std::optional<NewUser> user = windows_.ask_new_user(screen);
    if (!user) return false;
    const std::string why = u_new_refusal(users, *user, 0, &screen.focus);
    // Handed back even after a refusal, so the window does not ask for the font again.
    screen.usfont = user->usfont;
    if (!why.empty()) {
      messages_.ww(-1, why);
      continue;
    }
    rt::Status st = users.append_blank();
    if (st) {
      // Fills the record just appended, which is still the current one when rdudb runs below. The
      // password is written only as its hash.
      st = users.replace({{"name", Value::character(trimmed(user->name))},
                          {"level", Value::numeric(rt::Decimal(user->level))},
                          {"pw", Value::character(data::upwhash(user->password))},
                          {"usfont", Value::character(user->usfont)},
                          {"ugrup", Value::character(user->ugrup)}});
    }
    if (st) st = users.flush();
    if (!st) {
      messages_.ww(-1, fmt::format("{}: {}", users.dbf(), st.error().message));
      return false;
    }
    rdudb(app_, session_, users, 1);
    return true;
  }
}

// Written after failed logins too. u_path comes before u_last, and the tests read the two by
// position.
void Login::save_mem() {
  std::vector<rt::mem::Variable> vars;
  vars.push_back({"u_path", app_.get("u_path")});
  vars.push_back({"u_last", app_.get("u_last")});
  (void)rt::mem::save(u_mem_path(options_.current_folder), vars);
}

}  // namespace shell
