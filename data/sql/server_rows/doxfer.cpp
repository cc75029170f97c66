/*
 * Copies each catalogue table from its local DBF file to the server: the rows go into a CSV text,
 * from there into a side table, and after a row count a rename puts that table in place. One
 * object carries a run. It first lays out an item and an acstrux row per table, then takes the
 * tables in turn through a fixed series of states. Each state is written to acstrux and handed to
 * the progress callback, whose false answer ends the run. A failed table is marked and reported,
 * and the run goes on with the next.
 */
#include "data/sql/server_rows/doxfer.h"

#include <fmt/format.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

#include "data/sql/server_rows/load_text.h"
#include "data/sql/statement_text/catalogue_names.h"
#include "runtime/cdx/table_indexes.h"
#include "runtime/dbf/table.h"
#include "runtime/odbc/conversions.h"
#include "runtime/odbc/pass_through.h"
#include "runtime/value/ascii.h"
#include "runtime/value/blanks.h"

namespace sql {
namespace fs = std::filesystem;

namespace {

// 183 is 0xB7, a single byte, so it fits the one-character ACTIV column.
constexpr char kDot = static_cast<char>(183);  // the middle dot of a running table
// Eight characters long, exactly the width of the FILE column.
constexpr const char* kTotal = "~ Total:";

// Time parts are padded to two digits, so five past eight and nine seconds reads 08:05:09.
std::string now_text() {
  const rt::DateTime t = rt::DateTime::now();
  return fmt::format("{} {:02}:{:02}:{:02}", rt::odbc::server_date_text(t.date()), t.hour(),
                     t.minute(), t.second());
}

// Adds the backticks and escapes nothing inside the name, so callers pass names that went through
// check_identifier or are built from one that did.
std::string bq(std::string_view name) { return "`" + std::string(name) + "`"; }

// The server's view of one column of the table a load goes into.
struct ServerColumn {
  bool nullable = true;
};

// Looks the table up in the connection's current database. A table that does not exist is no error
// here: the map comes back empty, and export_csv turns that into its own message. Keys are lower
// case, to match the lowered catalogue names.
rt::Result<std::map<std::string, ServerColumn>> server_columns(rt::odbc::Connection& c,
                                                               const std::string& table) {
  std::string name = table;
  auto r = rt::odbc::sqlexec(
      c,
      "select lower(column_name), is_nullable from information_schema.columns where "
      "table_schema = database() and table_name = ?t",
      [&](std::string_view n) -> std::optional<rt::Value> {
        // Answers the ?t marker of the query, so the table name travels as a value and not as part
        // of the SQL text.
        if (n == "t") return rt::Value::character(name);
        return std::nullopt;
      });
  if (!r) return r.error();
  std::map<std::string, ServerColumn> out;
  if (!r->result_sets.empty()) {
    for (const auto& row : r->result_sets[0].rows) {
      out[std::string(rt::trim_blanks(row[0].text()))].nullable =
          rt::ascii_iequal(rt::trim_blanks(row[1].text()), "YES");
    }
  }
  return out;
}

// Rows of a one-column-or-more query as texts.
rt::Result<std::vector<std::vector<std::string>>> text_rows(rt::odbc::Connection& c,
                                                            const std::string& sql) {
  // Reads the first result set alone. A null, and a value that is neither text, logical nor
  // number, becomes an empty string, so a caller cannot tell null from empty.
  auto r = rt::odbc::sqlexec(c, sql);
  if (!r) return r.error();
  std::vector<std::vector<std::string>> out;
  if (r->result_sets.empty()) return out;
  for (const auto& row : r->result_sets[0].rows) {
    std::vector<std::string> cells;
    for (const auto& v : row) {
      if (v.is_null())
        cells.emplace_back();
      else if (v.is_text())
        cells.emplace_back(rt::trim_blanks(v.text()));
      else if (v.type() == rt::Type::Logical)
        cells.emplace_back(v.logical() ? "1" : "0");
      else if (v.is_number())
        cells.push_back(v.number().to_string());
      else
        cells.emplace_back();
    }
    out.push_back(std::move(cells));
  }
  return out;
}

// A server mode as it may stand in quotes: its names and commas only.
std::string mode_text(std::string_view mode) {
  // The result is set between single quotes in "set session sql_mode", so dropping quotes, blanks
  // and other signs keeps the literal from ending early.
  std::string out;
  for (char c : mode)
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ',') out += c;
  return out;
}

// The receiving halves of transfers, which the server keeps in tran_tsi.
bool receiving_half(std::string_view kind) {
  // Case and padding do not matter: "TSI " counts as "tsi". The whole kind is needed, because its
  // first two letters alone do not tell "tsi" from the issuing "tso".
  const std::string k = rt::ascii_lower(std::string(rt::trim_blanks(kind)));
  return k == "tsi" || k == "tri" || k == "tsb";
}

// The state of one run, good for a single call of go(), which moves the log and the tables out at
// its end. acstrux is opened in a session of its own, made from the settings of the caller's
// session, so the caller's work areas stay as they are.
class Run {
 public:
  explicit Run(const DoxferEnv& env) : env_(env), log_session_(env.session.settings()) {}

