/*
 * Brings one catalogue table to the server in the order its parts depend on each other: the server
 * table, its keys, the remote view, then the rows. c2sq drives the run: a missing table is created
 * and given keys by add_keys, an existing one goes through sactstru1 and align_engine, and chkdbc
 * then defines the view through which copy_rows sends the local records. The steps share the
 * connection of sqs_, the log in clog_ and the key columns in pkeys_, which add_keys fills and
 * chkdbc reads to decide whether a row number is needed.
 */
#include "data/sql/structure_update/c2sq.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>

#include "data/sql/statement_text/names.h"
#include "runtime/odbc/pass_through.h"
#include "runtime/value/ascii.h"
#include "runtime/value/blanks.h"

namespace sql {
namespace {

bool contains(const std::vector<std::string>& names, std::string_view name) {
  return std::any_of(names.begin(), names.end(),
                     [&](const std::string& n) { return rt::ascii_iequal(n, name); });
}

bool begins_with(std::string_view name, std::string_view prefix) {
  return name.size() >= prefix.size() && rt::ascii_iequal(name.substr(0, prefix.size()), prefix);
}

std::string error_text(const OCMDS& c) {
  if (c.error) return c.error->message;
  if (c.a_err) return c.a_err->message;
  return "the statement did not run";
}

// The receiving halves of transfers stay out of the line table on the server.
bool transfer_half(std::string_view kind) {
  // The kind can arrive blank-padded and in either case, so it is trimmed and lowered first. The
  // test needs all three letters: once copy_rows has cut the value to two, tsi is just ts and can
  // no longer be told apart.
  const std::string k = rt::ascii_lower(rt::trim_blanks(kind));
  return k == "tsi" || k == "tri" || k == "tsb";
}

}  // namespace

// table, sqs and views are kept as references, so they must outlive this object.
ServerTable::ServerTable(const VZ_ACTSTRU& table, CommandEnv env, SQS& sqs, FirmViews& views)
    : table_(table), env_(std::move(env)), sqs_(sqs), views_(views) {}

void ServerTable::log(const std::string& line) {
  if (!clog_.empty()) clog_ += "\r\n";
  clog_ += line;
}

double ServerTable::seconds(const C2sqRun& run) const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - run.start).count();
}

std::string ServerTable::cpkeys(bool no_autoinc) {
  // The list is built once, and no_autoinc counts only at that moment: a later call with the other
  // value returns the same columns. chkdbc therefore resets pkeys_ before it asks for a different
  // selection.
  if (!pkeys_) {
    std::vector<std::string> keys;
    for (const lib::DB_INDEX& ix : table_.tags) {
      if (!ix.pkey) continue;
      for (const lib::DB_INDEX_FIELD& c : ix.columns) {
        const lib::DB_FIELD* f = table_.fields.find(c.name);
        if (no_autoinc && f && f->autoinc) continue;
        if (!contains(keys, c.name)) keys.push_back(c.name);
      }
    }
    pkeys_ = std::move(keys);
  }
  std::string out;
  for (const std::string& k : *pkeys_) out += (out.empty() ? "" : ",") + k;
  return out;
}

rt::Result<bool> ServerTable::server_has_table() {
  rt::odbc::Connection* c = sqs_.connection();
  // The connection is opened on demand here; server_indexes and align_engine only use one that
  // already exists.
  if (!c && sqs_.doconnect()) c = sqs_.connection();
  if (!c) return rt::Error(rt::err::kOdbc, fmt::format("{}: no server connection", table_.table));
  const std::string name = table_.table;
  auto r = rt::odbc::sqlexec(*c,
                             "select count(*) from information_schema.tables where "
                             "table_schema=database() and lower(table_name)=lower(?t)",
                             [&](std::string_view) { return rt::Value::character(name); });
  if (!r) return r.error();
  const auto& rows = r->result_sets.at(0).rows;
  return !rows.empty() && rows[0][0].number() > rt::Decimal(0);
}

// The statistics view holds one row per indexed column, so an index over four columns is listed
// four times. That does no harm to callers, which only test whether a name is present.
rt::Result<std::vector<std::string>> ServerTable::server_indexes() {
  rt::odbc::Connection* c = sqs_.connection();
  if (!c) return rt::Error(rt::err::kOdbc, fmt::format("{}: no server connection", table_.table));
  const std::string name = table_.table;
  auto r = rt::odbc::sqlexec(*c,
                             "select index_name from information_schema.statistics where "
                             "table_schema=database() and lower(table_name)=lower(?t)",
                             [&](std::string_view) { return rt::Value::character(name); });
  if (!r) return r.error();
  std::vector<std::string> out;
  for (const auto& row : r->result_sets.at(0).rows)
    out.emplace_back(rt::trim_blanks(row[0].text()));
  return out;
}

