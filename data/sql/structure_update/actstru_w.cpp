/*
 * Runs the structure update of a firm and returns its log. actstru_w first handles a chosen
 * deletion of the server database and the local container, then checks the local tables, then
 * passes the catalogue to the server table by table, followed by routines, views and the container
 * check. The log file and the closing questions come last. Failures are mostly logged and the run
 * goes on; only the local pass turns ok to false. The helpers write the container's connection,
 * refill tran_tsi and take triggers away for a copy.
 */
#include "data/sql/structure_update/actstru_w.h"

#include <fmt/format.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>

#include "data/sql/connection/server_query.h"
#include "data/sql/routines/server_routines.h"
#include "data/sql/structure_update/c2sq.h"
#include "data/sql/structure_update/server_views.h"
#include "data/sql/views/firm_views.h"
#include "data/sql/views/order_views.h"
#include "lib/structures/actstru.h"
#include "runtime/dbc/container.h"
#include "runtime/odbc/pass_through.h"
#include "runtime/value/ascii.h"
#include "runtime/value/blanks.h"
#include "runtime/value/secrets.h"

namespace sql {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kEol = "\r\n";
constexpr std::string_view kMark = "ACTUALIZARE STRUCTURI";

// A line of the log; nothing for an empty text.
void add(std::string& log, const std::string& text) {
  if (text.empty()) return;
  log += text;
  log += kEol;
}

std::string now_text() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  // tm counts months from 0 and years from 1900, hence the two additions.
  return fmt::format("{:02}.{:02}.{:04} {:02}:{:02}:{:02}", tm.tm_mday, tm.tm_mon + 1,
                     tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
}

std::string header(const ActstruWEnv& env) {
  // Argument 0 is the line end, used four times. A given env.when stands in for the clock, which
  // makes the header repeatable.
  return fmt::format(" {0}{0} {1} [{2}] pe {3}\\{4}{0} -> {5} {0}", kEol,
                     env.when.empty() ? now_text() : env.when, env.user, env.station, env.account,
                     std::string(49, '-'));
}

bool ends_with(std::string_view s, std::string_view end) {
  return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

std::string table_file(const std::string& folder, const VZ_ACTSTRU& t) {
  return folder + rt::ascii_lower(t.table) + ".dbf";
}

// The container holds the named connection of the firm's database.
rt::Status ensure_connection(const std::string& dbc_path, const SQS& sqs,
                             const std::function<std::string(std::string_view)>& seal) {
  rt::dbc::ConnectionEntry cn;
  cn.name = "cn1";
  const std::string password = rt::password_of(sqs.cs());
  // The connect string is stored with the sealed password when there is both a seal function and a
  // password, and with a masked one otherwise.
  cn.connect_string = seal && !password.empty() ? replace_password(sqs.cs(), seal(password))
                                                : rt::dbc::mask_password(sqs.cs());
  cn.database = sqs.db();
  std::error_code ec;
  if (fs::exists(dbc_path, ec)) {
    // Added in place: the container's other objects and their properties stay as they are.
    auto read = rt::dbc::read(dbc_path);
    if (!read) return read.error();
    // A cn1 already there is kept without comparing it; this function writes the entry only when
    // the container lacks it.
    if (read->connection("cn1")) return rt::Status::ok();
    return rt::dbc::put_connection(dbc_path, cn);
  }
  rt::dbc::Catalogue cat;
  cat.connections.push_back(std::move(cn));
  return rt::dbc::create(dbc_path, cat);
}

// tran_tsi: the receiving halves of transfers among the local lines, the kind cut to two
// letters.
std::string write_tran_tsi(rt::Session& session, const std::string& dpath, const VZ_ACTSTRU& entry,
                           lib::Messages& messages) {
  std::error_code ec;
  if (!fs::exists(dpath + "tran_tsi.dbf", ec)) {
    // Made from the catalogue's structure when the folder has none yet.
    auto made = lib::ACTSTRU::make(dpath, entry.table, entry.stru, messages, session.settings());
    if (!made) return "tran_tsi: " + made.error().message;
    // The result is not read here; a table that is still missing shows up when it is opened below.
    made->check();
  }
  rt::UseOptions from;
  from.alias = "_tran_src";
  from.in = 0;
  from.mode = rt::dbf::OpenMode::ReadOnly;
  auto src = session.use(dpath + "tran.dbf", from);
  if (!src) return "tran_tsi: " + src.error().message;
  rt::UseOptions to;
  to.alias = "_tsi_dst";
  to.in = 0;
  // Exclusive, because zap empties the whole table before it is filled again.
  to.mode = rt::dbf::OpenMode::Exclusive;
  auto dst = session.use(dpath + "tran_tsi.dbf", to);
  if (!dst) {
    (void)session.close("_tran_src");
    return "tran_tsi: " + dst.error().message;
  }
  std::string error;
  rt::dbf::Table& out = (*dst)->table();
  const rt::dbf::Table& in = (*src)->table();
  // Emptying first makes each run rebuild the table instead of adding to it. If it fails, error is
  // set and the loop does not start.
  if (rt::Status s = (*dst)->zap(); !s) error = s.error().message;
  rt::dbf::Record rec;
  // Records count from 1. Having error in the condition lets a failed append end the copy and
  // still reach the closing of both aliases below.
  for (uint32_t r = 1; error.empty() && r <= in.record_count(); ++r) {
    if (rt::Status s = in.read(r, rec); !s) {
      error = s.error().message;
      break;
    }
    if (rec.deleted()) continue;
    auto kind_at = in.field_index("fetr");
    if (!kind_at) break;
    auto kind = in.value(rec, *kind_at);
    const std::string k = kind ? rt::ascii_lower(rt::trim_blanks(kind->text())) : std::string();
    if (k != "tsi" && k != "tri" && k != "tsb") continue;
    rt::dbf::Record copy = out.blank();
    for (size_t f = 0; f < out.field_count(); ++f) {
      // Fields are matched by name, so the two tables may order them differently; a field that
      // tran lacks stays blank.
      auto at = in.field_index(out.field(f).name);
      if (!at) continue;
      auto v = in.value(rec, *at);
      if (!v) continue;
      // Only the kind field is cut: "TSI" is stored as "TS" and "tri" as "tr".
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

// The firm's triggers that exist on the server, in creation order.
rt::Result<std::vector<const StoredDefinition*>> present_triggers(rt::odbc::Connection& c) {
  auto rows = server_query(
      c, "SELECT trigger_name FROM information_schema.triggers WHERE trigger_schema = DATABASE()");
  if (!rows) return rows.error();
  std::set<std::string> names;
  for (const auto& row : rows->rows)
    if (!row.empty()) names.insert(rt::ascii_lower(cell_text(row[0])));
  std::vector<const StoredDefinition*> out;
  // Walking the firm's own list, with the server's names only as a filter, keeps the list's order
  // and leaves out triggers the firm does not define. The pointers lead into what server_triggers
  // returns, so that must outlive the result.
  for (const StoredDefinition& d : server_triggers()) {
    auto n = stored_name(d.target);
    if (n && names.count(rt::ascii_lower(n->name))) out.push_back(&d);
  }
  return out;
}

// Drops the firm's triggers for the copy into a kept database; the dropped ones.
std::vector<const StoredDefinition*> drop_triggers(rt::odbc::Connection& c, std::string& log,
                                                   bool& failed) {
  std::vector<const StoredDefinition*> dropped;
  auto present = present_triggers(c);
  if (!present) {
    add(log, "  triggers: " + present.error().message);
    failed = true;
    return dropped;
  }
  for (const StoredDefinition* d : *present) {
    auto n = stored_name(d->target);
    if (!n) continue;
    // IF EXISTS keeps a trigger that vanished since the query from counting as a failure.
    auto r = rt::odbc::sqlexec(c, fmt::format("DROP TRIGGER IF EXISTS `{}`", n->name));
    // One failed drop marks the whole step as failed, yet the others are still tried. dropped
    // holds only those that went, so the caller knows which to put back.
    if (!r) {
      add(log, fmt::format("  -{} ->{} -<", n->name, r.error().message));
      failed = true;
      continue;
    }
    dropped.push_back(d);
  }
  return dropped;
}

// With a server back end, false keeps actstru_w from touching the container, the server and the
// log file; the result then holds little more than the header.
bool ActstruWSwitches::any() const {
  return dotot || doddb || dochkdb || doddbc || dochkdbc || dois || dosprocs || dosviews ||
         dochkdbc2;
}

std::string replace_password(std::string_view cs, std::string_view sealed) {
  std::string out = rt::mask_secrets(cs);
  // Masking comes first, then each mask gives way to the sealed text. The search resumes behind
  // the inserted text, so a sealed text that itself holds the mask is not replaced again.
  for (size_t at = out.find(rt::kSecretMask); at != std::string::npos;
       at = out.find(rt::kSecretMask, at + sealed.size()))
    out.replace(at, rt::kSecretMask.size(), sealed);
  return out;
}

ActstruWResult actstru_w(const ActstruWEnv& env, const ActstruWSwitches& sw) {
  ActstruWResult out;
  out.log = header(env);
  const std::string dbc_path = env.dpath + "vz.dbc";
  bool marked = false;
  // A null sqs means the local back end, which has neither a database to drop nor a container
  // connection to keep.
  if (env.sqs) {
    out.chkdb = std::string(kChkdbKept);
    // The database goes only after the mark is written. Without env.network, or when the write is
    // refused, it stays, the refusal is logged and chkdb keeps kChkdbKept, which the server pass
    // later receives.
    if (sw.doddb) {
      // No other workstation may work in the firm while its database goes away.
      if (env.network && env.network->write(env.dpath, kMark)) {
        marked = true;
        out.chkdb = env.sqs->chkdb();
      } else {
        add(out.log, " Baza de date nu a fost stearsa: alte statii lucreaza in firma.");
      }
    }
    if (sw.doddbc) {
      std::error_code ec;
      // Must come before ensure_connection, which then finds no vz.dbc and creates a new one
      // holding cn1. A file that does not exist is no error for remove.
      for (const char* ext : {".dbc", ".dct", ".dcx"}) fs::remove(env.dpath + "vz" + ext, ec);
    }
    if (sw.any()) {
      if (rt::Status s = ensure_connection(dbc_path, *env.sqs, env.seal); !s)
        add(out.log, " " + s.error().message);
    }
  }

  // The local pass: the local back end, or the server's extended mode with the copy.
  if (!env.sqs || (env.extended && sw.dois)) {
    // Once the question below is answered with kNuda_Da this stays true, so the remaining tables
    // are changed without asking.
    bool change_all = false;
    for (const VZ_ACTSTRU& t : env.catalogue.items()) {
      const std::string folder = t.folder == 'p' ? env.ppath : env.dpath;
      auto check =
          lib::ACTSTRU::make(folder, t.table, t.stru, env.messages, env.session.settings());
      if (!check) {
        add(out.log, " " + check.error().message);
        out.ok = false;
        continue;
      }
      const bool lines = env.sqs && rt::ascii_iequal(t.table, "tran");
      // A false result counts against the run only when the table's log holds "abort;".
      if (!check->check(false, change_all, lines ? ",fetr," : "") &&
          check->clog().find("abort;") != std::string::npos)
        out.ok = false;
      const std::string& clog = check->clog();
      add(out.log, " " + clog);
      // Only a table whose log ends in neither "OK." nor "loop;" leads to the question; its title
      // is that log with the folder path cut out.
      if (!change_all && !ends_with(clog, "OK.") && !ends_with(clog, "loop;")) {
        std::string title = clog;
        // An empty folder would be found at 0 each time and erase nothing, so the loop would never
        // end.
        if (!folder.empty())
          for (size_t at = title.find(folder); at != std::string::npos; at = title.find(folder))
            title.erase(at, folder.size());
        change_all = env.messages.nuda("Schimb tot?", title) == lib::kNuda_Da;
      }
    }
    if (env.sqs && env.cleanups) env.cleanups();
  }

  if (env.sqs && sw.any()) {
    // The outcome is read from connection() on the next line. When that is null, the steps below
    // that need a connection are passed over and the table loop still runs.
    if (!env.sqs->connection()) (void)env.sqs->doconnect();
    rt::odbc::Connection* connection = env.sqs->connection();
    C2sqRun run;
    run.dochkdb = sw.dochkdb;
    run.dochkdbc = sw.dochkdbc;
    run.dois = sw.dois;
    run.extended = env.extended;
    run.chkdb = out.chkdb;
    run.start = std::chrono::steady_clock::now();
    // Rows copied into a kept database go in while the firm's triggers are away.
    std::vector<const StoredDefinition*> dropped;
    // The same dochkdb or dochkdbc test guards c2sq in the loop, so triggers are not dropped when
    // no table would be handled. Extended mode brings its rows through env.transfer and is left
    // out.
    if (sw.dois && !env.extended && (sw.dochkdb || sw.dochkdbc)) {
      bool failed = connection == nullptr;
      if (connection) dropped = drop_triggers(*connection, out.log, failed);
      if (!dropped.empty() && !env.routines) {
        // Without the bodies they could not come back: the copy is not made.
        failed = true;
      }
      if (failed) {
        // Only the copy is called off, in run and not in sw; the structure checks go on.
        run.dois = false;
        add(out.log, " Copiere date: triggerele nu au putut fi oprite, datele nu s-au copiat.");
      }
    }
    int number = 0;
    for (const VZ_ACTSTRU& t : env.catalogue.items()) {
      ++number;
      // Each entry gets a new session with the caller's settings and outer, so aliases opened for
      // one table do not meet those of another.
      rt::Session session(env.session.settings());
      session.set_outer(env.session.outer());
      const std::string folder = t.folder == 'p' ? env.ppath : env.dpath;
      // Refilled before the table is opened below, since write_tran_tsi needs it exclusively and
      // closes it again. Testing run.dois also skips this when the copy was called off.
      if (run.dois && rt::ascii_iequal(t.table, "tran_tsi"))
        add(out.log, write_tran_tsi(session, env.dpath, t, env.messages));
      rt::UseOptions o;
      o.alias = "_" + t.table;
      o.in = 0;
      auto opened = session.use(table_file(folder, t), o);
      if (env.progress) {
        // A table that could not be opened shows an empty row count, and its structure is still
        // handled.
        const std::string rows = opened ? std::to_string((*opened)->reccount()) : std::string();
        const int steps = static_cast<int>(env.catalogue.count());
        // The third of 40 tables, TRAN with 120 rows, reads "[120] [TRAN]   3/40".
        const std::string text =
            fmt::format("[{}] [{}]   {}/{}", rows, rt::ascii_upper(t.table), number, steps);
        // A false answer ends only the table loop; the steps after it, putting dropped triggers
        // back among them, still follow.
        if (!env.progress(env.extended ? "=> MYSQL... (schema only)" : "=> MYSQL...", text, number,
                          steps))
          break;
      }
      FirmViews views(session, *env.sqs, dbc_path);
      views.set_logicals(catalogue_logicals(env.catalogue));
      ServerTable table(t, CommandEnv{session, env.messages, dbc_path}, *env.sqs, views);
      if (sw.dochkdb || sw.dochkdbc) {
        table.c2sq(run, number);
        add(out.log, "    " + table.clog());
      }
    }
    // Comes after the loop, so the tables have been handled before their rows are sent.
    if (env.extended && sw.dois && env.transfer) {
      add(out.log, "-> DOXFER:");
      out.log += env.transfer();
      add(out.log, "-<");
    }
    // With dosprocs the installation runs in place of putting the dropped triggers back one by
    // one. The other branch takes their bodies from env.routines, which is why the copy was
    // refused without it.
    if (sw.dosprocs && env.routines && connection) {
      add(out.log, "  STOREPROCS: ->");
      out.log += install_routines(*connection, *env.routines).log;
      add(out.log, "  STOREPROCS: -<");
    } else if (!dropped.empty() && env.routines && connection) {
      for (const StoredDefinition* d : dropped)
        (void)storeproc(*connection, d->target, pcode(d->name, *env.routines), out.log);
    }
    // Views follow the tables, because the server refuses a view whose tables do not exist.
    if (sw.dosviews && connection) {
      add(out.log, "  STOREVIEWS: ->");
      storeviews(*connection, out.log);
      add(out.log, "  STOREVIEWS: -<");
    }
    if (sw.dochkdbc2) {
      // A given env.chkdbc2 takes the place of the built-in check and is called even without a
      // connection.
      if (env.chkdbc2) {
        env.chkdbc2(out.log);
      } else if (connection) {
        (void)chkdbc2(*connection, dbc_path, out.log);
      }
    }
    // Looked up first, because the table pick may have removed the entry from the catalogue.
    if (env.catalogue.get("TRAN_TSI")) {
      SQSCMD no(CommandEnv{env.session, env.messages, dbc_path}, *env.sqs, "",
                "ALTER TABLE tran_TSI MODIFY `NO` INT(4) NOT NULL");
      no.showerror = false;
      if (!no.run()) add(out.log, " tran_TSI.NO: " + no.aerr(0, true));
    }
    add(out.log, "-<");
  }
  // Cleared only after the server work, so the mark stands for as long as the database is being
  // rebuilt. marked is true only if env.network was there.
  if (marked) (void)env.network->write(env.dpath, "");

  if (!env.sqs || sw.any()) {
    // Binary keeps the line ends as composed, and app adds this run behind the earlier ones.
    std::ofstream file(env.dpath + "actstru_w.log.txt", std::ios::binary | std::ios::app);
    file << out.log << kEol;
    out.logged = static_cast<bool>(file);
    file.close();
    // Buffered text may reach the disk only on close, so a write error can first show here; logged
    // is then taken back.
    if (!file) {
      out.logged = false;
      add(out.log, fmt::format(" {}actstru_w.log.txt was not written", env.dpath));
    } else if (env.open_log) {
      const std::string path = env.dpath + "actstru_w.log.txt";
      std::error_code ec;
      const auto size = std::filesystem::file_size(path, ec);
      // The bytes just appended: the log and its closing line end. If the file now has 6200 and
      // this run wrote 1200, the viewer gets 5000, where this run begins. A file holding this run
      // alone is opened at 0.
      const size_t run = out.log.size() + std::string_view(kEol).size();
      if (!ec && size > run) {
        env.open_log(path, static_cast<size_t>(size) - run, 7);
      } else {
        env.open_log(path, 0, 0);
      }
    }
    const bool older = env.messages.nuda(fmt::format("Doriti date compatibile cu varianta {} ?",
                                                     env.older)) == lib::kNuda_Da;
    if (older && env.to_older) env.to_older();
    // Comes after to_older, so the indexes are built on the converted data. The local back end
    // reindexes whatever the answer, the server one only when the older format was chosen.
    if ((older || !env.sqs) && env.reindex) env.reindex();
  }
  return out;
}

}  // namespace sql
