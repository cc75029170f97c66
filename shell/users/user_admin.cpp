/*
 * Edits the users table under a rank rule in which a smaller level number means more power. Each
 * operation asks for the editor's current level again, tests the target row or level against it,
 * and only then writes and flushes. Searches by name go through the reachable rows, while searches
 * by record number test the single row. Deletion has two stages: rows are marked first, and packed
 * when the work is finished, which closes the shared area and reopens the table exclusively. The
 * logon script helpers at the end work on files alone and report whether the script exists
 * afterwards.
 */
#include "shell/users/user_admin.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

#include "data/passwords/password_hash.h"
#include "data/table_opening/folder_roles.h"
#include "runtime/os/file_ops.h"
#include "runtime/os/path_map.h"
#include "runtime/value/ascii.h"
#include "runtime/value/blanks.h"
#include "shell/session/session_slot.h"

namespace shell {
namespace {

using rt::Value;

std::string trimmed(std::string_view s) { return std::string(rt::trim_blanks(s)); }

// Levels run from 1 to 6; 0 is used in this file for an editor without a level, and it fails this
// test.
bool valid_level(int level) { return level >= 1 && level <= 6; }

bool same_name(std::string_view a, std::string_view b) { return trimmed(a) == trimmed(b); }

// A missing, unreadable or non-text field gives the same empty string as a blank one.
std::string text_of(const rt::WorkArea& a, std::string_view name) {
  auto v = a.value(name);
  if (!v || !v->is_text()) return {};
  return trimmed(v->text());
}

// Only a logical true counts; a missing column or a null leaves the row active.
bool passive(const rt::WorkArea& a) {
  auto v = a.value("pasiv");
  return v && !v->is_null() && v->type() == rt::Type::Logical && v->logical();
}

}  // namespace

// An editor reaches his own row and those of strictly weaker users. At level 2 he reaches levels 3
// to 6, but not another user of level 2.
bool may_reach(const Editor& editor, const UserRow& row) {
  if (!valid_level(editor.level)) return false;
  return same_name(row.name, editor.name) || row.level > editor.level;
}

// An editor may keep or lower his own rank but not raise it, and gives others only ranks below his
// own. At level 2 he may set himself to 2 through 6 and others to 3 through 6.
bool may_give_level(const Editor& editor, std::string_view target, int level) {
  if (!valid_level(editor.level) || !valid_level(level)) return false;
  return same_name(target, editor.name) ? level >= editor.level : level > editor.level;
}

UserAdmin::UserAdmin(App& app, rt::Session& session, lib::Messages& messages, rt::WorkArea& users,
                     Editor editor)
    : app_(app), session_(session), messages_(messages), users_(users), editor_(std::move(editor)) {
  // editor() compares this name with plain equality, so blanks around it would make the editor's
  // row impossible to find.
  editor_.name = trimmed(editor_.name);
}

// The level is read from the table at each call. Started with 2, an editor whose row now says 3
// works as 3, while a row saying 1 leaves him at 2. If the table can't be read, or no unmarked row
// has his name and a valid level, the result is level 0, which reaches nothing.
Editor UserAdmin::editor() const {
  Editor now{editor_.name, 0};
  auto rows = read_users(users_);
  if (!rows) return now;
  for (const UserRow& r : *rows) {
    // The stricter of the two: a level lowered meanwhile counts, a raised one does not.
    if (!r.deleted && r.name == editor_.name && valid_level(r.level)) {
      now.level = std::max(editor_.level, r.level);
      break;
    }
  }
  return now;
}

// Rows marked for deletion are included, so callers that want live users must test `deleted`
// themselves, as namev does.
std::vector<UserRow> UserAdmin::reachable() const {
  std::vector<UserRow> out;
  const Editor e = editor();
  auto rows = read_users(users_);
  if (!rows) return out;
  for (const UserRow& r : *rows) {
    if (may_reach(e, r)) out.push_back(r);
  }
  return out;
}

std::optional<UserRow> UserAdmin::row_at(int32_t recno) const {
  // The lower bound is tested first, so the cast to unsigned never sees a negative number.
  if (recno < 1 || static_cast<uint32_t>(recno) > users_.reccount()) return std::nullopt;
  if (!users_.go(recno)) return std::nullopt;
  return read_user(users_);
}

// Moves the area back to the row, since the checks before it may have read the whole table, and
// only then calls rdudb. The row returned is the copy read earlier.
std::optional<UserRow> UserAdmin::loaded(const UserRow& row) {
  if (!users_.go(row.recno)) return std::nullopt;
  rdudb(app_, session_, users_, 1);
  return row;
}

std::optional<UserRow> UserAdmin::namev(std::string_view typed) {
  const std::string name = trimmed(typed);
  if (name.empty()) return std::nullopt;
  for (const UserRow& r : reachable()) {
    if (!r.deleted && r.name == name) return loaded(r);
  }
  return std::nullopt;
}

// Unlike namev, this also loads a row that is marked for deletion.
std::optional<UserRow> UserAdmin::load(int32_t recno) {
  const std::optional<UserRow> r = row_at(recno);
  if (!r || !may_reach(editor(), *r)) return std::nullopt;
  return loaded(*r);
}

void UserAdmin::set_session_font(std::string_view usfont) {
  const SessionFont f =
      usfont.empty() ? SessionFont{"Bitstream Vera Sans", 9, "N"} : session_font(usfont);
  app_.set("usfntname", Value::character(f.name));
  app_.set("usfntsize", Value::numeric(rt::Decimal(f.size)));
  app_.set("usfnttype", Value::character(f.style));
}

bool UserAdmin::schimba(const UserEdit& edit, LoginFocus* focus) {
  // The destructor applies the edited font on every way out, refusals included. It keeps a
  // reference to the font text, so `edit` must outlive the call, which a parameter does.
  struct FontAfter {
    UserAdmin* self;
    const std::string& font;
    ~FontAfter() { self->set_session_font(rt::trim_blanks(font)); }
  } font_after{this, edit.usfont};
  auto refuse = [&](LoginFocus f, std::string_view msg) {
    if (focus != nullptr) *focus = f;
    messages_.ww(-1, msg);
    return false;
  };
  // Taken once, so that all the checks of this save use the same level.
  const Editor e = editor();
  const std::string name = trimmed(edit.name);
  if (!may_give_level(e, name, edit.level)) return refuse(LoginFocus::Level, kWrongLevel);
  std::optional<std::string> new_pw;
  if (edit.pw_edited) {
    // The two entries are compared in the form password_text gives them, before hashing; nothing
    // has been written yet if they differ.
    if (data::password_text(edit.pw) != data::password_text(edit.pwc)) {
      return refuse(LoginFocus::Confirmation, kWrongConfirmation);
    }
    new_pw = data::upwhash(edit.pw);
  }
  // The row of exactly that name, looked up again in the table: one out of reach is not found.
  std::optional<UserRow> row;
  auto rows = read_users(users_);
  if (rows) {
    for (const UserRow& r : *rows) {
      if (r.name != name || !may_reach(e, r)) continue;
      // The first match is kept, except that a live row replaces a marked one. With a marked row 4
      // and a live row 9 of the same name, row 9 is edited.
      if (!row || (row->deleted && !r.deleted)) row = r;
    }
  }
  if (!row) return refuse(LoginFocus::Name, kUserNotFound);
  if (!users_.go(row->recno)) return refuse(LoginFocus::Name, kUserNotFound);
  rt::NameValues values = {{"usfont", Value::character(trimmed(edit.usfont))},
                           {"ppdir", Value::character(trimmed(edit.ppdir))},
                           {"level", Value::numeric(rt::Decimal(edit.level))}};
  // Without the right to the group, the column is left out of the write and keeps its stored
  // value.
  if (may_write_group(e)) values.push_back({"ugrup", Value::character(trimmed(edit.ugrup))});
  rt::Status st = users_.replace(values);
  bool narrow = false;
  if (st && new_pw) {
    // A column too narrow for the stored form would cut the hash, so the password is skipped while
    // the other fields are still saved. The user is told, and the save still counts as done.
    if (pw_width(users_) < data::kStoredFormWidth) {
      narrow = true;
    } else {
      st = store_pw(users_, row->recno, *new_pw);
    }
  }
  if (st) st = users_.flush();
  // Runs after the users row is flushed; if it fails, the call returns false although the users
  // row is already changed.
  if (st) st = write_employee(name, edit, e);
  if (!st) {
    messages_.ww(-1, fmt::format("{}: {}", users_.dbf(), st.error().message));
    return false;
  }
  if (narrow) {
    messages_.ww(-1, fmt::format("Actualizare structuri la {}.dbf nu s-a efectuat", kUsersTable));
  }
  if (focus != nullptr) *focus = LoginFocus::Name;
  return true;
}

// Having no open `angajati` area, no permitted field or no matching employee is not an error: in
// each case nothing is written and the status is success.
rt::Status UserAdmin::write_employee(const std::string& uname, const UserEdit& edit,
                                     const Editor& e) {
  rt::WorkArea* emp = session_.area("angajati");
  if (emp == nullptr) return {};
  rt::NameValues values;
  if (may_write_employee_name(e)) values.push_back({"name", Value::character(trimmed(edit.aname))});
  if (may_write_identity(e)) {
    values.push_back({"cnp", Value::character(trimmed(edit.cnp))});
    values.push_back({"ci", Value::character(trimmed(edit.ci))});
  }
  if (values.empty()) return {};
  int32_t at = 0;
  rt::Status st = emp->scan(rt::Scope::all(), [&]() -> rt::Result<bool> {
    if (emp->deleted() || passive(*emp) || text_of(*emp, "uname") != uname) return true;
    at = emp->recno();
    // Returning false ends the scan at the first active employee with this user name; `at` stays 0
    // when there is none.
    return false;
  });
  if (!st || at == 0) return st;
  st = emp->go(at);
  if (st) st = emp->replace(values);
  if (st) st = emp->flush();
  return st;
}

bool UserAdmin::adauga(const NewUser& user, bool first_installation, LoginFocus* focus) {
  const Editor e = editor();
  // Without a level of his own the creator is the first start, which only the explicit
  // first-installation step is.
  if (!valid_level(e.level) && !first_installation) {
    if (focus != nullptr) *focus = LoginFocus::Level;
    messages_.ww(-1, kWrongLevel);
    return false;
  }
  // Tested before the append, so a table that can't hold the hash doesn't gain a row without a
  // usable password.
  if (pw_width(users_) < data::kStoredFormWidth) {
    messages_.ww(-1, fmt::format("Actualizare structuri la {}.dbf nu s-a efectuat", kUsersTable));
    return false;
  }
  // Level 0 reaches this point only in the first installation, and it also passes the group test
  // below, as levels 1 and 2 do.
  const int creator = valid_level(e.level) ? e.level : 0;
  const std::string why = u_new_refusal(users_, user, creator, focus);
  if (!why.empty()) {
    messages_.ww(-1, why);
    return false;
  }
  const bool group = creator < 3;
  rt::Status st = users_.append_blank();
  if (st) {
    st = users_.replace({{"name", Value::character(trimmed(user.name))},
                         {"level", Value::numeric(rt::Decimal(user.level))},
                         {"pw", Value::character(data::upwhash(user.password))},
                         {"usfont", Value::character(trimmed(user.usfont))},
                         {"ugrup", Value::character(group ? trimmed(user.ugrup) : "")}});
  }
  if (st) st = users_.flush();
  if (!st) {
    messages_.ww(-1, fmt::format("{}: {}", users_.dbf(), st.error().message));
    return false;
  }
  return true;
}

bool UserAdmin::mark_deleted(int32_t recno, bool on) {
  const std::optional<UserRow> r = row_at(recno);
  if (!r || !may_reach(editor(), *r)) return false;
  rt::Status st = on ? users_.delete_records() : users_.recall();
  if (st) st = users_.flush();
  return static_cast<bool>(st);
}

// The checks go from permission to column to record, each with its own error code, and nothing is
// written until all have passed. The column list also limits which field names can reach replace.
rt::Status UserAdmin::write_cell(int32_t recno, std::string_view field, std::string_view text) {
  const std::string f = rt::ascii_lower(trimmed(field));
  const Editor e = editor();
  if (!may_edit_columns(e)) {
    return rt::Error{rt::err::kFileAccessDenied,
                     fmt::format("{}: coloana {} se scrie numai de root", users_.dbf(), f)};
  }
  static const char* const kColumns[] = {"name",  "pw",       "level", "ugrup",
                                         "ppdir", "protpath", "usfont"};
  if (std::find(std::begin(kColumns), std::end(kColumns), f) == std::end(kColumns)) {
    return rt::Error{rt::err::kFunctionArgument,
                     fmt::format("{}: coloana {} nu se editeaza", users_.dbf(), f)};
  }
  const std::optional<UserRow> r = row_at(recno);
  if (!r) {
    return rt::Error{rt::err::kRecordOutOfRange,
                     fmt::format("{}: {} {}", users_.dbf(), kUserNotFound, recno)};
  }
  // The password is hashed as typed, whereas the other columns are trimmed.
  if (f == "pw") return store_pw(users_, recno, data::upwhash(text));
  Value v = Value::character(trimmed(text));
  if (f == "level") {
    const std::string t = trimmed(text);
    int n = 0;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
    // The whole text must be a number from 1 to 6: "3" passes, while "3x" stops before the end and
    // an empty cell has no digits, so both are refused.
    if (ec != std::errc() || p != t.data() + t.size() || !valid_level(n)) {
      return rt::Error{rt::err::kFunctionArgument,
                       fmt::format("{}: {}", users_.dbf(), kWrongLevel)};
    }
    v = Value::numeric(rt::Decimal(n));
  }
  if (!users_.go(recno)) return rt::Error{rt::err::kRecordOutOfRange, users_.dbf()};
  rt::Status st = users_.replace({{f, v}});
  if (st) st = users_.flush();
  return st;
}

// An unreadable table counts as having no marked rows, so finish and close_grid then ask nothing.
int UserAdmin::marked() const {
  int n = 0;
  auto rows = read_users(users_);
  if (!rows) return 0;
  for (const UserRow& r : *rows) n += r.deleted ? 1 : 0;
  return n;
}

// The count and the path are taken while the area is still open. The area is closed whatever the
// answer, so this must be the last call that uses the table. False means the marked rows were not
// packed: the user declined, exclusive access failed, or the pack did.
bool UserAdmin::finish() {
  const int n = marked();
  const std::string path = users_.dbf();
  session_.close(users_.number());
  if (n == 0) return true;
  if (messages_.msgbox1(fmt::format("{}{}", n, kMarkedForDeletion),
                        {std::string(kConfirmDeletion)}) != lib::kYes) {
    return false;
  }
  rt::UseOptions x;
  x.alias = "users_pack";
  x.in = 0;
  x.mode = rt::dbf::OpenMode::Exclusive;
  auto a = session_.use(path, x);
  if (!a) {
    messages_.ww(
        -1, fmt::format("Pt a accesa {} in mod exclusiv, trebuie sa fiti singur in retea.", path));
    return false;
  }
  const rt::Status st = (*a)->pack();
  session_.close((*a)->number());
  if (!st) messages_.ww(-1, fmt::format("{}: {}", path, st.error().message));
  return static_cast<bool>(st);
}

// A yes leaves the marks in place for finish to pack; any other answer recalls every marked row.
void UserAdmin::close_grid() {
  const int n = marked();
  if (n == 0) return;
  if (messages_.msgbox1(fmt::format("{}{}", n, kMarkedForDeletion),
                        {std::string(kConfirmDeletion)}) == lib::kYes) {
    return;
  }
  if (users_.recall(rt::Scope::all())) (void)users_.flush();
}

std::string logon_script_path(const std::string& u_path, std::string_view user) {
  return data::with_trailing_separator(u_path) + udir(trimmed(user)) + "\\logon.bat";
}

// An editor without the group right changes nothing and only learns whether the script exists.
// Declining to overwrite returns true, because the existing file stays.
bool script_make(lib::Messages& messages, const Editor& editor, const std::string& script,
                 const std::string& template_path) {
  const std::string file = rt::os::map_path(script);
  if (!may_write_group(editor)) return rt::os::file_exists(file);
  if (rt::os::file_exists(file) &&
      messages.msgbox1("Fisier existent!",
                       {"Fisierul \"" + script + "\" deja exista.", "SUPRASCRIET?"}) != lib::kYes) {
    return true;
  }
  auto body = rt::os::read_whole(rt::os::map_path(template_path));
  if (!body || !rt::os::write_whole(file, *body)) {
    messages.ww(-1, fmt::format("Fisierul {} nu exista", template_path));
  }
  return rt::os::file_exists(file);
}

// True means the script is still there, so a successful deletion returns false.
bool script_del(lib::Messages& messages, const Editor& editor, const std::string& script) {
  const std::string file = rt::os::map_path(script);
  if (!may_write_group(editor)) return rt::os::file_exists(file);
  if (messages.msgbox1("Se va sterge scriptul!", {"CONFIRMATI?"}) == lib::kYes) {
    (void)rt::os::erase_files(file);
  }
  return rt::os::file_exists(file);
}

}  // namespace shell