  DoxferResult go() {
    DoxferResult out;
    out.status = crealdbf(log_session_, env_.dpath);
    if (!out.status) return out;
    // All items must exist before the first transfer: the loop holds references into tables_,
    // which a later push_back could invalidate, and write_row sums over the whole list.
    fill();
    for (XferTable& t : tables_) {
      if (!transfer(t)) {
        out.stopped = true;
        break;
      }
    }
    (void)log_session_.close("acstrux");
    out.log = std::move(log_);
    out.tables = std::move(tables_);
    return out;
  }

 private:
  // cxf1fill: one item and one acstrux row per catalogue table, then the total row.
  void fill() {
    rt::WorkArea* a = log_session_.area("acstrux");
    long long total = 0;
    // The loop order sets the numbering: the n-th entry gets ii = n, sits at index n - 1 of
    // tables_ and entries_, and owns record n of the emptied acstrux.
    for (const VZ_ACTSTRU& entry : env_.catalogue.items()) {
      XferTable t;
      t.ali = rt::ascii_lower(entry.table);
      for (const lib::DB_FIELD& f : entry.fields.fields()) {
        // With no auto-increment field aif keeps its "-"; with several, the last one's name stays.
        if (f.autoinc) t.aif = rt::ascii_lower(f.name);
      }
      // The folder and the name are joined directly, which is why both paths need their trailing
      // separator.
      t.file = (entry.folder == 'p' ? env_.ppath : env_.dpath) + t.ali + ".dbf";
      t.ii = static_cast<int>(tables_.size()) + 1;
      entries_.push_back(&entry);
      auto local =
          rt::dbf::Table::open(t.file, rt::dbf::OpenMode::ReadOnly, env_.session.settings());
      // A local table that cannot be opened counts 0 here and stays in the run; export_csv opens
      // it again and reports the fault. The count includes records marked as deleted, so it may be
      // higher than the number exported.
      if (local) t.rcc = (*local)->record_count();
      total += t.rcc;
      if (a && a->append_blank()) {
        (void)a->replace({{"file", rt::Value::character(t.ali.substr(0, 8))},
                          {"rcc", rt::Value::integer(static_cast<int32_t>(t.rcc))}});
      }
      tables_.push_back(std::move(t));
    }
    if (a && a->append_blank()) {
      (void)a->replace({{"file", rt::Value::character(kTotal)},
                        {"rcc", rt::Value::integer(static_cast<int32_t>(total))}});
      // Remembered because the later updates return to this row by its record number.
      total_row_ = static_cast<int32_t>(a->recno());
    }
  }

  // Appends the state's code (a "-" before s and ok when the history holds something),
  // writes the row and tells the caller; false when the caller stops the run.
  bool state(XferTable& t, double status) {
    // A table that gets as far as the load builds up "p", "pc", "pcP", "pcP-s", "pcP-sS",
    // "pcP-sS-ok". One whose export failed skips S and ends as "pcP-s-ok". The closing "ok" means
    // finished, not successful; success is told by `failed` and the log.
    t.status = status;
    std::string code;
    if (status == 1) code = "p";
    if (status == 1.5) code = "c";
    if (status == 2) code = "P";
    if (status == 3) code = "s";
    if (status == 4) code = "S";
    if (status == -1) code = "ok";
    if ((code == "s" || code == "ok") && !t.codes.empty()) code = "-" + code;
    t.codes += code;
    write_row(t);
    return !env_.progress || env_.progress(t);
  }

