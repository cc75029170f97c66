/*
 * Rebuilds the local tables of a firm after structure templates and records for which edition this
 * was done. restruct walks a list of tables for the data folder and one for the firm folder, and
 * rs rebuilds a single table: it creates temp.dbf from the template, copies the old rows in and
 * then renames it over the old file. The edition comes from the last row of editii.dbf, and each
 * folder keeps the number it was last rebuilt for in a memory file. That number is written after
 * the folder's tables have all succeeded, so a partly failed folder does not count as up to date.
 * Indexes are dropped on the way, which is why the reindex callback comes last.
 */
#include "data/sql/local_restruct.h"

#include <fmt/format.h>

#include <cctype>
#include <filesystem>

#include "runtime/mem/mem_file.h"
#include "runtime/session/transfer.h"

namespace sql {
namespace {

namespace fs = std::filesystem;

// The cast to unsigned char is needed because tolower is undefined for negative values, which
// letters above 127 have where char is signed.
std::string lower(std::string_view t) {
  std::string r(t);
  for (auto& ch : r) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return r;
}

std::string upper(std::string_view t) {
  std::string r(t);
  for (auto& ch : r) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return r;
}

// Takes off the spaces that pad a character field; a text made of spaces alone becomes empty.
std::string trim(std::string_view t) {
  size_t b = 0, e = t.size();
  while (b < e && t[b] == ' ') ++b;
  while (e > b && t[e - 1] == ' ') --e;
  return std::string(t.substr(b, e - b));
}

// Opens a table in a free work area without its index, so rows come in record order and a missing
// or outdated index does not matter.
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
  // The session ends with the function, so the template is closed again before the next table that
  // shares it.
  rt::Session s;
  auto w = open_in(s, path, rt::dbf::OpenMode::Shared);
  if (!w) return rt::Error(w.error().number, fmt::format("{}: {}", path, w.error().message));
  std::vector<rt::dbf::FieldSpec> out;
  auto st = (*w)->scan(rt::Scope::all(), [&]() -> rt::Result<bool> {
    auto n = (*w)->value("field_name");
    auto t = (*w)->value("field_type");
    auto l = (*w)->value("field_len");
    auto d = (*w)->value("field_dec");
    // A missing column or one of the wrong type ends the scan with an error, so a table is not
    // built from half a template.
    if (!n || !t || !l || !d || !n->is_text() || !t->is_text() || !l->is_number() ||
        !d->is_number())
      return rt::Error(rt::err::kDataTypeMismatch,
                       fmt::format("{}: not a structure template", path));
    rt::dbf::FieldSpec f;
    f.name = lower(trim(n->text()));
    const std::string type = trim(t->text());
    // The first letter decides, in either case, and a blank type counts as character.
    f.type = type.empty() ? 'C' : static_cast<char>(std::toupper(static_cast<unsigned char>(type[0])));
    f.width = static_cast<int>(l->as_double());
    f.decimals = static_cast<int>(d->as_double());
    out.push_back(std::move(f));
    return true;
  });
  if (!st.is_ok()) return st.error();
  if (out.empty()) return rt::Error(rt::err::kDataTypeMismatch, fmt::format("{}: no fields", path));
  return out;
}

std::string table_file(const std::string& folder, std::string_view table, const char* ext) {
  return folder + lower(table) + ext;
}

rt::Result<int> saved_number(const std::string& path) {
  // A folder without the file counts as number 0, which normally differs from the edition and so
  // leads to a rebuild.
  if (!fs::exists(path)) return 0;
  auto vars = rt::mem::restore(path);
  if (!vars) return vars.error();
  for (const auto& v : *vars) {
    // Names are compared in upper case because save_number writes the name in lower case.
    if (upper(v.name) == "VZU_DBNR" && !v.is_array() && v.value().is_number())
      return static_cast<int>(v.value().as_double());
  }
  return 0;
}

rt::Status save_number(const std::string& path, int n) {
  std::vector<rt::mem::Variable> vars{{"vzu_dbnr", rt::Value::numeric(n)}};
  return rt::mem::save(path, vars);
}

}  // namespace

