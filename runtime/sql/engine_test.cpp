#include "runtime/sql/engine.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <map>

#include "runtime/expr/function_library.h"
#include "runtime/sql/memory_source.h"

namespace rt::sql {
namespace {

Value C(const char* s) { return Value::character(s); }
Value N(const char* s) { return Value::numeric(*Decimal::parse(s)); }
Value D(int y, int m, int d) { return Value::date(*Date::from_ymd(y, m, d)); }
Value L(bool b) { return Value::logical(b); }

// A memory source that counts index lookups, to see that joins and filters use them.
class CountingSource : public MemorySource {
 public:
  using MemorySource::MemorySource;
  std::vector<int64_t> find_equal(int column, const Value& key) const override {
    ++lookups;
    return MemorySource::find_equal(column, key);
  }
  std::vector<int64_t> find_prefix(int column, const std::string& prefix) const override {
    ++prefix_lookups;
    return MemorySource::find_prefix(column, prefix);
  }
  std::vector<int64_t> find_range(int column, const Value* low, const Value* high) const override {
    ++range_lookups;
    return MemorySource::find_range(column, low, high);
  }
  mutable int prefix_lookups = 0;
  mutable int range_lookups = 0;
  mutable int lookups = 0;
};

class Sources : public SourceProvider {
 public:
  Result<std::shared_ptr<RowSource>> find(const TableRef& t) override {
    auto it = tables.find(t.path_text.empty() ? t.name : t.path_text);
    if (it == tables.end()) return Error(err::kAliasNotFound, "alias " + t.name + " is not found");
    return it->second;
  }
  std::map<std::string, std::shared_ptr<RowSource>> tables;
};

class SqlEngine : public ::testing::Test {
 protected:
  void SetUp() override {
    // art: articles; dl: document lines.
    art =
        std::make_shared<CountingSource>(std::vector<Column>{{"artnr", ColumnType::of('C', 6)},
                                                             {"nume", ColumnType::of('C', 20)},
                                                             {"pret", ColumnType::of('N', 10, 2)}});
    art->add_row({C("A1"), C("Apa"), N("1.50")});
    art->add_row({C("A2"), C("Bere"), N("4.10")});
    art->add_row({C("A3"), C("Cafea"), N("22.00")});
    art->add_index(0);
    dl = std::make_shared<MemorySource>(std::vector<Column>{{"nrdo", ColumnType::of('C', 4)},
                                                            {"artnr", ColumnType::of('C', 6)},
                                                            {"cant", ColumnType::of('N', 10, 3)},
                                                            {"data", ColumnType::of('D', 8)},
                                                            {"ok", ColumnType::of('L', 1)}});
    dl->add_row({C("1"), C("A1"), N("0.1"), D(2026, 1, 5), L(true)});
    dl->add_row({C("1"), C("A2"), N("0.2"), D(2026, 1, 6), L(true)});
    dl->add_row({C("2"), C("A1"), N("0.2"), D(2026, 2, 1), L(false)});
    dl->add_row({C("3"), C("A9"), N("10"), D(2026, 2, 2), L(true)});
    sources.tables["art"] = art;
    sources.tables["dl"] = dl;
  }

  Result<QueryResult> q(const std::string& sql, std::map<std::string, Value> p = {}) {
    return run(sql, sources, params_from(std::move(p)), settings);
  }

  // The result as text rows: values in their display form, for compact expectations.
  std::vector<std::string> rows(const QueryResult& r) {
    std::vector<std::string> out;
    for (const auto& row : r.rows) {
      std::string line;
      for (size_t i = 0; i < row.size(); ++i) line += (i ? "|" : "") + row[i].display(settings);
      out.push_back(line);
    }
    return out;
  }

