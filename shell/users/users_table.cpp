/*
 * Creates, reads and restructures the users table, and carries one of its rows into the session
 * variables. Rows are read through field_text and field_int, which turn an absent column into an
 * empty text or 0, so a table lacking some columns can still be read. read_user builds a row from
 * them, and read_users, live_user_levels and rdudb build on read_user. read_users and store_pw put
 * the record pointer back where it was, while create_users_table and chkfield select the caller's
 * area again.
 */
#include "shell/users/users_table.h"

#include <fmt/format.h>

#include <charconv>

#include "data/passwords/password_hash.h"
#include "data/table_opening/folder_roles.h"
#include "runtime/os/file_ops.h"
#include "runtime/os/path_map.h"
#include "runtime/value/ascii.h"
#include "runtime/value/blanks.h"

namespace shell {
namespace {

using rt::Value;

// An absent column, a failed read and a value that is not text all give an empty text, so a caller
// cannot tell them from a blank field.
std::string field_text(const rt::WorkArea& a, std::string_view name) {
  if (!a.field_index(name)) return {};
  auto v = a.value(name);
  if (!v || !v->is_text()) return {};
  return std::string(rt::trim_right_blanks(v->text()));
}

// Falls back to 0 in the same cases; as a level, 0 lies outside 1 to 6 and has no name in utype.
int field_int(const rt::WorkArea& a, std::string_view name) {
  if (!a.field_index(name)) return 0;
  auto v = a.value(name);
  if (!v || !v->is_number()) return 0;
  return v->as_int();
}

rt::UseOptions shared_in_free_area(std::string alias) {
  rt::UseOptions o;
  o.alias = std::move(alias);
  o.in = 0;
  o.mode = rt::dbf::OpenMode::Shared;
  return o;
}

}  // namespace

std::vector<rt::dbf::FieldSpec> users_fields() {
  return {{"name", 'C', 10},    {"pw", 'C', data::kStoredFormWidth},
          {"level", 'N', 1},    {"usfont", 'C', 40},
          {"ugrup", 'C', 30},   {"ppdir", 'C', 40},
          {"protpath", 'C', 25}};
}

std::string users_path(const std::string& folder) {
  return data::with_trailing_separator(folder) + std::string(kUsersTable) + ".dbf";
}

// An empty folder counts as having no table, and the file system is not asked.
bool users_exists(const std::string& folder) {
  return !folder.empty() && rt::os::file_exists(rt::os::map_path(users_path(folder)));
}

rt::Status create_users_table(rt::Session& session, const std::string& folder) {
  const std::string path = users_path(folder);
  if (users_exists(folder)) {
    return rt::Error(rt::err::kFileExists, fmt::format("{}: the users table exists", path));
  }
  const int selected = session.selected();
  auto a = session.create_table(path, users_fields(), std::string(kUsersTable));
  if (!a) return a.error();
  rt::cdx::TagSpec tag;
  tag.expression = std::string(kUsersTagKey);
  tag.tag = std::string(kUsersTag);
  // The status is held while the area is closed and the selection restored, so a failed index
  // leaves neither of them changed for the caller.
  rt::Status st = (*a)->index_on(tag);
  session.close((*a)->number());
  (void)session.select(selected);
  return st;
}

UserRow read_user(const rt::WorkArea& users) {
  UserRow r;
  r.recno = users.recno();
  r.deleted = users.deleted();
  r.name = field_text(users, "name");
  r.pw = field_text(users, "pw");
  r.level = field_int(users, "level");
  r.usfont = field_text(users, "usfont");
  r.ugrup = field_text(users, "ugrup");
  // Trimmed on both sides, unlike the other texts, which keep their leading blanks.
  r.ppdir = std::string(rt::trim_blanks(field_text(users, "ppdir")));
  r.protpath = field_text(users, "protpath");
  return r;
}

rt::Result<std::vector<UserRow>> read_users(rt::WorkArea& users) {
  // 0 stands for a pointer at the end of the file, where there is no record to return to.
  const int32_t at = users.eof() ? 0 : users.recno();
  std::vector<UserRow> rows;
  rt::Status st = users.scan(rt::Scope::all(), [&]() -> rt::Result<bool> {
    rows.push_back(read_user(users));
    return true;
  });
  // Done before the status is looked at, so a scan that fails halfway restores the pointer too.
  if (at > 0) (void)users.go(at);
  if (!st) return st.error();
  return rows;
}

rt::Result<std::map<std::string, int>> live_user_levels(rt::Session& session,
                                                        const std::string& folder,
                                                        const std::string& alias) {
  // Opens the table once more under its own alias, so an area already open over it keeps its
  // pointer and order.
  auto u = session.use(users_path(folder),
                       rt::UseOptions::again_in_free_area(alias, rt::dbf::OpenMode::Shared));
  if (!u) return u.error();
  auto rows = read_users(**u);
  // Closed before the result is checked, so the alias is freed on a failed read as well; the rows
  // are copies and outlive the area.
  session.close((*u)->number());
  if (!rows) return rows.error();
  std::map<std::string, int> users;
  // When two live rows carry the same name the later one wins: U3 with level 3 followed by U3 with
  // level 4 gives 4.
  for (const UserRow& r : *rows)
    if (!r.deleted && !r.name.empty()) users[r.name] = r.level;
  return users;
}

int pw_width(const rt::WorkArea& users) {
  for (const rt::FieldInfo& f : users.afields()) {
    if (rt::ascii_iequal(f.name, "pw")) return f.width;
  }
  // With 0, store_pw refuses every text that is not empty and password_box_limit falls back to the
  // older length.
  return 0;
}

size_t password_box_limit(const rt::WorkArea& users) {
  return pw_width(users) >= data::kStoredFormWidth ? data::kPasswordMaxLength
                                                   : data::kLegacyPasswordLength;
}

rt::Status store_pw(rt::WorkArea& users, int32_t recno, const std::string& pw) {
  // Checked before anything moves or is written: a stored form cut to the column's width would no
  // longer match its password.
  if (static_cast<int>(pw.size()) > pw_width(users)) {
    return rt::Error(rt::err::kNumericOverflow,
                     fmt::format("{}: the password column is too narrow", users.dbf()));
  }
  const int32_t at = users.eof() ? 0 : users.recno();
  // Each step runs only when the one before succeeded, so `st` keeps the first error. The pointer
  // goes back in either case.
  rt::Status st = users.go(recno);
  if (st) st = users.replace({{"pw", Value::character(pw)}});
  if (st) st = users.flush();
  if (at > 0 && at != recno) (void)users.go(at);
  return st;
}

// False covers both a finished change and a failed one, so only another call tells whether the
// column is there now. It also means the area was closed and opened anew: a WorkArea pointer to
// this table taken before the call must not be used after it.
bool chkfield(rt::Session& session, lib::Messages& messages, const std::string& path,
              std::string_view table, const rt::dbf::FieldSpec& field, bool widen) {
  const int caller = session.selected();
  rt::WorkArea* open = session.area(table);
  if (open != nullptr) {
    for (const rt::FieldInfo& f : open->afields()) {
      if (!rt::ascii_iequal(f.name, field.name)) continue;
      // Without `widen` a column of any width will do. With it, a column 20 wide where 30 is asked
      // goes on to the change below.
      if (!widen || f.width >= field.width) return true;
    }
  }
  const std::string file = data::with_trailing_separator(path) + std::string(table) + ".dbf";
  // Read before the close, which ends the area that knows it.
  const std::string order = open != nullptr ? open->order() : std::string();
  // The session's own shared open would otherwise stand in the way of the exclusive one.
  if (open != nullptr) session.close(open->number());
  rt::UseOptions x;
  x.alias = std::string(table);
  x.in = 0;
  x.mode = rt::dbf::OpenMode::Exclusive;
  auto a = session.use(file, x);
  if (!a) {
    messages.ww(-1, fmt::format("Pt a accesa {}{}in mod exclusiv, trebuie sa fiti singur in retea.",
                                data::with_trailing_separator(path), table));
    messages.ww(
        -1, fmt::format("Actualizare structuri la {}.dbf nu s-a efectuat", rt::ascii_lower(table)));
  } else {
    // Looked up again in the reopened file, because the table may not have been open in the
    // session before; the answer chooses between altering and adding.
    bool present = false;
    for (const rt::FieldInfo& f : (*a)->afields()) {
      if (rt::ascii_iequal(f.name, field.name)) present = true;
    }
    rt::Status st = present ? (*a)->alter_column(field.name, field) : (*a)->add_column(field);
    if (!st) {
      messages.ww(-1, fmt::format("Actualizare structuri la {}.dbf nu s-a efectuat",
                                  rt::ascii_lower(table)));
    }
    session.close((*a)->number());
  }
  rt::UseOptions o = shared_in_free_area(std::string(table));
  o.order = order;
  // The earlier order may fail to open; the table is then tried again without an order rather than
  // left closed.
  if (!session.use(file, o) && !order.empty()) {
    o.order.clear();
    (void)session.use(file, o);
  }
  (void)session.select(caller);
  return false;
}

// Each part is judged alone, so a bad one does not spoil the others: "DejaVu Sans,300,bi" gives
// that name, the default size 8 because 300 is out of range, and the style "BI".
SessionFont session_font(std::string_view usfont) {
  SessionFont f;
  std::vector<std::string> parts;
  std::string cur;
  for (char c : usfont) {
    if (c == ',') {
      parts.push_back(std::string(rt::trim_blanks(cur)));
      cur.clear();
    } else {
      cur += c;
    }
  }
  // The last part has no comma after it. An empty text yields one empty part and so all the
  // defaults.
  parts.push_back(std::string(rt::trim_blanks(cur)));
  if (!parts.empty() && !parts[0].empty()) f.name = parts[0];
  if (parts.size() > 1) {
    int n = 0;
    const std::string& s = parts[1];
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    // The whole part must be a number from 1 to 199; "12pt" stops before its end and leaves the
    // default.
    if (ec == std::errc() && p == s.data() + s.size() && n > 0 && n < 200) f.size = n;
  }
  if (parts.size() > 2) {
    const std::string st = rt::ascii_upper(parts[2]);
    if (st == "N" || st == "B" || st == "I" || st == "BI") f.style = st;
  }
  return f;
}

void rdudb(App& app, rt::Session& session, const rt::WorkArea& users, int mode) {
  for (size_t i = 0; i < users.fcount(); ++i) {
    const std::string name = rt::ascii_lower(users.field(i));
    // These three never become variables of their own name here; the level is passed on as
    // `ulevel` below.
    if (name == "pw" || name == "level" || name == "protpath") continue;
    auto v = users.value(i);
    // A null column leaves the variable of that name as it was.
    if (v && !v->is_null()) app.set(name, *v);
  }
  const UserRow row = read_user(users);
  // Set after the loop so that ugrup, usfont and ppdir end up with the trimmed texts of read_user
  // instead of the raw column values.
  app.set("uname", Value::character(row.name));
  app.set("ulevel", Value::numeric(rt::Decimal(row.level)));
  app.set("ugrup", Value::character(row.ugrup));
  app.set("usfont", Value::character(row.usfont));
  app.set("ppdir", Value::character(row.ppdir));
  const SessionFont f = session_font(row.usfont);
  app.set("usfntname", Value::character(f.name));
  app.set("usfntsize", Value::numeric(rt::Decimal(f.size)));
  app.set("usfnttype", Value::character(f.style));
  if (rt::WorkArea* emp = session.area("angajati")) {
    std::string aname, cnp, ci;
    const int32_t at = emp->eof() ? 0 : emp->recno();
    (void)emp->scan(rt::Scope::all(), [&]() -> rt::Result<bool> {
      auto pasiv = emp->value("pasiv");
      const bool passive =
          pasiv && !pasiv->is_null() && pasiv->type() == rt::Type::Logical && pasiv->logical();
      // Returning true goes on to the next employee and false ends the scan, so the first one that
      // is active, not deleted and linked to this user is taken.
      if (passive || emp->deleted() || field_text(*emp, "uname") != row.name) return true;
      aname = field_text(*emp, "name");
      cnp = field_text(*emp, "cnp");
      ci = field_text(*emp, "ci");
      return false;
    });
    if (at > 0) (void)emp->go(at);
    // Set even when no employee matched, so the values of an earlier user do not remain.
    app.set("aname", Value::character(aname));
    app.set("cnp", Value::character(cnp));
    app.set("ci", Value::character(ci));
  }
  if (mode == 1) {
    app.set("pw", Value::character(""));
    app.set("pwc", Value::character(""));
  }
}

void clear_user(App& app) {
  for (const char* n : {"uname", "ugrup", "usfont", "ppdir", "name", "pw", "pwc"}) {
    app.set(n, Value::character(""));
  }
  for (const char* n : {"aname", "cnp", "ci"}) {
    // rdudb sets these only when the employees table is open, so they are emptied where they exist
    // and not created.
    if (app.has(n)) app.set(n, Value::character(""));
  }
  app.set("ulevel", Value::numeric(rt::Decimal(0)));
  const SessionFont f;
  app.set("usfntname", Value::character(f.name));
  app.set("usfntsize", Value::numeric(rt::Decimal(f.size)));
  app.set("usfnttype", Value::character(f.style));
  if (rt::Array* a = app.array("protpath")) *a = rt::Array();
}

std::string utype(int level, int mode, std::string_view ugrup) {
  std::string word;
  switch (level) {
    case 1:
      word = "root";
      break;
    case 2:
      word = "admin";
      break;
    case 3:
    case 4:
    case 5:
    case 6:
      word = fmt::format("user{}", level);
      break;
    default:
      return {};
  }
  // For level 3 and group " vanzari ", mode 0 gives "user3", mode 1 "(3)" and any other mode
  // "(user3) - vanzari".
  if (mode == 0) return word;
  if (mode == 1) return fmt::format("({})", level);
  std::string out = "(" + word + ")";
  const std::string_view g = rt::trim_blanks(ugrup);
  if (!g.empty()) out += " - " + std::string(g);
  return out;
}

}  // namespace shell