// Needs pkeys_ to hold a list, which c2sq sets up before the call. A key that fails is logged and
// the loop goes on; the result is true only when the index list could be read and each missing key
// was made. The handling of the auto-increment key at the end does not affect the result.
bool ServerTable::add_keys(const C2sqRun& run) {
  auto existing = server_indexes();
  if (!existing) {
    log(fmt::format("{:.3f}:   FAIL {}", seconds(run), existing.error().message));
    return false;
  }
  bool all = true;
  std::optional<std::string> autoinc;
  for (const lib::DB_INDEX& ix : table_.tags) {
    // The server calls a primary key PRIMARY whatever the tag is named, so a primary tag is looked
    // up by that word.
    if (contains(*existing, ix.pkey ? std::string("PRIMARY") : ix.name)) continue;
    SQSCMD k(env_, sqs_, "aix", ix.pkey ? rt::ascii_upper(ix.name) : rt::ascii_lower(ix.name),
             table_.table);
    k.flds = ix.descr_sql();
    k.showerror = false;
    if (ix.pkey) {
      for (const lib::DB_INDEX_FIELD& c : ix.columns) {
        const lib::DB_FIELD* f = table_.fields.find(c.name);
        if (f && f->autoinc) {
          // The auto-increment column is set aside instead of joining pkeys_, because its own key
          // is dealt with after the loop. A primary tag of fetr, fldo, nrdo and no leaves the
          // first three in pkeys_.
          autoinc = c.name;
        } else if (!contains(*pkeys_, c.name)) {
          pkeys_->push_back(c.name);
        }
      }
      // Set even when the tag holds nothing but an auto-increment column. pkeys_ stays empty then,
      // and this flag keeps chkdbc from adding an rn column.
      pkeys_ok_ = true;
    }
    if (k.run()) {
      log(fmt::format("{:.3f}:   +ix [{}] .", seconds(run), ix.name));
    } else {
      all = false;
      log(fmt::format("{:.3f}:   +ix [{}] FAIL {}", seconds(run), ix.name, error_text(k)));
    }
  }
  // This has to follow the loop: the server accepts an auto-increment column only while some key
  // covers it, so the primary key must stand before the column's own key goes.
  if (table_.engine != Engine::InnoDB && autoinc) {
    SQSCMD d(env_, sqs_, "dix", *autoinc, table_.table);
    d.showerror = false;
    log(d.run() ? fmt::format("-ix [{}]", *autoinc)
                : fmt::format("-ix [{}] FAIL {}", *autoinc, error_text(d)));
  } else if (autoinc && table_.numbered_in_key) {
    // InnoDB keeps an auto-increment column under a key that begins with it: the unique key
    // the column was made with becomes a plain one, so that two documents share line numbers.
    auto t = backquoted(table_.table);
    auto col = backquoted(*autoinc);
    rt::odbc::Connection* c = sqs_.connection();
    rt::Status done = !t     ? rt::Status(t.error())
                      : !col ? rt::Status(col.error())
                      : !c   ? rt::Status(rt::Error(rt::err::kOdbc, "no server connection"))
                             : rt::Status();
    if (done) {
      // The drop and the add travel in one ALTER TABLE; as two statements, the first would leave
      // the column without a key that begins with it, which InnoDB refuses.
      auto r = rt::odbc::sqlexec(
          *c, fmt::format("ALTER TABLE {0} DROP KEY {1}, ADD KEY {1} ({1})", *t, *col));
      if (!r) done = r.error();
    }
    log(done ? fmt::format("-ix [{}]", *autoinc)
             : fmt::format("-ix [{}] FAIL {}", *autoinc, done.error().message));
  }
  return all;
}

