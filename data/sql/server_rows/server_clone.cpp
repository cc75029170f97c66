/*
 * Copies a server table into a local dbf and sends local changes back. dclone has the server
 * export its rows to a text file, loads that file into a newly created table and then fills in the
 * memos by primary key. Its steps prepare, run_export and load share one CloneHolder, so they can
 * run in a single call or as phases 0, 1 and 2, in that order. sync2srv goes the other way: it
 * sorts rows by their yst mark into three files, loads these into staging tables and applies them
 * to the target with one script.
 */
#include "data/sql/server_rows/server_clone.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "data/sql/catalogue/field_lists.h"
#include "data/sql/catalogue/reind_tags.h"
#include "runtime/session/transfer.h"
#include "runtime/value/ascii.h"

namespace sql {
namespace {

namespace fs = std::filesystem;

// By default the server reads a backslash in a text literal as the start of an escape, so a
// Windows path has to be given with forward slashes.
std::string slashes(std::string p) {
  for (auto& ch : p)
    if (ch == '\\') ch = '/';
  return p;
}

// A folder or name that goes into a statement's text literal.
rt::Status plain(std::string_view what, std::string_view t) {
  if (t.find_first_of("'\"\\\r\n") != std::string_view::npos)
    return rt::Error(rt::err::kDataTypeMismatch,
                     fmt::format("The {} '{}' cannot be given to the server", what, t));
  return rt::Status::ok();
}

// The text of a clone value as the server's loader reads it.
std::string csv_value(const rt::Value& v, char deli) {
  switch (v.type()) {
    case rt::Type::Logical:
      return !v.is_null() && v.logical() ? "1" : "0";
    case rt::Type::Date: {
      // Null and empty dates both go out as the zero date. Otherwise dtos gives yyyymmdd, which is
      // cut at 0, 4 and 6 into yyyy-mm-dd.
      if (v.is_null() || v.date().is_empty()) return "0000-00-00";
      const std::string d = v.date().dtos();
      return d.substr(0, 4) + "-" + d.substr(4, 2) + "-" + d.substr(6, 2);
    }
    default:
      break;
  }
  if (v.is_text()) {
    // Trailing blanks are dropped, and the enclosing character and line ends are removed, not
    // escaped, so that they cannot close the field or the row early. With ~ as the enclosing
    // character, the text a~b goes out as ~ab~.
    std::string t = v.text();
    while (!t.empty() && t.back() == ' ') t.pop_back();
    std::string out(1, deli);
    for (char ch : t)
      if (ch != deli && ch != '\r' && ch != '\n') out += ch;
    out += deli;
    return out;
  }
  if (v.is_number()) return v.number().to_string();
  return "";
}

void progress(CloneEnv& env, const CloneHolder& h, std::string_view mark,
              std::chrono::steady_clock::time_point start) {
  // The time is counted from the start of the dclone call, not from the previous stage, so the
  // figures of successive stages grow.
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const std::string text = fmt::format("[{}]{} {:.3f}", h.table, mark, s);
  env.sqcmd.messages.ww(1, text);
  if (env.log) env.log(text);
}

// Fills the holder with all that the later phases need: paths, key and memo columns, the load's
// column list and the export statement. The names and the enclosing character are checked first,
// before any existing file is removed.
rt::Result<bool> prepare(CloneEnv& env, const VZ_ACTSTRU& t, std::string_view alias,
                         std::string_view order, CloneHolder& h) {
  h.table = rt::ascii_upper(t.table);
  h.alias = std::string(alias.empty() ? std::string_view(t.table) : alias);
  h.order = std::string(order);
  if (auto r = plain("table", h.table); !r.is_ok()) return r.error();
  if (auto r = plain("folder", env.server_folder); !r.is_ok()) return r.error();
  // The refused characters already have a part in the export: the quote and the backslash in the
  // statement's literal, the comma between fields, CR and LF at the end of a row.
  const char d = h.options.cdeli;
  if (d == '\'' || d == '\\' || d == ',' || d == '\r' || d == '\n' || d == 0)
    return rt::Error(rt::err::kDataTypeMismatch, fmt::format("'{}' cannot enclose texts", d));
  std::vector<rt::dbf::FieldSpec> fields;
  for (const auto& f : t.fields.fields()) {
    if (h.options.nomemo && f.ftype == 'M') continue;
    rt::dbf::FieldSpec s;
    s.name = rt::ascii_lower(f.name);
    s.type = f.ftype;
    s.width = f.fwidth;
    s.decimals = f.fdecim;
    // load needs these names again, since it turns the logical columns into text for the import
    // and back afterwards.
    if (f.ftype == 'L') h.logicals.push_back(s.name);
    fields.push_back(std::move(s));
  }
  // This column exists in the clone alone. The export does not fill it; sync2srv later reads i, u
  // or d from it to tell what to do with the row.
  fields.push_back({"yst", 'C', 1});
  h.path = env.work_folder + rt::ascii_lower(t.table) + ".dbf";
  {
    // A session of its own creates the empty table, and it ends with this block, before load opens
    // the same file for exclusive use.
    rt::Session scratch;
    for (const char* ext : {".dbf", ".cdx", ".fpt"})
      fs::remove(env.work_folder + rt::ascii_lower(t.table) + ext);
    auto c = scratch.create_table(h.path, fields);
    if (!c) return rt::Error(c.error().number, fmt::format("{}: {}", h.path, c.error().message));
  }
  h.client_file = env.client_folder + h.table + ".csv";
  std::error_code ec;
  // A csv left from an earlier run would end load's wait at once and be read as if it were the new
  // export.
  fs::remove(h.client_file, ec);
  if (!h.options.nomemo)
    for (const auto& m : cmflds(t)) h.memos.push_back(rt::ascii_lower(m));
  for (const lib::DB_INDEX& ix : t.tags) {
    if (!ix.pkey) continue;
    for (const lib::DB_INDEX_FIELD& c : ix.columns) {
      const std::string k = rt::ascii_lower(c.name);
      // A column listed by more than one primary tag is taken once, at its first place.
      if (std::find(h.keys.begin(), h.keys.end(), k) == h.keys.end()) h.keys.push_back(k);
    }
  }
  if (!h.memos.empty() && h.keys.empty()) {
    return rt::Error(rt::err::kDataTypeMismatch,
                     fmt::format("{} has memo fields but no primary key to read them by", h.table));
  }
  // The export selects the expressions and the import fills the names, so both lists must keep the
  // same order: the first expression feeds the first name.
  const NonMemoFields nm = cnmflds(t, "/char_nocrlf");
  h.load.clear();
  for (const auto& n : nm.names) h.load.push_back(rt::ascii_lower(n));
  h.statement = fmt::format(
      "select {} from {} where {} into outfile '{}{}.csv' fields terminated by ',' optionally "
      "enclosed by '{}' lines terminated by '\\r\\n'",
      joined(nm.exprs), rt::ascii_lower(t.table), h.options.where, slashes(env.server_folder),
      h.table, d);
  return true;
}

// A key value as text that compares equal for the server's and the clone's forms of one value
// (padded or trimmed text, numbers of any scale).
std::string key_text(const rt::Value& v) {
  // The marker keeps a null apart from an empty text. Numbers are brought to six decimals, so that
  // 12 and 12.000 both become 12.000000.
  if (v.is_null()) return "\x01";
  if (v.is_number()) return v.number().rescale(6).to_string();
  if (v.type() == rt::Type::Date) return v.date().dtos();
  if (v.type() == rt::Type::Logical) return v.logical() ? "T" : "F";
  std::string t = v.text();
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

// Each part is closed with a NUL byte, so the keys (ab, c) and (a, bc) stay different. Both sides
// must pass the key columns in the same order, which h.keys ensures.
rt::Result<std::string> row_key(const rt::WorkArea& a, const std::vector<std::string>& keys) {
  std::string out;
  for (const auto& k : keys) {
    auto v = a.value(k);
    if (!v) return v.error();
    out += key_text(*v);
    out += '\0';
  }
  return out;
}

// The memo fields of the server rows whose memos are not all empty, set into the clone rows
// of the same primary key.
rt::Status read_memos(CloneEnv& env, rt::WorkArea& clone, const CloneHolder& h,
                      std::chrono::steady_clock::time_point start) {
  rt::Session& s = env.sqcmd.session;
  // For two memos a and b the filter reads a <> '' or b <> ''. Rows with nothing in their memos
  // are not fetched, as the new clone's memos are still empty.
  std::string filled;
  for (const auto& m : h.memos)
    filled += fmt::format("{}{} <> ''", filled.empty() ? "" : " or ", m);
  std::vector<std::string> cols = h.keys;
  cols.insert(cols.end(), h.memos.begin(), h.memos.end());
  const std::string statement = fmt::format("select {} from {} where ({}) and ({})", joined(cols),
                                            rt::ascii_lower(h.table), filled, h.options.where);
  // The query and its cursor can change the selected work area, so the caller's is noted here and
  // selected again after the cursor is closed.
  const int selected = s.selected();
  auto r = qcm(env.sqcmd, statement, "/* read memos.. */ [memos]");
  if (!r.command || !r.command->ok()) {
    (void)s.select(selected);
    return rt::Error(rt::err::kOdbc, fmt::format("{}: the memo fields could not be read", h.table));
  }
  rt::WorkArea* memos = s.area("memos");
  if (!memos) return rt::Error(rt::err::kOdbc, fmt::format("{}: no memos cursor", h.table));
  std::map<std::string, std::vector<std::string>> by_key;
  auto st = memos->scan(rt::Scope::all(), [&]() -> rt::Result<bool> {
    auto k = row_key(*memos, h.keys);
    if (!k) return k.error();
    std::vector<std::string> texts;
    for (const auto& m : h.memos) {
      auto v = memos->value(m);
      if (!v) return v.error();
      // A null memo becomes an empty text, since a row is fetched as soon as one of its memos is
      // filled and the others may be null.
      texts.push_back(v->is_null() ? std::string() : v->text());
    }
    by_key[*k] = std::move(texts);
    return true;
  });
  (void)s.close("memos");
  (void)s.select(selected);
  if (!st.is_ok()) return st;
  progress(env, h, " ... .. ", start);
  if (by_key.empty()) return rt::Status::ok();
  // The matching rows are collected first and written afterwards, so the scan does not run over
  // rows that are being changed. The pointers into by_key stay valid because the map is not
  // altered after this point.
  std::vector<std::pair<int32_t, const std::vector<std::string>*>> hits;
  st = clone.scan(rt::Scope::all(), [&]() -> rt::Result<bool> {
    auto k = row_key(clone, h.keys);
    if (!k) return k.error();
    if (auto f = by_key.find(*k); f != by_key.end()) hits.emplace_back(clone.recno(), &f->second);
    return true;
  });
  if (!st.is_ok()) return st;
  for (const auto& [recno, texts] : hits) {
    if (auto g = clone.go(recno); !g.is_ok()) return g;
    rt::NameValues values;
    // The texts were stored in the order of h.memos, so index i means the same memo in both, and
    // one replace writes all the memos of a row.
    for (size_t i = 0; i < h.memos.size(); ++i)
      values.push_back({h.memos[i], rt::Value::memo((*texts)[i])});
    if (auto w = clone.replace(values); !w.is_ok()) return w;
  }
  return rt::Status::ok();
}

// The columns of the server table's primary key, in the key's order; none when it has none.
rt::Result<std::vector<std::string>> primary_key(CloneEnv& env, const std::string& table) {
  // Asks the server itself, not the catalogue, for the key. The table name goes into a text
  // literal, so the caller must have checked it with plain, as sync2srv does.
  rt::Session& s = env.sqcmd.session;
  const int selected = s.selected();
  auto r = qcm(env.sqcmd,
               fmt::format("select column_name from information_schema.key_column_usage where "
                           "table_schema = database() and table_name = '{}' and constraint_name "
                           "= 'PRIMARY' order by ordinal_position",
                           table),
               "[sync_keys]");
  if (!r.command || !r.command->ok()) {
    (void)s.select(selected);
    return rt::Error(rt::err::kOdbc, fmt::format("{}: the primary key could not be read", table));
  }
  std::vector<std::string> keys;
  rt::Status st = rt::Status::ok();
  if (rt::WorkArea* k = s.area("sync_keys")) {
    st = k->scan(rt::Scope::all(), [&]() -> rt::Result<bool> {
      // The column is read by position, so the result does not depend on how the server spells its
      // heading.
      auto v = k->value(0);
      if (!v) return v.error();
      std::string name = v->text();
      while (!name.empty() && name.back() == ' ') name.pop_back();
      keys.push_back(rt::ascii_lower(name));
      return true;
    });
    (void)s.close("sync_keys");
  }
  (void)s.select(selected);
  if (!st.is_ok()) return st.error();
  return keys;
}

// A failed export is reported as false, not as an error. The row count is kept in the holder, so
// that load can tell when the file it reads is too short.
bool run_export(CloneEnv& env, CloneHolder& h) {
  auto r = qcm(env.sqcmd, h.statement, fmt::format("/* {} -> csv */", h.table));
  if (!r.command || !r.command->ok()) return false;
  h.exported = r.command->tally;
  return true;
}

rt::Result<bool> load(CloneEnv& env, CloneHolder& h, std::chrono::steady_clock::time_point start) {
  rt::Session& s = env.sqcmd.session;
  // The client may see the exported file later than the statement ends, so it is looked for every
  // 100 ms until the deadline; wait_seconds of 2.5 allows 2500 ms.
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::milliseconds(static_cast<long>(env.wait_seconds * 1000));
  while (!fs::exists(h.client_file) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  rt::UseOptions o;
  o.in = 0;
  o.alias = h.alias;
  o.mode = rt::dbf::OpenMode::Exclusive;
  auto w = s.use(h.path, o);
  if (!w) return rt::Error(w.error().number, fmt::format("{}: {}", h.path, w.error().message));
  rt::WorkArea& a = **w;
  if (!fs::exists(h.client_file)) {
    const std::string text = fmt::format("{} nu exista..", h.client_file);
    env.sqcmd.messages.ww(1.5, text);
    if (env.log) env.log(fmt::format("timeout {} {:.0f} sec", h.client_file, env.wait_seconds));
    return rt::Error(rt::err::kFileNotFound, text);
  }
  // The file holds logicals as text, so these columns become one-character fields for the import.
  for (const auto& f : h.logicals) {
    if (auto r = a.alter_column(f, {f, 'C', 1}); !r.is_ok()) return r.error();
  }
  // The file's dates have the year first, whatever the session's own setting. The setting is put
  // back right after the append and before its result is tested, so a failed import does not leave
  // it changed.
  const rt::DateOrder order = s.settings().date_order;
  s.settings().date_order = rt::DateOrder::Ymd;
  rt::AppendOptions ao;
  ao.fields = h.load;
  ao.text = rt::textio::Format::delimited(h.options.cdeli, ',');
  auto n = rt::append_from(a, h.client_file, ao);
  s.settings().date_order = order;
  if (!n)
    return rt::Error(n.error().number, fmt::format("{}: {}", h.client_file, n.error().message));
  progress(env, h, " ... ", start);
  // The file can be visible before it is complete. If the server reported 500 rows and 480 were
  // read, the load fails here. A negative count switches the check off.
  if (h.exported >= 0 && static_cast<long long>(*n) < h.exported) {
    return rt::Error(
        rt::err::kFileNotFound,
        fmt::format("{}: {} rows of the {} the server exported", h.client_file, *n, h.exported));
  }
  if (!h.options.nologic) {
    // 1 becomes true, everything else false.
    for (const auto& f : h.logicals) {
      // The rows holding 1 are noted before the column is blanked, because the replace below wipes
      // the marks. The blank column is then turned into a logical one, and true is set in the
      // noted rows alone.
      std::vector<int32_t> ones;
      auto st = a.scan(rt::Scope::all(), [&]() -> rt::Result<bool> {
        auto v = a.value(f);
        if (!v) return v.error();
        if (v->is_text() && v->text() == "1") ones.push_back(a.recno());
        return true;
      });
      if (!st.is_ok()) return st.error();
      if (auto r = a.replace({{f, rt::Value::character("")}}, rt::Scope::all()); !r.is_ok())
        return r.error();
      if (auto r = a.alter_column(f, {f, 'L', 1}); !r.is_ok()) return r.error();
      for (int32_t n : ones) {
        if (auto r = a.go(n); !r.is_ok()) return r.error();
        if (auto r = a.replace({{f, rt::Value::logical(true)}}); !r.is_ok()) return r.error();
      }
    }
    progress(env, h, " ... . ", start);
  }
  if (!h.memos.empty()) {
    // The memos come after the rows, because they are matched against the key values the import
    // has just written.
    if (auto r = read_memos(env, a, h, start); !r.is_ok()) return r.error();
    progress(env, h, " ... ... ", start);
  }
  if (!h.options.noreind && env.catalogue) {
    // reind is given the session and a table name but no work area, so the clone is selected
    // first.
    if (auto r = s.select(a.number()); !r.is_ok()) return r.error();
    if (auto r = reind(*env.catalogue, s, h.table); !r.is_ok()) return r.error();
  }
  rt::cdx::TagSpec yst;
  yst.tag = "yst";
  yst.expression = "yst";
  if (auto r = a.index_on(yst); !r.is_ok()) return r.error();
  // The order is set last, since it may name a tag that reind or the yst index above has just
  // made.
  if (auto r = a.set_order(h.order); !r.is_ok()) return r.error();
  std::error_code ec;
  fs::remove(h.table + ".bak", ec);
  progress(env, h, " ... ... . ", start);
  env.sqcmd.messages.ww(0);
  return true;
}

}  // namespace

// Switches are looked for in a lower-case copy, while the values are cut from the original text at
// the same positions, so a condition or an enclosing character keeps its case.
rt::Result<CloneOptions> CloneOptions::parse(std::string_view text) {
  CloneOptions o;
  const std::string t(text);
  const std::string l = rt::ascii_lower(t);
  if (l.find("/0") != std::string::npos) o.phase = 0;
  if (l.find("/1") != std::string::npos) o.phase = 1;
  if (l.find("/2") != std::string::npos) o.phase = 2;
  o.noreind = l.find("/noreind") != std::string::npos;
  o.quiet = l.find("/quiet") != std::string::npos;
  o.nologic = l.find("/nologic") != std::string::npos;
  o.nomemo = l.find("/nomemo") != std::string::npos;
  // In "/where=nrdo=5;" the switch is at 0 and the semicolon at 13, so six characters from 7 on
  // give nrdo=5. The first semicolon ends the condition, so the condition cannot contain one.
  if (auto p = l.find("/where="); p != std::string::npos) {
    const auto e = t.find(';', p + 7);
    if (e == std::string::npos)
      return rt::Error(rt::err::kDataTypeMismatch, "/where= needs its closing ';'");
    o.where = t.substr(p + 7, e - p - 7);
  }
  // In "/cdeli=~;" the character is at 7 and its semicolon at 8; a longer or unfinished value is
  // refused.
  if (auto p = l.find("/cdeli="); p != std::string::npos) {
    if (p + 8 >= t.size() || t[p + 8] != ';')
      return rt::Error(rt::err::kDataTypeMismatch, "/cdeli= takes one character and ';'");
    o.cdeli = t[p + 7];
  }
  return o;
}

// Phases 1 and 2 work from the holder that phase 0 filled, so the caller must pass the same one
// and let it live between the calls. False means that there is no server connection object or that
// the export failed; other failures come back as errors.
rt::Result<bool> dclone(CloneEnv& env, const VZ_ACTSTRU& table, std::string_view alias,
                        std::string_view order, std::string_view options, CloneHolder& holder) {
  if (!env.sqcmd.sqs) return false;
  const auto start = std::chrono::steady_clock::now();
  auto opts = CloneOptions::parse(options);
  if (!opts) return opts.error();
  if (opts->phase == 1) return run_export(env, holder);
  if (opts->phase == 2) {
    auto r = load(env, holder, start);
    if (!r) return r.error();
    return true;
  }
  // The holder is cleared only past the phase 1 and 2 branches, which still need its contents.
  holder = CloneHolder{};
  holder.options = *opts;
  auto p = prepare(env, table, alias, order, holder);
  if (!p) return p.error();
  progress(env, holder, "", start);
  if (opts->phase == 0) return true;
  if (!run_export(env, holder)) return false;
  progress(env, holder, " .. ", start);
  auto r = load(env, holder, start);
  if (!r) return r.error();
  return true;
}

// The alias serves as the server table's name too, so the clone must be open under that name. The
// result is one log text for each staging load and one for the final script; a statement that
// fails there is reported in its log text.
rt::Result<std::vector<std::string>> sync2srv(CloneEnv& env, std::string_view alias,
                                              std::string_view options) {
  rt::Session& s = env.sqcmd.session;
  auto opts = CloneOptions::parse(options);
  if (!opts) return opts.error();
  const char d = opts->cdeli;
  auto found = s.find(alias);
  if (!found) return found.error();
  rt::WorkArea& a = **found;
  const std::string table = rt::ascii_lower(alias);
  if (auto r = plain("table", table); !r.is_ok()) return r.error();
  if (auto r = plain("folder", env.work_folder); !r.is_ok()) return r.error();
  env.sqcmd.messages.ww(0, "tocsv..");
  std::vector<size_t> cols;
  // The loads name their columns, so that a memo column between others (not in the files)
  // shifts nothing; the changed rows keep the memos the server holds.
  std::string names, memo_copy;
  const auto fields = a.afields();
  // The field count stands for "not found", as no field has that index.
  size_t yst = fields.size();
  for (size_t i = 0; i < fields.size(); ++i) {
    const std::string name = rt::ascii_lower(fields[i].name);
    // The name is placed between backquotes in several statements, so just letters, digits and
    // underscores are let through.
    if (name.empty() || name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") !=
                            std::string::npos)
      return rt::Error(rt::err::kDataTypeMismatch,
                       fmt::format("The field '{}' cannot be given to the server", name));
    if (name == "yst") {
      yst = i;
    } else if (fields[i].type != 'M' && fields[i].type != 'G') {
      cols.push_back(i);
      names += fmt::format("`{}`, ", name);
    } else {
      memo_copy += fmt::format("{}u.`{}` = t.`{}`", memo_copy.empty() ? "" : ", ", name, name);
    }
  }
  if (yst == fields.size())
    return rt::Error(rt::err::kDataTypeMismatch, fmt::format("{} is not a clone: no yst", alias));
  // A changed row takes the memos the server holds for the same row: matched by the row's own
  // key, since one document may have several rows, each with memos of its own.
  std::string same_row;
  if (!memo_copy.empty()) {
    auto keys = primary_key(env, table);
    if (!keys) return keys.error();
    if (keys->empty())
      return rt::Error(rt::err::kDataTypeMismatch,
                       fmt::format("{} has memo fields but no primary key to keep them by", table));
    for (const auto& k : *keys) {
      // The memos are matched through the staging table, where a key column that was not sent
      // would hold no usable value.
      const bool sent = std::any_of(cols.begin(), cols.end(),
                                    [&](size_t i) { return rt::ascii_lower(fields[i].name) == k; });
      if (!sent)
        return rt::Error(rt::err::kDataTypeMismatch,
                         fmt::format("{}: the key field {} is not in the clone", table, k));
      same_row += fmt::format("{}u.`{}` = t.`{}`", same_row.empty() ? "" : " and ", k, k);
    }
  }
  // yst goes last in both the files and the column list. Loading it into the user variable @yst
  // reads the field and stores it in no column: fields nrdo and lot give the list nrdo, lot, @yst.
  cols.push_back(yst);
  names += "@yst";
  // With this setting off, the scan also visits rows marked as deleted, whose yst must be read
  // like that of the others.
  const bool deleted = s.settings().deleted;
  s.settings().deleted = false;
  const int32_t row = a.recno();
  rt::Status written = rt::Status::ok();
  for (const char* kind : {"i", "u", "d"}) {
    const std::string suffix = kind[0] == 'i' ? "ins" : kind[0] == 'u' ? "upd" : "del";
    const std::string path = env.work_folder + table + "_" + suffix + ".csv";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
      written = rt::Error(rt::err::kFileNotFound, fmt::format("{}: cannot be written", path));
      break;
    }
    auto st = a.scan(rt::Scope::all(), [&]() -> rt::Result<bool> {
      auto y = a.value(yst);
      if (!y) return y.error();
      // Rows with a different mark are passed over, so an unmarked row lands in none of the three
      // files.
      if (!y->is_text() || y->text() != kind) return true;
      std::string line;
      for (size_t i = 0; i < cols.size(); ++i) {
        auto v = a.value(cols[i]);
        if (!v) return v.error();
        if (i) line += ',';
        line += csv_value(*v, d);
      }
      out << line << "\r\n";
      return true;
    });
    // Closing flushes the buffered rows, so the test of the stream further down also catches a
    // write that fails at the very end.
    out.close();
    if (!st.is_ok()) {
      written = st;
      break;
    }
    if (!out) {
      written = rt::Error(rt::err::kFileNotFound, fmt::format("{}: cannot be written", path));
      break;
    }
  }
  // The setting and the row position are put back before the error return, so the caller finds the
  // clone as it was.
  s.settings().deleted = deleted;
  if (row > 0) (void)a.go(row);
  if (!written.is_ok()) return written.error();
  std::vector<std::string> logs;
  for (const char* suffix : {"_ins", "_upd", "_del"}) {
    const std::string st = table + suffix;
    const std::string file = slashes(fs::absolute(env.work_folder + st + ".csv").string());
    // The staging tables stay on the server between runs and are emptied before each load. A kind
    // without rows still gives an empty file, so nothing from the last run is applied again. The
    // path is absolute because the client library opens the file.
    const std::string script = fmt::format(
        "create table if not exists {0} like {1};\n"
        "delete from {0};\n"
        "load data local infile '{2}' into table {0} fields terminated by ',' optionally "
        "enclosed by '{3}' lines terminated by '\\r\\n' ({4});",
        st, table, file, d, names);
    auto r = qcmdx(env.sqcmd, script, fmt::format("/* {}... */", st));
    logs.push_back(r ? r->list->log : r.error().message);
  }
  // The statement must run while the target still has the old rows: it copies their memos into the
  // staged changes, and the delete that follows in the script removes those rows.
  const std::string keep_memos = memo_copy.empty()
                                     ? std::string()
                                     : fmt::format("update {0}_upd u join {0} t on {1} set {2};\n",
                                                   table, same_row, memo_copy);
  // Deletes go by document, not by row: a staged row with in, 01 and 5 takes away each target row
  // with these three values. In both inserts the staging tables fit column for column, as they
  // were created like the target.
  const std::string apply = fmt::format(
      "delete from {0} where (fetr, fldo, nrdo) in (select fetr, fldo, nrdo from {0}_del);\n"
      "insert into {0} select * from {0}_ins;\n"
      "{1}"
      "delete from {0} where (fetr, fldo, nrdo) in (select fetr, fldo, nrdo from {0}_upd);\n"
      "insert into {0} select * from {0}_upd;",
      table, keep_memos);
  auto r = qcmdx(env.sqcmd, apply, "/* sincronizare... */", {}, true);
  logs.push_back(r ? r->list->log : r.error().message);
  if (env.log) {
    std::string text = "\n";
    for (const auto& l : logs) text += "  " + l + "\n";
    env.log(text);
  }
  env.sqcmd.messages.ww(0);
  return logs;
}

}  // namespace sql
