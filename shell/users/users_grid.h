// shell::UsersGrid: the rows of the users grid `brusers` as a cursor over the users table,
// for the window to show and edit. The table itself never reaches the grid:
//
// - Which rows: every row for a root editor; for anyone else only the rows he may reach
//   (his own and those below him, shell::may_reach), so an administrator never sees a root
//   row. Rows marked for deletion are shown marked.
// - The password column `pw` is always empty in the cursor: a stored password never reaches
//   the grid. A text typed into it is stored hashed; the cursor cell stays empty.
// - Every other cell typed in the grid goes to the table through UserAdmin::write_cell, which
//   allows root only and looks the row up again; a refused write leaves the cursor as it was.
// - Deletion marks made or taken back in the grid go to the table when the grid closes, each
//   row looked up again and checked as above; then the closing question of the users grid
//   (UserAdmin::close_grid) is asked, on the local back end only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "runtime/base/error.h"
#include "runtime/session/session.h"
#include "shell/users/user_admin.h"

namespace shell {

inline constexpr std::string_view kUsersGridAlias = "brusers_";

class UsersGrid {
 public:
  // Fills the cursor `brusers_` (name, pw, level, ugrup, ppdir, protpath, usfont, urec: the
  // table's record number) with the rows the editor may see, in the table's order.
  static rt::Result<UsersGrid> open(UserAdmin& admin);

  // A cell typed in the grid at the cursor row `row` (its record number), the field named by
  // the column; the text as typed. On success the cursor shows what the table holds (the
  // password column stays empty).
  rt::Status write(int32_t row, std::string_view field, std::string_view text);

  // The closing of the grid: the marks changed in the cursor are written to the table (a row
  // out of reach is left alone and told in the answer), then, unless `server`, the question
  // over the rows marked in the table. The cursor is closed.
  rt::Status close(bool server);

 private:
  UsersGrid(UserAdmin& admin) : admin_(&admin) {}
  // Root sees every row, anyone else the rows he may reach.
  static bool may_see(const Editor& e, const UserRow& row);

  UserAdmin* admin_;
  std::map<int32_t, std::pair<int32_t, bool>> rows_;  // cursor row -> table row, its mark
};

}  // namespace shell
