/*
 * Recreates the index tags of a firm's tables, working out each table's tags from its name and the
 * settings in ReindexEnv. reindex walks the tables and hands each to ri, which asks for the user's
 * choice, takes the tags from ind or the catalogue and passes them to rebuild. A table that
 * rebuild cannot open gives false and the run goes on, while a failed tag deletion or creation
 * comes back as an error and ends it. The helpers share the session in ReindexEnv and need
 * exclusive access, so each closes its table before the next step opens it again.
 */
#include "data/sql/local_maintenance/reindex.h"

#include <fmt/format.h>

#include <cctype>
#include <chrono>
#include <filesystem>

#include "data/maintenance/location_keys.h"
#include "runtime/value/ascii.h"

namespace sql {
namespace {

namespace fs = std::filesystem;

// Rows are filled by position, so a unique tag without a condition still has to give "" for cond,
// as detr does.
struct TagRow {
  const char* name;
  const char* expr;
  const char* cond = "";
  bool unique = false;
};

// One tag list shared by several tables, as cli and fur do.
struct TableTags {
  std::vector<const char*> tables;
  std::vector<TagRow> tags;
};

// The fixed tags; "&x" is the key macro x, in a tag name as in a key.
const std::vector<TableTags>& tag_table() {
  // Row order matters: when no exact name fits, tags_of takes the first row whose table begins the
  // name. The list is static, so the pointers tags_of returns stay valid after the call.
  static const std::vector<TableTags> t = {
      {{"surub"}, {{"artnr", "artnr"}}},
      {{"codbars"}, {{"codbar", "codbar"}}},
      {{"ftran"}, {{"&tnk", "&tk"}, {"&nk", "&k1"}}},
      {{"fukod"}, {{"fa", "STR(codi,5)+STR(artnr,8)"}, {"df", "df"}}},
      {{"bkod"}, {{"ca", "STR(codi,5)+STR(artnr,8)"}, {"df", "df"}}},
      {{"pcontact", "pcontac1"},
       {{"codi", "STR(codi,5)"}, {"df", "df"}, {"nume", "TRIM(UPPER(nume))"}}},
      {{"delegat"},
       {{"selcod", "codi", "sel"}, {"df", "df"}, {"sel", "sel"}, {"ndel", "TRIM(UPPER(ndel))"}}},
      {{"pred"}, {{"cg", "STR(codi,5)+STR(grup,3)"}, {"df", "df"}}},
      {{"valuta"}, {{"valuta", "UPPER(vta)"}}},
      {{"trase"}, {{"trase", "UPPER(trase)"}}},
      {{"lopa", "lopae"}, {{"lp", "lp"}, {"lopa", "UPPER(lopa)"}}},
      {{"kstoc"}, {{"&nk", "&k"}}},
      {{"stoc"}, {{"&nk", "&k"}, {"tl", "tl"}, {"&onk", "&ouk"}}},
      {{"fismat"},
       {{"codbar", "codbar"},
        {"artnr", "artnr"},
        {"a1anr", "a1anr"},
        {"cath", "UPPER(cath)"},
        {"ret", "ret"},
        {"codart", "UPPER(codart)"},
        {"dc", "UPPER(dema)+UPPER(cath)"}}},
      {{"ret"}, {{"fianr", "fianr"}, {"maanr", "maanr"}}},
      {{"tran"},
       {{"&nk", "&k"},
        {"fetr", "fetr"},
        {"&tnk", "&tk"},
        {"manrd", "manrd", "fetr == lower(fetr)"}}},
      {{"cstoc"}, {{"nnsa", "STR(nrdo,7)+STR(nrcf,7)+status+STR(artnr,8)"}, {"status", "status"}}},
      {{"ctran"},
       {{"&nk", "&k1"},
        {"fetr", "fetr"},
        {"&tnk", "&tk"},
        {"ffnn", "LEFT(fetr,2)+fldo+STR(nrdo,7)+STR(no,4)"},
        {"na", "STR(nrdo,7)+STR(artnr,8)"}}},
      {{"ctrana"},
       {{"ffnn", "LEFT(fetr,2)+fldo+STR(nrdo,7)+STR(no,4)"},
        {"na", "STR(nrda,7)+STR(artnr,8)"},
        {"nna", "STR(nrda,7)+STR(nrcf,7)+STR(artnr,8)"}}},
      {{"fisdoc"},
       {{"&tnk", "&tk"},
        {"&tnk_pl", "&tk_pl"},
        {"&tnk_", "&tk_"},
        {"&tnkpl_", "&tkpl_"},
        {"data", "data"},
        {"dplp", "dplp"},
        {"tipd", "tipd"},
        {"tampon", "tampon"},
        {"dcod", "dcod", "deal"},
        {"dcod1", "dcod"},
        {"dden", "UPPER(denu)", "deal"}}},
      {{"constot", "fistot", "tsfertot"}, {{"&tnk", "&tk"}}},
      {{"ftco"}, {{"&tnk", "&tk"}, {"&tnk1", "&tk1"}}},
      {{"grdic"}, {{"den", "UPPER(den)"}, {"cod", "cod"}}},
      {{"cli", "fur"},
       {{"denu", "UPPER(denu)"},
        {"codi", "codi"},
        {"dcod", "dcod", "deal"},
        {"dcod1", "dcod"},
        {"dden", "UPPER(denu)", "deal"},
        {"codf", "UPPER(codf)"},
        {"reco", "UPPER(reco)"}}},
      {{"scoco"}, {{"denu", "UPPER(denu)"}, {"codi", "codi"}}},
      {{"unma"}, {{"unma", "UPPER(unma)"}}},
      {{"agenti"}, {{"nume", "UPPER(nume)"}, {"cod", "cod"}}},
      {{"fetr"},
       {{"detr", "detr", "", true},
        {"cdetr", "cdetr"},
        {"dotr", "dotr"},
        {"cdotr", "cdotr"},
        {"cc", "cdetr+cdotr+tipd"}}},
      {{"tr2c"},
       {{"frl", "ft+codcv+rn+STR(lpw,5)"},
        {"cdccu", "TRIM(contds)+TRIM(contda)+TRIM(contcs)+TRIM(contca)", "", true}}},
      {{"doc"}, {{"cod", "cod+tipd"}}},
      {{"lpk"}, {{"ci", "tl+STR(lp,5)"}}},
      {{"notes"},
       {{"cldt", "STR(codi,5)+DTOS(data)"}, {"emptnota", "EMPTY(nota)"}, {"data", "data"}}},
      {{"vizite"}, {{"codi", "codi"}, {"df", "df"}, {"data", "DTOS(data)"}}},
      {{"clsd"}, {{"codi", "codi"}}},
  };
  return t;
}

// The exact pass has to come first: ctran stands before ctrana in the list and is also its
// beginning, so matching by beginning alone would give ctrana the tags of ctran.
const TableTags* tags_of(std::string_view table) {
  const std::string name = rt::ascii_lower(table);
  // An exact name first, then the row whose table the name begins with (fetr_ takes fetr's).
  for (const auto& row : tag_table())
    for (const char* t : row.tables)
      if (name == t) return &row;
  for (const auto& row : tag_table())
    for (const char* t : row.tables)
      if (name.rfind(t, 0) == 0) return &row;
  return nullptr;
}

// Only a leading "&" marks a macro, and the whole rest of the string is its name; a "&" further on
// is left as it is. With nk set to "alp", "&nk" gives "alp"; without that entry it gives "nk".
std::string expand(const ReindexEnv& env, std::string_view e) {
  if (e.empty() || e[0] != '&') return std::string(e);
  auto it = env.keys.find(std::string(e.substr(1)));
  return it == env.keys.end() ? std::string(e.substr(1)) : it->second;
}

// The constant false lets a caller report and leave in one statement: it becomes a Result holding
// false, which means "not done" and not an error.
bool wait_error(ReindexEnv& env, std::string_view table) {
  env.messages.ww(-1, fmt::format("Eroare la {}.DBF", rt::ascii_upper(table)));
  return false;
}

// Has three outcomes: true when all the tags were created, false when the table is missing or
// cannot be opened, and an error when a tag could not be deleted or created. The table is closed
// on each path that opened it.
rt::Result<bool> rebuild(ReindexEnv& env, const std::string& folder, std::string_view table,
                         const std::vector<rt::cdx::TagSpec>& tags, std::vector<std::string>& log) {
  const std::string path = folder + rt::ascii_lower(table) + ".dbf";
  env.messages.ww(1, rt::ascii_upper(table) + ".DBF");
  if (!fs::exists(path)) return wait_error(env, table);
  rt::UseOptions o;
  o.in = 0;
  o.mode = rt::dbf::OpenMode::Exclusive;
  auto w = env.session.use(path, o);
  if (!w) {
    // A missing or unreadable index: the table opens without it and gets a new one.
    o.no_index = true;
    // This second try separates the two causes of failure: a bad index no longer matters here, but
    // a table held elsewhere fails again and is reported.
    w = env.session.use(path, o);
    if (!w) return wait_error(env, table);
  }
  rt::WorkArea& a = **w;
  // Every tag found goes, not just those about to be created, so a tag dropped from the list also
  // disappears from the index.
  for (const auto& t : a.tags()) {
    if (auto r = a.delete_tag(t); !r.is_ok()) {
      env.session.close(a.number());
      return r.error();
    }
  }
  for (const auto& t : tags) {
    if (auto r = a.index_on(t); !r.is_ok()) {
      env.session.close(a.number());
      // The error number is kept and the text gains the path and tag, since the caller passes the
      // error up without adding which table it came from.
      return rt::Error(r.error().number,
                       fmt::format("{}: tag {}: {}", path, t.tag, r.error().message));
    }
  }
  log.push_back(rt::ascii_lower(table));
  env.session.close(a.number());
  return true;
}

// Replaces values in the records that meet cond, or in all of them when cond is empty. Unlike in
// rebuild, a failed open is an error here and ends the run.
rt::Status replace_all(ReindexEnv& env, const std::string& path, const rt::NameValues& values,
                       std::string_view cond = {}) {
  rt::UseOptions o;
  o.in = 0;
  o.mode = rt::dbf::OpenMode::Exclusive;
  auto w = env.session.use(path, o);
  if (!w) return w.error();
  rt::Scope s = rt::Scope::all();
  s.for_cond = std::string(cond);
  // The result is held until the table is closed, so a failed replacement does not leave it open
  // exclusively.
  auto r = (*w)->replace(values, s);
  env.session.close((*w)->number());
  return r;
}

}  // namespace

std::vector<rt::cdx::TagSpec> ind(const ReindexEnv& env, std::string_view table) {
  std::vector<rt::cdx::TagSpec> out;
  const TableTags* row = tags_of(table);
  if (!row) return out;
  const bool fismat = rt::ascii_lower(table).rfind("fismat", 0) == 0;
  const bool fisdoc = rt::ascii_lower(table).rfind("fisdoc", 0) == 0;
  const bool tran = rt::ascii_lower(table) == "tran";
  for (const auto& t : row->tags) {
    const std::string name = t.name;
    // The tests use the name from the fixed list, before its macros are expanded. For fismat,
    // variant "as" keeps a1anr and drops ret, "ik" does the reverse, and any other variant drops
    // both.
    if (fismat && name == "a1anr" && env.variant != "as") continue;
    if (fismat && name == "ret" && env.variant != "ik") continue;
    if (tran && name == "manrd" && env.variant != "ik") continue;
    if (fisdoc && (name == "dcod" || name == "dcod1" || name == "dden") && env.variant != "ig")
      continue;
    rt::cdx::TagSpec s;
    s.tag = expand(env, name);
    s.expression = expand(env, t.expr);
    s.condition = t.cond;
    s.unique = t.unique;
    // The issue order decides this tag, in any letter case: "lifo" makes it descending, an empty
    // value or "FIFO" leaves it ascending, and any other value leaves the tag out.
    if (name == "&onk") {
      const std::string d = rt::ascii_upper(env.dges);
      if (d == "LIFO")
        s.descending = true;
      else if (!d.empty() && d != "FIFO")
        continue;
    }
    out.push_back(std::move(s));
  }
  return out;
}

rt::Result<bool> ri(ReindexEnv& env, char folder, std::string_view table) {
  // Only an explicit 0 skips the table. With no callback, or no answer for this table, the work
  // goes ahead.
  if (env.choice) {
    if (auto c = env.choice(table); c && *c == 0) return false;
  }
  std::vector<std::string> log;
  std::vector<rt::cdx::TagSpec> tags;
  // The catalogue supplies both the tags and the real folder, so '?' is replaced before a path is
  // built from it. A table without an entry is reported like one that cannot be opened.
  if (folder == '?') {
    auto entry = env.catalogue ? env.catalogue(table) : std::nullopt;
    if (!entry) return wait_error(env, table);
    folder = entry->first;
    tags = entry->second;
  } else {
    tags = ind(env, table);
  }
  // The article table gets its codart tag only when it has the column.
  if (rt::ascii_lower(table).rfind("fismat", 0) == 0) {
    // The probe has its own session, limited to this block, so that it is gone before rebuild asks
    // for exclusive access. It opens the table without its index, because only the columns matter
    // and the index may be damaged.
    rt::Session probe;
    rt::UseOptions o;
    o.in = 0;
    o.no_index = true;
    o.mode = rt::dbf::OpenMode::Shared;
    auto w =
        probe.use((folder == 'p' ? env.ppath : env.dpath) + rt::ascii_lower(table) + ".dbf", o);
    // When the probe fails to open, the tags stay as they are and rebuild does the reporting.
    if (w && !(*w)->field_index("codart")) {
      std::erase_if(tags, [](const rt::cdx::TagSpec& t) { return t.tag == "codart"; });
    }
  }
  return rebuild(env, folder == 'p' ? env.ppath : env.dpath, table, tags, log);
}

rt::Status reindex(ReindexEnv& env, bool full) {
  env.messages.ww(0, "Reindexare...");
  env.messages.sayc("Reindexare...");
  auto run = [&](char folder, std::string_view table) -> rt::Result<bool> {
    return ri(env, folder, table);
  };
  if (full) {
    // Tables tied to a setting or an existence check are added only when it holds. The others are
    // listed regardless, so a missing one is reported by rebuild.
    std::vector<std::string> tables;
    if (env.vfclsd > 1 && fs::exists(env.dpath + "clsd.dbf")) tables.push_back("clsd");
    if (env.surubdb && fs::exists(env.dpath + "surub.dbf")) tables.push_back("surub");
    for (const char* t : {"fetr_", "bkod", "fukod", "pcontact"}) tables.push_back(t);
    if (env.extended_suppliers) tables.push_back("pcontac1");
    for (const char* t :
         {"delegat", "pred", "valuta", "trase", "lopa", "lopae", "kstoc", "stoc", "fismat"})
      tables.push_back(t);
    if (env.variant == "ik") tables.push_back("ret");
    if (env.codbarsdb) tables.push_back("codbars");
    for (const char* t :
         {"tran", "cstoc", "ctran", "ftran", "ctrana", "fisdoc", "constot", "fistot", "tsfertot",
          "ftco", "grdic", "cli", "fur", "scoco", "unma", "agenti"})
      tables.push_back(t);
    if (fs::exists(env.dpath + "notes.dbf")) tables.push_back("notes");
    tables.push_back("vizite");
    for (const auto& t : tables) {
      auto done = run('d', t);
      if (!done) return done.error();
      // A table skipped by choice or not opened gets none of the data changes below either.
      if (!*done) continue;
      // The marks are reset after the rebuild because replace_all opens the table with its index:
      // a damaged one would make that open fail and end the run.
      if (t == "tran" || t == "ctran" || t == "ftran") {
        const std::string path = env.dpath + t + ".dbf";
        if (auto r = replace_all(env, path, {{"dflag", rt::Value::logical(false)}}); !r.is_ok())
          return r;
      }
      if (t == "tran") {
        // Lines of the old transfer form.
        rt::UseOptions o;
        o.in = 0;
        o.mode = rt::dbf::OpenMode::Exclusive;
        auto w = env.session.use(env.dpath + "tran.dbf", o);
        if (!w) return w.error();
        // Counting first avoids the messages and the second pass when there is nothing to convert.
        // Once converted, the rows hold "tso" and no longer match, so a later run counts zero.
        auto n = (*w)->count(rt::Scope::where("fetr == 'ts '"));
        // replace_all opens the same file exclusively, so this work area must be closed first; the
        // count is checked afterwards so that a failure closes it too.
        env.session.close((*w)->number());
        if (!n) return n.error();
        if (*n > 0) {
          env.messages.ww(0, "Asteptati..");
          const auto start = std::chrono::steady_clock::now();
          if (auto r = replace_all(env, env.dpath + "tran.dbf",
                                   {{"fetr", rt::Value::character("tso")}}, "fetr == 'ts '");
              !r.is_ok())
            return r;
          const double sec =
              std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
          env.messages.ww(-1, fmt::format("S-au prelucrat transferurile ({:.3f}sec)", sec));
          env.messages.ww(-1, "Trebuie pornit compactare tranzactii..");
        }
      }
    }
  }
  // These run whether or not full is set. Only an error stops the loop; a false result moves on to
  // the next table.
  for (const char* t : {"fetr", "tr2c", "doc"}) {
    auto done = run('p', t);
    if (!done) return done.error();
  }
  env.session.close_all();
  if (full) {
    const std::string lpk = env.dpath + "lpk.dbf";
    std::error_code ec;
    // Starts as true so that a missing lpk is built from its template as well; only a failed
    // exclusive open turns it to false.
    bool gone = true;
    if (fs::exists(lpk)) {
      // A table another station has open cannot be taken away: it is reindexed instead.
      // Without its index: a damaged index file does not make the table look in use.
      rt::UseOptions o;
      o.in = 0;
      o.mode = rt::dbf::OpenMode::Exclusive;
      o.no_index = true;
      auto w = env.session.use(lpk, o);
      gone = static_cast<bool>(w);
      if (w) env.session.close((*w)->number());
    }
    if (gone) {
      data::LocationKeys k{env.session, env.messages, env.dpath};
      // The key expression matches that of the lpk row in tag_table, which the other branch uses,
      // so a change to one belongs in both.
      auto n = data::mc(k, env.stpath + "cslpk.dbf", "lpk", "tl+str(lp,5)");
      if (!n) return n.error();
    } else {
      auto done = run('d', "lpk");
      if (!done) return done.error();
    }
  }
  for (const char* t : {"vizite1", "fdfc", "certx", "clivr"}) {
    if (env.choice) {
      if (auto c = env.choice(t); c && *c == 0) continue;
    }
    // Looked up here before calling ri, which would report a missing entry as a failure and wait
    // for a key; here such a table is passed over silently.
    auto entry = env.catalogue ? env.catalogue(t) : std::nullopt;
    if (!entry) continue;
    auto done = run('?', t);
    if (!done) return done.error();
  }
  env.session.close_all();
  env.messages.ww(0);
  env.messages.sayc("");
  return rt::Status::ok();
}

}  // namespace sql
