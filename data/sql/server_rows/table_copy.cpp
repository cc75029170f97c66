/*
 * Copies an open local table to the server by one of two routes. Both start from copied_fields(),
 * which decides the columns, and fill(), which decides the records; creatable() makes the server
 * table from schema(). toserver() turns the records into multi-row inserts with inserts() and
 * sends them, and tosrv() repeats that page by page, while tosrvr() writes a text file and has the
 * server load it. forcl, pk, keys and pth2s are read during the calls, so they must be set
 * beforehand; sent, tm2s and tl2s report on the insert route.
 */
#include "data/sql/server_rows/table_copy.h"

#include <fmt/format.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "data/sql/connection/server_query.h"
#include "data/sql/server_rows/load_text.h"
#include "data/sql/statement_text/names.h"
#include "runtime/expr/expression.h"
#include "runtime/odbc/pass_through.h"
#include "runtime/value/ascii.h"
#include "runtime/value/blanks.h"

namespace sql {
namespace {

// Compared with a length measured on names such as "?d(1).a", not on the "?p1" markers that are
// really sent, so it is not the byte size of a statement.
constexpr size_t kGroupLimit = 7900;

// Splits at commas, trims, lower-cases and drops empty items: "C1, ,i1" gives "c1" and "i1". Blank
// text gives an empty list, which copied_fields() takes as "no limit" and creatable() as "no
// primary key".
std::vector<std::string> list_of(std::string_view text) {
  std::vector<std::string> out;
  size_t from = 0;
  while (from <= text.size()) {
    size_t comma = text.find(',', from);
    if (comma == std::string_view::npos) comma = text.size();
    std::string item =
        rt::ascii_lower(std::string(rt::trim_blanks(text.substr(from, comma - from))));
    if (!item.empty()) out.push_back(std::move(item));
    from = comma + 1;
  }
  return out;
}

bool in(const std::vector<std::string>& list, std::string_view name) {
  for (const std::string& s : list)
    if (rt::ascii_iequal(s, name)) return true;
  return false;
}

}  // namespace

// The error of the default case travels through schema() to creatable(), so no create statement is
// sent for such a field. inserts() does not come through here: with a table that already exists,
// the types are left to the server.
rt::Result<std::string> server_column(const rt::FieldInfo& f) {
  switch (f.type) {
    case 'C':
    case 'V':
      return fmt::format("char({})", f.width);
    case 'N':
    case 'F':
      return fmt::format("decimal({},{})", f.width, f.decimals);
    case 'D':
      return std::string("date");
    case 'T':
      return std::string("datetime");
    case 'I':
      return std::string("int");
    case 'L':
      return std::string("tinyint");
    case 'M':
      return std::string("text");
    case 'Y':
      return std::string("DECIMAL(19,4)");
    case 'B':
      return std::string("DOUBLE");
    case 'G':
    case 'W':
      return std::string("LONGBLOB");
    case 'Q':
      return fmt::format("varbinary({})", f.width);
    default:
      return rt::Error(rt::err::kDataTypeMismatch,
                       fmt::format("The field {} has the type {}, which the server has no column "
                                   "for",
                                   f.name, f.type));
  }
}

// The session and the connection are kept by reference and must outlive this object.
DB::DB(rt::Session& session, rt::odbc::Connection& connection, std::string alias,
       std::string fields)
    : session_(session),
      connection_(connection),
      alias_(std::move(alias)),
      fields_(std::move(fields)) {}

// Looked up on each call, not kept, so a table closed in the meantime shows up as null instead of
// a stale pointer.
rt::WorkArea* DB::area() const { return session_.area(alias_); }

std::string DB::server_name() const { return rt::ascii_lower(alias_); }

// The fields come out in the order of the table's structure, not in that of the list: "b,a" on a
// table with a, b gives a, b. schema() and the statements rely on this one order. Names are
// checked here because the callers write them into SQL text.
rt::Result<std::vector<rt::FieldInfo>> DB::copied_fields() const {
  rt::WorkArea* a = area();
  if (!a) return rt::Error(rt::err::kAliasNotFound, fmt::format("Alias {} is not open", alias_));
  const std::vector<std::string> wanted = list_of(fields_);
  std::vector<rt::FieldInfo> out;
  for (const rt::FieldInfo& f : a->afields()) {
    if (!wanted.empty() && !in(wanted, f.name)) continue;
    auto name = checked_name(rt::ascii_lower(f.name), "field");
    if (!name) return name.error();
    out.push_back(f);
  }
  // A wanted name that matched nothing is an error; otherwise a misspelt field would silently be
  // missing from the copy.
  for (const std::string& w : wanted) {
    bool found = false;
    for (const rt::FieldInfo& f : out) found = found || rt::ascii_iequal(f.name, w);
    if (!found)
      return rt::Error(rt::err::kVariableNotFound,
                       fmt::format("{} has no field {}", rt::ascii_upper(alias_), w));
  }
  return out;
}

// A key field gets " not null " with a blank after it, so a following column starts after " not
// null ,".
rt::Result<std::string> DB::schema() const {
  auto fields = copied_fields();
  if (!fields) return fields.error();
  const std::vector<std::string> keys = list_of(pk);
  std::string out;
  for (const rt::FieldInfo& f : *fields) {
    auto type = server_column(f);
    if (!type) return type.error();
    if (!out.empty()) out += ",";
    out += fmt::format("`{}` {}", rt::ascii_lower(f.name), *type);
    if (in(keys, f.name)) out += " not null ";
  }
  return out;
}

// Visits the records by number and tests forcl on each. That moves the record pointer and the
// selected area, so both are noted first and put back at the end, also after a failure.
rt::Result<std::vector<int32_t>> DB::fill(int32_t from, int32_t to) {
  rt::WorkArea* a = area();
  if (!a) return rt::Error(rt::err::kAliasNotFound, fmt::format("Alias {} is not open", alias_));
  const int selected = session_.selected();
  const int32_t at = a->recno();
  const bool all =
      rt::trim_blanks(forcl).empty() || rt::ascii_iequal(rt::trim_blanks(forcl), ".t.");
  std::vector<int32_t> rows;
  rt::Status failed;
  // forcl is evaluated in the session, so the table's own area must be the selected one for bare
  // field names to read the current record.
  if (rt::Status s = session_.select(a->number()); !s) return s.error();
  const int32_t last = static_cast<int32_t>(a->reccount());
  // An upper bound beyond the table is cut to the last record: 4001 to 6000 on 4,500 records
  // visits 4001 to 4500.
  for (int32_t r = from > 0 ? from : 1; r <= (to > 0 ? std::min(to, last) : last); ++r) {
    // A failure breaks out of the loop instead of returning, so that the restoring steps below
    // still run.
    if (rt::Status s = a->go(r); !s) {
      failed = s;
      break;
    }
    if (!all) {
      auto v = rt::evaluate(forcl, session_, session_.settings());
      if (!v) {
        failed = rt::Status(v.error());
        break;
      }
      // A null or a result that is not logical counts as not satisfied: the row is left out
      // without an error.
      if (v->type() != rt::Type::Logical || v->is_null() || !v->logical()) continue;
    }
    rows.push_back(r);
  }
  if (at > 0 && at <= last) (void)a->go(at);
  (void)session_.select(selected);
  // A Status converts to false when it holds an error; left untouched it is a success.
  if (!failed) return failed.error();
  return rows;
}

// Builds the statements without sending anything. Each Insert pairs its text with its own values,
// and the markers restart at ?p1 in every statement. The area needs no null test, since
// copied_fields() has already failed when the alias is not open.
rt::Result<std::vector<DB::Insert>> DB::inserts(const std::vector<int32_t>& rows) const {
  auto fields = copied_fields();
  if (!fields) return fields.error();
  rt::WorkArea* a = area();
  auto table = checked_name(server_name(), "table");
  if (!table) return table.error();
  std::string columns;
  // Without a field list the statement names no columns and the server matches values by position,
  // so an existing table must have its columns in the local order.
  if (!fields_.empty()) {
    for (const rt::FieldInfo& f : *fields)
      columns += (columns.empty() ? "" : ",") + rt::ascii_lower(f.name);
    columns = " (" + columns + ")";
  }
  const std::string head = fmt::format("insert into {}{} values ", server_name(), columns);
  std::vector<Insert> out;
  Insert current;
  size_t running = 0;
  const int32_t at = a->recno();
  // Counts over the whole call, not per statement, so item numbers, and with them the measured
  // lengths, keep growing after a new insert has begun.
  int item = 0;
  for (int32_t r : rows) {
    ++item;
    // The length of the item's parameter text as the statement names them.
    size_t length = 0;
    // Each name counts one more for its comma and the last comma is taken off again: fields a and
    // b in item 1 give 7 + 1 + 7 = 15.
    for (const rt::FieldInfo& f : *fields)
      length += fmt::format("?d({}).{}", item, rt::ascii_lower(f.name)).size() + 1;
    if (length > 0) --length;
    // The first test keeps an item that is too long by itself from closing an empty insert; it
    // goes out alone.
    if (!current.values.empty() && running + length >= kGroupLimit) {
      out.push_back(std::move(current));
      current = Insert{};
      running = 0;
    }
    running += length + 3;
    if (rt::Status s = a->go(r); !s) return s.error();
    std::string group;
    for (size_t i = 0; i < fields->size(); ++i) {
      auto v = a->value((*fields)[i].name);
      if (!v) return v.error();
      current.values.push_back(std::move(v).value());
      // The size is read after the push, so numbering starts at 1: two rows of two fields become
      // (?p1,?p2),(?p3,?p4).
      group += fmt::format("{}?p{}", i ? "," : "", current.values.size());
    }
    current.sql += (current.sql.empty() ? head : std::string(",")) + "(" + group + ")";
  }
  if (!current.values.empty()) out.push_back(std::move(current));
  if (at > 0 && at <= static_cast<int32_t>(a->reccount())) (void)a->go(at);
  return out;
}

// Looks in the connection's current database for the lower-case name, which is passed as a bound
// value.
rt::Result<bool> DB::exists_on_server() {
  auto rows = server_query(connection_,
                           "SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = "
                           "DATABASE() AND table_name = ?tname",
                           [&](std::string_view n) -> std::optional<rt::Value> {
                             if (n == "tname") return rt::Value::character(server_name());
                             return std::nullopt;
                           });
  if (!rows) return rows.error();
  if (rows->rows.empty() || rows->rows[0].empty()) return false;
  const rt::Value& n = rows->rows[0][0];
  // The count is accepted as a number or as text, whichever way the driver delivers it; a null
  // means "not there".
  if (n.is_number() && !n.is_null()) return !n.number().is_zero();
  return n.is_text() && !n.is_null() && rt::trim_blanks(n.text()) != "0";
}

rt::Status DB::creatable(std::string_view name) {
  const std::string given(rt::trim_blanks(name));
  // The case is tested on the name as given, before it is lower-cased: "tmp1" makes a temporary
  // table, "Tmp1" a permanent tmp1. With no name the table is permanent even if the alias starts
  // with a small letter.
  const bool temporary = !given.empty() && given[0] >= 'a' && given[0] <= 'z';
  auto table = checked_name(rt::ascii_lower(given.empty() ? alias_ : given), "table");
  if (!table) return table.error();
  auto columns = schema();
  if (!columns) return columns.error();
  std::string sql =
      fmt::format("create {}table {} ({}", temporary ? "temporary " : "", *table, *columns);
  if (!list_of(pk).empty()) {
    std::string keys;
    for (const std::string& k : list_of(pk)) {
      auto n = checked_name(k, "field");
      if (!n) return n.error();
      keys += (keys.empty() ? "`" : ",`") + *n + "`";
    }
    sql += ", primary key (" + keys + ")";
  }
  sql += ")";
  if (auto r = rt::odbc::sqlexec(connection_, sql); !r) return r.error();
  // This is the member again; the local variable of the same name ended with the block above. The
  // clauses go in a second statement, so if it is refused the table already created stays.
  if (!rt::trim_blanks(keys).empty()) {
    // Written by the program's code, never by a user.
    if (auto r = rt::odbc::sqlexec(connection_, fmt::format("alter table {} {}", *table, keys)); !r)
      return r.error();
  }
  return {};
}

// The records are chosen and every value is read before the first insert goes out, so a local
// error sends nothing. It also means the whole range is held in memory, which the pages of tosrv()
// keep bounded. The server table must already exist.
rt::Status DB::toserver(int32_t from, int32_t to) {
  tm2s = 0;
  tl2s = 0;
  sent = 0;
  auto rows = fill(from, to);
  if (!rows) return rows.error();
  auto statements = inserts(*rows);
  if (!statements) return statements.error();
  for (const Insert& ins : *statements) {
    const auto began = std::chrono::steady_clock::now();
    auto r = rt::odbc::sqlexec(connection_, ins.sql,
                               [&](std::string_view n) -> std::optional<rt::Value> {
                                 // Turns a marker name into an index: "p12" gives values[11].
                                 // Other names, p0 and numbers past the end are reported as
                                 // unknown.
                                 if (n.size() < 2 || n[0] != 'p') return std::nullopt;
                                 size_t i = 0;
                                 for (char c : n.substr(1)) {
                                   if (c < '0' || c > '9') return std::nullopt;
                                   i = i * 10 + static_cast<size_t>(c - '0');
                                 }
                                 if (i == 0 || i > ins.values.size()) return std::nullopt;
                                 return ins.values[i - 1];
                               });
    if (!r) return r.error();
    ++sent;
    tm2s += std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    tl2s += r->affected_rows;
  }
  return {};
}

// The drop clears the flag, so the same call goes on to create the table afresh.
rt::Status DB::tosrv(int32_t page, bool forced) {
  if (page <= 0) page = 2000;
  auto table = checked_name(server_name(), "table");
  if (!table) return table.error();
  auto exists = exists_on_server();
  if (!exists) return exists.error();
  if (forced && *exists) {
    if (auto r = rt::odbc::sqlexec(connection_, "drop table " + *table); !r) return r.error();
    *exists = false;
  }
  if (!*exists) {
    if (rt::Status s = creatable(); !s) return s;
  }
  rt::WorkArea* a = area();
  if (!a) return rt::Error(rt::err::kAliasNotFound, fmt::format("Alias {} is not open", alias_));
  const int32_t count = static_cast<int32_t>(a->reccount());
  // Rounds up: 4,500 records in pages of 2,000 give (4500 + 1999) / 2000 = 3, and an empty table
  // gives 0. Pages count record numbers, not rows that satisfy forcl, so a page may send nothing.
  const int32_t pages = (count + page - 1) / page;
  int total_sent = 0;
  long long total_rows = 0;
  double total_time = 0;
  for (int32_t i = 1; i <= pages; ++i) {
    if (rt::Status s = toserver((i - 1) * page + 1, i * page); !s) return s;
    total_sent += sent;
    total_rows += tl2s;
    total_time += tm2s;
  }
  // toserver() resets the three counters for each page, so the sums are kept apart and written
  // back here.
  sent = total_sent;
  tl2s = total_rows;
  tm2s = total_time;
  return {};
}

// Names, fields and the file's path are settled before the server is touched. The steps after that
// must keep their order: prepare the table, write and close the file, then load it.
rt::Result<long long> DB::tosrvr(lib::Messages& messages, std::string_view folder, bool forced) {
  namespace fs = std::filesystem;
  auto table = checked_name(server_name(), "table");
  if (!table) return table.error();
  auto fields = copied_fields();
  if (!fields) return fields.error();
  rt::WorkArea* a = area();
  const std::string dir(folder.empty() ? std::string_view(pth2s) : folder);
  // Folder and alias are simply joined, so the folder must end with its separator. The result
  // carries two forms: file is the one opened here, path the one written into the statement.
  auto target = load_file(dir + alias_ + ".txt");
  if (!target) return target.error();
  const fs::path file = target->file;
  const std::string path = target->path;

  auto exists = exists_on_server();
  if (!exists) return exists.error();
  if (forced && *exists) {
    if (auto r = rt::odbc::sqlexec(connection_, "drop table " + *table); !r) return r.error();
    *exists = false;
  }
  if (*exists) {
    if (auto r = rt::odbc::sqlexec(connection_, "truncate table " + *table); !r) return r.error();
  } else {
    // A failed creation leaves the load below to fail with its own error.
    (void)creatable();
  }

  auto rows = fill();
  if (!rows) return rows.error();
  {
    // Binary mode keeps the bytes of load_line() as they are, with no translation of line ends.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) return rt::Error(rt::err::kFileNotFound, fmt::format("{}: cannot be written", path));
    const int32_t at = a->recno();
    const rt::CodePage page = connection_.code_page();
    std::vector<rt::Value> values;
    for (int32_t r : *rows) {
      if (rt::Status s = a->go(r); !s) return s.error();
      values.clear();
      for (const rt::FieldInfo& f : *fields) {
        auto v = a->value(f.name);
        if (!v) return v.error();
        values.push_back(std::move(v).value());
      }
      out << load_line(values, page);
    }
    if (at > 0 && at <= static_cast<int32_t>(a->reccount())) (void)a->go(at);
    // Closed before the test because buffered output may fail only when it is flushed, and because
    // the load needs the finished file.
    out.close();
    if (!out) return rt::Error(rt::err::kFileNotFound, fmt::format("{}: cannot be written", path));
  }

  std::string sql =
      fmt::format("load data local infile '{}' into table {} {}", path, *table, kLoadClauses);
  // With a limited field list the columns are named, so the file's values reach the right ones and
  // the other columns of an existing table get no value from it.
  if (!fields_.empty()) {
    std::string columns;
    for (const rt::FieldInfo& f : *fields)
      columns += (columns.empty() ? "`" : ",`") + rt::ascii_lower(f.name) + "`";
    sql += " (" + columns + ")";
  }
  const auto began = std::chrono::steady_clock::now();
  auto loaded = rt::odbc::sqlexec(connection_, sql);
  if (!loaded) return loaded.error();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();

  std::string shown_folder = dir;
  if (!shown_folder.empty() && (shown_folder.back() == '\\' || shown_folder.back() == '/'))
    shown_folder.pop_back();
  std::vector<std::string> lines = {
      fmt::format("[{}] ({}/{} fields)", alias_, fields->size(), a->afields().size()),
      fmt::format("{} records in {:.3f} seconds", loaded->affected_rows, seconds)};
  // The condition is shown only when it limits the copy; blank and ".t." both mean all rows.
  const auto cond = rt::trim_blanks(forcl);
  if (!cond.empty() && !rt::ascii_iequal(cond, ".t.")) lines.push_back(fmt::format("({})", cond));
  messages.msgbox(fmt::format("{{server}}  \x11  [{}]", shown_folder), lines);
  return loaded->affected_rows;
}

}  // namespace sql