  void write_row(const XferTable& t) {
    // Moves by record number, which the file order on the table does not change. If the area or
    // the row is not there, the update is skipped without stopping the transfer.
    rt::WorkArea* a = log_session_.area("acstrux");
    if (!a || !a->go(t.ii)) return;
    rt::NameValues v = {
        {"status", rt::Value::character(t.codes.substr(0, 15))},
        {"activ", rt::Value::character(t.status == 4 ? std::string(1, kDot) : " ")},
        {"time", rt::Value::numeric(*rt::Decimal::parse(fmt::format("{:.3f}", t.seconds)))}};
    // The report and the finishing time exist only at the end, so earlier states leave both fields
    // alone.
    if (t.status == -1) {
      v.emplace_back("log", rt::Value::memo(t.log));
      v.emplace_back("fdate", rt::Value::datetime(rt::DateTime::now()));
    }
    (void)a->replace(v);
    if (total_row_ > 0 && a->go(total_row_)) {
      double sum = 0;
      // Tables not yet finished still have 0 seconds, so the total row shows the time of the
      // finished ones.
      for (const XferTable& x : tables_) sum += x.seconds;
      (void)a->replace(
          {{"activ", rt::Value::character(std::string(1, kDot))},
           {"time", rt::Value::numeric(*rt::Decimal::parse(fmt::format("{:.3f}", sum)))}});
    }
    (void)a->flush();
  }

  void fail(XferTable& t, const std::string& why) {
    // Fits only failures before the swap, since the text says the server table was kept. The
    // message goes through the connection's mask before it reaches the log.
    t.failed = true;
    t.log = "ERROR: " + env_.connection.mask(why) + "\r\n" + t.ali +
            ": the server table is kept as it was";
  }

  // One table through every state; false when the caller stopped the run.
  bool transfer(XferTable& t) {
    // ii counts from 1 and entries_ from 0, hence the - 1.
    const VZ_ACTSTRU& entry = *entries_[t.ii - 1];
    const auto began = std::chrono::steady_clock::now();
    if (!state(t, 1)) return false;
    std::string csv;
    // A failed export is held back, not reported at once: the states up to 3 are still shown, and
    // then the error is written in place of the load.
    auto columns = export_csv(t, entry, csv);
    if (!state(t, 1.5) || !state(t, 2)) return false;
    if (!state(t, 3)) return false;
    if (!columns) {
      fail(t, columns.error().message);
    } else {
      if (!state(t, 4)) return false;
      if (auto s = load(t, csv, *columns); !s) fail(t, s.error().message);
    }
    // Has to come before the closing state, which writes the time and the report to acstrux. A
    // false answer to that last state stops the run after this table is complete.
    t.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    log_ += "\r\n" + now_text() + " [" + t.ali + ".txt]\r\n" + t.log;
    return state(t, -1);
  }