// The first primary tag of two or more columns decides: its last column is the answer if it is
// auto-increment, and otherwise there is none, even if a later tag would qualify. A key of fetr,
// fldo, nrdo, no gives no.
std::optional<std::string> ServerTable::numbered_column() const {
  if (!table_.numbered_in_key) return std::nullopt;
  for (const lib::DB_INDEX& ix : table_.tags) {
    if (!ix.pkey || ix.columns.size() < 2) continue;
    const lib::DB_FIELD* f = table_.fields.find(ix.columns.back().name);
    if (f && f->autoinc) return ix.columns.back().name;
    return std::nullopt;
  }
  return std::nullopt;
}

bool ServerTable::align_engine() {
  if (table_.engine != Engine::InnoDB) return true;
  rt::odbc::Connection* c = sqs_.connection();
  if (!c) return true;  // sactstru1 reports the missing connection
  const std::string name = table_.table;
  auto r = rt::odbc::sqlexec(*c,
                             "select engine from information_schema.tables where "
                             "table_schema=database() and lower(table_name)=lower(?t)",
                             [&](std::string_view) { return rt::Value::character(name); });
  if (!r) {
    log("     " + r.error().message);
    return false;
  }
  const auto& rows = r->result_sets.at(0).rows;
  // There is nothing to convert when the server returns no row, gives no engine for the name or
  // already names InnoDB.
  if (rows.empty() || rows[0][0].is_null() ||
      rt::ascii_iequal(rt::trim_blanks(rows[0][0].text()), "InnoDB"))
    return true;
  auto t = backquoted(table_.table);
  if (!t) {
    log("     " + t.error().message);
    return false;
  }
  // A line number kept within the primary key by MyISAM has no key of its own there; InnoDB
  // wants one that begins with it.
  std::string sql = fmt::format("ALTER TABLE {} ", *t);
  if (auto column = numbered_column()) {
    auto keys = server_indexes();
    auto col = backquoted(*column);
    if (!col) {
      log("     " + col.error().message);
      return false;
    }
    // The key is looked up under the column's own name, the name it gets here. It is added in the
    // same statement as the engine change, because the move alone would be rejected without it.
    if (keys && !contains(*keys, *column)) sql += fmt::format("ADD KEY {0} ({0}), ", *col);
  }
  sql += "ENGINE=InnoDB";
  auto done = rt::odbc::sqlexec(*c, sql);
  log(done ? std::string("     engine InnoDB .") : "     " + sql + " " + done.error().message);
  return static_cast<bool>(done);
}

bool ServerTable::sactstru1(int number) {
  const int selected = env_.session.selected();
  log(fmt::format("->{:>3}.{}", number, rt::ascii_upper(table_.table)));
  // The engine comes first, so that the column comparison made while alter is prepared sees the
  // table after the move. A failed move does not stop the alignment; it only turns the result
  // false.
  const bool engine_ok = align_engine();
  OCMDS alter(env_, sqs_,
              {.type = "at_cc",
               .target = table_.table,
               .fields = table_.fields.fields(),
               .doprepare = true});
  alter.showerror = false;
  bool ok = true;
  if (!alter.log.empty()) clog_ += "\r\n" + std::string(rt::trim_blanks(alter.log));
  if (!alter.prepared) {
    ok = false;
    log("     " + error_text(alter));
  } else if (alter.flds.empty()) {
    log("     stru ok.");
  } else if (alter.run()) {
    log("           actstru ok.");
  } else {
    ok = false;
    log("     " + alter.cmd + " " + error_text(alter));
  }
  (void)env_.session.select(selected);
  return ok && engine_ok;
}

bool ServerTable::chkdbc(const C2sqRun& run) {
  // A table with no container needs no view, and that counts as success, which is why c2sq also
  // asks has_view before it touches the view.
  if (table_.dbc.empty()) return true;
  std::vector<lib::DB_FIELD> fields = table_.fields.fields();
  std::vector<std::string> keys;
  if (run.chkdb == kChkdbKept) {
    // vizite numbers its visits across the table: the number is part of the key.
    pkeys_.reset();
    cpkeys(!begins_with(table_.table, "vizite"));
  }
  if ((!pkeys_ || pkeys_->empty()) && !pkeys_ok_ && run.chkdb != kChkdbKept) {
    // Without a primary tag the rows get a server number of their own, which is their key.
    SQSCMD a(env_, sqs_, "ac", "rn int auto_increment key", table_.table);
    a.showerror = false;
    if (a.run()) {
      fields.push_back(lib::DB_FIELD::of("rn", 'I', 4, 0));
      keys = {"rn"};
    } else {
      log("+rn FAIL " + error_text(a));
    }
  }
  if (keys.empty()) {
    // Every column of the primary tags identifies the row, the auto-increment ones too: a
    // key without them would make one update reach every line of a document.
    std::optional<std::vector<std::string>> saved = std::move(pkeys_);
    // A moved-from optional still counts as holding a value, so without this reset cpkeys would
    // take the old list for a finished one. The saved list goes back afterwards, so pkeys() keeps
    // the selection made earlier in the run.
    pkeys_.reset();
    cpkeys(false);
    keys = *pkeys_;
    pkeys_ = std::move(saved);
  }
  ViewTable vt{table_.table, std::move(fields), std::move(keys)};
  auto made = views_.create_view(vt);
  if (!made) {
    env_.messages.msgbox("", {made.error().message});
    return false;
  }
  return true;
}

