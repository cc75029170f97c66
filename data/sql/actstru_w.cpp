/*
 * Brings the tables of a structure catalogue up to date in two passes: first each local file,
 * then, when a server object is given, each server table in the same catalogue order. The
 * connection container is prepared before either pass, because the server pass hands its path to
 * the views and commands. One log string runs through all steps, and most failures are added to it
 * while the run goes on with the next table. The caller's hooks and the last column change follow
 * the server tables, and the log is written to disk at the end.
 */
#include "data/sql/actstru_w.h"

#include <fmt/format.h>

#include <filesystem>
#include <fstream>

#include "data/sql/c2sq.h"
#include "data/sql/firm_views.h"
#include "lib/actstru.h"
#include "runtime/dbc/container.h"
#include "runtime/value/ascii.h"
#include "runtime/value/blanks.h"

namespace sql {
namespace {

namespace fs = std::filesystem;

// Blocks are joined by a line break only between texts, so an empty text leaves no blank line and
// the log never starts with one.
void add(std::string& log, const std::string& text) {
  if (text.empty()) return;
  if (!log.empty()) log += "\r\n";
  log += text;
}

bool ends_with(std::string_view s, std::string_view end) {
  return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

std::string table_file(const std::string& folder, const VZ_ACTSTRU& t) {
  return folder + rt::ascii_lower(t.table) + ".dbf";
}

// The container holds the named connection of the firm's database.
rt::Status ensure_connection(const std::string& dbc_path, const SQS& sqs) {
  rt::dbc::ConnectionEntry cn;
  cn.name = "cn1";
  // The connection string is masked before it enters the entry, so neither the create nor the
  // update path below writes the plain password.
  cn.connect_string = rt::dbc::mask_password(sqs.cs());
  cn.database = sqs.db();
  std::error_code ec;
  if (fs::exists(dbc_path, ec)) {
    // Added in place: the container's other objects and their properties stay as they are.
    auto read = rt::dbc::read(dbc_path);
    if (!read) return read.error();
    // An entry named cn1 counts as done whatever it holds; new connection data gets in only after
    // the container was deleted.
    if (read->connection("cn1")) return rt::Status::ok();
    return rt::dbc::put_connection(dbc_path, cn);
  }
  rt::dbc::Catalogue cat;
  cat.connections.push_back(std::move(cn));
  return rt::dbc::create(dbc_path, cat);
}

// tran_tsi: the receiving halves of transfers among the local lines, the kind cut to two
// letters.
std::string write_tran_tsi(rt::Session& session, const std::string& dpath) {
  rt::UseOptions from;
  from.alias = "_tran_src";
  from.in = 0;
  from.mode = rt::dbf::OpenMode::ReadOnly;
  auto src = session.use(dpath + "tran.dbf", from);
  if (!src) return "tran_tsi: " + src.error().message;
  rt::UseOptions to;
  to.alias = "_tsi_dst";
  to.in = 0;
  // Opened exclusively because the zap below empties the whole table before the new rows go in.
  to.mode = rt::dbf::OpenMode::Exclusive;
  auto dst = session.use(dpath + "tran_tsi.dbf", to);
  if (!dst) {
    (void)session.close("_tran_src");
    return "tran_tsi: " + dst.error().message;
  }
  std::string error;
  rt::dbf::Table& out = (*dst)->table();
  const rt::dbf::Table& in = (*src)->table();
  // A failed zap sets the error, which keeps the loop from running, so no rows are added to old
  // ones.
  if (rt::Status s = (*dst)->zap(); !s) error = s.error().message;
  rt::dbf::Record rec;
  for (uint32_t r = 1; error.empty() && r <= in.record_count(); ++r) {
    if (rt::Status s = in.read(r, rec); !s) {
      error = s.error().message;
      break;
    }
    if (rec.deleted()) continue;
    auto kind_at = in.field_index("fetr");
    // Without a field fetr no row can be chosen: the loop ends without an error and the emptied
    // table stays empty.
    if (!kind_at) break;
    auto kind = in.value(rec, *kind_at);
    // Trimmed and lowered for the comparison only, so "TSI " matches "tsi"; the copied value keeps
    // its own case.
    const std::string k = kind ? rt::ascii_lower(rt::trim_blanks(kind->text())) : std::string();
    if (k != "tsi" && k != "tri" && k != "tsb") continue;
    rt::dbf::Record copy = out.blank();
    // Fields are paired by name, not position, so the two tables may differ in order. A target
    // field with no source field, or whose value cannot be read, keeps the blank record's value.
    for (size_t f = 0; f < out.field_count(); ++f) {
      auto at = in.field_index(out.field(f).name);
      if (!at) continue;
      auto v = in.value(rec, *at);
      if (!v) continue;
      // The first two characters are kept: "tsi" and "tsb" both become "ts", and "tri" becomes
      // "tr".
      if (*at == *kind_at) *v = rt::Value::character(v->text().substr(0, 2));
      (void)out.set(copy, f, *v);
    }
    if (rt::Status s = out.append(copy); !s) error = s.error().message;
  }
  (void)session.close("_tran_src");
  (void)session.close("_tsi_dst");
  return error.empty() ? std::string() : "tran_tsi: " + error;
}

}  // namespace

ActstruWResult actstru_w(const ActstruWEnv& env, const ActstruWSwitches& sw) {
  ActstruWResult out;
  const std::string dbc_path = env.dpath + "vz.dbc";
  if (env.sqs) {
    out.chkdb = sw.doddb ? env.sqs->chkdb() : std::string(kChkdbKept);
    if (sw.doddbc) {
      std::error_code ec;
      // The error code overload keeps a file that is not there from throwing; the container is
      // then built anew by ensure_connection.
      for (const char* ext : {".dbc", ".dct", ".dcx"}) fs::remove(env.dpath + "vz" + ext, ec);
    }
    if (rt::Status s = ensure_connection(dbc_path, *env.sqs); !s) add(out.log, s.error().message);
  }

  // Lives across the whole local pass: one yes holds for all later tables, while a no lets the
  // question come again after the next table that needed changes.
  bool change_all = false;
  for (const VZ_ACTSTRU& t : env.catalogue.items()) {
    const std::string folder = t.folder == 'p' ? env.ppath : env.dpath;
    auto check = lib::ACTSTRU::make(folder, t.table, t.stru, env.messages, env.session.settings());
    // A table whose checker cannot be made is logged and skipped here, but the server pass below
    // still visits it.
    if (!check) {
      add(out.log, check.error().message);
      continue;
    }
    const bool lines = env.sqs && rt::ascii_iequal(t.table, "tran");
    check->check(false, change_all, lines ? ",fetr," : "");
    add(out.log, check->clog());
    const std::string& clog = check->clog();
    // The ending of the table's log decides whether to ask: "OK." or "op;" means no question. The
    // comparison is case-sensitive, so a change to those closing words in the checker changes when
    // the user is asked.
    if (!change_all && !ends_with(clog, "OK.") && !ends_with(clog, "op;"))
      change_all = env.messages.nuda("Schimb tot?") == ui::kNuda_Da;
  }

  if (env.sqs) {
    C2sqRun run;
    run.dochkdb = sw.dochkdb;
    run.dochkdbc = sw.dochkdbc;
    run.dois = sw.dois;
    run.extended = env.extended;
    run.chkdb = out.chkdb;
    run.start = std::chrono::steady_clock::now();
    int number = 0;
    for (const VZ_ACTSTRU& t : env.catalogue.items()) {
      // Counted before any switch is looked at, so the number is always the table's place in the
      // catalogue, starting at 1.
      ++number;
      rt::Session session(env.session.settings());
      session.set_outer(env.session.outer());
      const std::string folder = t.folder == 'p' ? env.ppath : env.dpath;
      // Must come before the local table is opened below: write_tran_tsi needs the file
      // exclusively and closes it again, and the rows it writes are those the server step then
      // finds.
      if (sw.dois && rt::ascii_iequal(t.table, "tran_tsi"))
        add(out.log, write_tran_tsi(session, env.dpath));
      rt::UseOptions o;
      o.alias = "_" + t.table;
      o.in = 0;
      (void)session.use(table_file(folder, t), o);
      FirmViews views(session, *env.sqs, dbc_path);
      views.set_logicals(catalogue_logicals(env.catalogue));
      ServerTable table(t, CommandEnv{session, env.messages, dbc_path}, *env.sqs, views);
      // The switch dois alone does not start the server step; it is only passed along in the run
      // when one of these two is on.
      if (sw.dochkdb || sw.dochkdbc) {
        table.c2sq(run, number);
        add(out.log, table.clog());
      }
    }
    // The hooks run once, after the last table, and an empty hook is skipped.
    if (sw.dosprocs && env.sprocs) env.sprocs(out.log);
    if (sw.dosviews && env.sviews) env.sviews(out.log);
    if (sw.dochkdbc2 && env.chkdbc2) env.chkdbc2(out.log);
    // Depends on no switch, only on the table being in the catalogue, and stands after the loop
    // that creates the server tables.
    if (env.catalogue.get("TRAN_TSI")) {
      SQSCMD no(CommandEnv{env.session, env.messages, dbc_path}, *env.sqs, "",
                "ALTER TABLE tran_TSI MODIFY `NO` INT(4) NOT NULL");
      no.showerror = false;
      if (!no.run()) add(out.log, "tran_TSI.NO: " + no.aerr(0, true));
    }
  }

  // Binary mode keeps each "\r\n" as it is, where text mode on Windows would add another "\r".
  // Append mode keeps the logs of earlier runs.
  std::ofstream file(env.dpath + "actstru_w.log.txt", std::ios::binary | std::ios::app);
  file << out.log << "\r\n";
  // This message can reach only the returned log, since the file is what failed.
  if (!file) add(out.log, fmt::format("{}actstru_w.log.txt was not written", env.dpath));
  return out;
}

}  // namespace sql
