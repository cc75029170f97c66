/*
 * Checks the lookup's grouped query and column declarations without a server. The field list is
 * first compared as text, then the whole query runs over small dbf tables in a temporary
 * directory, and last the columns are compared by caption and write permission. The expected query
 * results rest on the rows that the ArticleQueryLocal fixture inserts, so changing those rows
 * changes the figures.
 */
#include "ui/grid/lookups/article_lookup.h"

#include <gtest/gtest.h>

#include "lib/messages/scripted_messages.h"
#include "runtime/dbf/table.h"
#include "runtime/session/session.h"
#include "testing/temp_dir.h"
#include "ui/base/forms/test_app.h"
#include "ui/grid/query/grid_query.h"

namespace grid {
namespace {

rt::Value txt(std::string s) { return rt::Value::character(std::move(s)); }
rt::Value num(int n) { return rt::Value::numeric(rt::Decimal(n)); }

// The columns of the lookup that take part in the grouping.
const std::vector<SqlColumn> kColumns = {{"fmdc", "dema", "Denumire articol"},
                                         {"fmdc", "cath", "Caracteristici"},
                                         {"stoc", "lot", "Lot"},
                                         {"stoc", "prun", "PretGest"},
                                         {"stoc", "stoc", "Stoc"},
                                         {"lpk", "lopa", "LocPas"},
                                         {"fmdc", "artnr", "Cod"}};

// Collects one field of all records in cursor order and leaves the cursor on its last record. A
// missing cursor or an unreadable field gives a text in angle brackets, which shows the reason in
// the failed comparison. Decimals stay as the cursor writes them; numbers() trims them.
std::vector<std::string> column(rt::Session& session, std::string_view cursor,
                                std::string_view field) {
  std::vector<std::string> out;
  rt::WorkArea* c = session.area(cursor);
  if (c == nullptr) return {"<no cursor>"};
  for (uint32_t r = 1; r <= c->reccount(); ++r) {
    EXPECT_TRUE(c->go(r));
    auto v = c->value(field);
    if (!v) return {"<" + v.error().message + ">"};
    std::string s = v->is_text() ? v->text() : v->number().to_string();
    while (!s.empty() && s.back() == ' ') s.pop_back();
    out.push_back(s);
  }
  return out;
}

// Numbers as written by the cursor, without trailing zeros of the decimals.
std::vector<std::string> numbers(std::vector<std::string> v) {
  for (std::string& s : v) {
    // A whole number is left alone, since cutting its zeros would turn "10" into "1".
    if (s.find('.') == std::string::npos) continue;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  return v;
}

// The rewrite keeps the order of the fields and passes the name and article number through
// unchanged. The batch becomes a literal of three blanks, and the price tests the summed stock
// with `#` (not equal) before dividing by it. The closing blank of the list has to survive, as the
// comparison is exact.
TEST(ArticleQueryFields, StockSumsPlacesCountAndTheWeightedPrice) {
  EXPECT_EQ(article_query_fields("select nm.dema,st.lot,st.prun,st.stoc,lpk.lopa,nm.artnr "),
            "select nm.dema,'   ' as lot,"
            "cast(round(iif(sum(st.stoc)#0,sum(st.stoc*st.prun)/sum(st.stoc),avg(st.prun)),4) "
            "as decimal(14,4)) as prun,"
            "cast(sum(st.stoc) as decimal(14,3)) as stoc,count(*) as lopa,nm.artnr ");
  // The trailing blank is part of the caption.
  EXPECT_EQ(article_stock_caption(true), "STOC <> 0 ");
  EXPECT_EQ(article_stock_caption(false), "STOC");
}

// Builds the article, stock and place tables as local dbf files, each opened under the alias that
// the column list names as its table. It starts from empty tables for each test, as gtest creates
// a new fixture object every time.
class ArticleQueryLocal : public tst::TempDirTest {
 protected:
  void SetUp() override {
    make("fmdc.dbf", {{"artnr", 'C', 6, 0}, {"dema", 'C', 20, 0}, {"cath", 'C', 10, 0}},
         {{txt("A1"), txt("bere"), txt("")}, {txt("A2"), txt("apa"), txt("")}});
    // A1 has three stock rows, which exercise the weighted price; the two rows of A2 are all 0 and
    // exercise the plain average.
    make("stoc.dbf",
         {{"artnr", 'C', 6, 0},
          {"tl", 'C', 2, 0},
          {"lp", 'N', 5, 0},
          {"lot", 'C', 5, 0},
          {"stoc", 'N', 10, 2},
          {"prun", 'N', 10, 2}},
         {{txt("A1"), txt("G1"), num(1), txt(""), num(2), num(10)},
          {txt("A1"), txt("G1"), num(2), txt(""), num(3), num(20)},
          {txt("A1"), txt("G1"), num(3), txt(""), num(5), num(30)},
          {txt("A2"), txt("G1"), num(1), txt(""), num(0), num(4)},
          {txt("A2"), txt("G1"), num(2), txt(""), num(0), num(8)}});
    // One place for each tl and lp pair used in `stoc`, so that a stock row is counted once.
    make("lpk.dbf", {{"tl", 'C', 2, 0}, {"lp", 'N', 5, 0}, {"lopa", 'C', 5, 0}},
         {{txt("G1"), num(1), txt("P1")},
          {txt("G1"), num(2), txt("P2")},
          {txt("G1"), num(3), txt("P3")}});
  }
  // Creates one table and inserts its rows. Values are matched to fields by position, so a row
  // must not have more values than there are fields. A failed ASSERT leaves only this function:
  // SetUp goes on with the next table, but gtest then skips the test body.
  void make(const std::string& name, const std::vector<rt::dbf::FieldSpec>& fields,
            const std::vector<std::vector<rt::Value>>& rows) {
    // The alias is the file name up to the dot: "fmdc.dbf" gives "fmdc".
    const std::string alias = name.substr(0, name.find('.'));
    auto a = session.create_table(file(name), fields, alias);
    ASSERT_TRUE(a) << a.error().message;
    for (const auto& row : rows) {
      rt::NameValues nv;
      for (size_t i = 0; i < row.size(); ++i) nv.emplace_back(fields[i].name, row[i]);
      ASSERT_TRUE(session.insert_into(alias, nv));
    }
  }
  rt::Session session;
  lib::ScriptedMessages messages;
};

TEST_F(ArticleQueryLocal, OneLinePerArticleWithSummedStockAndWeightedPrice) {
  SqlParts p;
  // An empty result means no table was left out of the joins.
  EXPECT_TRUE(article_mksqls(p, kColumns, false, messages, "m.artnr").empty());
  GridQuery q("frmgkdex", dir());
  LocalRunner runner(session);
  auto r = q.fill(runner, p, "", messages);
  ASSERT_TRUE(r) << r.error().message << "\n" << statement(p);
  EXPECT_EQ(column(session, "_frmgkdex", "dema"), (std::vector<std::string>{"apa", "bere"}));
  // Stock of "bere" is 2 + 3 + 5 = 10. Its price below is (20 + 60 + 150) / 10 = 23, and that of
  // "apa" is (4 + 8) / 2 = 6.
  EXPECT_EQ(numbers(column(session, "_frmgkdex", "stoc")), (std::vector<std::string>{"0", "10"}));
  // All stock at zero: the plain average of the prices.
  EXPECT_EQ(numbers(column(session, "_frmgkdex", "prun")), (std::vector<std::string>{"6", "23"}));
  // Joined rows are counted whatever their stock, so "apa" still has 2 places with nothing in
  // them.
  EXPECT_EQ(numbers(column(session, "_frmgkdex", "lopa")), (std::vector<std::string>{"2", "3"}));

  // Zero stocks hidden: the article with none goes.
  SqlParts hidden;
  article_mksqls(hidden, kColumns, true, messages, "m.artnr");
  // The separate name keeps this result in a cursor of its own.
  GridQuery q2("frmgkdex2", dir());
  ASSERT_TRUE(q2.fill(runner, hidden, "", messages));
  EXPECT_EQ(column(session, "_frmgkdex2", "dema"), (std::vector<std::string>{"bere"}));
}

// Which columns the lookup declares writable for a user level (lower levels have more
// rights), and which the settings add.
TEST(ArticleLookupColumns, WritableByLevelAndAddedBySettings) {
  // Qt needs its application object before the first widget, and FrmgKdex is built inside the
  // lambda below.
  ui::test::app();
  rt::Session session;
  HostRegistry hosts;
  lib::ScriptedMessages messages;
  ui::FormEnv env;
  env.messages = &messages;
  // Builds a new form per call, so that the declarations of one case do not add to another. The
  // result lists the captions in declared order, with "+" after the writable ones, and one
  // comparison thus covers presence, order and permission.
  auto writable = [&](int level, const ArticleLookupSettings& s) {
    FrmgKdex form(env, session, hosts);
    form.declare_columns(s, level);
    std::string out;
    for (const auto& row : form.a.rows()) out += row.caption + (row.writable ? "+ " : " ");
    return out;
  };
  // Default settings at level 3: names, measures, packing and type are writable, while the selling
  // prices and their currencies are not yet.
  EXPECT_EQ(writable(3, {}),
            "Denumire articol+ Caracteristici+ PretGest Stoc dt_rec Masa+ Volum+ UMas PretVanz "
            "valuta PretV1 v1vta LocPas Cutie+ Bax+ Palet+ Tip+ Den_alternativa Cod barcod ");
  // From level 4 on the test expects no writable column, so no "+" may appear.
  EXPECT_EQ(writable(4, {}).find('+'), std::string::npos);
  const std::string two = writable(2, {});
  // Level 2 adds the selling prices and currencies to the writable columns.
  EXPECT_NE(two.find("PretVanz+ valuta+ PretV1+ v1vta+ "), std::string::npos);
  ArticleLookupSettings all;
  all.surubdb = all.islot = all.lppalet = all.codart = all.bravon = true;
  // With "ia" the `prvp` column joins those the switches add, and `dt_rec` goes because lppalet is
  // on. Level 4 keeps the "+" marks out, so the text shows only which columns exist and where the
  // added ones stand.
  all.pvar = "ia";
  EXPECT_EQ(writable(4, all),
            "din Denumire articol Caracteristici Lot PretGest Stoc Masa Volum UMas PretVanz "
            "valuta PretV1 v1vta LocPas Cutie Bax Palet Tip Den_alternativa Cod prvp codart "
            "barcod umsec umcoef ");
}

}  // namespace
}  // namespace grid
