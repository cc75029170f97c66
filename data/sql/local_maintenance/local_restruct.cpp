/*
 * Brings the tables of the data folder and the firm folder to the structure of their templates,
 * moving delegate data on the way. restruct drives the run: it reads the edition's number, walks
 * the table list of a folder calling rs for each entry, and writes the number back when no table
 * failed. Between certain tables of the data folder it calls cli2del, del2nd and nd2fd, which read
 * files in their old structure and so depend on the order of that list. They hand rows on through
 * work tables in the data folder, not in memory. fff stands apart and swaps one table for the
 * output of a repair program.
 */
#include "data/sql/local_maintenance/local_restruct.h"

#include <fmt/format.h>

#include <cctype>
#include <filesystem>

#include "runtime/mem/mem_file.h"
#include "runtime/session/transfer.h"
#include "runtime/value/ascii.h"
#include "runtime/value/blanks.h"

namespace sql {
namespace {

namespace fs = std::filesystem;

std::string trim(std::string_view t) { return std::string(rt::trim_blanks(t)); }

// Area 0 asks for a free work area, and the index is left closed, since the callers here read by
// record number, scan or look up fields. The returned pointer belongs to the session `s`, so it
// must not be used once that session is gone.
rt::Result<rt::WorkArea*> open_in(rt::Session& s, const std::string& path, rt::dbf::OpenMode m) {
  rt::UseOptions o;
  o.in = 0;
  o.again = true;
  o.mode = m;
  o.no_index = true;
  return s.use(path, o);
}

// The fields of a structure template: one row per field (field_name, field_type, field_len,
// field_dec).
rt::Result<std::vector<rt::dbf::FieldSpec>> template_fields(const std::string& path) {
  // A session of its own, so the template is closed again when the fields have been read,
  // whichever return is taken.
  rt::Session s;
  auto w = open_in(s, path, rt::dbf::OpenMode::Shared);
  if (!w) return rt::Error(w.error().number, fmt::format("{}: {}", path, w.error().message));
  std::vector<rt::dbf::FieldSpec> out;
  auto st = (*w)->scan(rt::Scope::all(), [&]() -> rt::Result<bool> {
    auto n = (*w)->value("field_name");
    auto t = (*w)->value("field_type");
    auto l = (*w)->value("field_len");
    auto d = (*w)->value("field_dec");
    // The four results are tested before their types are, because the type checks read through
    // them. A table lacking one of the four fields ends here too, and the error stops the scan, so
    // a half-read list never gets out.
    if (!n || !t || !l || !d || !n->is_text() || !t->is_text() || !l->is_number() ||
        !d->is_number())
      return rt::Error(rt::err::kDataTypeMismatch,
                       fmt::format("{}: not a structure template", path));
    rt::dbf::FieldSpec f;
    f.name = rt::ascii_lower(trim(n->text()));
    const std::string type = trim(t->text());
    // The first letter alone counts: "n" gives 'N', and a blank type falls back to 'C'. The cast
    // keeps toupper within its defined range for bytes above 127.
    f.type =
        type.empty() ? 'C' : static_cast<char>(std::toupper(static_cast<unsigned char>(type[0])));
    f.width = static_cast<int>(l->as_double());
    f.decimals = static_cast<int>(d->as_double());
    out.push_back(std::move(f));
    return true;
  });
  if (!st.is_ok()) return st.error();
  // Without this check an empty template would lead to a table with no field to receive the old
  // rows.
  if (out.empty()) return rt::Error(rt::err::kDataTypeMismatch, fmt::format("{}: no fields", path));
  return out;
}

// The folder is joined as it stands, so it must end with its separator: "d/", "TRAN" and ".dbf"
// give "d/tran.dbf". The lower case matters where file names are case-sensitive.
std::string table_file(const std::string& folder, std::string_view table, const char* ext) {
  return folder + rt::ascii_lower(table) + ext;
}

// `path` renamed to a name no file of its folder has: its stem, "_" and a number.
rt::Result<std::string> keep_orphan(const std::string& path) {
  const fs::path p(path);
  // A name already taken is skipped, because a rename onto it would replace that file. With
  // notes_1.fpt present, notes.fpt becomes notes_2.fpt.
  for (int n = 1; n < 100000; ++n) {
    const fs::path to =
        p.parent_path() / fmt::format("{}_{}{}", p.stem().string(), n, p.extension().string());
    if (fs::exists(to)) continue;
    std::error_code ec;
    fs::rename(p, to, ec);
    if (ec) return rt::Error(rt::err::kFileNotFound, fmt::format("{}: {}", path, ec.message()));
    return to.string();
  }
  return rt::Error(rt::err::kFileNotFound, fmt::format("{}: no free name to keep it under", path));
}

// A missing file, a missing variable, an array or a value that is not a number all give 0, which
// differs from an edition such as 7 and so makes the folder due for a rebuild. A file that cannot
// be restored is an error instead.
rt::Result<int> saved_number(const std::string& path) {
  if (!fs::exists(path)) return 0;
  auto vars = rt::mem::restore(path);
  if (!vars) return vars.error();
  for (const auto& v : *vars) {
    if (rt::ascii_upper(v.name) == "VZU_DBNR" && !v.is_array() && v.value().is_number())
      return static_cast<int>(v.value().as_double());
  }
  return 0;
}

rt::Status save_number(const std::string& path, int n) {
  std::vector<rt::mem::Variable> vars{{"vzu_dbnr", rt::Value::numeric(n)}};
  return rt::mem::save(path, vars);
}

}  // namespace

// The order is part of the logic, as restruct walks the list from the front. "fur" stands before
// "agenti", "lopa", "lopae", "delegat" and "cli", so cli2del reads those sources before they are
// rebuilt and its delegat.dbf is then rebuilt from its own template. "constot" stands before
// "fisdoc", so del2nd can still see whether the old fisdoc has ndel. Keep these relations when
// adding or moving a table.
const TableTemplates& data_folder_tables() {
  static const TableTemplates t = {
      {"ftran", "sttrf"}, {"fetr_", "stftr"},   {"bkod", "stbk"},    {"fukod", "stbk"},
      {"pred", "stpr"},   {"pcontact", "stpc"}, {"valuta", "stvl"},  {"tsfertot", "stft"},
      {"trase", "stts"},  {"stoc", "stst"},     {"tran", "sttr"},    {"ctran", "stctr"},
      {"cstoc", "stcst"}, {"ctrana", "stctra"}, {"tr", "sttf"},      {"unma", "stum"},
      {"fur", "stcl"},    {"lopa", "stlp"},     {"delegat", "stdl"}, {"cli", "stcl"},
      {"grdic", "stgd"},  {"lopae", "stlp"},    {"scoco", "stsc"},   {"kstoc", "stst"},
      {"fismat", "stfm"}, {"constot", "stct"},  {"fisdoc", "stfd"},  {"fistot", "stft"},
      {"ftco", "stft"},   {"arhi", "stah"},     {"intrfac", "stif"}, {"agenti", "stag"},
      {"notes", "stnt"},  {"vizite", "stvz"}};
  return t;
}

// No migration step hangs on these entries: restruct skips that part for the firm folder.
const TableTemplates& firm_folder_tables() {
  static const TableTemplates t = {{"fetr", "stftr"},  {"doc", "stdo"},   {"confdrs", "stcd"},
                                   {"config", "stcf"}, {"vzini", "stgi"}, {"tr2c", "stt2"},
                                   {"lp2lp", "stl2"}};
  return t;
}

rt::Result<int> edition_number(const RestructEnv& env) {
  const std::string path = env.vzroot + "editii.dbf";
  rt::Session s;
  auto w = open_in(s, path, rt::dbf::OpenMode::Shared);
  if (!w) return rt::Error(w.error().number, fmt::format("{}: {}", path, w.error().message));
  // Tested first, since the record number used next would be 0 in an empty table. With the rows 5
  // and 7 the last record is number 2 and the result is 7.
  if ((*w)->reccount() == 0) return rt::Error(rt::err::kDataTypeMismatch, path + ": no edition");
  if (auto r = (*w)->go(static_cast<int32_t>((*w)->reccount())); !r.is_ok()) return r.error();
  auto v = (*w)->value("dbnr");
  if (!v) return rt::Error(v.error().number, fmt::format("{}: {}", path, v.error().message));
  if (!v->is_number())
    return rt::Error(rt::err::kDataTypeMismatch, path + ": dbnr is not a number");
  return static_cast<int>(v->as_double());
}

rt::Result<bool> dbnrok(const RestructEnv& env, char folder) {
  auto ed = edition_number(env);
  if (!ed) return ed.error();
  auto n = saved_number((folder == 'd' ? env.dpath : env.ppath) + env.mem_name);
  if (!n) return n.error();
  // Equality, not order: a folder saved at 8 under edition 7 counts as out of date just as one at
  // 5 does.
  return *n == *ed;
}

// A table that cannot be opened gives an error and not false, so a caller can tell "no such field"
// from "could not look".
rt::Result<bool> hasfield(const std::string& table_path, std::string_view field) {
  rt::Session s;
  auto w = open_in(s, table_path, rt::dbf::OpenMode::Shared);
  if (!w) return rt::Error(w.error().number, fmt::format("{}: {}", table_path, w.error().message));
  return (*w)->field_index(rt::ascii_lower(field)).has_value();
}

// The two ways of not succeeding differ for the caller. False means this table was left as it was
// (no template, an unusable template, an old table that does not open or cannot be copied) and the
// run goes on with the next one. An error ends the whole run.
rt::Result<bool> rs(RestructEnv& env, char folder, std::string_view table, std::string_view templ) {
  const std::string dir = folder == 'd' ? env.dpath : env.ppath;
  env.messages.ww(1, rt::ascii_upper(table) + ".DBF");
  const std::string tpath = env.stpath + rt::ascii_lower(templ) + ".dbf";
  if (!fs::exists(tpath)) {
    env.messages.ww(0.8,
                    fmt::format("Fisierul {}{} nu exista.", env.stpath, rt::ascii_lower(templ)));
    return false;
  }
  auto fields = template_fields(tpath);
  if (!fields) {
    env.messages.ww(-1, fields.error().message);
    return false;
  }
  const std::string temp = dir + "temp.dbf";
  // Remains of a run that stopped half-way go first. A stale temp.fpt would do harm further down,
  // where the presence of that file is taken to mean that the new structure has a memo field.
  for (const char* ext : {".dbf", ".fpt", ".cdx"}) fs::remove(dir + std::string("temp") + ext);
  const std::string old = table_file(dir, table, ".dbf");
  {
    // The inner block ends this session, and with it the hold on TEMP, before the files are
    // renamed below.
    rt::Session s;
    auto t = s.create_table(temp, *fields);
    if (!t) return rt::Error(t.error().number, fmt::format("{}: {}", temp, t.error().message));
    // A memo file whose table is gone would be taken over by the new table's memo: it is kept
    // under a name of its own.
    const std::string memo = table_file(dir, table, ".fpt");
    // Applies when the new structure has a memo and the old .fpt has no .dbf beside it. When the
    // .dbf exists the memo file belongs to it, and its texts are copied along with the rows.
    if (fs::exists(dir + "temp.fpt") && fs::exists(memo) && !fs::exists(old)) {
      auto kept = keep_orphan(memo);
      if (!kept) return kept.error();
      env.messages.ww(-1, fmt::format("{} redenumit la {}", memo, *kept));
    }
    if (fs::exists(old)) {
      // The old table must open before anything of it is touched.
      rt::Session probe;
      // The exclusive open fails while anyone else has the table open, even shared, so a table in
      // use is reported and left alone.
      auto o = open_in(probe, old, rt::dbf::OpenMode::Exclusive);
      if (!o) {
        env.messages.ww(-1, fmt::format("{}: {}", old, o.error().message));
        return false;
      }
      // The probe has to let go first: append_from is given the path and reads the file itself,
      // which an exclusive hold would hinder.
      probe.close_all();
      auto n = rt::append_from(**t, old);
      // A failed copy has touched TEMP alone, so the old files are still complete and the caller
      // may go on.
      if (!n) {
        env.messages.ww(-1, fmt::format("{}: {}", old, n.error().message));
        return false;
      }
      // Rows brought over with a blank tplp get "a" in this variant. The field test keeps the
      // replace from running on a template that has no tplp.
      if (rt::ascii_lower(table) == "lopa" && env.variant == "ia" && (*t)->field_index("tplp")) {
        rt::Scope sc = rt::Scope::all();
        sc.for_cond = "empty(tplp)";
        if (auto r = (*t)->replace({{"tplp", rt::Value::character("a")}}, sc); !r.is_ok())
          return r.error();
      }
      if (rt::ascii_lower(table) == "fismat" && (*t)->field_index("codbar")) {
        auto was = hasfield(old, "codbar");
        rt::Session ps;
        auto ow = open_in(ps, old, rt::dbf::OpenMode::Shared);
        bool numeric = false;
        if (was && *was && ow) {
          for (const auto& f : (*ow)->afields())
            if (rt::ascii_lower(f.name) == "codbar") numeric = f.type == 'N';
        }
        ps.close_all();
        // A number copied into a text field leaves a text for 0, which would look like a real
        // code, so such rows are blanked: 0 becomes "" while 5941234 stays "5941234". This is
        // limited to an old numeric field because val() also gives 0 for a text such as "ABC", and
        // a table that already held texts would lose them.
        if (numeric) {
          rt::Scope sc = rt::Scope::all();
          sc.for_cond = "val(codbar) = 0";
          if (auto r = (*t)->replace({{"codbar", rt::Value::character("")}}, sc); !r.is_ok())
            return r.error();
        }
      }
    }
    // Writes out the new rows while the old files are still in place, so a failure here costs
    // nothing of the old table.
    if (auto r = (*t)->flush(); !r.is_ok()) return r.error();
  }
  // TEMP takes the table's name in one step; the old index and memo go with it.
  std::error_code ec;
  // The old index describes the replaced file and must not be met beside the new one; restruct
  // ends with the reindex. Removing a file that is not there sets no error.
  for (const char* ext : {".cdx", ".tbk"}) fs::remove(table_file(dir, table, ext), ec);
  fs::rename(temp, old, ec);
  if (ec) return rt::Error(rt::err::kFileNotFound, fmt::format("{}: {}", old, ec.message()));
  // TEMP has a memo file when the new structure has a memo field. It then takes the place of the
  // old .fpt; otherwise the old one is deleted, as no field of the new table refers to it.
  if (fs::exists(dir + "temp.fpt")) {
    fs::rename(dir + "temp.fpt", table_file(dir, table, ".fpt"), ec);
    if (ec) return rt::Error(rt::err::kFileNotFound, fmt::format("{}: {}", old, ec.message()));
  } else {
    fs::remove(table_file(dir, table, ".fpt"), ec);
  }
  return true;
}

namespace {

// One structure shared by the four work tables of cli2del, so that appending them to each other
// loses no field. delegat.dbf has it too until its own template is applied.
const std::vector<rt::dbf::FieldSpec>& delegate_fields() {
  static const std::vector<rt::dbf::FieldSpec> f = {
      {"sel", 'L', 1},   {"tip", 'C', 1},   {"codi", 'N', 5},  {"ndel", 'C', 30}, {"elib", 'C', 20},
      {"mijl", 'C', 20}, {"nrmi", 'C', 10}, {"numb", 'C', 10}, {"serb", 'C', 5}};
  return f;
}

// The rows of `source` (a table of the data folder) passing `cond` written into the work
// table `work` as delegates of kind `tip`, the owner code taken from `code` (a field, or
// empty for 0) and the name from `name`; a missing source gives an empty work table.
rt::Result<int> delegates_of(RestructEnv& env, const std::string& source, const std::string& work,
                             const std::string& tip, const std::string& code,
                             const std::string& name, const std::string& cond) {
  rt::Session s;
  // Created before the source is looked for, because cli2del appends the work table whether or not
  // there was a source.
  auto out = s.create_table(env.dpath + work + ".dbf", delegate_fields());
  if (!out) return out.error();
  const std::string path = env.dpath + source + ".dbf";
  if (!fs::exists(path)) return 0;
  auto in = open_in(s, path, rt::dbf::OpenMode::Shared);
  if (!in) return rt::Error(in.error().number, fmt::format("{}: {}", path, in.error().message));
  int n = 0;
  (void)s.select((*in)->number());
  // A field the source does not have, or that cannot be read, counts as empty text. Sources with
  // fewer fields, such as an agenti without ndel, thus need no case of their own.
  auto take = [&](std::string_view f) -> rt::Value {
    auto v =
        (*in)->field_index(f) ? (*in)->value(f) : rt::Result<rt::Value>(rt::Value::character(""));
    return v ? *v : rt::Value::character("");
  };
  rt::Scope sc = rt::Scope::all();
  // The condition names fields without an alias, and the work table has an ndel as well, so the
  // source was made the current area above.
  sc.for_cond = cond;
  auto st = (*in)->scan(sc, [&]() -> rt::Result<bool> {
    rt::NameValues row = {{"sel", rt::Value::logical(true)},
                          {"tip", rt::Value::character(tip)},
                          {"codi", code.empty() ? rt::Value::numeric(0) : take(code)},
                          {"ndel", take(name)}};
    // The blank kind marks agents, from whom just the name is taken; their papers and car fields
    // stay blank.
    if (tip != " ") {
      for (const char* f : {"elib", "mijl", "nrmi", "numb", "serb"}) row.push_back({f, take(f)});
    }
    if (auto r = (*out)->append_blank(); !r.is_ok()) return r.error();
    if (auto r = (*out)->replace(row); !r.is_ok()) return r.error();
    ++n;
    return true;
  });
  if (!st.is_ok())
    return rt::Error(st.error().number, fmt::format("{}: {}", path, st.error().message));
  return n;
}

}  // namespace

rt::Result<int> cli2del(RestructEnv& env) {
  const std::string cli = env.dpath + "cli.dbf";
  if (!fs::exists(cli)) return 0;
  auto has = hasfield(cli, "ndel");
  if (!has) return has.error();
  // The presence of ndel in cli is the sign of an older folder. Without it delegat.dbf is left
  // alone, which matters because the steps below replace that file completely.
  if (!*has) return 0;
  // One of the two is enough: a client with no delegate name but with mijl "B-12-XYZ" still gives
  // a row, while one with both blank gives none.
  const std::string with = "!empty(ndel) or !empty(mijl)";
  auto c = delegates_of(env, "cli", "cdelegat", "c", "codi", "ndel", with);
  if (!c) return c.error();
  // Agents are taken without a condition, and the empty code field gives them codi 0.
  auto a = delegates_of(env, "agenti", "adelegat", " ", "", "nume", "");
  if (!a) return a.error();
  auto l = delegates_of(env, "lopa", "ldelegat", "l", "lp", "ndel", with);
  if (!l) return l.error();
  auto e = delegates_of(env, "lopae", "edelegat", "e", "lp", "ndel", with);
  if (!e) return e.error();
  // cdelegat becomes delegat, the others are appended to it.
  std::error_code ec;
  for (const char* ext : {".dbf", ".cdx", ".fpt"}) fs::remove(env.dpath + "delegat" + ext, ec);
  // copy_file refuses an existing target, which is why the old file is removed first. A removal
  // that failed therefore shows up here as an error.
  fs::copy_file(env.dpath + "cdelegat.dbf", env.dpath + "delegat.dbf", ec);
  if (ec)
    return rt::Error(rt::err::kFileNotFound,
                     fmt::format("{}delegat.dbf: {}", env.dpath, ec.message()));
  rt::Session s;
  auto d = open_in(s, env.dpath + "delegat.dbf", rt::dbf::OpenMode::Exclusive);
  if (!d) return d.error();
  // The rows end up in the order clients, agents, lopa, lopae; tip tells them apart afterwards,
  // since codes of different kinds may coincide.
  for (const char* w : {"adelegat", "ldelegat", "edelegat"}) {
    auto n = rt::append_from(**d, env.dpath + w + ".dbf");
    if (!n) return n.error();
  }
  const int total = static_cast<int>((*d)->reccount());
  if (total > 0)
    env.messages.ww(
        3, fmt::format("S-au preluat {} pozitii in DELEGAT.DBF. Apasati o tasta..", total));
  return total;
}

// Has to run before fisdoc is rebuilt, because the missing ndel is what shows that its rows still
// need a delegate. False tells restruct to leave nd2fd out.
rt::Result<bool> del2nd(RestructEnv& env) {
  const std::string fisdoc = env.dpath + "fisdoc.dbf";
  if (fs::exists(fisdoc)) {
    auto has = hasfield(fisdoc, "ndel");
    if (!has) return has.error();
    if (*has) return false;
  }
  const std::string delegat = env.dpath + "delegat.dbf";
  rt::Session s;
  auto out = s.create_table(env.dpath + "_ndel.dbf",
                            {{"tip", 'C', 1}, {"codi", 'N', 5}, {"ndel", 'C', 30}});
  if (!out) return out.error();
  if (!fs::exists(delegat)) return false;
  rt::AppendOptions o;
  // The codes of the other kinds are not client codes and would match the wrong invoices. A client
  // with just a car number is left out too, having no name to pass on.
  o.for_cond = "tip == 'c' and !empty(ndel)";
  auto n = rt::append_from(**out, delegat, o);
  if (!n) return n.error();
  return *n > 0;
}

rt::Status nd2fd(RestructEnv& env) {
  rt::Session s;
  auto nd = open_in(s, env.dpath + "_ndel.dbf", rt::dbf::OpenMode::Shared);
  if (!nd) return nd.error();
  // The names are held in memory, so the scan of fisdoc below needs no second table to search in.
  std::vector<std::pair<int, std::string>> names;
  auto st = (*nd)->scan(rt::Scope::all(), [&]() -> rt::Result<bool> {
    auto c = (*nd)->value("codi");
    auto n = (*nd)->value("ndel");
    if (!c || !n) return rt::Error(rt::err::kDataTypeMismatch, "_ndel.dbf: damaged row");
    names.push_back({static_cast<int>(c->as_double()), n->text()});
    return true;
  });
  if (!st.is_ok()) return st;
  auto h = open_in(s, env.dpath + "fisdoc.dbf", rt::dbf::OpenMode::Exclusive);
  if (!h) return h.error();
  rt::WorkArea& w = **h;
  (void)s.select(w.number());
  rt::Scope sc = rt::Scope::all();
  // fetr is compared with ==, so its two-letter values are written with the blank that fills the
  // field to three characters.
  sc.for_cond =
      "(inlist(fetr, 'va ', 'vr ') and fldo == 'FA') or (fetr == 'to ' and td == 'c' and fldo == "
      "'AV')";
  return w.scan(sc, [&]() -> rt::Result<bool> {
    auto dest = w.value("dest");
    if (!dest) return dest.error();
    const int code = dest->is_number() ? static_cast<int>(dest->as_double()) : -1;
    std::string name, kind;
    // The first row of a client wins when it has several. Without a match both fields are written
    // blank: with client 1 as "Ion Pop" and no name for client 2, dest 1 gives "Ion Pop" and "c",
    // dest 2 gives two blanks.
    for (const auto& [c, n] : names) {
      if (c == code) {
        name = n;
        kind = "c";
        break;
      }
    }
    if (auto r =
            w.replace({{"ndel", rt::Value::character(name)}, {"tdel", rt::Value::character(kind)}});
        !r.is_ok())
      return r.error();
    return true;
  });
}

rt::Result<RestructResult> restruct(RestructEnv& env, std::string_view mode) {
  // Tables still open in the caller's session would make the exclusive opens in rs fail.
  env.session.close_all();
  RestructResult out;
  const bool full = mode == "darh" || env.same_drive;
  // Read before anything changes, so a missing or empty editii stops the run with both folders
  // untouched.
  auto ed = edition_number(env);
  if (!ed) return ed.error();
  env.messages.sayc("Actualizare structuri...");
  // Works through one folder. An error leaves at once, with the number unwritten and `rebuilt`
  // still false; a table that merely failed is noted and the loop goes on.
  auto run = [&](char folder, const TableTemplates& list, bool& rebuilt) -> rt::Status {
    const std::string dir = folder == 'd' ? env.dpath : env.ppath;
    bool all = true;
    bool client_delegates = false;
    std::error_code ec;
    for (const auto& [table, templ] : list) {
      auto r = rs(env, folder, table, templ);
      if (!r) return r.error();
      if (!*r) {
        all = false;
        out.failed.push_back(table);
      }
      if (folder != 'd') continue;
      // The migrations hang on the position in the list, not on the table named: cli2del runs
      // after "fur" even when "fur" itself failed.
      if (table == "fur") {
        fs::remove(env.dpath + "cli.cdx", ec);
        fs::remove(env.dpath + "delegat.cdx", ec);
        auto n = cli2del(env);
        if (!n) return n.error();
      } else if (table == "constot") {
        // The last point at which fisdoc still has its old structure. The answer is kept until
        // fisdoc has been rebuilt.
        fs::remove(env.dpath + "fisdoc.cdx", ec);
        auto found = del2nd(env);
        if (!found) return found.error();
        client_delegates = *found;
      } else if (table == "fisdoc" && client_delegates && *r) {
        // Needs the success of fisdoc as well, since a table left as it was has no ndel to write
        // to.
        if (auto st = nd2fd(env); !st.is_ok()) return st;
      }
    }
    // Set even when some tables failed, because the others have lost their index files and need
    // the reindex.
    rebuilt = true;
    // Written only when every table succeeded: a failed run is run again.
    if (all) return save_number(dir + env.mem_name, *ed);
    return rt::Status::ok();
  };
  if (full) {
    auto ok = dbnrok(env, 'd');
    if (!ok) return ok.error();
    // The folder is passed over in one case: mode "actdata" with a matching number. The other
    // modes rebuild a current folder too.
    if (!(mode == "actdata" && *ok)) {
      if (auto r = run('d', env.data_tables, out.data_rebuilt); !r.is_ok()) return r.error();
    } else {
      env.messages.ww(0.5, "Nu s-au actualizat date (d)..");
    }
  } else {
    env.messages.ww(0.5, "Nu s-au actualizat date (d)..");
  }
  auto ok = dbnrok(env, 'p');
  if (!ok) return ok.error();
  if (!(mode == "actdata" && *ok)) {
    if (auto r = run('p', env.firm_tables, out.firm_rebuilt); !r.is_ok()) return r.error();
  } else {
    env.messages.ww(0.5, "Nu s-au actualizat date (p)..");
  }
  std::error_code ec;
  // These files go in each mode, also when the data folder was not rebuilt. Failures to delete are
  // ignored.
  for (const char* f :
       {"tferr.dbf", "tferr.cdx", "calculat.dbf", "salvat.dbf", "contab.dbf", "clfn.dbf",
        "clfnerr.dbf", "clfnerr.cdx", "csbn.dbf", "csbnerr.dbf", "csbnerr.cdx"})
    fs::remove(env.dpath + f, ec);
  if ((out.data_rebuilt || out.firm_rebuilt) && env.reindex) {
    env.messages.ww(0, "Reindexare");
    // `full` tells the callback whether the data folder was within reach of this run, not whether
    // it was rebuilt: with "actdata" and a current data folder it can still be true.
    if (auto r = env.reindex(full); !r.is_ok()) return r.error();
    env.messages.ww(0);
  }
  return out;
}

rt::Result<bool> fff(RestructEnv& env, std::string_view table) {
  if (!env.runner) return rt::Error(rt::err::kFileNotFound, "No program runner for filefix");
  const std::string fixed = env.dpath + "fixed.dbf";
  const std::string target = table_file(env.dpath, table, ".dbf");
  std::error_code ec;
  // A file left from an earlier repair would otherwise pass for the result of this one. A missing
  // file is no error here, but one that cannot be deleted stops the repair before the program
  // starts.
  fs::remove(fixed, ec);
  if (ec) return rt::Error(rt::err::kFileAccessDenied, fmt::format("{}: {}", fixed, ec.message()));
  auto rc = env.runner->run(env.filefix, {fs::path(target).filename().string()}, env.dpath);
  if (!rc) return rc.error();
  // The presence of the file decides, not the exit code of the program. Without it the table keeps
  // its bytes.
  if (!fs::exists(fixed)) return false;
  fs::rename(fixed, target, ec);
  if (ec) return rt::Error(rt::err::kFileAccessDenied, fmt::format("{}: {}", target, ec.message()));
  return true;
}

}  // namespace sql