  Settings settings;
  std::shared_ptr<CountingSource> art;
  std::shared_ptr<MemorySource> dl;
  Sources sources;
};

TEST_F(SqlEngine, GroupedJoinGivesExactSumsWithTypedColumns) {
  auto r =
      q("sele a.artnr, a.nume, sum(dl.cant) as q, sum(dl.cant * a.pret) as v, cnt(*) "
        "from dl join art a on dl.artnr = a.artnr grou by a.artnr orde by a.artnr "
        "into curs c1");
  ASSERT_TRUE(r.is_ok()) << r.error().message;
  EXPECT_EQ(rows(*r), (std::vector<std::string>{"A1    |Apa                 |0.300|0.45000|2",
                                                "A2    |Bere                |0.200|0.82000|1"}));
  ASSERT_EQ(r->columns.size(), 5u);
  EXPECT_EQ(r->columns[2].type, ColumnType::of('N', 20, 3));
  EXPECT_EQ(r->columns[3].type, ColumnType::of('N', 20, 5));
  EXPECT_EQ(r->columns[4].type, ColumnType::of('N', 10, 0));
  EXPECT_EQ(r->columns[4].name, "cnt");
  EXPECT_EQ(r->into.kind, Target::Kind::Cursor);
  EXPECT_EQ(r->tally, 2);
  EXPECT_GT(art->lookups, 0) << "the join should seek the articles by their index";
}

TEST_F(SqlEngine, ResultsFollowThePlatformsRules) {
  struct Case {
    const char* sql;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      // = on texts: the left side begins with the right (SET ANSI off).
      {"sele nume from art wher nume = 'Be'", {"Bere                "}},
      {"sele nume from art wher nume == 'Be'", {}},
      {"sele nume from art wher 'af' $ nume", {"Cafea               "}},
      {"sele nume from art wher nume like 'C%a'", {"Cafea               "}},
      {"sele nume from art wher nume like 'c%'", {}},
      // ESCAPE: the escaped % and _ match only themselves.
      {"sele nume from art wher '50%' like '50!%' escape '!' and nume like 'Caf%'",
       {"Cafea               "}},
      {"sele nume from art wher '50x' like '50!%' escape '!'", {}},
      {"sele nume from art wher 'a%b' like 'a%' and 'a_c' like '_!_%' escape '!' "
       "and nume like 'C!afe_' escape '!'",
       {"Cafea               "}},
      {"sele nume from art wher 'abc' like '_!_%' escape '!'", {}},
      // Numbers order by value, not by text.
      {"sele pret from art orde by pret desc", {"22.00", "4.10", "1.50"}},
      {"sele artnr from art wher pret > 2 and pret <= 22", {"A2    ", "A3    "}},
      {"sele artnr from art wher pret betw 1.5 and 4.1 orde by 1 desc", {"A2    ", "A1    "}},
      {"sele artnr from art wher pret in (1.5, 22)", {"A1    ", "A3    "}},
      // The last row's value of a column neither grouped nor aggregated.
      {"sele nrdo, artnr, cnt(*) from dl grou by nrdo",
       {"1   |A2    |2", "2   |A1    |1", "3   |A9    |1"}},
      // Functions of the expression language.
      {"sele uppe(nume), padl(allt(artnr), 4, '0'), str(pret, 6, 1), roun(pret / 3, 2) from art "
       "wher artnr = 'A2'",
       {"BERE                |00A2|   4.1|1.37"}},
      {"sele dtos(data), iif(ok, 'da', 'nu'), data + 30 from dl wher nrdo = '2'",
       {"20260201|nu|03.03.2026"}},
      {"sele allt(nume) + '!' from art orde by 1", {"Apa!  ", "Bere! ", "Cafea!"}},
      // Joins of every kind, and subqueries.
      {"sele dl.nrdo, a.nume from dl left join art a on a.artnr = dl.artnr wher dl.nrdo >= '2' "
       "orde by 1",
       {"2   |Apa                 ", "3   |.NULL."}},
      {"sele a.artnr, dl.nrdo from dl right join art a on a.artnr = dl.artnr wher dl.nrdo is null",
       {"A3    |.NULL."}},
      {"sele cnt(*) from dl full join art a on a.artnr = dl.artnr", {"5"}},
      {"sele artnr from art wher artnr not in (sele artnr from dl)", {"A3    "}},
      {"sele artnr from art a wher exists (sele * from dl wher dl.artnr = a.artnr and dl.ok) "
       "orde by 1",
       {"A1    ", "A2    "}},
      // A scalar subquery correlated with the outer row is run again for each row.
      {"sele a.artnr, roun((sele nvl(sum(cant), 0) from dl wher dl.artnr = a.artnr), 2) from art "
       "a orde by 1",
       {"A1    |0.30", "A2    |0.20", "A3    |0.00"}},
      {"sele dist nrdo from dl orde by nrdo", {"1   ", "2   ", "3   "}},
      {"sele top 2 artnr from art orde by pret desc", {"A3    ", "A2    "}},
      // TOP keeps the rows that tie with the last one kept.
      {"sele top 1 nrdo, artnr from dl orde by artnr", {"1   |A1    ", "2   |A1    "}},
      {"sele top 2 artnr, cant from dl orde by cant desc",
       {"A9    |10.000", "A2    |0.200", "A1    |0.200"}},
      {"sele artnr from art union sele artnr from dl orde by 1",
       {"A1    ", "A2    ", "A3    ", "A9    "}},
      {"sele nrdo, sum(cant) from dl grou by 1 havi sum(cant) > 0.25 orde by 2",
       {"1   |0.300", "3   |10.000"}},
      {"sele nrdo from dl wher data > {^2026-01-31} and ok", {"3   "}},
      {"sele cnt(dist artnr), cnt(artnr) from dl", {"3|4"}},
      // The string aggregate joins a group's texts in the order of its third argument.
      {"sele artnr, group_concat(allt(nrdo), '/', data) from dl grou by artnr orde by 1",
       {"A1    |1/2", "A2    |1", "A9    |3"}},
      {"sele artnr, group_concat(allt(nrdo), '/', -cant) from dl wher artnr = 'A1' grou by 1",
       {"A1    |2/1"}},
      {"sele cast(cant as n(5,1)), cast(pret as c(6)) from dl join art on dl.artnr = art.artnr "
       "wher nrdo = '1'",
       {"0.1|1.5   ", "0.2|4.1   "}},
  };
  for (const Case& c : cases) {
    auto r = q(c.sql);
    ASSERT_TRUE(r.is_ok()) << c.sql << ": " << r.error().message;
    EXPECT_EQ(rows(*r), c.rows) << c.sql;
  }
}

// A bare column of a grouped statement takes the row last in the FROM tables' record order,
// whatever order the rows reach the group in: every kind of value, a long text followed by a
// short one (and the other way), a null last, and a join whose lookups bring the rows of a group
// in another order than their records.
TEST_F(SqlEngine, TheLastRowsValueOfAGroupIsTheLastRecordsForEveryKindOfValue) {
  auto t = std::make_shared<MemorySource>(std::vector<Column>{{"g", ColumnType::of('C', 1)},
                                                              {"s", ColumnType::of('C', 40)},
                                                              {"n", ColumnType::of('N', 10, 2)},
                                                              {"d", ColumnType::of('D', 8)},
                                                              {"ok", ColumnType::of('L', 1)}});
  const std::string long_text(36, 'x');
  t->add_row({C("a"), C(long_text.c_str()), N("1.25"), D(2026, 1, 1), L(true)});
  t->add_row({C("b"), C("scurt"), N("2"), D(2026, 1, 2), L(false)});
  t->add_row({C("a"), C("ab"), N("-3.5"), D(2026, 1, 3), L(false)});
  t->add_row({C("c"), C("unu"), N("4"), D(2026, 1, 4), L(true)});
  t->add_row({C("b"), C((long_text + "yz").c_str()), N("5.01"), D(2026, 1, 5), L(true)});
  t->add_row({C("c"), Value::null(Type::Character), Value::null(Type::Numeric),
              Value::null(Type::Date), Value::null(Type::Logical)});
  t->add_index(2);
  sources.tables["t"] = t;
  struct Case {
    const char* sql;
    std::vector<std::string> want;
  };
  const Case cases[] = {
      {"sele g, s, n, d, ok, cnt(*) from t grou by g orde by g",
       {"a|ab                                      |-3.50|03.01.2026|.F.|2",
        "b|" + long_text + "yz  |5.01|05.01.2026|.T.|2", "c|.NULL.|.NULL.|.NULL.|.NULL.|2"}},
      // Descending: the group's rows come to it in another order; the last record still wins.
      {"sele g, s, n from t grou by g orde by g desc",
       {"c|.NULL.|.NULL.", "b|" + long_text + "yz  |5.01",
        "a|ab                                      |-3.50"}},
      // Read through the index on n: a group's rows come in the order of their numbers.
      {"sele g, s, n from t wher n > -100 grou by g orde by g",
       {"a|ab                                      |-3.50", "b|" + long_text + "yz  |5.01",
        "c|unu                                     |4.00"}},
      // A MAX of the statement's own: the bare columns still come from the last record, not
      // from the row of the greatest number.
      {"sele g, s, max(n) from t grou by g orde by g",
       {"a|ab                                      |1.25", "b|" + long_text + "yz  |5.01",
        "c|.NULL.|4.00"}},
      {"sele g, s from t grou by g havi n > 0 orde by g", {"b|" + long_text + "yz  "}},
      // Statements whose rows are compared or counted as they are: DISTINCT, the parts of a
      // UNION, a subquery.
      {"sele distinct ok from t wher ok = .t. or ok = .f. grou by g orde by 1", {".F.", ".T."}},
      {"sele g, n from t grou by g union all sele g, n from t grou by g orde by 1, 2",
       {"a|-3.50", "a|-3.50", "b|5.01", "b|5.01", "c|.NULL.", "c|.NULL."}},
      {"sele g from t wher s in (sele s from t grou by g) orde by 1", {"a", "b"}},
      // The lines reached through the articles' index: the last line of each article.
      {"sele a.artnr, dl.nrdo, dl.cant from art a join dl on dl.artnr = a.artnr grou by a.artnr "
       "orde by 1",
       {"A1    |2   |0.200", "A2    |1   |0.200"}},
      {"sele dl.artnr, a.nume from dl join art a on a.artnr = dl.artnr grou by dl.artnr orde by 1",
       {"A1    |Apa                 ", "A2    |Bere                "}},
  };
  for (const Case& c : cases) {
    auto r = q(c.sql);
    ASSERT_TRUE(r.is_ok()) << c.sql << ": " << r.error().message;
    EXPECT_EQ(rows(*r), c.want) << c.sql;
  }
}

// A join looks up the rows of a key once for each run of rows that ask for it, and gets what
// every lookup would: the lines' articles in runs (one asked again after another), an article
// that exists twice with one of its rows marked deleted
// (hidden under SET DELETED after the first lookup as after the others), a line of no article.
TEST_F(SqlEngine, AJoinLooksAKeyUpOnceForEachRunOfRowsAskingIt) {
  auto lines = std::make_shared<MemorySource>(
      std::vector<Column>{{"no", ColumnType::of('N', 3, 0)}, {"artnr", ColumnType::of('C', 6)}});
  const char* keys[] = {"A1", "A1", "A2", "A2", "A2", "A1", "A1", "A4", "A4", "A1"};
  for (int i = 0; i < 10; ++i) lines->add_row({N(std::to_string(i + 1).c_str()), C(keys[i])});
  sources.tables["lines"] = lines;
  art->add_row({C("A4"), C("Dulceata"), N("5")});
  art->add_row({C("A4"), C("Dulceata veche"), N("4")});
  ASSERT_TRUE(art->set_deleted(4));
  settings.deleted = true;
  auto r = q("sele l.no, a.nume from lines l left join art a on a.artnr == l.artnr orde by 1, 2");
  ASSERT_TRUE(r.is_ok()) << r.error().message;
  EXPECT_EQ(rows(*r),
            (std::vector<std::string>{"1|Apa                 ", "2|Apa                 ",
                                      "3|Bere                ", "4|Bere                ",
                                      "5|Bere                ", "6|Apa                 ",
                                      "7|Apa                 ", "8|Dulceata veche      ",
                                      "9|Dulceata veche      ", "10|Apa                 "}));
  EXPECT_EQ(art->lookups, 5);
}

TEST_F(SqlEngine, NotBeforeANameReadingLikeExistsNegatesIt) {
  auto flags = std::make_shared<MemorySource>(
      std::vector<Column>{{"nrdo", ColumnType::of('C', 4)}, {"exist", ColumnType::of('L', 1)}});
  flags->add_row({C("1"), L(true)});
  flags->add_row({C("2"), L(false)});
  flags->add_row({C("4"), L(false)});
  sources.tables["flags"] = flags;
  struct Case {
    const char* sql;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {"sele nrdo from flags wher not exist", {"2   ", "4   "}},
      {"sele nrdo from flags wher not exist and nrdo > '2'", {"4   "}},
      {"sele nrdo from flags wher not exist(sele * from dl wher dl.nrdo = flags.nrdo)", {"4   "}},
      {"sele nrdo from flags wher not not exist", {"1   "}},
      {"sele nrdo from flags wher not exist(sele * from dl wher dl.nrdo = flags.nrdo) = .f.",
       {"1   ", "2   "}},
  };
  for (const Case& c : cases) {
    auto r = q(c.sql);
    ASSERT_TRUE(r.is_ok()) << c.sql << ": " << r.error().message;
    EXPECT_EQ(rows(*r), c.rows) << c.sql;
  }
}

// RTRIM, LTRIM, ALLTRIM, UPPER and LOWER of a text column give in a statement what the
// expression library gives: blanks only (an empty text), the code page's letters and a null.
TEST_F(SqlEngine, OneTextFunctionsGiveWhatTheLibraryGives) {
  auto x = std::make_shared<MemorySource>(std::vector<Column>{{"t", ColumnType::of('C', 8)}});
  // As the column holds them: "  Ana", blanks, "a" with breve, "s" with comma below, "A"
  // with breve; a null.
  const std::vector<Value> texts = {C("  Ana   "), C("        "), C("\xE3\xBA\xC3     "),
                                    Value::null(Type::Character)};
  for (const Value& v : texts) x->add_row({v});
  sources.tables["x"] = x;
  for (const char* f : {"RTRIM", "LTRIM", "ALLTRIM", "UPPER", "LOWER"}) {
    SCOPED_TRACE(f);
    auto r = q(fmt::format("sele len({0}(t)) as n, {0}(t) as r, isnull({0}(t)) as z from x", f));
    ASSERT_TRUE(r.is_ok()) << r.error().message;
    ASSERT_EQ(r->rows.size(), texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
      SCOPED_TRACE(i);
      auto want = call_function(f, std::span<const Value>(&texts[i], 1), settings, nullptr);
      ASSERT_TRUE(want.is_ok()) << want.error().message;
      const std::vector<Value>& got = r->rows[i];
      ASSERT_EQ(got[2].logical(), want->is_null());
      if (want->is_null()) continue;
      long long n = -1;
      ASSERT_TRUE(got[0].whole_number(n));
      ASSERT_EQ(static_cast<size_t>(n), want->text().size());
      EXPECT_EQ(got[1].text().substr(0, want->text().size()), want->text());
    }
  }
}

TEST_F(SqlEngine, AnsiOnComparesWholeTexts) {
  settings.ansi = true;
  auto r = q("sele nume from art wher nume = 'Be'");
  ASSERT_TRUE(r.is_ok()) << r.error().message;
  EXPECT_TRUE(r->rows.empty());
  r = q("sele nume from art wher nume = 'Bere'");
  ASSERT_TRUE(r.is_ok());
  EXPECT_EQ(r->rows.size(), 1u);
}

TEST_F(SqlEngine, TextEqualitySeeksTheIndexByPrefix) {
  art->add_row({C("B1"), C("Vin"), N("9")});
  struct Case {
    bool ansi;
    const char* key;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {false, "A", {"A1    ", "A2    ", "A3    "}},
      {false, "B1", {"B1    "}},
      {false, "", {"A1    ", "A2    ", "A3    ", "B1    "}},
      {true, "A", {}},
      {true, "A2  ", {"A2    "}},
      {true, "A2        ", {"A2    "}},
  };
  for (const Case& c : cases) {
    settings.ansi = c.ansi;
    art->prefix_lookups = 0;
    auto r = q("sele artnr from art wher artnr = ?k orde by 1", {{"k", C(c.key)}});
    ASSERT_TRUE(r.is_ok()) << r.error().message;
    EXPECT_EQ(rows(*r), c.rows) << "'" << c.key << "' ansi " << c.ansi;
    EXPECT_EQ(art->prefix_lookups, 1) << c.key;
  }
}

// Conditions on a table's other columns, beside the one it is looked up or scanned by,
// leave out the rows they fail before SQLite reads them: the rows kept are those the rule of
// each comparison admits.
TEST_F(SqlEngine, ConditionsBesideTheLookupKeepTheRowsTheirRuleAdmits) {
  struct Case {
    bool ansi;
    const char* sql;
    Value p;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {false,
       "sele nume from art wher artnr = 'A' and nume = ?p",
       C("Be"),
       {"Bere                "}},
      {true, "sele nume from art wher artnr = 'A2' and nume = ?p", C("Be"), {}},
      {true,
       "sele nume from art wher artnr = 'A2' and nume = ?p",
       C("Bere"),
       {"Bere                "}},
      {false,
       "sele nume from art wher artnr = 'A' and pret = ?p",
       N("4.1"),
       {"Bere                "}},
      {false,
       "sele nume from art wher artnr = 'A' and pret = ?p",
       N("22.000"),
       {"Cafea               "}},
      {false, "sele cant from dl wher nrdo = ?p and artnr = 'A'", C("1"), {"0.100", "0.200"}},
      {false, "sele cant from dl wher nrdo = ?p and ok", C("2"), {}},
      {false, "sele cant from dl wher artnr = 'A1' and nrdo = ?p", C(""), {"0.100", "0.200"}},
  };
  for (const Case& c : cases) {
    settings.ansi = c.ansi;
    auto r = q(std::string(c.sql) + " orde by 1", {{"p", c.p}});
    ASSERT_TRUE(r.is_ok()) << r.error().message;
    EXPECT_EQ(rows(*r), c.rows) << c.sql << " ansi " << c.ansi;
  }
}

// A table whose rows an outer join keeps keeps them whatever the join's condition says of
// them, with or without an index on the column it names.
TEST_F(SqlEngine, AnOuterJoinKeepsItsRowsWhatItsConditionSaysOfThem) {
  struct Case {
    const char* sql;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {"sele a.artnr, d.cant from art a left join dl d on a.artnr = 'A2' and d.artnr = a.artnr",
       {"A1    |.NULL.", "A2    |0.200", "A3    |.NULL."}},
      {"sele a.artnr, d.cant from art a left join dl d on a.nume = 'Bere' and d.artnr = a.artnr",
       {"A1    |.NULL.", "A2    |0.200", "A3    |.NULL."}},
      {"sele a.artnr, d.cant from dl d right join art a on d.artnr = a.artnr and a.nume = 'Apa'",
       {"A1    |0.100", "A1    |0.200", "A2    |.NULL.", "A3    |.NULL."}},
      {"sele a.artnr, d.cant from art a right join dl d on d.artnr = a.artnr and a.artnr = 'A1'",
       {".NULL.|0.200", ".NULL.|10.000", "A1    |0.100", "A1    |0.200"}},
      {"sele a.artnr, d.nrdo from art a full join dl d on d.artnr = a.artnr and a.artnr = 'A2'",
       {".NULL.|1   ", ".NULL.|2   ", ".NULL.|3   ", "A1    |.NULL.", "A2    |1   ",
        "A3    |.NULL."}},
  };
  for (const Case& c : cases) {
    auto r = q(std::string(c.sql) + " orde by 1, 2");
    ASSERT_TRUE(r.is_ok()) << r.error().message;
    EXPECT_EQ(rows(*r), c.rows) << c.sql;
  }
}

// <, >, <=, >= and BETWEEN on texts follow the = rule: with SET ANSI off only as much of the
// left side as the right side is long counts; with ANSI on the shorter side is padded. An
// index range lookup must give the same rows as a scan.
TEST_F(SqlEngine, TextOrderFollowsTheEqualsRuleWithAndWithoutTheIndex) {
  const std::vector<Column> cols{{"cod", ColumnType::of('C', 5)}};
  auto indexed = std::make_shared<CountingSource>(cols);
  auto plain = std::make_shared<MemorySource>(cols);
  for (const char* v : {"2", "1A", "", "10", "1"}) {
    indexed->add_row({C(v)});
    plain->add_row({C(v)});
  }
  indexed->add_index(0);
  sources.tables["ix"] = indexed;
  sources.tables["px"] = plain;
  struct Case {
    bool ansi;
    const char* where;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {false, "cod > '1'", {"2    "}},
      {false, "cod >= '1'", {"1    ", "10   ", "1A   ", "2    "}},
      {false, "cod < '1'", {"     "}},
      {false, "cod <= '1'", {"     ", "1    ", "10   ", "1A   "}},
      {false, "cod < '10'", {"     ", "1    "}},
      {false, "cod <= '1 '", {"     ", "1    "}},
      {false, "cod > '1    x'", {"10   ", "1A   ", "2    "}},
      {false, "cod > ''", {}},
      {false, "cod >= ''", {"     ", "1    ", "10   ", "1A   ", "2    "}},
      {false, "cod < ''", {}},
      {false, "cod betw '1' and '1'", {"1    ", "10   ", "1A   "}},
      {false, "cod betw '10' and '1A'", {"10   ", "1A   "}},
      {false, "cod not betw '1' and '1'", {"     ", "2    "}},
      {false, "cod > '1' and cod <= '2'", {"2    "}},
      {false, "'1' < cod", {"1    ", "10   ", "1A   ", "2    "}},
      {true, "cod > '1'", {"10   ", "1A   ", "2    "}},
      {true, "cod >= '1 '", {"1    ", "10   ", "1A   ", "2    "}},
      {true, "cod < '1'", {"     "}},
      {true, "cod <= '1'", {"     ", "1    "}},
      {true, "cod <= '1    x'", {"     ", "1    "}},
      {true, "cod > ''", {"1    ", "10   ", "1A   ", "2    "}},
      {true, "cod <= ''", {"     "}},
      {true, "cod betw '1' and '1'", {"1    "}},
      {true, "cod betw '' and '10'", {"     ", "1    ", "10   "}},
  };
  for (const Case& c : cases) {
    settings.ansi = c.ansi;
    for (const char* table : {"px", "ix"}) {
      auto r = q(fmt::format("sele cod from {} wher {} orde by 1", table, c.where));
      ASSERT_TRUE(r.is_ok()) << c.where << ": " << r.error().message;
      EXPECT_EQ(rows(*r), c.rows) << table << ": " << c.where << " ansi " << c.ansi;
    }
  }
  EXPECT_GT(indexed->range_lookups, 0) << "text bounds should still use the index";
}

TEST_F(SqlEngine, DeletedRowsAreHiddenWhenSetDeletedIsOn) {
  ASSERT_TRUE(dl->set_deleted(1).is_ok());
  auto all = q("sele cnt(*) from dl");
  settings.deleted = true;
  auto shown = q("sele cnt(*) from dl");
  auto joined = q("sele cnt(*) from art join dl on dl.artnr = art.artnr");
  ASSERT_TRUE(all.is_ok() && shown.is_ok() && joined.is_ok());
  EXPECT_EQ(rows(*all), std::vector<std::string>{"4"});
  EXPECT_EQ(rows(*shown), std::vector<std::string>{"3"});
  EXPECT_EQ(rows(*joined), std::vector<std::string>{"2"});
  settings.deleted = false;
  auto marks = q("sele nrdo, deleted() from dl wher deleted(dl) orde by 1");
  ASSERT_TRUE(marks.is_ok()) << marks.error().message;
  EXPECT_EQ(rows(*marks), std::vector<std::string>{"1   |.T."});
}

TEST_F(SqlEngine, ParametersStayData) {
  const char* hostile = "x';delete from art--";
  art->add_row({C("A5"), C(hostile), N("1")});
  auto r = q("sele artnr from art wher nume = ?a or nume = ?m.b",
             {{"a", C(hostile)}, {"b", C("Z' or '1'='1")}});
  ASSERT_TRUE(r.is_ok()) << r.error().message;
  EXPECT_EQ(rows(*r), std::vector<std::string>{"A5    "});
  EXPECT_EQ(art->row_count(), 4);
  auto dated =
      q("sele nrdo from dl wher data >= ?d and cant < ?n", {{"d", D(2026, 1, 6)}, {"n", N("5")}});
  ASSERT_TRUE(dated.is_ok()) << dated.error().message;
  EXPECT_EQ(rows(*dated), (std::vector<std::string>{"1   ", "2   "}));
}

TEST_F(SqlEngine, AParameterGoneBeforeBindingIsAnError) {
  int asked = 0;
  const ParamValues once = [&](const std::string&) -> std::optional<Value> {
    if (asked++ == 0) return C("A1");
    return std::nullopt;
  };
  auto r = run("sele nume from art wher artnr = ?a", sources, once, settings);
  ASSERT_FALSE(r.is_ok());
  EXPECT_EQ(r.error().number, err::kVariableNotFound);
}

TEST_F(SqlEngine, UpdateWithAJoinWritesTheTarget) {
  auto r = q("update dl set cant = dl.cant * a.pret from art a wher a.artnr = dl.artnr and dl.ok");
  ASSERT_TRUE(r.is_ok()) << r.error().message;
  EXPECT_EQ(r->tally, 2);
  EXPECT_EQ(dl->value(1, 2).display(settings), "0.150");
  EXPECT_EQ(dl->value(2, 2).display(settings), "0.820");
  EXPECT_EQ(dl->value(3, 2).display(settings), "0.200");
}

TEST_F(SqlEngine, DeleteSetsTheMarkAndInsertAppends) {
  auto d = q("delete from dl wher artnr = ?a", {{"a", C("A1")}});
  ASSERT_TRUE(d.is_ok()) << d.error().message;
  EXPECT_EQ(d->tally, 2);
  EXPECT_TRUE(dl->deleted(1));
  EXPECT_TRUE(dl->deleted(3));
  EXPECT_FALSE(dl->deleted(2));
  EXPECT_EQ(dl->row_count(), 4);

  auto i = q("insert into art (artnr, pret) values ('A4', 3.333)");
  ASSERT_TRUE(i.is_ok()) << i.error().message;
  ASSERT_EQ(art->row_count(), 4);
  EXPECT_EQ(art->value(4, 0).text(), "A4    ");
  EXPECT_EQ(art->value(4, 1).text(), std::string(20, ' '));
  EXPECT_EQ(art->value(4, 2).display(settings), "3.33");

  auto s = q("insert into art (artnr, nume) sele artnr, 'din linii' from dl wher nrdo = '3'");
  ASSERT_TRUE(s.is_ok()) << s.error().message;
  EXPECT_EQ(s->tally, 1);
  EXPECT_EQ(art->value(5, 0).text(), "A9    ");
}

TEST_F(SqlEngine, UpdateWithSubqueriesWritesTheTarget) {
  auto r =
      q("update dl set cant = (sele max(pret) from art), nrdo = (sele min(artnr) from art a "
        "wher a.artnr > dl.artnr) wher artnr in (sele artnr from art wher pret > 2)");
  ASSERT_TRUE(r.is_ok()) << r.error().message;
  EXPECT_EQ(r->tally, 1);
  EXPECT_EQ(dl->value(2, 2).display(settings), "22.000");
  EXPECT_EQ(dl->value(2, 0).text(), "A3  ");
  EXPECT_EQ(dl->value(1, 2).display(settings), "0.100");
  EXPECT_EQ(dl->value(1, 0).text(), "1   ");
  EXPECT_EQ(dl->value(4, 2).display(settings), "10.000");
}

TEST_F(SqlEngine, AFailingStatementChangesNothing) {
  // The third row divides by zero: no row may have been written before the error.
  auto r = q("update dl set cant = 1 / (cant - 0.2) wher .t.");
  ASSERT_FALSE(r.is_ok());
  EXPECT_EQ(r.error().number, err::kDivisionByZero);
  EXPECT_NE(r.error().message.find("update dl set"), std::string::npos) << r.error().message;
  EXPECT_EQ(dl->value(1, 2).display(settings), "0.100");

  auto bad = q("update dl set bogus = 1");
  ASSERT_FALSE(bad.is_ok());
  EXPECT_EQ(bad.error().number, err::kFieldNotFound);
  EXPECT_NE(bad.error().message.find("update dl set bogus = 1"), std::string::npos);
}

TEST_F(SqlEngine, ErrorsNameTheStatement) {
  struct Case {
    const char* sql;
    int number;
  };
  const Case cases[] = {
      {"sele nosuch from art", err::kFieldNotFound},
      {"sele nume from art wher", err::kSyntax},
      {"sele * from missing", err::kAliasNotFound},
      {"sele nosuchfn(nume) from art", err::kFunctionNotFound},
  };
  for (const Case& c : cases) {
    auto r = q(c.sql);
    ASSERT_FALSE(r.is_ok()) << c.sql;
    EXPECT_EQ(r.error().number, c.number) << r.error().message;
    EXPECT_NE(r.error().message.find(c.sql), std::string::npos) << r.error().message;
  }
}

// SUM and AVG of a group: its nulls left out, a group of nulls and no rows at all null, and a
// total past the largest decimal an error of the statement.
TEST_F(SqlEngine, SumsAndAveragesLeaveNullsOutAndOverflowIsAnError) {
  auto t = std::make_shared<MemorySource>(std::vector<Column>{{"g", ColumnType::of('C', 1)},
                                                              {"n", ColumnType::of('N', 10, 2)},
                                                              {"big", ColumnType::of('N', 39, 0)}});
  const Value big = Value::numeric(Decimal::from_units(
      static_cast<Decimal::Int>(9'000'000'000'000'000'000ULL) * 10'000'000'000'000'000'000ULL, 0));
  t->add_row({C("a"), N("1.25"), big});
  t->add_row({C("b"), Value::null(Type::Numeric), big});
  t->add_row({C("a"), Value::null(Type::Numeric), N("1")});
  t->add_row({C("a"), N("-2"), N("1")});
  sources.tables["t"] = t;
  struct Case {
    const char* sql;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {"sele g, sum(n), avg(n), cnt(n) from t grou by g orde by g",
       {"a|-0.75|-0.37500000|2", "b|.NULL.|.NULL.|0"}},
      {"sele sum(n), avg(n) from t wher .f.", {".NULL.|.NULL."}},
      {"sele g, sum(big) from t wher g = 'a' grou by g",
       {"a|90000000000000000000000000000000000002"}},
  };
  for (const Case& c : cases) {
    auto r = q(c.sql);
    ASSERT_TRUE(r.is_ok()) << c.sql << ": " << r.error().message;
    EXPECT_EQ(rows(*r), c.rows) << c.sql;
  }
  auto over = q("sele sum(big) from t");
  ASSERT_FALSE(over.is_ok());
  EXPECT_EQ(over.error().number, err::kNumericOverflow);
}

TEST_F(SqlEngine, WidthsLeftToTheDataTakeTheWidest) {
  auto r = q("sele allt(nume) as n, val(allt(artnr) + '.25') from art");
  ASSERT_TRUE(r.is_ok()) << r.error().message;
  EXPECT_EQ(r->columns[0].type, ColumnType::of('C', 5));
  EXPECT_EQ(r->rows[0][0].text(), "Apa  ");
  EXPECT_EQ(r->columns[1].type.type, 'N');
}

}  // namespace
}  // namespace rt::sql
