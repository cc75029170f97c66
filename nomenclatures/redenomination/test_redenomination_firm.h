// A small installation to redenominate: the program root with soc (the firm FIRMA123 "Alfa
// SRL" and, when asked, others), editii and salv.lst; the structure templates in STRU and
// _STRU made from the tables' own structures; the report folders REPO.W and _REPO.W with the
// layouts lfv and lav; the firm folder with its settings and configuration tables and its
// data folder date/ with articles, stock at cut-off, stock, lines, currencies and clients.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/sql/data_model/local_table.h"
#include "data/sql/data_model/table_groups.h"
#include "data/sql/local_maintenance/local_restruct.h"
#include "output/report_layout.h"
#include "runtime/dbf/table.h"
#include "runtime/session/session.h"
#include "runtime/value/ascii.h"
#include "shell/settings/key_macros.h"

namespace nom::testfirm {

namespace fs = std::filesystem;
using rt::Value;

inline Value c(std::string_view s) { return Value::character(std::string(s)); }
// The parse result is dereferenced unchecked, so the literal must be a valid number. Passing text
// keeps amounts such as "7.5" exact.
inline Value d(const char* s) { return Value::numeric(*rt::Decimal::parse(s)); }

// Creates a table and fills it, one appended record per entry of `rows`. ASSERT_TRUE ends only
// this function, which must therefore return void; a caller carries on after a failure unless it
// checks for one itself.
inline void make(const std::string& path, const std::vector<rt::dbf::FieldSpec>& fields,
                 const std::vector<rt::NameValues>& rows = {}) {
  rt::Session s;
  auto a = s.create_table(path, fields);
  ASSERT_TRUE(a) << path << ": " << a.error().message;
  for (const auto& r : rows) {
    ASSERT_TRUE((*a)->append_blank());
    ASSERT_TRUE((*a)->replace(r)) << path;
  }
}

// A template of a table: one row per field.
inline void templ(const std::string& path, const std::vector<rt::dbf::FieldSpec>& fields) {
  // Each FieldSpec becomes a record, so a field {"cod", 'C', 5} is stored as "cod", "C", 5 and its
  // number of decimals.
  std::vector<rt::NameValues> rows;
  for (const auto& f : fields)
    rows.push_back({{"field_name", c(f.name)},
                    {"field_type", c(std::string(1, f.type))},
                    {"field_len", Value::numeric(f.width)},
                    {"field_dec", Value::numeric(f.decimals)}});
  make(path,
       {{"field_name", 'C', 10},
        {"field_type", 'C', 1},
        {"field_len", 'N', 3},
        {"field_dec", 'N', 3}},
       rows);
}

// The key macros of the firm, with the older price formats the redenomination rewrites.
inline std::vector<shell::MacroRow> key_rows() {
  // Only &k and &mk contain a format that gprog_expr changes, from 14,3 to 14,4; the others show
  // that unrelated macros stay. The same rows serve for creating the tables and for filling
  // gprog.dbf, so the two agree.
  return {{"&k", "str(artnr,8)+tl+str(lp,5)+str(prun,14,3)"},
          {"&mk", "str(m.artnr,8)+m.tl+str(m.lp,5)+str(m.prun,14,3)"},
          {"&nk", "alp"},
          {"&tk", "fetr+fldo+str(nrdo,7)"},
          {"&tnk", "ffn"},
          {"&tk1", "fetr+fldo+str(nrdo,7)+str(lp,5)"},
          {"&tnk1", "ffnl"},
          {"&k1", "str(artnr,8)"},
          {"&ouk", "str(artnr,8)+tl+str(lp,5)+dtos(dtre)"},
          {"&onk", "ad"}};
}

inline const std::vector<rt::dbf::FieldSpec>& settings_fields() {
  // zpftva is one digit wide, so this table can hold 0 to 9. The list is built once and handed out
  // by reference.
  static const std::vector<rt::dbf::FieldSpec> f = {
      {"apath", 'C', 120},  {"dpath", 'C', 120}, {"ppath", 'C', 120},  {"rpath", 'C', 120},
      {"stpath", 'C', 120}, {"mpath", 'C', 120}, {"mdpath", 'C', 120}, {"firma", 'C', 40},
      {"pvar", 'C', 2},     {"zpftva", 'N', 1}};
  return f;
}

// Every table of the data model in its folder, empty, with its tags.
inline void make_catalogue_tables(const std::string& firm, const std::string& data,
                                  const std::string& variant) {
  std::vector<shell::MacroRow> rows = key_rows();
  const shell::KeyMacros macros = shell::build_key_macros(rows, false);
  // The lambda refers to `macros`, which must outlive each use of `lookup`.
  const sql::MacroLookup lookup = [&macros](std::string_view name) { return macros.get(name); };
  sql::Profile profile;
  profile.variant = variant;
  rt::Session s;
  for (const auto* group : sql::table_groups()) {
    for (const sql::TableDef& t : *group) {
      // The variant decides which tables exist, so later code cannot count on every table being
      // there.
      if (!sql::present(t, profile)) continue;
      // confdrs goes to the firm folder whatever its folder code says. Other tables follow their
      // code, 'p' for the firm folder and 'd' for the data folder; tables with another code get an
      // empty folder and are skipped.
      const bool firm_table = t.folder == 'p' || rt::ascii_iequal(t.name, "confdrs");
      const std::string folder = firm_table ? firm : t.folder == 'd' ? data : "";
      if (folder.empty()) continue;
      ASSERT_TRUE(sql::create_local_table(s, t, profile, lookup, folder)) << t.name;
    }
  }
}

// Rows added to a table, each value only where the table has the field.
inline void add(const std::string& path, const std::vector<rt::NameValues>& rows) {
  rt::Session s;
  auto a = s.use(path);
  ASSERT_TRUE(a) << path;
  for (const auto& r : rows) {
    // Columns differ between variants, so one set of sample rows can serve them all. The price is
    // that a misspelled field name is dropped silently instead of failing.
    rt::NameValues present;
    for (const auto& nv : r)
      if ((*a)->field_index(nv.first)) present.push_back(nv);
    ASSERT_TRUE((*a)->append_blank());
    ASSERT_TRUE((*a)->replace(present)) << path;
  }
}

// The template of each table of the structure update, from the table as it is.
inline void make_templates(const std::string& stru, const std::string& firm,
                           const std::string& data) {
  for (const auto* list : {&sql::data_folder_tables(), &sql::firm_folder_tables()}) {
    for (const auto& [table, tname] : *list) {
      // The address of the list tells which folder its tables are in.
      const std::string dir = list == &sql::data_folder_tables() ? data : firm;
      // Stands in when the table cannot be opened, so that a template is written in any case. It
      // matches the one-column tables make_firm creates for those not made from the catalogue.
      std::vector<rt::dbf::FieldSpec> fields = {{"cod", 'C', 5}};
      if (auto t = rt::dbf::Table::open(dir + table + ".dbf", rt::dbf::OpenMode::ReadOnly)) {
        fields.clear();
        for (size_t i = 0; i < (*t)->field_count(); ++i) {
          const auto& f = (*t)->field(i);
          // Names are lowered so that templates are written in one case, however the table reports
          // them.
          fields.push_back({rt::ascii_lower(f.name), f.type, f.width, f.decimals});
        }
      }
      templ(stru + tname + ".dbf", fields);
    }
  }
}

// Builds a numeric field object. The default width of 9000 is well above the limit of 2 that the
// layout adjustment names; a test of that limit passes its own `w`.
inline output::LayoutObject field(const char* expr, const char* picture, int w = 9000) {
  output::LayoutObject o;
  o.kind = output::ObjectKind::Field;
  o.expr = expr;
  o.picture = picture;
  o.type = 'n';
  o.w = w;
  o.h = 1800;
  return o;
}

inline void layout(const std::string& path) {
  output::ReportLayout l;
  output::Band b;
  b.type = output::BandType::Detail;
  b.height = 2000;
  // The first three objects fall under different rules: widened mask with new rounding, the prvar
  // replacement, and the svtva2 substitution. The last has a width of 2, just outside the rule; if
  // it were adjusted it would become "roun(cant,2)" with "99,999.99".
  b.objects = {field("roun(prva*cant,0)", "99,999,999"), field("prvar", "99,999,999.99"),
               field("svtva2", "99,999,999.99"), field("roun(cant,1)", "9,999,999", 2)};
  l.bands().push_back(b);
  ASSERT_TRUE(l.save(path));
}

// data_folder must end with a separator when given, because file names are appended to it
// directly. The default variant "im" is one where mpath changes and mdpath does not.
struct Options {
  std::string variant = "im";
  std::string data_folder;  // empty: date/ of the firm folder
};

// The installation in `root` (with its separator at the end).
inline void make_firm(const std::string& root, const Options& o = {}) {
  // The steps below depend on their order: folders first, then the tables, then extra columns,
  // then rows, and the templates only once the tables have their final structure.
  const std::string firm = root + "FIRMA123/";
  const std::string data = o.data_folder.empty() ? firm + "date/" : o.data_folder;
  for (const std::string& dir :
       {firm, data, root + "STRU/", root + "_STRU/", root + "REPO.W/", root + "_REPO.W/"})
    fs::create_directories(dir);
  // spdir holds eight characters, the length new_firm_folder cuts to, so "_FIRMA12" fits exactly.
  make(root + "soc.dbf",
       {{"firma", 'C', 30}, {"spdir", 'C', 8}, {"active", 'L', 1}, {"pvar", 'C', 2}},
       {{{"firma", c("Alfa SRL")},
         {"spdir", c("FIRMA123")},
         {"active", Value::logical(true)},
         {"pvar", c(o.variant)}}});
  make(root + "editii.dbf", {{"dbnr", 'N', 5}}, {{{"dbnr", Value::numeric(7)}}});
  std::ofstream(root + "salv.lst") << "*.dbf\n";
  make_catalogue_tables(firm, data, o.variant);
  // rpath and stpath end in plain REPO and STRU, as replace_component needs whole names; a
  // component REPO.W would not match. The /conta paths are only text here, and no such folder is
  // created. zpftva 2 makes the prvar expression test for two trailing zeros.
  make(firm + "vzini.dbf", settings_fields(),
       {{{"apath", c(firm + "arhi/")},
         {"dpath", c(data)},
         {"ppath", c(firm)},
         {"rpath", c(root + "REPO/")},
         {"stpath", c(root + "STRU/")},
         {"mpath", c("/conta/SOCIET1/")},
         {"mdpath", c("/conta/SOCIET1/date/")},
         {"firma", c("Alfa SRL")},
         {"pvar", c(o.variant)},
         {"zpftva", Value::numeric(2)}}});
  {
    std::vector<rt::NameValues> keys;
    for (const auto& r : key_rows()) keys.push_back({{"makro", c(r.makro)}, {"expr", c(r.expr)}});
    make(firm + "gprog.dbf", {{"makro", 'C', 10}, {"expr", 'C', 120}}, keys);
  }
  // The first row names the layout lfv, which is written below. The second has a blank fldo and
  // names "gol", for which no layout is made.
  make(firm + "confdrs.dbf",
       {{"fldo", 'C', 2},
        {"hi", 'N', 3},
        {"mxpoz", 'N', 3},
        {"nrex", 'N', 2},
        {"of", 'N', 2},
        {"port", 'C', 10},
        {"rfile", 'C', 10},
        {"tm", 'N', 2}},
       {{{"fldo", c("FA")}, {"rfile", c("lfv")}}, {{"fldo", c("")}, {"rfile", c("gol")}}});
  // Fills in only what the catalogue did not create, so a table with its real structure is not
  // overwritten by the placeholder.
  for (const char* t : {"config", "doc", "fetr", "tr2c"})
    if (!fs::exists(firm + t + ".dbf")) make(firm + t + ".dbf", {{"cod", 'C', 5}});

  // The stock of variant "ic" keeps a sale price.
  if (o.variant == "ic") {
    // Must come before the stock rows are added, since add() drops values for missing columns, and
    // before make_templates, which copies the structure as it finds it.
    for (const char* name : {"stoc.dbf", "kstoc.dbf"}) {
      auto t = rt::dbf::Table::open(data + name, rt::dbf::OpenMode::Exclusive);
      ASSERT_TRUE(t);
      ASSERT_TRUE((*t)->add_column({"prva", 'N', 15, 4}));
    }
  }
  // The three articles differ in their currency codes: none, EUR in vvta, and USD in v1vta. Only
  // EUR gets a row in valuta.dbf below.
  add(data + "fismat.dbf",
      {{{"artnr", Value::numeric(1)}, {"prva", d("12345")}, {"prv1", d("20000")}},
       {{"artnr", Value::numeric(2)},
        {"prva", d("50000")},
        {"vvta", c("EUR")},
        {"prv1", d("30000")}},
       {{"artnr", Value::numeric(3)},
        {"prva", d("10000")},
        {"prv1", d("7.5")},
        {"v1vta", c("USD")}}});
  // Both rows share article and lp and differ only in price. Divided by 10000, 12345 and 12349
  // become 1.2345 and 1.2349: distinct at four decimals, but both 1.23 at two.
  for (const char* t : {"kstoc", "stoc"})
    add(data + t + ".dbf", {{{"artnr", Value::numeric(1)},
                             {"lp", Value::numeric(1)},
                             {"prun", d("12345")},
                             {"prvp", d("12345")},
                             {"prva", d("15000")}},
                            {{"artnr", Value::numeric(1)},
                             {"lp", Value::numeric(1)},
                             {"prun", d("12349")},
                             {"prvp", d("12349")},
                             {"prva", d("15000")}}});
  // The line uses document type FA, the one confdrs.dbf ties to the layout lfv.
  add(data + "tran.dbf", {{{"fetr", c("va")},
                           {"fldo", c("FA")},
                           {"nrdo", Value::numeric(1)},
                           {"artnr", Value::numeric(1)},
                           {"prun", d("12345")},
                           {"prva", d("16789")},
                           {"prvp", d("12349")},
                           {"cant", d("2")}}});
  // The rate is written with four decimals; divided by 10000 and kept at four it is exactly
  // 1.2345.
  add(data + "valuta.dbf",
      {{{"vta", c("EUR")}, {"curs", d("12345.0000")}, {"roun", Value::numeric(2)}}});
  add(data + "cli.dbf", {{{"codi", Value::numeric(1)}, {"denu", c("Client")}}});

  // Both folders get the same templates here; the difference between them is made afterwards.
  for (const char* stru : {"STRU/", "_STRU/"}) {
    make_templates(root + stru, firm, data);
    // The location keys: none.
    make(root + stru + "cslpk.dbf", {{"level", 'N', 1},
                                     {"lopa", 'C', 20},
                                     {"lp", 'C', 20},
                                     {"tl", 'C', 20},
                                     {"table", 'C', 20},
                                     {"wher", 'C', 20}});
  }
  // The new structure has a field the old lines lack.
  {
    // The real columns of tran are read back and newf is put at the end, so the new template
    // differs from the table by just that field.
    auto t = rt::dbf::Table::open(data + "tran.dbf", rt::dbf::OpenMode::ReadOnly);
    ASSERT_TRUE(t);
    std::vector<rt::dbf::FieldSpec> fields;
    for (size_t i = 0; i < (*t)->field_count(); ++i) {
      const auto& f = (*t)->field(i);
      fields.push_back({rt::ascii_lower(f.name), f.type, f.width, f.decimals});
    }
    fields.push_back({"newf", 'C', 5});
    // Written after the loop above, so this is the version that remains in _STRU; STRU gets no
    // newf.
    templ(root + "_STRU/sttr.dbf", fields);
  }
  // Both report folders start with identical layouts, which lets a test compare an adjusted layout
  // with its unchanged twin.
  layout(root + "REPO.W/lfv.rlx");
  layout(root + "REPO.W/lav.rlx");
  layout(root + "_REPO.W/lfv.rlx");
  layout(root + "_REPO.W/lav.rlx");
}

}  // namespace nom::testfirm
