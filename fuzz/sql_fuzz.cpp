// sql_fuzz: statements of the local SQL dialect, damaged and deepened, through the parser and
// the translator (rt::sql::parse, rt::sql::translate) and, where that is cheap and safe, run
// against two small tables in a data session (rt::sql::execute). Errors must be values;
// nothing may throw, crash or run away. Statements that could name a file outside the run's
// own folder (a path, a CHR() that could make one, a drive) are parsed and translated but
// not run.
#include <algorithm>
#include <cctype>

#include "fuzz/driver.h"
#include "fuzz/seed_tables.h"
#include "runtime/session/session.h"
#include "runtime/sql/parser.h"
#include "runtime/sql/session_source.h"
#include "runtime/sql/translator.h"

namespace {

namespace fs = std::filesystem;
using fuzz::Input;
using rt::Value;
using rt::sql::Column;
using rt::sql::ColumnType;

// ?n, ?c, ?d, m.ccod: the variables a statement may pass.
class Params : public rt::Resolver {
 public:
  // The slot handed back is the position in kNames, so value() must answer for the same positions.
  // The match is exact and takes only names without an alias; a name such as `nosuch` is an error
  // value, which execution has to carry as it would a real missing variable.
  rt::Result<rt::Slot> bind(const rt::NameRef& ref) override {
    for (size_t i = 0; i < std::size(kNames); ++i)
      if (ref.alias.empty() && ref.name == kNames[i]) return static_cast<rt::Slot>(i);
    return rt::Error(rt::err::kVariableNotFound, "no variable");
  }
  // Slots 0, 1 and 2 are n, c and d in kNames, and the default branch serves ccod. A name added to
  // kNames without its own case here would read as "C001".
  rt::Result<Value> value(rt::Slot slot) override {
    switch (slot) {
      case 0:
        return Value::numeric(*rt::Decimal::parse("2.50"));
      case 1:
        return Value::character("cui");
      case 2:
        return Value::date(*rt::Date::from_ymd(2026, 1, 31));
      default:
        return Value::character("C001");
    }
  }