// Table name first, template second. Several tables may share a template, such as stoc and kstoc,
// so a change to stst reaches both. restruct takes its lists from env and does not call this
// function itself.
const TableTemplates& data_folder_tables() {
  static const TableTemplates t = {
      {"ftran", "sttrf"},   {"fetr_", "stftr"},  {"bkod", "stbk"},    {"fukod", "stbk"},
      {"pred", "stpr"},     {"pcontact", "stpc"}, {"valuta", "stvl"}, {"tsfertot", "stft"},
      {"trase", "stts"},    {"stoc", "stst"},    {"tran", "sttr"},    {"ctran", "stctr"},
      {"cstoc", "stcst"},   {"ctrana", "stctra"}, {"tr", "sttf"},     {"unma", "stum"},
      {"fur", "stcl"},      {"lopa", "stlp"},    {"delegat", "stdl"}, {"cli", "stcl"},
      {"grdic", "stgd"},    {"lopae", "stlp"},   {"scoco", "stsc"},   {"kstoc", "stst"},
      {"fismat", "stfm"},   {"constot", "stct"}, {"fisdoc", "stfd"},  {"fistot", "stft"},
      {"ftco", "stft"},     {"arhi", "stah"},    {"intrfac", "stif"}, {"agenti", "stag"},
      {"notes", "stnt"},    {"vizite", "stvz"}};
  return t;
}

const TableTemplates& firm_folder_tables() {
  static const TableTemplates t = {{"fetr", "stftr"},   {"doc", "stdo"},  {"confdrs", "stcd"},
                                   {"config", "stcf"},  {"vzini", "stgi"}, {"tr2c", "stt2"},
                                   {"lp2lp", "stl2"}};
  return t;
}

rt::Result<int> edition_number(const RestructEnv& env) {
  const std::string path = env.vzroot + "editii.dbf";
  rt::Session s;
  auto w = open_in(s, path, rt::dbf::OpenMode::Shared);
  if (!w) return rt::Error(w.error().number, fmt::format("{}: {}", path, w.error().message));
  if ((*w)->reccount() == 0) return rt::Error(rt::err::kDataTypeMismatch, path + ": no edition");
  // The current edition is the last record by position. The check for an empty table comes first,
  // as there would be no record to go to.
  if (auto r = (*w)->go(static_cast<int32_t>((*w)->reccount())); !r.is_ok()) return r.error();
  auto v = (*w)->value("dbnr");
  if (!v) return rt::Error(v.error().number, fmt::format("{}: {}", path, v.error().message));
  if (!v->is_number()) return rt::Error(rt::err::kDataTypeMismatch, path + ": dbnr is not a number");
  return static_cast<int>(v->as_double());
}

// Tells whether a folder was last rebuilt for the current edition. With edition 12 and a saved 11,
// or no saved file, the answer is false. A folder letter other than d means the firm folder.
rt::Result<bool> dbnrok(const RestructEnv& env, char folder) {
  auto ed = edition_number(env);
  if (!ed) return ed.error();
  auto n = saved_number((folder == 'd' ? env.dpath : env.ppath) + env.mem_name);
  if (!n) return n.error();
  return *n == *ed;
}

// A table that cannot be opened gives an error, not false, so the caller can tell it from a table
// without the field.
rt::Result<bool> hasfield(const std::string& table_path, std::string_view field) {
  rt::Session s;
  auto w = open_in(s, table_path, rt::dbf::OpenMode::Shared);
  if (!w) return rt::Error(w.error().number, fmt::format("{}: {}", table_path, w.error().message));
  return (*w)->field_index(lower(field)).has_value();
}