  // sel4csv: the load text of the table; gives the columns it holds, in order.
  rt::Result<std::vector<std::string>> export_csv(XferTable& t, const VZ_ACTSTRU& entry,
                                                  std::string& path) {
    // The name is pasted into SQL text here and in load, so it is checked before anything else
    // uses it.
    if (auto s = check_identifier(t.ali, "table"); !s) return s.error();
    auto server = server_columns(env_.connection, t.ali);
    if (!server) return server.error();
    if (server->empty())
      return rt::Error(rt::err::kFileNotFound, t.ali + ": no such table on the server");
    auto local = rt::dbf::Table::open(t.file, rt::dbf::OpenMode::ReadOnly, env_.session.settings());
    if (!local) return local.error();
    const rt::dbf::Table& in = **local;

    struct Column {
      std::string name;
      size_t at;
      bool nullable;
    };
    std::vector<Column> cols;
    for (const lib::DB_FIELD& f : entry.fields.fields()) {
      const std::string name = rt::ascii_lower(f.name);
      // Left out of both the file and the column list, so the server assigns the numbers itself.
      if (f.autoinc || name == t.aif) continue;
      auto at = in.field_index(f.name);
      auto on_server = server->find(name);
      // Takes the columns that both sides know and passes over the rest without a message. The
      // order of cols fixes the order of the fields in each line, and the same order is returned
      // for the load statement.
      if (!at || on_server == server->end()) continue;
      if (auto s = check_identifier(name, "column"); !s) return s.error();
      cols.push_back({name, *at, on_server->second.nullable});
    }
    const std::string dir = env_.wxpth.empty() ? env_.dpath : env_.wxpth;
    auto target = load_file(dir + t.ali + ".csv");
    if (!target) return target.error();
    const fs::path file = target->file;
    path = target->path;
    std::error_code ec;
    fs::remove(file, ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) return rt::Error(rt::err::kFileNotFound, path + ": cannot be written");
    // Only tran has its kinds filtered and shortened; a fetr column in another table is exported
    // as it stands.
    const bool lines = t.ali == "tran";
    const rt::CodePage page = env_.connection.code_page();
    rt::dbf::Record rec;
    std::string line;
    for (uint32_t r = 1; r <= in.record_count(); ++r) {
      if (auto s = in.read(r, rec); !s)
        return rt::Error(s.error().number, t.file + ": " + s.error().message);
      // Deleted records are neither written nor counted, so `exported` is the number of live rows
      // the server must end up with.
      if (rec.deleted()) continue;
      line.clear();
      bool skip = false;
      for (size_t i = 0; i < cols.size(); ++i) {
        auto v = in.value(rec, cols[i].at);
        if (!v) return rt::Error(v.error().number, t.file + ": " + v.error().message);
        if (lines && cols[i].name == "fetr") {
          // Tested before the cut on the next line, because "tsi" and "tso" both become "ts". The
          // line is still built to its end and then dropped as a whole.
          if (receiving_half(v->text())) skip = true;
          *v = rt::Value::character(v->text().substr(0, 2));
        }
        if (i) line += ',';
        // A column that refuses nulls gets the zero date written out. Where nulls are allowed, the
        // empty date goes through load_field with the other values.
        if (v->type() == rt::Type::Date && v->date().is_empty() && !cols[i].nullable) {
          line += "0000-00-00";
        } else if (v->type() == rt::Type::DateTime && v->datetime().is_empty() &&
                   !cols[i].nullable) {
          line += "0000-00-00 00:00:00";
        } else {
          line += load_field(*v, page);
        }
      }
      if (skip) continue;
      out << line << "\r\n";
      ++t.exported;
    }
    // Closing flushes what is still buffered, and the stream keeps an error from any earlier
    // write, so the one test after it covers the whole file, a full disk included.
    out.close();
    if (!out) return rt::Error(rt::err::kFileNotFound, path + ": cannot be written");
    std::vector<std::string> names;
    for (const Column& c : cols) names.push_back(c.name);
    return names;
  }