 private:
  // The order is the slot numbering that value() switches on; the names are in lower case because
  // bind() compares them as they stand.
  static constexpr std::string_view kNames[] = {"n", "c", "d", "ccod"};
};

// Tells the translator the columns of a table without opening a file. The stock test comes first
// and also takes a table given by path, so `cli` written with a path gets the columns of stock.
// The lists must agree with the fields make_tables() creates, or statements would be translated
// for columns the executed tables lack.
rt::Result<std::vector<Column>> schema(const rt::sql::TableRef& t) {
  std::string name = t.name;
  for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  if (name == "stock" || !t.path_text.empty())
    return std::vector<Column>{
        {"id", ColumnType::of('N', 5)},     {"name", ColumnType::of('C', 10)},
        {"qty", ColumnType::of('N', 8, 2)}, {"day", ColumnType::of('D', 8)},
        {"ok", ColumnType::of('L', 1)},     {"note", ColumnType::of('M', 4)}};
  if (name == "cli")
    return std::vector<Column>{{"id", ColumnType::of('N', 5)},
                               {"nume", ColumnType::of('C', 20)},
                               {"oras", ColumnType::of('C', 15)}};
  return rt::Error(rt::err::kAliasNotFound, "alias " + t.name + " is not found");
}

// The types here describe the values Params gives at run time: "2.50" fits N(5,2), "cui" is three
// characters and "C001" four. Change the two together, so that translation and execution see the
// same variables.
rt::Result<ColumnType> params(const std::string& name) {
  if (name == "n") return ColumnType::of('N', 5, 2);
  if (name == "c") return ColumnType::of('C', 3);
  if (name == "d") return ColumnType::of('D', 8);
  if (name == "ccod") return ColumnType::of('C', 4);
  return rt::Error(rt::err::kVariableNotFound, name);
}

// Searches a lower-case copy, so CHR( and chr( are found alike. The test looks at the raw text and
// not at the parsed statement: a slash counts also as a division or inside a quoted string, so
// `qty / 2` is parsed and translated but not executed. Losing such statements costs little, since
// the translator still sees them.
bool safe_to_run(std::string_view text) {
  std::string low(text);
  for (char& ch : low) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  if (low.find_first_of("/\\:~") != std::string::npos) return false;
  for (std::string_view bad : {"..", "chr(", "chrt", "strc", "&"})
    if (low.find(bad) != std::string::npos) return false;
  return true;
}

// The files copied for each executed statement. Stock comes with its memo and index files; cli has
// neither a memo field nor a tag, so its .dbf is the whole table.
constexpr std::string_view kTables[] = {"stock.dbf", "stock.fpt", "stock.cdx", "cli.dbf"};

// Each return is nullopt, so this target reports no finding of its own: a failure shows only as a
// crash, an exception or a run that does not end. Error values from parsing, translating and
// executing are dropped on purpose.
std::optional<std::string> run(const Input& in, const fs::path& dir, const fs::path& tables) {
  const std::string& text = in.text();
  rt::Settings settings;
  // The ANSI setting follows from the length of the text, not from chance, so the same input takes
  // the same path when it is replayed: 41 characters turn it on (41 % 4 = 1), 40 leave it as it
  // was.
  if (text.size() % 4 == 1) settings.ansi = true;
  // The translator is entered twice, once with an already parsed statement and once with the bare
  // text, which also covers text the parser refuses.
  if (auto st = rt::sql::parse(text)) (void)rt::sql::translate(*st, text, schema, params, settings);
  (void)rt::sql::translate(text, schema, params, settings);
  // Stands after the translation, so a refused statement has still been through the parser and the
  // translator.
  if (!safe_to_run(text)) return std::nullopt;
  std::error_code ec;
  // Fresh copies replace what the statement before may have left, since UPDATE, DELETE and INSERT
  // change the tables. Without this a result would depend on the inputs run earlier. Copy errors
  // land in `ec`, which is not read; the use() checks below decide whether the run goes on.
  for (std::string_view f : kTables)
    fs::copy_file(tables / f, dir / f, fs::copy_options::overwrite_existing, ec);
  // Declared before the session, so it is destroyed after it: the session is given a pointer to
  // it.
  Params vars;
  rt::Session s(settings, dir / "session");
  s.set_outer(&vars);
  rt::UseOptions o;
  o.in = 0;
  if (!s.use((dir / "cli.dbf").string(), o)) return std::nullopt;
  if (!s.use((dir / "stock.dbf").string(), o)) return std::nullopt;
  (void)rt::sql::execute(s, text);
  return std::nullopt;
}

// Builds the template tables once, before the first run. Any step that fails gives false, and
// main() then leaves the target without seeds.
bool make_tables(const fs::path& folder) {
  if (!fuzz::make_table((folder / "stock.dbf").string(),
                        {{"ID", 'N', 5},
                         {"NAME", 'C', 10},
                         {"QTY", 'N', 8, 2},
                         {"DAY", 'D'},
                         {"OK", 'L'},
                         {"NOTE", 'M'}},
                        12))
    return false;
  if (!fuzz::make_table((folder / "cli.dbf").string(),
                        {{"ID", 'N', 5}, {"NUME", 'C', 20}, {"ORAS", 'C', 15}}, 5))
    return false;
  rt::Session s(rt::Settings{}, folder / "session");
  rt::UseOptions o;
  // Exclusive because the tags are added to the table through this same open.
  o.mode = rt::dbf::OpenMode::Exclusive;
  auto a = s.use((folder / "stock.dbf").string(), o);
  rt::cdx::TagSpec id, name;
  id.expression = id.tag = "ID";
  name.expression = name.tag = "NAME";
  // `a` is tested first, so a failed open is not dereferenced, and the second tag is tried only
  // when the first was made.
  return a && (*a)->index_on(id).is_ok() && (*a)->index_on(name).is_ok();
}

// The statements use only the tables and columns schema() knows and the variables params() knows,
// and none holds a text that safe_to_run() refuses. Each undamaged seed therefore gets as far as
// the run's tables. A new seed should keep to both, or it exercises only the error paths.
constexpr std::string_view kSeeds[] = {
    "SELECT * FROM stock WHERE qty > 0 INTO CURSOR c1",
    "SELECT name, SUM(qty) AS total FROM stock GROUP BY name ORDER BY 2 DESC INTO ARRAY arr",
    "SELECT s.name, c.nume FROM stock s JOIN cli c ON s.id = c.id INTO CURSOR c2",
    "SELECT s.name, c.nume FROM stock s LEFT JOIN cli c ON s.id = c.id WHERE c.id IS NULL",
    "UPDATE stock SET qty = qty + 1 WHERE id = ?n",
    "DELETE FROM stock WHERE name = 'r37'",
    "INSERT INTO stock (id, name, qty) VALUES (99, 'nou', 2.5)",
    "SELECT TOP 2 * FROM stock ORDER BY qty",
    "SELECT DISTINCT name FROM stock UNION SELECT nume FROM cli INTO CURSOR c3",
    "sele cnt(*) from stock wher qty between 1 and 10 into array n1",
    "SELECT * FROM stock WHERE id IN (SELECT id FROM cli) INTO CURSOR c4",
    "SELECT * FROM stock s WHERE EXISTS (SELECT * FROM cli c WHERE c.id = s.id)",
    "SELECT name, COUNT(*) FROM stock GROUP BY name HAVING COUNT(*) > 1",
    "SELECT CAST(qty AS C(10)), IIF(ok, 'da', 'nu') FROM stock",
    "SELECT * FROM stock WHERE name LIKE 'r%' AND day >= ?d INTO TABLE nou",
    "SELECT * FROM stock WHERE name = ?c OR name == m.ccod",
    "SELECT UPPER(name) + DTOS(day), qty * 1.19 AS brut FROM stock ORDER BY brut",
    "SELECT MAX(qty), MIN(day), AVG(qty) FROM stock",
    "SELECT * FROM stock WHERE 'r' $ name AND NOT ok",
    "SELECT a.id FROM stock a, cli b WHERE a.id = b.id AND b.oras = [Iasi]",
    "SELECT * FROM stock WHERE qty = (SELECT MAX(qty) FROM stock)",
    "SELECT TOP 10 PERCENT name FROM stock ORDER BY name",
    "SELECT * FROM stock INTO CURSOR c5 READWRITE",
    "SELECT id, LEN(note) FROM stock WHERE !EMPTY(note)",
};

// Pieces for damaging statements: full and shortened keywords, operators, names that exist beside
// one that does not (`?nosuch`), and numbers at the edge, such as 1e308 and twenty nines, which do
// not fit 64 bits. A piece such as "/" keeps the statement from being executed.
constexpr std::string_view kDictionary[] = {
    "SELECT",
    "sele",
    "FROM",
    "WHERE",
    "wher",
    "GROUP BY",
    "grou by",
    "ORDER BY",
    "orde by",
    "HAVING",
    "UNION",
    "UNION ALL",
    "DISTINCT",
    "dist",
    "TOP",
    "PERCENT",
    "INTO",
    "CURSOR",
    "ARRAY",
    "TABLE",
    "READWRITE",
    "INSERT",
    "INTO stock",
    "VALUES",
    "UPDATE",
    "SET",
    "DELETE",
    "JOIN",
    "INNER JOIN",
    "LEFT JOIN",
    "RIGHT JOIN",
    "FULL JOIN",
    "OUTER",
    "CROSS JOIN",
    "ON",
    "AS",
    "AND",
    "OR",
    "NOT",
    "IN",
    "BETWEEN",
    "LIKE",
    "IS",
    "NULL",
    "IS NOT NULL",
    "EXISTS",
    "ASC",
    "DESC",
    "*",
    ",",
    "(",
    ")",
    "=",
    "==",
    "<>",
    "#",
    "!=",
    "<",
    ">",
    "<=",
    ">=",
    "$",
    "+",
    "-",
    "/",
    "%",
    "^",
    "||",
    "?n",
    "?c",
    "?d",
    "m.ccod",
    "?nosuch",
    "stock",
    "cli",
    "s",
    "c",
    "id",
    "name",
    "qty",
    "day",
    "ok",
    "note",
    "nume",
    "oras",
    "s.id",
    "c.id",
    "s->name",
    "COUNT(",
    "cnt(",
    "SUM(",
    "AVG(",
    "MAX(",
    "MIN(",
    "CAST(",
    "IIF(",
    "if(",
    "UPPER(",
    "LEN(",
    "DTOS(",
    "STR(",
    "ALLTRIM(",
    "NVL(",
    "SUBSTR(",
    "'x'",
    "\"y\"",
    "[z]",
    "'r%'",
    "0",
    "1",
    "-1",
    "2.5",
    "1e308",
    "99999999999999999999",
    ".T.",
    ".F.",
    ".NULL.",
    "{^2024-01-31}",
    "{}",
    "c1",
    "arr",
    "nou",
    "(SELECT id FROM cli)",
    "(SELECT MAX(qty) FROM stock)",
    ";",
};

}  // namespace

int main(int argc, char** argv) {
  return fuzz::run_main(argc, argv, [](const fs::path& scratch) {
    fuzz::Target t;
    t.name = "sql";
    t.text = true;
    t.max_size = 256 * 1024;
    // The templates stay in a folder of their own; run() copies from it and executes on the
    // copies.
    const fs::path tables = scratch / "tables";
    fs::create_directories(tables);
    if (!make_tables(tables)) return t;  // no seeds: the program stops
    for (std::string_view s : kSeeds) t.seeds.push_back(fuzz::text_input(std::string(s)));
    t.dictionary.assign(std::begin(kDictionary), std::end(kDictionary));
    // `tables` is captured by value because the target is returned and its function is called
    // after this lambda's locals are gone.
    t.run = [tables](const Input& in, const fs::path& dir) { return run(in, dir, tables); };
    return t;
  });
}