// Three outcomes: true when the table was rebuilt, false when this table failed and the reason was
// already shown, so restruct goes on to the next, and an error that ends the whole run. Until the
// rename the old table keeps its contents.
rt::Result<bool> rs(RestructEnv& env, char folder, std::string_view table, std::string_view templ) {
  const std::string dir = folder == 'd' ? env.dpath : env.ppath;
  env.messages.ww(1, upper(table) + ".DBF");
  const std::string tpath = env.stpath + lower(templ) + ".dbf";
  if (!fs::exists(tpath)) {
    env.messages.ww(0.8, fmt::format("Fisierul {}{} nu exista.", env.stpath, lower(templ)));
    return false;
  }
  auto fields = template_fields(tpath);
  if (!fields) {
    env.messages.ww(-1, fields.error().message);
    return false;
  }
  const std::string temp = dir + "temp.dbf";
  // Clears what an interrupted run may have left. An old temp.fpt would otherwise be taken below
  // for the memo file of this table.
  for (const char* ext : {".dbf", ".fpt", ".cdx"}) fs::remove(dir + std::string("temp") + ext);
  const std::string old = table_file(dir, table, ".dbf");
  {
    // The block closes the new table before its file is renamed.
    rt::Session s;
    auto t = s.create_table(temp, *fields);
    if (!t) return rt::Error(t.error().number, fmt::format("{}: {}", temp, t.error().message));
    // A table that does not exist yet is simply created empty from its template.
    if (fs::exists(old)) {
      // The old table must open before anything of it is touched.
      rt::Session probe;
      auto o = open_in(probe, old, rt::dbf::OpenMode::Exclusive);
      if (!o) {
        env.messages.ww(-1, fmt::format("{}: {}", old, o.error().message));
        return false;
      }
      // The exclusive opening was only a test that nobody else uses the table; it has to end
      // before append_from reads the same file.
      probe.close_all();
      auto n = rt::append_from(**t, old);
      if (!n) {
        env.messages.ww(-1, fmt::format("{}: {}", old, n.error().message));
        return false;
      }
      if (lower(table) == "lopa" && env.variant == "ia" && (*t)->field_index("tplp")) {
        rt::Scope sc = rt::Scope::all();
        sc.for_cond = "empty(tplp)";
        if (auto r = (*t)->replace({{"tplp", rt::Value::character("a")}}, sc); !r.is_ok())
          return r.error();
      }
      if (lower(table) == "fismat" && (*t)->field_index("codbar")) {
        auto was = hasfield(old, "codbar");
        rt::Session ps;
        auto ow = open_in(ps, old, rt::dbf::OpenMode::Shared);
        bool numeric = false;
        // Looks up the old type of codbar. A missing code was 0 in a numeric field and would
        // arrive as a text such as "0", which is blanked below. If the old field already held
        // text, nothing is changed, since val also gives 0 for a code that begins with letters.
        if (was && *was && ow) {
          for (const auto& f : (*ow)->afields())
            if (lower(f.name) == "codbar") numeric = f.type == 'N';
        }
        ps.close_all();
        if (numeric) {
          rt::Scope sc = rt::Scope::all();
          sc.for_cond = "val(codbar) = 0";
          if (auto r = (*t)->replace({{"codbar", rt::Value::character("")}}, sc); !r.is_ok())
            return r.error();
        }
      }
    }
    if (auto r = (*t)->flush(); !r.is_ok()) return r.error();
  }
  // TEMP takes the table's name in one step; the old index and memo go with it.
  std::error_code ec;
  // The index describes the records of the old file, so it must not stay beside the new one.
  for (const char* ext : {".cdx", ".tbk"}) fs::remove(table_file(dir, table, ext), ec);
  fs::rename(temp, old, ec);
  if (ec) return rt::Error(rt::err::kFileNotFound, fmt::format("{}: {}", old, ec.message()));
  // temp.fpt exists only when the new structure has a memo field. Otherwise the old memo file is
  // removed, as no field refers to it any more.
  if (fs::exists(dir + "temp.fpt")) {
    fs::rename(dir + "temp.fpt", table_file(dir, table, ".fpt"), ec);
    if (ec) return rt::Error(rt::err::kFileNotFound, fmt::format("{}: {}", old, ec.message()));
  } else {
    fs::remove(table_file(dir, table, ".fpt"), ec);
  }
  return true;
}

// Mode darh, or folders on the same drive, brings in the data folder; the firm folder is
// considered in every mode. Mode actdata skips a folder whose number matches the edition, while
// other modes rebuild it regardless.
rt::Result<RestructResult> restruct(RestructEnv& env, std::string_view mode) {
  // rs opens each old table exclusively, which would fail while this session still had it open.
  env.session.close_all();
  RestructResult out;
  const bool full = mode == "darh" || env.same_drive;
  auto ed = edition_number(env);
  if (!ed) return ed.error();
  env.messages.sayc("Actualizare structuri...");
  auto run = [&](char folder, const TableTemplates& list, bool& rebuilt) -> rt::Status {
    const std::string dir = folder == 'd' ? env.dpath : env.ppath;
    bool all = true;
    for (const auto& [table, templ] : list) {
      auto r = rs(env, folder, table, templ);
      if (!r) return r.error();
      if (!*r) {
        all = false;
        out.failed.push_back(table);
      }
    }
    // Set even when some tables failed, because those that succeeded have lost their index and
    // need the reindexing below.
    rebuilt = true;
    // Written only when every table succeeded: a failed run is run again.
    if (all) return save_number(dir + env.mem_name, *ed);
    return rt::Status::ok();
  };
  if (full) {
    auto ok = dbnrok(env, 'd');
    if (!ok) return ok.error();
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
  // Work tables left in the data folder are deleted; the error code is ignored, so a missing one
  // does not stop the run.
  for (const char* f : {"tferr.dbf", "tferr.cdx", "calculat.dbf", "salvat.dbf", "contab.dbf",
                        "clfn.dbf", "clfnerr.dbf", "clfnerr.cdx", "csbn.dbf", "csbnerr.dbf",
                        "csbnerr.cdx"})
    fs::remove(env.dpath + f, ec);
  // Nothing is reindexed when both folders were skipped or no callback was given. The callback
  // receives full, that is, whether the data folder was considered.
  if ((out.data_rebuilt || out.firm_rebuilt) && env.reindex) {
    env.messages.ww(0, "Reindexare");
    if (auto r = env.reindex(full); !r.is_ok()) return r.error();
    env.messages.ww(0);
  }
  return out;
}

}  // namespace sql