  // loadinfile: the rows into a new table made like the server table, which then takes the
  // old one's place.
  rt::Status load(XferTable& t, const std::string& path, const std::vector<std::string>& columns) {
    rt::odbc::Connection& c = env_.connection;
    // For tran the side tables are tran__xfer and tran__old.
    const std::string fresh = t.ali + "__xfer";
    const std::string old = t.ali + "__old";
    if (auto s = check_identifier(fresh, "table"); !s) return s;
    auto exec = [&](const std::string& sql) -> rt::Status {
      auto r = rt::odbc::sqlexec(c, sql, {}, {.direct = true});
      if (!r) return r.error();
      return rt::Status::ok();
    };
    // Used on the error paths between the creation and the rename, so a failed load leaves no side
    // table. Its own result is ignored, as the first error is the one to report.
    auto drop_fresh = [&] { (void)exec("drop table if exists " + bq(fresh)); };
    if (auto s = exec("drop table if exists " + bq(fresh)); !s) return s;
    // "like" copies columns and indexes but no triggers, so the load fires none and moves no
    // stock. That is also why the triggers have to be made again below.
    if (auto s = exec("create table " + bq(fresh) + " like " + bq(t.ali)); !s) return s;

    auto mode = text_rows(c, "select @@session.sql_mode");
    if (!mode) {
      drop_fresh();
      return mode.error();
    }
    const std::string was = mode->empty() ? std::string() : (*mode)[0][0];
    std::string relaxed;
    // Splits at the commas and leaves out the two zero-date modes:
    // "STRICT_ALL_TABLES,NO_ZERO_IN_DATE,NO_ZERO_DATE" gives "STRICT_ALL_TABLES". The last item
    // ends at was.size(), which puts `at` one past it and ends the loop; an empty mode takes one
    // pass and adds nothing.
    for (size_t at = 0; at <= was.size();) {
      size_t end = was.find(',', at);
      if (end == std::string::npos) end = was.size();
      const std::string item = was.substr(at, end - at);
      if (!item.empty() && item != "NO_ZERO_DATE" && item != "NO_ZERO_IN_DATE")
        relaxed += (relaxed.empty() ? "" : ",") + item;
      at = end + 1;
    }
    if (auto s = exec("set session sql_mode = '" + mode_text(relaxed) + "'"); !s) {
      drop_fresh();
      return s;
    }
    std::string list;
    for (const std::string& n : columns) list += (list.empty() ? "" : ",") + bq(n);
    const std::string sql = fmt::format("load data local infile '{}' into table {} {} ({})", path,
                                        bq(fresh), kLoadClauses, list);
    auto loaded = rt::odbc::sqlexec(c, sql, {}, {.direct = true});
    // Must directly follow the load, since the next statement would replace the warnings. The mode
    // is then put back before the load's result is looked at, so success and failure both restore
    // it.
    auto warnings = text_rows(c, "show warnings");
    (void)exec("set session sql_mode = '" + mode_text(was) + "'");
    if (!loaded) {
      drop_fresh();
      return loaded.error();
    }
    auto count = text_rows(c, "select count(*) from " + bq(fresh));
    if (!count || count->empty()) {
      drop_fresh();
      return count ? rt::Error(rt::err::kOdbc, "no count") : count.error();
    }
    t.loaded = std::stoll((*count)[0][0]);
    std::string report;
    if (warnings) {
      for (const auto& w : *warnings) {
        if (w.size() >= 3) report += w[0] + " " + w[1] + ": " + w[2] + "\r\n";
      }
    }
    // Catches rows the server dropped without failing the statement, such as a duplicate key: with
    // 3 exported and 2 loaded the new table is thrown away and the warnings go into the error
    // text.
    if (t.loaded != t.exported) {
      drop_fresh();
      return rt::Error(rt::err::kOdbc, fmt::format("{} rows exported, {} loaded\r\n{}", t.exported,
                                                   t.loaded, report));
    }

    // The old table's triggers, to be made again on the new one.
    auto names = text_rows(c,
                           "select trigger_name from information_schema.triggers where "
                           "event_object_schema = database() and event_object_table = '" +
                               t.ali + "' order by action_order");
    // The definitions are read before the swap, because dropping the old table drops its triggers
    // too. Up to here a missing definition can still cancel the load with nothing changed.
    if (!names) {
      drop_fresh();
      return names.error();
    }
    std::vector<std::pair<std::string, std::string>> triggers;  // sql_mode, statement
    for (const auto& n : *names) {
      if (auto s = check_identifier(n[0], "trigger"); !s) {
        drop_fresh();
        return s;
      }
      auto made = text_rows(c, "show create trigger " + bq(n[0]));
      if (!made || made->empty() || (*made)[0].size() < 3) {
        drop_fresh();
        return made ? rt::Error(rt::err::kOdbc, n[0] + ": no definition") : made.error();
      }
      // The columns of "show create trigger" are the name, the sql_mode and the statement, so 1
      // and 2 are the pair needed.
      triggers.emplace_back((*made)[0][1], (*made)[0][2]);
    }
    (void)exec("drop table if exists " + bq(old));
    // Both renames stand in one statement, so other connections find either the old table or the
    // new one under the name, never none.
    if (auto s = exec("rename table " + bq(t.ali) + " to " + bq(old) + ", " + bq(fresh) + " to " +
                      bq(t.ali));
        !s) {
      drop_fresh();
      return s;
    }
    (void)exec("drop table " + bq(old));
    // The rows are in; a trigger that cannot be made again fails the table all the same, as
    // the server would no longer keep what follows from its lines.
    std::string lost;
    // Runs after the old table is dropped, as trigger names are unique within a database. A
    // trigger keeps the mode it was created under, so each is made under its own old mode, in the
    // action_order of the query.
    for (const auto& [trigger_mode, statement] : triggers) {
      (void)exec("set session sql_mode = '" + mode_text(trigger_mode) + "'");
      if (auto s = exec(statement); !s) lost += "ERROR: " + s.error().message + "\r\n";
    }
    if (!triggers.empty()) (void)exec("set session sql_mode = '" + mode_text(was) + "'");
    t.log = fmt::format("{}{}-{}: {}", lost, report, t.ali, t.loaded);
    // Returns ok even with lost triggers: the rows are already swapped in, and going through
    // fail() would claim the old table was kept. The errors stand first in the log, so the report
    // still begins with "ERROR".
    t.failed = !lost.empty();
    return rt::Status::ok();
  }