void ServerTable::copy_rows(const C2sqRun& run) {
  const auto began = std::chrono::steady_clock::now();
  rt::WorkArea* local = env_.session.area(local_alias());
  if (!local) {
    log(fmt::format("{:.3f}: {} is not open", seconds(run), rt::ascii_upper(local_alias())));
    return;
  }
  const int selected = env_.session.selected();
  const std::string alias = "c2sq_" + table_.table;
  // The early exits below go through this: it logs the reason, closes the view's alias and selects
  // the caller's work area again.
  auto fail = [&](const std::string& text) {
    log(fmt::format("{:.3f}: {}", seconds(run), text));
    (void)env_.session.close(alias);
    (void)env_.session.select(selected);
  };
  auto cursor = views_.open(table_.table, alias, {.alldata = false, .no_data = true});
  if (!cursor) return fail(cursor.error().message);
  if (rt::Status s = views_.updatable(**cursor, rt::Buffering::OptimisticTable); !s)
    return fail(s.error().message);
  auto area = (*cursor)->area();
  if (!area) return fail(area.error().message);
  rt::WorkArea& view = **area;

  struct Pair {
    std::string name;
    size_t from;
  };
  std::vector<Pair> pairs;
  for (const lib::DB_FIELD& f : table_.fields.fields()) {
    // Auto-increment values are not copied from the local rows; they are assigned anew. The names
    // kept are lowered because they are compared later with fetr and with the entries of prefix.
    if (f.autoinc) continue;
    auto from = local->table().field_index(f.name);
    if (from && view.table().field_index(f.name)) pairs.push_back({rt::ascii_lower(f.name), *from});
  }
  const bool lines = rt::ascii_iequal(table_.table, "tran");
  // A line number within the document on InnoDB: the copy gives it, MAX+1 of the rows of the
  // key, as MyISAM would number the rows sent without it.
  const std::optional<std::string> numbered =
      table_.engine == Engine::InnoDB ? numbered_column() : std::nullopt;
  std::vector<std::string> prefix;
  std::string max_sql;
  if (numbered) {
    auto t = backquoted(table_.table);
    auto col = backquoted(*numbered);
    if (!t) return fail(t.error().message);
    if (!col) return fail(col.error().message);
    std::string where;
    for (const lib::DB_INDEX& ix : table_.tags) {
      if (!ix.pkey) continue;
      // The loop stops before the last column, which is the number itself. Three columns ahead of
      // it give the parameters p0, p1 and p2, in the same order as prefix, and the binder below
      // turns each back into an index of key.
      for (size_t i = 0; i + 1 < ix.columns.size(); ++i) {
        auto c = backquoted(ix.columns[i].name);
        if (!c) return fail(c.error().message);
        where += fmt::format("{}{} = ?p{}", where.empty() ? "" : " and ", *c, i);
        prefix.push_back(rt::ascii_lower(ix.columns[i].name));
      }
      break;
    }
    max_sql = fmt::format("select coalesce(max({}), 0) from {} where {}", *col, *t, where);
  }
  std::map<std::string, long long> next;
  long long added = 0;
  rt::dbf::Record rec;
  for (uint32_t r = 1; r <= local->table().record_count(); ++r) {
    if (rt::Status s = local->table().read(r, rec); !s) return fail(s.error().message);
    if (rec.deleted()) continue;
    rt::NameValues values;
    bool skip = false;
    for (const Pair& p : pairs) {
      auto v = local->table().value(rec, p.from);
      if (!v) return fail(v.error().message);
      if (lines && p.name == "fetr") {
        if (transfer_half(v->text())) skip = true;
        *v = rt::Value::character(v->text().substr(0, 2));
      }
      values.emplace_back(p.name, std::move(v).value());
    }
    // The record is dropped before numbering, so it uses up no line number.
    if (skip) continue;
    if (numbered) {
      std::vector<rt::Value> key;
      std::string text;
      for (const std::string& name : prefix) {
        auto at = std::find_if(values.begin(), values.end(),
                               [&](const auto& nv) { return nv.first == name; });
        if (at == values.end()) return fail(name + ": not among the copied fields");
        key.push_back(at->second);
        // The separator keeps the parts apart: without it, 1 and 23 would make the same text as 12
        // and 3. Trimming stops blank padding from splitting one document into two keys.
        text += (at->second.is_text() ? std::string(rt::trim_blanks(at->second.text()))
                                      : at->second.number().to_string()) +
                '\x1f';
      }
      auto found = next.find(text);
      if (found == next.end()) {
        rt::odbc::Connection* c = sqs_.connection();
        if (!c) return fail("no server connection");
        auto r =
            rt::odbc::sqlexec(*c, max_sql, [&](std::string_view p) -> std::optional<rt::Value> {
              const size_t i = static_cast<size_t>(std::stoi(std::string(p.substr(1))));
              if (i < key.size()) return key[i];
              return std::nullopt;
            });
        if (!r) return fail(r.error().message);
        long long top = 0;
        const auto& rows = r->result_sets.at(0).rows;
        if (!rows.empty()) (void)rows[0][0].whole_number(top);
        found = next.emplace(text, top).first;
      }
      values.emplace_back(rt::ascii_lower(*numbered),
                          rt::Value::numeric(rt::Decimal(++found->second)));
    }
    if (rt::Status s = view.append_blank(); !s) return fail(s.error().message);
    if (rt::Status s = view.replace(values); !s) return fail(s.error().message);
    ++added;
  }
  auto done = view.tableupdate(1);
  // A failed call and a false answer are handled alike: the unsent rows are dropped from the
  // buffer before fail closes the alias, and the first session error, if there is one, becomes the
  // log text.
  if (!done || !*done) {
    const auto& errors = env_.session.errors();
    (void)view.tablerevert(true);
    return fail(errors.empty() ? std::string("the rows were not sent") : errors.front().message);
  }
  log(fmt::format("{:.3f}: {} records added ({:.3f} sec)", seconds(run), added,
                  std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count()));
  (void)env_.session.close(alias);
  (void)env_.session.select(selected);
}

