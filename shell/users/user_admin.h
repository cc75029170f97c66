// shell::UserAdmin: the rules of the user administration windows over the users table: the
// edit window `u_edit` (a user changes his own row and the rows below him), the new-user window
// it opens (`u_new`) and the users grid `brusers` of root.
//
// The editor is the user who opened the window (`uname_`, `ulevel_`), fixed when the window
// opens: loading another row changes the session's uname and ulevel, never the editor. A row is
// reachable by the editor when it is his own or its level is a greater number than his. The
// list shows only reachable rows, but the list is not the guard: every load and every write
// looks the row up again in the table and re-checks it, and re-checks the editor's own level
// as the table holds it now (a row lowered or removed meanwhile gives the editor no more than
// the table says). A typed name of a row out of reach counts as not found.
//
// Writes: the level given must be a number not below the editor's for his own row and a greater
// number for anyone else; the group, the identity card data and the grid's columns are written
// only by the editors allowed to edit them (see the may_* rules); the password stays unless a
// password box was edited, and is stored only in its hashed form. A password never appears in
// a message.
//
// A new user gets a level above his creator's; a creator without a level (the first start)
// may create any level, root included, only on the explicit first-installation step.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/messages/messages.h"
#include "runtime/session/session.h"
#include "shell/session/app.h"
#include "shell/users/login.h"
#include "shell/users/users_table.h"

namespace shell {

inline constexpr std::string_view kUserNotFound = "Utilizator inexistent..";
inline constexpr std::string_view kMarkedForDeletion = " pozitii marcate la stergere";
inline constexpr std::string_view kConfirmDeletion = "Confirmati stergerea?";

// uname_ and ulevel_: who opened the window.
struct Editor {
  std::string name;
  int level = 0;
};

// The permission rules, on the editor's level as the table holds it.
bool may_reach(const Editor& editor, const UserRow& row);
// The level `level` for the user `target` (trimmed names compared).
bool may_give_level(const Editor& editor, std::string_view target, int level);
inline bool may_write_group(const Editor& e) { return e.level == 1 || e.level == 2; }
inline bool may_write_employee_name(const Editor& e) { return e.level == 1; }
inline bool may_write_identity(const Editor& e) { return e.level == 1 || e.level == 2; }
// The list's columns level, ppdir and ugrup, and every column of the users grid.
inline bool may_edit_columns(const Editor& e) { return e.level == 1; }
// The column ok of the allowed document kinds of the user whose level box shows `shown_level`.
inline bool may_edit_kind_ok(const Editor& e, int shown_level) {
  return e.level == 1 || (e.level >= 1 && e.level <= 6 && shown_level > e.level);
}

// What the edit window holds when Schimba is pressed.
struct UserEdit {
  std::string name;
  std::string pw;
  std::string pwc;
  bool pw_edited = false;  // a password box was edited since the row was loaded
  int level = 0;
  std::string usfont;
  std::string ugrup;
  std::string ppdir;
  std::string aname;
  std::string cnp;
  std::string ci;
};

class UserAdmin {
 public:
  // `users` is the users table open in `session`; the employees table, when open, is the area
  // "angajati" of the session.
  UserAdmin(App& app, rt::Session& session, lib::Messages& messages, rt::WorkArea& users,
            Editor editor);

  // The editor with his level as the table holds it now (level 0 when his row is gone).
  Editor editor() const;
  App& app() { return app_; }
  rt::Session& session() { return session_; }
  rt::WorkArea& users() { return users_; }
  // How many characters the password boxes take over this table.
  size_t password_limit() const { return password_box_limit(users_); }

  // The list frmgk12: the reachable rows, deleted marks included, in the table's order.
  std::vector<UserRow> reachable() const;
  // namev: the reachable row of exactly that name (both trimmed), loaded into the session.
  std::optional<UserRow> namev(std::string_view typed);
  // kbre: loads the row `recno` when it is reachable.
  std::optional<UserRow> load(int32_t recno);

  // Schimba: true when the row was written; else the message was shown and `focus` says where
  // to mend. Whatever the outcome, the session font takes the font on screen.
  bool schimba(const UserEdit& edit, LoginFocus* focus = nullptr);

  // Adauga of the new-user window: true when the user was added.
  bool adauga(const NewUser& user, bool first_installation = false, LoginFocus* focus = nullptr);

  // Marks (or unmarks) the row for deletion from the list; refused for a row out of reach.
  bool mark_deleted(int32_t recno, bool on);
  // A cell of the list (level, ppdir, ugrup) or of the users grid (every column; a password
  // typed into `pw` is stored hashed): root only, the row looked up again.
  rt::Status write_cell(int32_t recno, std::string_view field, std::string_view text);

  // How many rows carry a deletion mark.
  int marked() const;
  // The end of u_edit: marked rows are removed after confirmation, with the table had alone;
  // the users area is closed. Nothing of this object is used afterwards.
  bool finish();
  // Closing the users grid: with rows marked, the question; No removes every mark.
  void close_grid();

 private:
  std::optional<UserRow> row_at(int32_t recno) const;
  std::optional<UserRow> loaded(const UserRow& row);
  rt::Status write_employee(const std::string& uname, const UserEdit& edit, const Editor& e);
  void set_session_font(std::string_view usfont);

  App& app_;
  rt::Session& session_;
  lib::Messages& messages_;
  rt::WorkArea& users_;
  Editor editor_;
};

// script_change: the logon script of `user` in the users folder `u_path`.
std::string logon_script_path(const std::string& u_path, std::string_view user);

// The logon-script box: ticking copies the template (asking "Fisier existent!" over an existing
// file), clearing deletes the script after "Se va sterge scriptul!". Both give whether the
// script exists afterwards; only root and administrator editors reach them.
bool script_make(lib::Messages& messages, const Editor& editor, const std::string& script,
                 const std::string& template_path);
bool script_del(lib::Messages& messages, const Editor& editor, const std::string& script);

}  // namespace shell
