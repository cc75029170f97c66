/*
 * Creates a ready-to-use installation under a root folder: first the folders, then the root
 * tables, menu, settings and key expressions, next the tables of the data catalogue, and last the
 * sample rows that go into them. The order matters, because add_rows opens tables that earlier
 * steps must have created, and the key macros that shape the catalogue's indexes are also stored
 * for the firm. Each helper works in a session of its own and passes data on through the files.
 * The first failing step ends the run with its error, and what was written until then stays on
 * disk. soc.dbf is written last and is the one file is_installation looks for.
 */
#include "shell/startup/demo_installation.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <tuple>
#include <utility>
#include <vector>

#include "data/sql/data_model/local_table.h"
#include "data/sql/data_model/table_groups.h"
#include "data/table_opening/folder_roles.h"
#include "runtime/session/session.h"
#include "runtime/value/ascii.h"
#include "shell/session/firm_settings.h"
#include "shell/settings/key_macros.h"
#include "shell/users/users_table.h"

namespace shell {
namespace {

namespace fs = std::filesystem;
using rt::Value;

// Builds a std::string from the argument, so a const char* passed in must not be null; a column
// without text is given as "".
Value c(std::string_view s) { return Value::character(std::string(s)); }
Value n(int v) { return Value::numeric(rt::Decimal(v)); }
// The text must be a valid decimal, since the parse result is dereferenced without a test.
// Starting from text keeps an amount such as 8.50 or 4.9770 exact, which a double could not
// promise.
Value price(const char* v) { return Value::numeric(*rt::Decimal::parse(v)); }

// One table made with its rows; every value whose field the table lacks is left out, so the
// rows stay valid whatever the catalogue gives the table.
rt::Status fill(rt::WorkArea& a, const std::vector<rt::NameValues>& rows) {
  // Rows are written in the order given, which becomes their record order in a new table.
  for (const rt::NameValues& row : rows) {
    rt::NameValues present;
    // The filter works by name alone, so a misspelt column is dropped without an error, just like
    // one the table does not have. Check the names against the table when adding a column to the
    // sample rows.
    for (const auto& nv : row)
      if (a.field_index(nv.first)) present.push_back(nv);
    // The blank record has to come first: replace writes into the current record, and appending
    // makes the new one current. If replace then fails, the blank record stays in the table.
    if (auto st = a.append_blank(); !st) return st;
    if (auto st = a.replace(present); !st) return st;
  }
  return {};
}

// With no rows given, the result is an empty table with just its structure. A failed creation is
// reported with the path in front of the message, because callers pass the error up without adding
// which table it concerned; errors from fill come back unchanged.
rt::Status make_table(const std::string& path, const std::vector<rt::dbf::FieldSpec>& fields,
                      const std::vector<rt::NameValues>& rows = {}) {
  // The session lives only for this call. Later steps open some of the files again, a few of them
  // exclusively, so no table may be held open past the end of a helper.
  rt::Session s;
  auto a = s.create_table(path, fields);
  if (!a) return rt::Error(a.error().number, fmt::format("{}: {}", path, a.error().message));
  return fill(**a, rows);
}

// Counterpart of make_table for tables that exist already, such as those from
// make_catalogue_tables. Rows are appended as they are, with no search for equal ones, so each
// call adds all its rows again.
rt::Status add_rows(const std::string& path, const std::vector<rt::NameValues>& rows) {
  rt::Session s;
  rt::UseOptions o;
  // Exclusive mode means the open depends on nobody else using the table, including an earlier
  // session of this same run.
  o.mode = rt::dbf::OpenMode::Exclusive;
  auto a = s.use(path, o);
  if (!a) return rt::Error(a.error().number, fmt::format("{}: {}", path, a.error().message));
  return fill(**a, rows);
}

// Used for both stgi.dbf in the structure folder and vzini.dbf in the firm folder, so the two
// always have the same columns. The path columns hold 120 characters, which limits how deep the
// installation root can lie.
std::vector<rt::dbf::FieldSpec> settings_fields() {
  return {{"stpath", 'C', 120}, {"ppath", 'C', 120},   {"dpath", 'C', 120},   {"rpath", 'C', 120},
          {"firma", 'C', 40},   {"nrinfisc", 'C', 13}, {"nrregcom", 'C', 20}, {"oras", 'C', 20},
          {"judet", 'C', 20},   {"pvar", 'C', 2},      {"cspeci", 'C', 10},   {"csoc", 'N', 2},
          {"cs", 'C', 254},     {"prvre", 'L', 1}};
}

// One record of visual/menu.dbf. The rows form a tree: a row with a name and no command opens the
// popup whose rows carry that name as levelname. For example, row 3 of vzfopop is named rapoarte,
// row 4 of rapoarte is named balante, and the seven balante rows hang below that.
struct MenuLine {
  const char* levelname;
  // Position within the popup, kept as text. The array does not follow it everywhere: the rapoarte
  // rows come as 5, 8, 9, 7, 6 after the balante rows, so a reader of the table must order by this
  // column and not by record. Gaps are allowed, as liste goes from 5 to 7.
  const char* itemnum;
  // Uses the FoxPro menu marks: "\<" makes the next character the hot key, so "Denomi\<nare"
  // answers to n, and "\-" alone draws a separator line. The backslash is doubled in the C++
  // literals.
  const char* prompt;
  // Command text to run, empty for separators and for rows that open another popup.
  const char* command;
  const char* name;
  // The table column is one digit wide, so a value has to stay between 0 and 9; the rows here use
  // 1 to 6.
  int ulevel;
  const char* toolbar;
};

// The menu: the commands the installation offers; windows of later subsystems answer that
// the option is not active yet.
const MenuLine kMenu[] = {
    {"vzfopop", "1", "\\<Tranzactii", "do comtranz", "", 6, "go"},
    {"vzfopop", "2", "\\<Nomenclatoare", "", "nomen", 6, ""},
    {"vzfopop", "3", "\\<Rapoarte", "", "rapoarte", 6, ""},
    {"vzfopop", "4", "\\-", "", "", 6, ""},
    {"vzfopop", "5", "\\<Administrare", "", "admin", 2, ""},
    {"vzfopop", "6", "\\<Iesire", "do iesi", "", 6, "iesi"},
    {"nomen", "1", "\\<Articole", "do intretin with 1", "", 6, ""},
    {"nomen", "2", "\\<Clienti", "do intretin with 2", "", 6, ""},
    {"nomen", "3", "\\<Furnizori", "do intretin with 3", "", 6, ""},
    {"nomen", "4", "\\-", "", "", 6, ""},
    {"nomen", "5", "\\<Gestiuni", "do intretin with 4", "", 6, ""},
    {"nomen", "6", "Retete [reteta]", "do retete", "", 6, ""},
    {"nomen", "7", "Carti clienti", "do cartipart with 'cli'", "", 6, ""},
    {"nomen", "8", "Carti furnizori", "do cartipart with 'fur'", "", 6, ""},
    {"rapoarte", "1", "\\<Centralizator", "do total", "", 4, "total"},
    {"rapoarte", "2", "\\<Fisa magazie", "do fisamagw", "", 6, "fisamag"},
    {"rapoarte", "3", "\\<Verificare stoc", "do versti", "", 3, "versti"},
    {"rapoarte", "4", "\\<Balante si gestiune", "", "balante", 6, ""},
    {"balante", "1", "\\<Balanta stocurilor", "do balstoc with 'det'", "", 6, ""},
    {"balante", "2", "Balanta stocurilor \\<totalizata", "do balstoc with 'tot'", "", 6, ""},
    {"balante", "3", "Balanta stocurilor \\<globala", "do balstocg", "", 6, ""},
    {"balante", "4", "\\<Raport de gestiune", "do rapgest", "", 6, ""},
    {"balante", "5", "Raport de gestiune pe \\<firma", "do rapgestg", "", 6, ""},
    {"balante", "6", "Total tranzactii pe \\<luna", "do lspec with 'totalm'", "", 6, ""},
    {"balante", "7", "Fise mag tot. pe \\<denumire", "do lfmagden", "", 6, ""},
    {"rapoarte", "5", "\\<Inscriere inventar", "do iinv", "", 4, ""},
    {"rapoarte", "8", "Lista \\<stoc", "listoc(0)", "", 6, ""},
    {"rapoarte", "9", "Stoc la \\<data", "listoc(-1)", "", 6, ""},
    {"rapoarte", "7", "Configurare \\<oferta pret", "do ofpcfg", "", 6, ""},
    {"rapoarte", "6", "\\<Liste", "", "liste", 6, ""},
    {"liste", "1", "\\<Receptii", "do liste with 're'", "", 6, ""},
    {"liste", "2", "\\<Vanzari", "do liste with 'va'", "", 6, ""},
    {"liste", "3", "\\<Predare", "do liste with 'to'", "", 6, ""},
    {"liste", "4", "Receptie \\<interna", "do liste with 'ti'", "", 6, ""},
    {"liste", "5", "\\<Consum", "do liste with 'co'", "", 6, ""},
    {"liste", "7", "Iesiri cu \\<retete", "do liste with 'or'", "", 6, ""},
    {"liste", "8", "Lista \\<beneficiari", "do lisbefu with 'cli'", "", 6, ""},
    {"liste", "9", "Lista \\<furnizori", "do lisbefu with 'fur'", "", 6, ""},
    {"admin", "1", "\\<Utilizatori", "do brusers", "", 2, "users"},
    {"admin", "2", "\\<Statii", "do brstatii", "", 1, ""},
    {"admin", "3", "\\<Configurare program", "do confpr", "", 2, "confpr"},
    {"admin", "4", "Copie \\<siguranta", "do salv", "", 2, "salv"},
    {"admin", "5", "\\<Reindexare", "do reindex with .t. in reind", "", 2, "reind"},
    {"admin", "6", "\\<Schimbare utilizator", "do IESI WITH 'CHNGUSER'", "", 6, "chnguser"},
    {"admin", "7", "\\<Operatii", "", "operatii", 2, ""},
    {"operatii", "1", "Compactare \\<fisiere", "do emptrb", "", 2, ""},
    {"operatii", "2", "Retusuri clienti", "do retusuri with 'cli'", "", 2, ""},
    {"operatii", "3", "Retusuri furnizori", "do retusuri with 'fur'", "", 2, ""},
    {"operatii", "4", "Predare pe baza de \\<transfer", "do ts2to", "", 2, ""},
    {"operatii", "5", "\\-", "", "", 2, ""},
    {"operatii", "6", "Denomi\\<nare", "do denomina", "", 2, ""},
};

// The list definitions of the transaction lists: three lists per host, the sales families
// under "vanztot", the inventory lists under "inventar".
std::vector<rt::dbf::FieldSpec> list_fields() {
  // The columns match the names that list_rows fills in. Since fill drops unknown names silently,
  // a column renamed here but not there would simply stay blank.
  return {{"host", 'C', 10},   {"cod", 'C', 3},    {"pvar", 'C', 2}, {"titlu", 'C', 40},
          {"descr", 'C', 120}, {"repof", 'C', 20}, {"ord", 'N', 3}};
}

// Turns the local array into named values and numbers the rows on the way, so the order of the
// array is the order stored in ord.
std::vector<rt::NameValues> list_rows() {
  struct Row {
    const char* host;
    const char* cod;
    const char* pvar;
    const char* titlu;
    const char* descr;
    const char* repof;
  };
  const Row rows[] = {
      {"vanztot", "010", "", "Vanzari pe documente", "Un rand pentru fiecare document", "lisva1"},
      {"vanztot", "020", "", "Vanzari pe clienti", "Documentele ordonate dupa client", "lisva2"},
      {"vanztot", "030", "", "Produse vandute pe clienti", "Liniile documentelor pe clienti",
       "lisva3"},
      {"vanztot", "040", "", "Vanzari centralizate", "Totaluri pe perioada", "lisva4"},
      {"lc_re", "010", "im", "Receptii pe documente", "Un rand pentru fiecare receptie", "lisre1"},
      {"lc_re", "020", "im", "Receptii pe furnizori", "Receptiile ordonate dupa furnizor",
       "lisre2"},
      {"lc_re", "030", "im", "Produse receptionate", "Liniile receptiilor pe furnizori", "lisre3"},
      {"lc_to", "010", "im", "Predari pe documente", "Un rand pentru fiecare predare", "listo1"},
      {"lc_to", "020", "im", "Predari pe beneficiari", "Predarile ordonate dupa beneficiar",
       "listo2"},
      {"lc_to", "030", "im", "Produse predate", "Liniile predarilor", "listo3"},
      {"lc_ti", "010", "im", "Receptii interne", "Un rand pentru fiecare document", "listi1"},
      {"lc_ti", "020", "im", "Receptii interne pe surse", "Documentele ordonate dupa sursa",
       "listi2"},
      {"lc_ti", "030", "im", "Produse receptionate intern", "Liniile documentelor", "listi3"},
      {"lc_co", "010", "im", "Consumuri", "Un rand pentru fiecare bon de consum", "lisco1"},
      {"lc_co", "020", "im", "Consumuri pe destinatii", "Bonurile ordonate dupa destinatie",
       "lisco2"},
      {"lc_co", "030", "im", "Produse consumate", "Liniile bonurilor", "lisco3"},
      {"inventar", "010", "", "Inventar pe gestiuni", "", "lisinv1"},
      {"inventar", "020", "", "Inventar pe grupe", "", "lisinv2"},
      {"inventar", "030", "", "Inventar valoric", "", "lisinv3"},
      {"inventar", "040", "", "Inventar cantitativ", "", "lisinv4"},
  };
  std::vector<rt::NameValues> out;
  // Counts through the whole array and does not restart for each host: vanztot gets 1 to 4, lc_re
  // 5 to 7, and inventar ends with 17 to 20. Inserting a row therefore shifts the number of every
  // row after it.
  int ord = 0;
  for (const Row& r : rows)
    out.push_back({{"host", rt::Value::character(r.host)},
                   {"cod", rt::Value::character(r.cod)},
                   {"pvar", rt::Value::character(r.pvar)},
                   {"titlu", rt::Value::character(r.titlu)},
                   {"descr", rt::Value::character(r.descr)},
                   {"repof", rt::Value::character(r.repof)},
                   {"ord", rt::Value::numeric(++ord)}});
  return out;
}

// Single source of the key expressions, read both by make_catalogue_tables and for the firm's
// gprog.dbf, so the indexes and the stored macros cannot drift apart. str() pads on the left, so
// numbers sort correctly as text: article 2 comes before 10. Related entries must change together:
// &mk is &k written over m. variables, and &tk1 is &tk followed by str(lp,5), so its keys begin
// with the &tk key.
std::vector<MacroRow> key_rows() {
  return {{"&k", "str(artnr,8)+tl+str(lp,5)+str(prun,14,4)"},
          {"&mk", "str(m.artnr,8)+m.tl+str(m.lp,5)+str(m.prun,14,4)"},
          {"&nk", "alp"},
          {"&tk", "fetr+fldo+str(nrdo,7)"},
          {"&tnk", "ffn"},
          {"&tk1", "fetr+fldo+str(nrdo,7)+str(lp,5)"},
          {"&tnk1", "ffnl"},
          {"&k1", "str(artnr,8)"},
          {"&ouk", "str(artnr,8)+tl+str(lp,5)+dtos(dtre)"},
          {"&onk", "ad"}};
}

// Walks the table groups and creates each local table that belongs to the firm or data folder,
// with the key macros resolved from key_rows. Both folder arguments need their trailing slash,
// because the file name is appended directly.
rt::Status make_catalogue_tables(const std::string& firm, const std::string& data_folder) {
  std::vector<MacroRow> rows = key_rows();
  const KeyMacros macros = build_key_macros(rows, false);
  // The lookup holds a reference to macros, so macros must stay alive as long as tables are being
  // created with it.
  const sql::MacroLookup lookup = [&macros](std::string_view name) { return macros.get(name); };
  // The default profile decides twice: which tables are present at all, and how create_local_table
  // builds them.
  sql::Profile profile;
  rt::Session s;
  for (const auto* group : sql::table_groups()) {
    for (const sql::TableDef& t : *group) {
      if (!sql::present(t, profile)) continue;
      // The print configuration is the firm folder's, as a local table.
      const bool firm_table = t.folder == 'p' || rt::ascii_iequal(t.name, "confdrs");
      // Folder letter p leads to the firm folder and d to the data folder, while confdrs goes to
      // the firm folder whatever its letter. Any other letter yields an empty folder, and the next
      // line skips the table.
      const std::string folder = firm_table ? firm : t.folder == 'd' ? data_folder : "";
      if (folder.empty()) continue;
      // Keeps files that are already there. The caller writes vzini.dbf and gprog.dbf with their
      // rows before this runs, and a catalogue entry of the same name must not replace them. A
      // table listed in two groups is also made just once.
      if (fs::exists(folder + sql::local_file_name(t))) continue;
      if (auto st = sql::create_local_table(s, t, profile, lookup, folder); !st) return st;
    }
  }
  return {};
}

// The user scripts of the partner cards (retusuri, in the order of its tag ord): the system's
// programs they name, the VAT check with its configuration table aroanaf (check all partners or
// those with documents in a period; an empty query date means today).
rt::Status make_user_scripts(const std::string& root) {
  struct Script {
    int ord;
    const char* name;
    const char* prg;
    // Name of the script's configuration table, without extension, or empty when it has none. The
    // aroanaf table named by the first script is created at the end of this function.
    const char* cfgdbf;
    const char* descr;
    const char* cfgtxt;
  };
  const Script scripts[] = {
      {1, "Verificare TVA parteneri", "aroanaf", "aroanaf",
       "Verifica la ANAF starea TVA a partenerilor cu documente in perioada din configurare, "
       "sau a tuturor partenerilor.",
       "toti: toti partenerii; de_la, pana_la: perioada documentelor; data: data interogarii "
       "(goala: azi)"},
      {2, "Coduri declaratia 394", "schn394", "",
       "Completeaza codurile de tara, judet si tip partener care lipsesc, pentru declaratia "
       "informativa.",
       ""},
      {3, "TVA la incasare din contabilitate", "stvaifrc", "",
       "Preia din contabilitate indicatorul TVA la incasare al furnizorilor (numai pt "
       "furnizori).",
       ""},
  };
  // The columns code, cfgcode and logcode are not named in these rows and so stay blank; all
  // scripts share the same scx.
  std::vector<rt::NameValues> rows;
  for (const Script& r : scripts) {
    rows.push_back({{"name", c(r.name)},
                    {"descr", c(r.descr)},
                    {"cfgtxt", c(r.cfgtxt)},
                    {"scx", c("wretuscf")},
                    {"prg", c(r.prg)},
                    {"cfgdbf", c(r.cfgdbf)},
                    {"ord", n(r.ord)}});
  }
  // The table is made here and not through make_table because it must still be open for the tag to
  // be built after the rows are in.
  rt::Session s;
  auto a = s.create_table(root + "retusuri.dbf", {{"name", 'C', 40},
                                                  {"descr", 'M'},
                                                  {"cfgtxt", 'M'},
                                                  {"scx", 'C', 10},
                                                  {"prg", 'C', 20},
                                                  {"code", 'M'},
                                                  {"cfgdbf", 'C', 20},
                                                  {"cfgcode", 'M'},
                                                  {"logcode", 'M'},
                                                  {"ord", 'N', 3}});
  if (!a) return a.error();
  if (auto st = fill(**a, rows); !st) return st;
  // Gives the table a tag on ord, so the scripts can be read as 1, 2, 3 whatever their record
  // order.
  rt::cdx::TagSpec ord;
  ord.expression = "ord";
  ord.tag = "ord";
  if (auto st = (*a)->index_on(ord); !st) return st;
  // The configuration table starts with exactly one record: toti is false and the three dates are
  // left blank.
  return make_table(root + "aroanaf.dbf",
                    {{"toti", 'L'}, {"de_la", 'D'}, {"pana_la", 'D'}, {"data", 'D'}},
                    {{{"toti", Value::logical(false)}}});
}

}  // namespace

// Accepts the root with or without its trailing separator. The error_code overload makes a path
// that cannot be examined count as "no installation" instead of throwing.
bool is_installation(const std::string& root) {
  std::error_code ec;
  return fs::exists(data::with_trailing_separator(root) + "soc.dbf", ec);
}

rt::Status make_demo_installation(const std::string& root_in, const DemoAdditions& additions) {
  // The path is made absolute because it is stored in vzini.dbf below; a relative one would change
  // its meaning with the current directory of a later start.
  const std::string root = data::with_trailing_separator(fs::absolute(root_in).string());
  // An existing installation counts as success and is left untouched, so its data gets no sample
  // rows and the print_forms callback is not run.
  if (is_installation(root)) return {};
  // The folder name is also stored in the spdir column of soc.dbf, which is 8 characters wide, so
  // kDemoFirmFolder may not be longer than that.
  const std::string firm = root + kDemoFirmFolder + "/";
  const std::string data_folder = firm + "date/";
  const std::string stru = root + "_stru/";
  std::error_code ec;
  // All folders have to exist before the first table is written. create_directories also makes
  // missing parents and does not treat an existing folder as an error.
  for (const std::string& d : {root + "visual", stru, firm, data_folder, root + "rapoarte"}) {
    fs::create_directories(d, ec);
    if (ec) return rt::Error(rt::err::kInvalidPath, fmt::format("{}: {}", d, ec.message()));
  }

  if (auto st = make_table(root + "wnulluse.dbf", {{"id", 'C', 8}}); !st) return st;
  // valoare is five characters wide with two decimals, so 21 is kept as 21.00 and 99.99 is the
  // highest value that fits. The sample articles further down use the same 21 in tva.
  if (auto st = make_table(root + "tvaini.dbf", {{"nume", 'C', 10}, {"valoare", 'N', 5, 2}},
                           {{{"nume", c("ktva")}, {"valoare", n(21)}},
                            {{"nume", c("ntva")}, {"valoare", n(11)}},
                            {{"nume", c("ntva1")}, {"valoare", n(11)}},
                            {{"nume", c("ktva0")}, {"valoare", n(0)}},
                            {{"nume", c("ntva0")}, {"valoare", n(0)}}});
      !st) {
    return st;
  }
  if (auto st = make_user_scripts(root); !st) return st;
  std::vector<rt::NameValues> menu;
  // Copies kMenu row by row in array order; picture is blank in every row.
  for (const MenuLine& m : kMenu) {
    menu.push_back({{"levelname", c(m.levelname)},
                    {"itemnum", c(m.itemnum)},
                    {"prompt", c(m.prompt)},
                    {"command", c(m.command)},
                    {"name", c(m.name)},
                    {"picture", c("")},
                    {"ulevel", n(m.ulevel)},
                    {"toolbar", c(m.toolbar)}});
  }
  if (auto st = make_table(root + "visual/menu.dbf",
                           {{"levelname", 'C', 20},
                            {"itemnum", 'C', 4},
                            {"prompt", 'C', 40},
                            {"command", 'C', 80},
                            {"name", 'C', 20},
                            {"picture", 'C', 60},
                            {"ulevel", 'N', 1},
                            {"toolbar", 'C', 12}},
                           menu);
      !st) {
    return st;
  }

  // Only the structure is written here; the filled record of the same layout is the firm's
  // vzini.dbf.
  if (auto st = make_table(stru + "stgi.dbf", settings_fields()); !st) return st;
  if (auto st = make_table(stru + "liste.dbf", list_fields(), list_rows()); !st) return st;
  // The firm's single settings record. Its four paths must name the folders created above, each
  // with a trailing slash: stpath is where stgi.dbf and liste.dbf were just written, and dpath is
  // where the sample rows go.
  if (auto st = make_table(firm + "vzini.dbf", settings_fields(),
                           {{{"stpath", c(stru)},
                             {"ppath", c(firm)},
                             {"dpath", c(data_folder)},
                             {"rpath", c(root + "rapoarte/")},
                             {"firma", c(kDemoFirmName)},
                             {"nrinfisc", c("RO1234567")},
                             {"nrregcom", c("J40/1/2020")},
                             {"oras", c("Bucuresti")},
                             {"judet", c("Bucuresti")},
                             {"pvar", c("im")},
                             {"csoc", n(1)},
                             {"prvre", Value::logical(true)}}});
      !st) {
    return st;
  }
  {
    // Stores the same expressions that the next step uses in memory to create the catalogue's
    // indexes.
    std::vector<rt::NameValues> keys;
    for (const MacroRow& r : key_rows())
      keys.push_back({{"makro", c(r.makro)}, {"expr", c(r.expr)}});
    if (auto st = make_table(firm + "gprog.dbf", {{"makro", 'C', 10}, {"expr", 'C', 120}}, keys);
        !st) {
      return st;
    }
  }
  // Has to run after the firm's own tables are written, so that they are kept, and before the
  // first add_rows, which opens tables and does not create them.
  if (auto st = make_catalogue_tables(firm, data_folder); !st) return st;
  // Makes sure these four files exist in the firm folder. Those the catalogue has already produced
  // are kept; the others become empty tables with just a cod column.
  for (const char* t : {"confdrs", "doc", "tr2c", "fetr"}) {
    if (fs::exists(firm + t + ".dbf")) continue;
    if (auto st = make_table(firm + t + ".dbf", {{"cod", 'C', 5}}); !st) return st;
  }

  // The grup numbers must match cod in grdic.dbf, filled next: 71 for articles 2 and 3, 72 for
  // article 4. Article 1 names no group, so its field stays blank.
  if (auto st = add_rows(data_folder + "fismat.dbf", {{{"artnr", n(1)},
                                                       {"dema", c("Surub M6")},
                                                       {"unma", c("buc")},
                                                       {"tva", n(21)},
                                                       {"prva", price("8.50")}},
                                                      {{"artnr", n(2)},
                                                       {"dema", c("Piulita M6")},
                                                       {"unma", c("buc")},
                                                       {"tva", n(21)},
                                                       {"prva", price("2.00")},
                                                       {"grup", n(71)}},
                                                      {{"artnr", n(3)},
                                                       {"dema", c("Saiba 6")},
                                                       {"unma", c("buc")},
                                                       {"tva", n(21)},
                                                       {"prva", price("0.50")},
                                                       {"grup", n(71)}},
                                                      {{"artnr", n(4)},
                                                       {"dema", c("Vopsea alba")},
                                                       {"unma", c("l")},
                                                       {"tva", n(21)},
                                                       {"prva", price("35.00")},
                                                       {"grup", n(72)}}});
      !st) {
    return st;
  }
  // Two groups of articles for the lists' and reports' group filters; the screw stays outside
  // them.
  if (auto st =
          add_rows(data_folder + "grdic.dbf", {{{"cod", n(71)}, {"den", c("Piulite si saibe")}},
                                               {{"cod", n(72)}, {"den", c("Vopsele")}}});
      !st) {
    return st;
  }
  // The document kinds to try document entry with: sales invoices, goods receipts, the client
  // offers, the client and supplier orders that the firm's order stock (on by default) settles,
  // the supplier offers and orders in currency (fc), transfers between the storage places,
  // hand-overs to outside places and receipts from them.
  {
    std::vector<rt::NameValues> kinds;
    // The first entry spells out std::tuple to give the list its element type, and the others
    // convert to it, so each needs exactly four strings. A kind is identified by cdetr and cdotr
    // together: CD occurs under cc, cf and fc. FA and fa under va differ only in case, so cdotr
    // must be compared with case.
    for (auto [detr, cdetr, dotr, cdotr] : {std::tuple{"Vanzari", "va", "Factura", "FA"},
                                            {"Vanzari", "va", "Lista pregatire", "fa"},
                                            {"Receptii", "re", "Nota intrare", "NI"},
                                            {"Comenzi clienti", "cc", "Comanda", "CD"},
                                            {"Comenzi clienti", "cc", "Oferta", "OF"},
                                            {"Comenzi furnizori", "cf", "Comanda", "CD"},
                                            {"Oferte furnizori", "fc", "Oferta", "OF"},
                                            {"Oferte furnizori", "fc", "Comanda", "CD"},
                                            {"Receptii externe", "rx", "Receptie externa", "FE"},
                                            {"Transferuri", "ts", "Bon de transfer", "BF"},
                                            {"Predari", "to", "Bon de predare", "BF"},
                                            {"Intrari interne", "ti", "Bon de intrare", "BI"}}) {
      // These twelve kinds leave aut blank; the two automatic forms added below set it to true.
      kinds.push_back({{"detr", c(detr)},
                       {"cdetr", c(cdetr)},
                       {"dotr", c(dotr)},
                       {"cdotr", c(cdotr)},
                       {"nr1", n(1)},
                       {"nr2", n(999999)}});
    }
    // Receipts whose lines another program's file gives, through the header's "IMPORT": an
    // automatic form, whose lines page is the automatic lines page.
    kinds.push_back({{"detr", c("Receptii")},
                     {"cdetr", c("re")},
                     {"dotr", c("Import receptie")},
                     {"cdotr", c("IM")},
                     {"nr1", n(1)},
                     {"nr2", n(999999)},
                     {"aut", Value::logical(true)}});
    // Internal receipts whose lines the companion program's query gives, each linked to its
    // source document: an automatic form whose row names its program.
    kinds.push_back({{"detr", c("Intrari interne")},
                     {"cdetr", c("ti")},
                     {"dotr", c("Intrare legata")},
                     {"cdotr", c("IL")},
                     {"nr1", n(1)},
                     {"nr2", n(999999)},
                     {"aut", Value::logical(true)},
                     {"qry", c("reco_")}});
    // Writes all fourteen kinds to fetr_.dbf in the data folder, which is a different table from
    // the firm folder's fetr.dbf opened next.
    if (auto st = add_rows(data_folder + "fetr_.dbf", kinds); !st) return st;
  }
  {
    // The firm's kinds table in the order the stock card opens it.
    rt::Session s;
    rt::UseOptions o;
    // Adding a tag to a table's index needs exclusive use of the table.
    o.mode = rt::dbf::OpenMode::Exclusive;
    auto a = s.use(firm + "fetr.dbf", o);
    if (!a) return a.error();
    const std::vector<std::string> tags = (*a)->tags();
    // The catalogue may have created the tag already, so it is added only when missing. Letter
    // case is ignored, so a tag listed as CDETR counts as present.
    const bool has = std::any_of(tags.begin(), tags.end(),
                                 [](const std::string& t) { return rt::ascii_iequal(t, "cdetr"); });
    if (!has) {
      rt::cdx::TagSpec tag;
      tag.expression = tag.tag = "cdetr";
      if (auto st = (*a)->index_on(tag); !st) return st;
    }
  }
  for (const char* t : {"cli.dbf", "fur.dbf"}) {
    // The first letter alone tells the two tables apart, and anything not starting with c gets the
    // supplier values. Another name in the list would need a real case of its own.
    const bool clients = t[0] == 'c';
    if (auto st = add_rows(data_folder + t,
                           {{{"codi", n(1)},
                             {"denu", c(clients ? "Client Unu SRL" : "Furnizor Unu SA")},
                             {"codf", c(clients ? "RO18547290" : "RO14399840")},
                             {"loca", c("Cluj-Napoca")}},
                            {{"codi", n(2)},
                             {"denu", c(clients ? "Client Doi SRL" : "Furnizor Doi SRL")},
                             {"codf", c(clients ? "RO11111111" : "RO22222222")},
                             {"loca", c("Iasi")}}});
        !st) {
      return st;
    }
  }
  // The numbers in lp are unique within this table only; lopae.dbf below starts at 1 again.
  if (auto st = add_rows(data_folder + "lopa.dbf",
                         {{{"lopa", c("Depozit central")}, {"lp", n(1)}, {"tip", c("D")}},
                          {{"lopa", c("Magazin")}, {"lp", n(2)}, {"tip", c("M")}}});
      !st) {
    return st;
  }
  // The currencies of the supplier offers, with their rates in lei.
  if (auto st = add_rows(data_folder + "valuta.dbf",
                         {{{"vta", c("EUR")}, {"curs", price("4.9770")}, {"roun", price("0.01")}},
                          {{"vta", c("USD")}, {"curs", price("4.3000")}, {"roun", price("0.01")}}});
      !st) {
    return st;
  }
  // Place 1 is "Punct de lucru Iasi" here but "Depozit central" in lopa.dbf, so a place number
  // means something only together with its table.
  if (auto st =
          add_rows(data_folder + "lopae.dbf", {{{"lopa", c("Punct de lucru Iasi")}, {"lp", n(1)}},
                                               {{"lopa", c("Santier Cluj")}, {"lp", n(2)}}});
      !st) {
    return st;
  }
  if (auto st = add_rows(data_folder + "intrfac.dbf", {{{"nwork", Value::logical(true)},
                                                        {"phone", c("0211234567")},
                                                        {"adress", c("Str. Exemplu 1")}}});
      !st) {
    return st;
  }
  // An empty users table: the first start adds the root user.
  {
    // The inner block ends the session, and with it the hold on the users table, before the
    // remaining steps run.
    rt::Session s;
    if (auto st = create_users_table(s, root); !st) return st;
  }
  // The program reads its graphical layouts from the report folder with ".W" (vzini), so the
  // shipped layouts go there.
  if (additions.print_forms) {
    // The callback is optional and is skipped when not set. It runs before soc.dbf is written, so
    // if it fails the installation does not count as finished.
    if (auto st = additions.print_forms(firm, report_folder(root + "rapoarte/", false)); !st)
      return st;
  }
  // The firms table last: its presence marks a finished installation.
  return make_table(root + "soc.dbf",
                    {{"firma", 'C', 30}, {"spdir", 'C', 8}, {"active", 'L', 1}, {"pvar", 'C', 2}},
                    {{{"firma", c(kDemoFirmName)},
                      {"spdir", c(kDemoFirmFolder)},
                      {"active", Value::logical(true)},
                      {"pvar", c("im")}}});
}

}  // namespace shell
