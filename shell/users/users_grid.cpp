/*
 * Shows the users table through a cursor, a copy holding the rows the editor may see. A map ties
 * each cursor row to its table record and to the deletion mark it had on opening. Cell edits go
 * through UserAdmin at once and the cursor row is then refreshed from the table; deletion marks
 * stay in the cursor until closing, when those that changed are written back.
 */
#include "shell/users/users_grid.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

#include "runtime/value/ascii.h"
#include "runtime/value/blanks.h"
#include "shell/users/users_table.h"

namespace shell {
namespace {

using rt::Value;

// Looked up by alias at each use, so a cursor closed meanwhile shows up as null instead of a stale
// pointer.
rt::WorkArea* cursor(rt::Session& s) { return s.area(kUsersGridAlias); }

}  // namespace

// Root sees the whole table; anyone else sees what he may reach.
bool UsersGrid::may_see(const Editor& e, const UserRow& row) {
  return may_edit_columns(e) || may_reach(e, row);
}

rt::Result<UsersGrid> UsersGrid::open(UserAdmin& admin) {
  rt::Session& session = admin.session();
  rt::WorkArea& users = admin.users();
  auto rows = read_users(users);
  if (!rows) return rows.error();
  // Remembered because opening the cursor may change the selected area, which is put back at the
  // end.
  const int selected = session.selected();
  (void)session.close(kUsersGridAlias);
  // The table's own widths (an older table may have narrower columns).
  const std::vector<rt::FieldInfo> fields = users.afields();
  // Gives the table's width for a character column, or the fallback when the table has no such
  // column.
  const auto width = [&fields](std::string_view f, int fallback) {
    for (const rt::FieldInfo& i : fields) {
      if (rt::ascii_iequal(i.name, f) && i.type == 'C') return static_cast<int>(i.width);
    }
    return fallback;
  };
  // Sized for the password as typed, not for its hash, and kept within 1 to 254 so that it is a
  // valid character width.
  const int pw_room = static_cast<int>(std::clamp<size_t>(admin.password_limit(), 1, 254));
  auto c = session.create_cursor(kUsersGridAlias, {{"name", 'C', width("name", 10)},
                                                   {"pw", 'C', pw_room},
                                                   {"level", 'N', 1},
                                                   {"ugrup", 'C', width("ugrup", 30)},
                                                   {"ppdir", 'C', width("ppdir", 40)},
                                                   {"protpath", 'C', width("protpath", 25)},
                                                   {"usfont", 'C', width("usfont", 40)},
                                                   {"urec", 'N', 10}});
  if (!c) return c.error();
  UsersGrid grid(admin);
  const Editor e = admin.editor();
  for (const UserRow& r : *rows) {
    if (!may_see(e, r)) continue;
    // The pw column is left blank: the stored hash is not copied into the grid.
    rt::Status st = (*c)->append_blank();
    if (st) {
      st = (*c)->replace({{"name", Value::character(r.name)},
                          {"level", Value::numeric(rt::Decimal(r.level))},
                          {"ugrup", Value::character(r.ugrup)},
                          {"ppdir", Value::character(r.ppdir)},
                          {"protpath", Value::character(r.protpath)},
                          {"usfont", Value::character(r.usfont)},
                          {"urec", Value::numeric(rt::Decimal(r.recno))}});
    }
    if (st && r.deleted) st = (*c)->delete_records();
    if (!st) {
      (void)session.close(kUsersGridAlias);
      return st.error();
    }
    // The mark is kept as it was on opening, so close() can tell a change made in the grid from a
    // mark that was there already.
    grid.rows_[(*c)->recno()] = {r.recno, r.deleted};
  }
  if ((*c)->reccount() > 0) (void)(*c)->go(1);
  (void)session.select(selected);
  return grid;
}

rt::Status UsersGrid::write(int32_t row, std::string_view field, std::string_view text) {
  rt::WorkArea* c = cursor(admin_->session());
  const auto it = rows_.find(row);
  if (c == nullptr || it == rows_.end()) {
    return rt::Error{rt::err::kRecordOutOfRange,
                     fmt::format("{}: {} {}", admin_->users().dbf(), kUserNotFound, row)};
  }
  // Normalised once, so that " PW " is also recognised below as the password column.
  const std::string f = rt::ascii_lower(rt::trim_blanks(field));
  rt::Status st = admin_->write_cell(it->second.first, f, text);
  if (!st) return st;
  if (!c->go(row)) return rt::Error{rt::err::kRecordOutOfRange, std::string(kUsersGridAlias)};
  // The typed password must not stay readable in the grid once its hash is stored.
  if (f == "pw") return c->replace({{"pw", Value::character("")}});
  // The cursor shows the row as the table holds it now.
  if (!admin_->users().go(it->second.first)) return {};
  const UserRow r = read_user(admin_->users());
  return c->replace({{"name", Value::character(r.name)},
                     {"level", Value::numeric(rt::Decimal(r.level))},
                     {"ugrup", Value::character(r.ugrup)},
                     {"ppdir", Value::character(r.ppdir)},
                     {"protpath", Value::character(r.protpath)},
                     {"usfont", Value::character(r.usfont)}});
}

// Writes the changed marks back, then lets UserAdmin ask about marked rows unless `server` is set.
rt::Status UsersGrid::close(bool server) {
  rt::Session& session = admin_->session();
  rt::WorkArea* c = cursor(session);
  std::vector<std::pair<int32_t, bool>> changed;
  if (c != nullptr) {
    for (const auto& [row, was] : rows_) {
      if (!c->go(row)) continue;
      // Untouched rows are skipped, so a mark someone else set meanwhile is not undone. A row that
      // was unmarked and now is marked gives (recno, true).
      if (c->deleted() != was.second) changed.emplace_back(was.first, c->deleted());
    }
    (void)session.close(kUsersGridAlias);
  }
  rt::WorkArea& users = admin_->users();
  // The level is read again here, since it may have changed while the grid was open.
  const Editor e = admin_->editor();
  std::vector<std::string> refused;
  rt::Status write_error;  // the first failed write
  for (const auto& [recno, on] : changed) {
    bool done = false;
    // The table may have shrunk since opening, so the record number is checked before moving to
    // it.
    if (recno >= 1 && static_cast<uint32_t>(recno) <= users.reccount() && users.go(recno)) {
      const UserRow r = read_user(users);
      if (may_see(e, r)) {
        rt::Status st = on ? users.delete_records() : users.recall();
        if (st) st = users.flush();
        // A true status means success, so this keeps the first failure and ignores later ones.
        if (!st && write_error) write_error = st;
        done = static_cast<bool>(st);
      }
    }
    if (!done) refused.push_back(std::to_string(recno));
  }
  // Comes after the marks are written, because the question counts the marks in the table.
  if (!server) admin_->close_grid();
  // A failed write outranks the list of refused rows, which would otherwise read like "3,5".
  if (!write_error) return write_error;
  if (!refused.empty()) {
    std::string list;
    for (const std::string& r : refused) list += (list.empty() ? "" : ",") + r;
    return rt::Error{rt::err::kFileAccessDenied,
                     fmt::format("{}: marcajul nu s-a scris la randurile {}", users.dbf(), list)};
  }
  return {};
}

}  // namespace shell
