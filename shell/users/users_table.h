// The installation's users table `users.dbf` (a free table in the users folder `u_path`):
// one row per user with its name, the stored form of its password (password_hash.h), its
// level (1 root, 2 administrator, 3 to 6 users), font, group, preferred firm and, on root
// rows, the protected share. Tag `ln` on STR(level,1) + name.
//
// Here: the table's fields and its creation, the adding and widening of columns (`chkfield`,
// which needs the table alone), the reading of a row, the loading of a row into the session
// variables (`rdudb`), and the level names (`utype`). A row's stored password never leaves
// this layer except to upwcheck(); no message holds one.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/messages/messages.h"
#include "runtime/base/error.h"
#include "runtime/dbf/structure.h"
#include "runtime/session/session.h"
#include "shell/session/app.h"

namespace shell {

inline constexpr std::string_view kUsersTable = "users";
inline constexpr std::string_view kUsersTag = "ln";
inline constexpr std::string_view kUsersTagKey = "STR(level,1)+name";

// The seven fields of a new users table, in order.
std::vector<rt::dbf::FieldSpec> users_fields();

// Creates users.dbf (with its tag ln) in `folder`; an existing table is never replaced
// (err::kFileExists). The table is closed afterwards.
rt::Status create_users_table(rt::Session& session, const std::string& folder);

// The path of users.dbf in `folder`, and whether the file is there (any case of its name).
std::string users_path(const std::string& folder);
bool users_exists(const std::string& folder);

// One row, its texts trimmed at the right.
struct UserRow {
  int32_t recno = 0;
  bool deleted = false;
  std::string name;
  std::string pw;  // stored form: for data::upwcheck() only
  int level = 0;
  std::string usfont;
  std::string ugrup;
  std::string ppdir;
  std::string protpath;
};

// The current row of `users` (an area over the users table).
UserRow read_user(const rt::WorkArea& users);
// Every row of the table in the area's order, the pointer left where it was.
rt::Result<std::vector<UserRow>> read_users(rt::WorkArea& users);
// The live users of users.dbf in `folder` with their levels, read through a shared open under
// `alias` that is closed again.
rt::Result<std::map<std::string, int>> live_user_levels(rt::Session& session,
                                                        const std::string& folder,
                                                        const std::string& alias);

// Stores the stored form `pw` into the row at `recno`; refused when the column is narrower
// than the stored form.
rt::Status store_pw(rt::WorkArea& users, int32_t recno, const std::string& pw);
// The width of the pw column (0 when there is none).
int pw_width(const rt::WorkArea& users);

// How many characters the password boxes accept over this table: 10 while its pw column is
// still the older C(10) (only older plain values can be kept there), kPasswordMaxLength once
// it holds the stored form.
size_t password_box_limit(const rt::WorkArea& users);

// chkfield: true when `table` (open under its own name in `session`) has the column. When it
// lacks it, the table is reopened alone and the column added (or, with `widen`, a narrower
// column of that name widened keeping its values), then opened shared again in a free area;
// false is returned. When the table cannot be had alone the two status-line messages are
// shown ("Pt a accesa ..." and "Actualizare structuri la ..."), and the table stays open
// shared with its old structure.
bool chkfield(rt::Session& session, lib::Messages& messages, const std::string& path,
              std::string_view table, const rt::dbf::FieldSpec& field, bool widen = false);

// The session font from a font text "name,size,style": defaults "DejaVu Sans Condensed", 8,
// "N" for what is missing or unreadable.
struct SessionFont {
  std::string name = "DejaVu Sans Condensed";
  int size = 8;
  std::string style = "N";
};
SessionFont session_font(std::string_view usfont);

// rdudb: the row's columns (but pw, level and protpath) become variables of the same name;
// then uname, ulevel, ppdir (trimmed) and the session font; the employee's aname, cnp and ci
// when the employees table is open under `angajati`. Mode 1 empties the window's password
// variables pw and pwc.
void rdudb(App& app, rt::Session& session, const rt::WorkArea& users, int mode = 0);

// Empties every variable a users row gave the session: what a failed or cancelled login
// leaves.
void clear_user(App& app);

// utype: the text of a level. Mode 0 the word ("root", "admin", "user3" .. "user6"), mode 1
// "(" + digit + ")", mode 2 "(" + word + ")" and, when `ugrup` is not empty, " - " + ugrup.
// Level 0 (or any level outside 1..6) gives an empty text.
std::string utype(int level, int mode, std::string_view ugrup = {});
inline std::string utype(const App& app, int level, int mode = 2) {
  return utype(level, mode, app.get("ugrup").is_text() ? app.get("ugrup").text() : "");
}

}  // namespace shell