  // Held by reference, so the caller's environment has to outlive the run.
  const DoxferEnv& env_;
  rt::Session log_session_;
  std::vector<XferTable> tables_;
  // Points into the catalogue's own items, index for index with tables_.
  std::vector<const VZ_ACTSTRU*> entries_;
  // 0 means no total row was added, and write_row then leaves the totals out.
  int32_t total_row_ = 0;
  std::string log_;
};

}  // namespace

int DoxferResult::failed() const {
  int n = 0;
  for (const XferTable& t : tables)
    if (t.failed) ++n;
  return n;
}

// Reuses an existing file by emptying it. If it cannot be opened or emptied, it is deleted with
// its memo and index files and built anew, so a damaged log table does not block a run.
rt::Status crealdbf(rt::Session& session, const std::string& dpath) {
  const std::string path = dpath + "acstrux.dbf";
  (void)session.close("acstrux");
  std::error_code ec;
  rt::UseOptions o;
  o.alias = "acstrux";
  o.in = 0;
  o.mode = rt::dbf::OpenMode::Exclusive;
  bool ready = false;
  if (fs::exists(path, ec)) {
    auto a = session.use(path, o);
    if (a && (*a)->zap()) {
      ready = true;
    } else {
      if (a) (void)session.close("acstrux");
      for (const char* ext : {".dbf", ".fpt", ".cdx"}) fs::remove(dpath + "acstrux" + ext, ec);
    }
  }
  if (!ready) {
    const std::vector<rt::dbf::FieldSpec> fields = {
        {.name = "ACTIV", .type = 'C', .width = 1},
        {.name = "FILE", .type = 'C', .width = 8},
        {.name = "RCC", .type = 'I', .width = 4},
        {.name = "STATUS", .type = 'C', .width = 15},
        {.name = "TIME", .type = 'N', .width = 10, .decimals = 3},
        {.name = "LOG", .type = 'M', .width = 4},
        {.name = "FDATE", .type = 'T', .width = 8}};
    {
      // The inner block closes the new table before session.use opens the same file exclusively.
      auto made = rt::dbf::Table::create(path, fields, {}, session.settings());
      if (!made) return rt::Error(made.error().number, path + ": " + made.error().message);
    }
    auto a = session.use(path, o);
    if (!a) return rt::Error(a.error().number, path + ": " + a.error().message);
  }
  rt::WorkArea* a = session.area("acstrux");
  for (const char* tag : {"file", "rcc"}) {
    // Selecting the tag doubles as the test for it: success means the tag is there, and failure
    // leads to building it. Each tag is named after the field it indexes.
    if (a->set_order(tag)) continue;
    rt::cdx::TagSpec tag_spec;
    tag_spec.expression = tag;
    tag_spec.tag = tag;
    if (auto s = a->index_on(tag_spec); !s)
      return rt::Error(s.error().number, path + ": " + s.error().message);
  }
  return a->set_order("file");
}

DoxferResult doxfer(const DoxferEnv& env) { return Run(env).go(); }

}  // namespace sql