void ServerTable::c2sq(const C2sqRun& run, int number) {
  // The list must be present though empty, since add_keys dereferences it and pkeys() throws on an
  // optional without a value.
  pkeys_ = std::vector<std::string>{};
  pkeys_ok_ = false;
  clog_.clear();
  bool keys_added = false;
  if (run.dochkdb) {
    auto has = server_has_table();
    if (has && *has) {
      sactstru1(number);
    } else {
      rt::WorkArea* local = env_.session.area(local_alias());
      const std::string rows =
          local ? std::to_string(local->table().record_count()) : std::string("-");
      SQSCMD ct(env_, sqs_, "ct");
      ct.target = table_.table;
      ct.fields = table_.fields.fields();
      ct.engine = table_.engine == Engine::InnoDB ? "InnoDB" : "MyISAM";
      ct.collation = table_.collation;
      ct.showerror = false;
      // When the existence check itself failed, nothing is created and the log line carries that
      // error.
      const bool created = has && ct.run();
      log(fmt::format(
          "  ->{:>3}.{} [{}]:  {}", number, rt::ascii_upper(table_.table), rows,
          created ? std::string("crea table .") : (has ? error_text(ct) : has.error().message)));
      if (created) keys_added = add_keys(run);
    }
  }
  if (keys_added || run.dochkdbc) {
    const bool view = chkdbc(run);
    if (view && views_.has_view(table_.table)) {
      // Sending is switched on only around the copy. copy_rows returns normally after a failure it
      // has logged, so the second call puts the view back to not sending in that case too.
      if (rt::Status s = views_.set_update_mode(table_.table, true, false); !s)
        log(s.error().message);
      if (run.dois && !run.extended) copy_rows(run);
      if (rt::Status s = views_.set_update_mode(table_.table, false, true); !s)
        log(s.error().message);
    }
  }
  log("     -<");
}

}  // namespace sql
