/*
 * Decides whether a server firm is large enough to be read from local copies, and makes those
 * copies. The count from server_lines() goes to clone_wanted(); clone_centraliser_tables() then
 * works through kTables, either as one batch or table by table, and stops at the first failure. On
 * success it logs the elapsed time and closes the copies so that they can be opened as files.
 */
#include "stockreports/movement_totals/centraliser_clone.h"

#include <fmt/format.h>

#include <chrono>
#include <fstream>

#include "data/sql/server_rows/server_clone.h"
#include "runtime/odbc/pass_through.h"
#include "runtime/value/ascii.h"
#include "runtime/value/settings.h"
#include "shell/back_end/dclonex.h"

namespace stock {

namespace {

// The alias is the work area name the copy gets, which for tran_tsi differs from the table name;
// the options are passed on to the copying unchanged.
struct CloneTable {
  const char* table;
  const char* alias;
  const char* options;
};

constexpr CloneTable kTables[] = {{"stoc", "stoc", ""},
                                  {"tran", "tran", ""},
                                  {"tran_tsi", "tri", ""},
                                  {"fisdoc", "fisdoc", "/nomemo"},
                                  {"kstoc", "kstoc", ""}};

// A steady clock never jumps when the system time is set, so the difference of two readings is a
// true duration.
double steady_seconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void append(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::app);
  out << text;
}

// The name is put in capitals for the catalogue lookup; the result may be null.
const sql::VZ_ACTSTRU* entry_of(const sql::Vztru& catalogue, std::string_view table) {
  return catalogue.get(rt::ascii_upper(table));
}

}  // namespace

rt::Result<long long> server_lines(rt::odbc::Connection& connection) {
  auto r = rt::odbc::sqlexec(connection, "select count(*) from tran");
  if (!r) return r.error();
  for (const auto& set : r->result_sets) {
    if (!set.rows.empty() && !set.rows[0].empty() && set.rows[0][0].is_number() &&
        !set.rows[0][0].is_null())
      return set.rows[0][0].number().to_int64();
  }
  // Without a numeric answer the count is 0, which keeps clone_wanted() false.
  return 0LL;
}

bool clone_wanted(long long lines, std::string_view dclone) {
  while (!dclone.empty() && dclone.back() == ' ') dclone.remove_suffix(1);
  // The limit itself is not enough: 100000 lines give false, 100001 give true. "CSV  " passes too,
  // as trailing blanks and case do not matter here.
  return lines > kCloneAbove && rt::ascii_lower(dclone) == "csv";
}

rt::Status clone_centraliser_tables(CentraliserClone& c) {
  const auto seconds = c.seconds ? c.seconds : steady_seconds;
  const rt::DateTime started = c.now ? c.now() : rt::DateTime::now();
  append(c.log_path, " -> " + started.ttoc(rt::Settings{}) + "\n");
  const double t0 = seconds();
  // All entries are checked before the first copy, so a gap in the catalogue stops the work before
  // anything is written, and the dereference of entry_of() below relies on it.
  for (const CloneTable& t : kTables) {
    if (!entry_of(c.catalogue, t.table))
      return rt::Error(rt::err::kAliasNotFound,
                       std::string("Tabelul ") + t.table + " nu este in catalogul structurilor");
  }
  // Only the blanks are trimmed and the case is kept, so "csv" takes the batch while "CSV" goes
  // table by table.
  std::string mode = c.dclone;
  while (!mode.empty() && mode.back() == ' ') mode.pop_back();
  if (mode == "csv") {
    // One batch: every export asked for first, then each file read.
    shell::Dclonex::Clone clone = shell::Dclonex::server(c.env, c.catalogue);
    shell::Dclonex batch(clone, [&c](const std::string& line) { append(c.log_path, line + "\n"); });
    for (const CloneTable& t : kTables) {
      if (auto s = batch.addx(rt::ascii_upper(t.table), t.alias, "", c.work_folder, c.client_folder,
                              c.server_folder, t.options);
          !s)
        return s;
    }
    if (auto s = batch.outfiles(); !s) return s;
    for (const auto& item : batch.items()) {
      auto loaded = clone(*item, "/2");
      if (!loaded) return loaded.error();
      // A copy can fail in two ways, with an error or with a plain false; the second gets its own
      // message naming the table.
      if (!*loaded)
        return rt::Error(rt::err::kOdbc, "Copia tabelului " + item->table + " nu s-a facut");
    }
  } else {
    for (const CloneTable& t : kTables) {
      sql::CloneEnv ce{c.env, c.work_folder, c.client_folder, c.server_folder};
      ce.catalogue = &c.catalogue;
      sql::CloneHolder holder;
      auto made = sql::dclone(ce, *entry_of(c.catalogue, t.table), t.alias, "", t.options, holder);
      if (!made) return made.error();
      if (!*made)
        return rt::Error(rt::err::kOdbc,
                         std::string("Copia tabelului ") + t.table + " nu s-a facut");
    }
  }
  // This is reached only when every copy was made, so a failed run leaves its start line in the
  // log without a time.
  append(c.log_path, fmt::format("\n   tt=\t{:.3f} sec\n  -<\n\n", seconds() - t0));
  // The copies are read as files; their areas, opened alone by the copying, are closed.
  rt::Session& session = c.env.session;
  for (const CloneTable& t : kTables) {
    rt::WorkArea* a = session.area(t.alias);
    // An area is closed only if its file lies in the work folder, since the same alias may belong
    // to a table opened from elsewhere.
    if (a && a->dbf().starts_with(c.work_folder)) (void)session.close(a->number());
  }
  return {};
}

}  // namespace stock
