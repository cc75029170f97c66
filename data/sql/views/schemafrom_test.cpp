/*
 * Checks schemafrom against a three-table catalogue built in memory, first with column structs and
 * then with the grid's arrays, and checks schemafrom_view against a container written to a
 * temporary folder. The table-driven tests compare the whole schema text, so column order, commas
 * and letter case all count. An empty expected text stands for "no schema could be made", which is
 * a normal answer here and not an error.
 */
#include "data/sql/views/schemafrom.h"

#include <gtest/gtest.h>

#include "data/sql/views/creaview.h"
#include "runtime/dbc/container.h"
#include "testing/temp_dir.h"

namespace sql {
namespace {

// The list is static because create() is handed its address, so it has to outlive every catalogue
// built from it. Field types are written with a point, as in n(14.4), since the comma already
// separates fields; the expected schemas show n(14,4).
const std::vector<TableDef>& model() {
  static const std::vector<TableDef> defs = {
      {.name = "fismat", .alias = "fm", .fields = {{"artnr n(8.0), denu c(40), pret n(14.4)"}}},
      {.name = "cli", .fields = {{"codi n(5.0), denu c(35), deal l(1)"}}},
      {.name = "tran", .alias = "tr", .fields = {{"artnr n(8.0), cant n(11.3), data d(8)"}}},
  };
  return defs;
}

// Each row changes one condition of the rules. The pair with fmdc and tmpx gives an empty text
// because tmpx is no catalogue table, while the row with "<[n(10,2)]" accepts tmpx, as a
// calculated column switches that check off. A calculated column does not excuse a field that
// cannot be described: tmpx.cant still empties the whole schema.
TEST(Schemafrom, GridColumnsAndSourcesGiveTheSchema) {
  auto cat = Vztru::create({.definitions = &model()});
  ASSERT_TRUE(cat) << cat.error().message;
  struct Row {
    const char* label;
    std::vector<GridColumn> columns;
    std::vector<std::string> sources;
    GridSchemaOptions options;
    const char* expected;
  } rows[] = {
      {"fields of a second alias",
       {{"fmdc", "artnr", "artnr"}, {"FMDC", "denu", "denumire"}},
       {"", "fmdc"},
       {},
       "artnr n(8,0),denu c(40)"},
      {"a3 keeps a renamed column's name",
       {{"fmdc", "artnr", "artnr"}, {"fmdc", "denu", "denumire"}},
       {"fmdc"},
       {.a3 = true},
       "artnr n(8,0),denumire c(40)"},
      {"an empty source is the grid's own",
       {{"", "denu", "denu"}, {"tran", "cant", "cant"}},
       {"dcli", "tran"},
       {.grsource = "dcli"},
       "denu c(35),cant n(11,3)"},
      {"a server alias", {{"fm", "pret", "pret"}}, {"fismat"}, {}, "pret n(14,4)"},
      {"dflows is a known source", {{"tran", "data", "data"}}, {"dflows", "tran"}, {}, "data d(8)"},
      {"an unknown source table", {{"fmdc", "artnr", "artnr"}}, {"fmdc", "tmpx"}, {}, ""},
      {"a field the catalogue lacks", {{"fmdc", "nope", "nope"}}, {"fmdc"}, {}, ""},
      {"an expression over a real source", {{"fmdc", "artnr+1", "x"}}, {"fmdc"}, {}, ""},
      {"a calculated column skips the source check",
       {{"<[n(10,2)]", "", "total"}, {"tran", "cant", "cant"}},
       {"tmpx", "tran"},
       {},
       "total n(10,2),cant n(11,3)"},
      {"casts and other expressions",
       {{"<>", "CAST(cant*pret AS n(12,2))", "valoare"},
        {"<>", "cast(data as D)", "zi"},
        {"<>", "left(denu,10)", "scurt"}},
       {"tmpx"},
       {},
       "valoare n(12,2),zi D,left(denu,10) x(10)"},
      {"a calculated column beside a missing field",
       {{"<[n(10,2)]", "", "total"}, {"tmpx", "cant", "cant"}},
       {"tmpx"},
       {},
       ""},
      {"no columns", {}, {"fmdc"}, {}, ""},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(schemafrom(*cat, r.columns, r.sources, r.options), r.expected) << r.label;
  }
}

// Needs at least one row, because the width is taken from the first; the other rows must not be
// wider. Array subscripts start at 1, hence the r + 1 and c + 1.
rt::Array text_array(const std::vector<std::vector<std::string>>& rows) {
  rt::Array a(rows.size(), rows.front().size());
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < rows[r].size(); ++c)
      EXPECT_TRUE(a.set(r + 1, c + 1, rt::Value::character(rows[r][c])));
  return a;
}

TEST(Schemafrom, TheGridsArraysReadAsColumnsAndSources) {
  auto cat = Vztru::create({.definitions = &model()});
  ASSERT_TRUE(cat) << cat.error().message;
  // The second row has an empty source, so it takes the grsource passed in the calls, and its name
  // den differs from its field denu. That difference makes a3 visible: den c(40) with the option,
  // denu c(40) without it.
  const rt::Array x = text_array({{"fmdc", "artnr", "artnr"}, {"", "denu", "den"}});
  struct Row {
    std::vector<std::vector<std::string>> y;
    const char* options;
    const char* expected;
  } rows[] = {
      {{{"tmpx", "fmdc"}, {"b", ""}}, "/A3", "artnr n(8,0),den c(40)"},
      {{{"a", "fmdc"}}, "", "artnr n(8,0),denu c(40)"},
      {{{"a", "fmdc"}, {"fmdc", "tmpx"}}, "/a3", ""},
  };
  for (const Row& r : rows)
    EXPECT_EQ(schemafrom(*cat, x, text_array(r.y), "fmdc", r.options), r.expected) << r.options;

  // A one-column array gives its elements themselves as table names. The second element is left
  // unset at first and must read as an empty source, which is allowed; once it holds tmpx the same
  // call gives an empty schema.
  rt::Array one(2);
  ASSERT_TRUE(one.set(1, rt::Value::character("fismat")));
  EXPECT_EQ(schemafrom(*cat, x, one, "fma"), "artnr n(8,0),denu c(40)");
  ASSERT_TRUE(one.set(2, rt::Value::character("tmpx")));
  EXPECT_EQ(schemafrom(*cat, x, one, "fma"), "");
  // The "<>" stands in the name column, not in the source, and still counts as calculated. The
  // array `one` still holds tmpx here, so a schema comes out only because the source check is
  // skipped.
  const rt::Array calc = text_array({{"fmdc", "artnr", "<>"}});
  EXPECT_EQ(schemafrom(*cat, calc, one, ""), "artnr n(8,0)");
}

class SchemafromView : public tst::TempDirTest {};

TEST_F(SchemafromView, FieldsOfTheViewWithTheirStoredTypes) {
  // The file is vz.dbc while the calls below pass "vz": schemafrom_view adds the extension itself.
  const std::string dbc = file("vz.dbc");
  using rt::odbc::Column;
  // The column blocat is given as Integer but is also listed under logicals, and the expected
  // stored type is L. Date and Memo columns carry no width and come back as the letter alone.
  auto made = creaview(
      dbc, {.view = "stoc1",
            .sql = "SELECT * FROM stoc",
            .logicals = "blocat",
            .columns = {{.name = "artnr", .type = rt::Type::Numeric, .width = 8},
                        {.name = "prun", .type = rt::Type::Numeric, .width = 14, .decimals = 4},
                        {.name = "lp", .type = rt::Type::Character, .width = 5},
                        {.name = "data", .type = rt::Type::Date},
                        {.name = "nota", .type = rt::Type::Memo},
                        {.name = "blocat", .type = rt::Type::Integer}}});
  ASSERT_TRUE(made) << made.error().message;
  // These two views are put into the container directly, to get states with no fields and with a
  // field that has no type.
  rt::dbc::ViewEntry empty;
  empty.name = "empty";
  empty.sql = "SELECT 1";
  ASSERT_TRUE(rt::dbc::put_view(dbc, empty));
  rt::dbc::ViewEntry untyped = empty;
  untyped.name = "untyped";
  untyped.fields.resize(2);
  untyped.fields[0].name = "a";
  untyped.fields[0].data_type = "I";
  untyped.fields[1].name = "b";
  ASSERT_TRUE(rt::dbc::put_view(dbc, untyped));

  // The folder is tried with and without a closing slash, and the view name in another case;
  // neither may change the result.
  struct Row {
    const char* folder;
    const char* view;
    const char* expected;
  } rows[] = {
      {"", "stoc1", "artnr N(8,0),prun N(14,4),lp C(5),data D,nota M,blocat L"},
      {"/", "STOC1", "artnr N(8,0),prun N(14,4),lp C(5),data D,nota M,blocat L"},
      {"", "missing", ""},
      {"", "empty", ""},
      {"", "untyped", ""},
  };
  for (const Row& r : rows) {
    auto s = schemafrom_view(dir().string() + r.folder, "vz", r.view);
    ASSERT_TRUE(s) << r.view << ": " << s.error().message;
    EXPECT_EQ(*s, r.expected) << r.view;
  }
  // A path inside the container name and a blank inside the view name are refused as syntax
  // errors. A well-formed name with no container behind it is an error too, unlike a missing view,
  // which gives an empty text.
  EXPECT_EQ(schemafrom_view(dir().string(), "../vz", "stoc1").error().number, rt::err::kSyntax);
  EXPECT_EQ(schemafrom_view(dir().string(), "vz", "a b").error().number, rt::err::kSyntax);
  EXPECT_FALSE(schemafrom_view(dir().string(), "other", "stoc1"));
}

}  // namespace
}  // namespace sql
