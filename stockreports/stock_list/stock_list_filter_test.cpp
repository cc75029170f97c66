/*
 * Checks the filter by running its statements on local tables in a temporary folder and comparing
 * the rows, and checks the list's rules by calling them directly with small inputs. The filters
 * here are all of the Native kind, so scmd turns quick filters into WHERE tests and reads the
 * stock from the alias stoc. In StockListLocal, query pairs condition with scmd, and rows gives
 * texts that begin with the article number and end with the stock.
 */
#include "stockreports/stock_list/stock_list_filter.h"

#include <gtest/gtest.h>

#include "lib/values/text_helpers.h"
#include "lists/flt/test_filter_container.h"
#include "stockreports/stock_list/stock_at_date.h"
#include "stockreports/stock_list/stock_list_fixture.h"
#include "testing/temp_dir.h"

namespace stock {
namespace {

// Each test gets its own session over freshly written tables, so a test may change fismat or swap
// the stock alias without touching the others.
class StockListLocal : public tst::TempDirTest {
 protected:
  void SetUp() override {
    folder_ = dir().string();
    test::write_local(test::list_firm(), folder_, s_);
    test::write_local_places(folder_, s_);
  }
  rt::Result<lists::ListRows> query(FltLs& o) {
    auto values = o.condition();
    if (!values) return values.error();
    lists::LocalListSource src(s_);
    return src.select(o.scmd(), *values);
  }
  // Uses EXPECT because ASSERT can't stand in a function that returns a value; a failed query
  // prints its statement and then counts as no rows.
  std::vector<std::string> rows(FltLs& o) {
    auto r = query(o);
    EXPECT_TRUE(r) << (r ? "" : r.error().message) << "\n" << o.scmd();
    return r ? test::row_texts(*r) : std::vector<std::string>{};
  }

  rt::Session s_;
  std::string folder_;
};

TEST_F(StockListLocal, EmptyUntilBootedThenEveryRowByNameAndArticle) {
  FltLs o(sql::ServerKind::Native, false, false);
  EXPECT_TRUE(rows(o).empty());
  // Set directly, with no setter and so no rebuild: scmd looks at booted itself each time it is
  // called.
  o.booted = true;
  // CUI, DIBLU, SCANDURA, SURUB M8 (100 before 103), AMBALAJ first.
  EXPECT_EQ(rows(o), (std::vector<std::string>{"105 1 1.0 0", "101 1 3.0 15", "104 1 2.0 1",
                                               "104 1 4.0 -1", "102 1 1.0 7", "100 1 2.5 9",
                                               "100 2 2.5 2", "100 1 3.0 5", "103 1 3.5 4"}));
  // Rows count from 0, so row 1 is article 101. nr is the constant 0 of the statement, and ultfur
  // shows the empty text that NVL gives a row without a supplier.
  auto r = query(o);
  ASSERT_TRUE(r);
  EXPECT_EQ(lib::trimmed(r->at(1, "lopa").text()), "DEPOZIT");
  EXPECT_EQ(lib::trimmed(r->at(1, "grupa").text()), "FIER");
  EXPECT_EQ(r->at(1, "nr").number().to_string(0), "0");
  EXPECT_EQ(lib::trimmed(r->at(1, "ultfur").text()), "");
  std::vector<std::string> names;
  for (const auto& c : r->columns) names.push_back(c.name);
  std::vector<std::string> expected;
  for (const ListColumn& c : o.columns()) expected.push_back(c.name);
  EXPECT_EQ(names, expected);
}

TEST_F(StockListLocal, ZeroStockVatAndQuickFilters) {
  FltLs o(sql::ServerKind::Native, false, false);
  int queries = 0;
  o.on_hrefr = [&] { ++queries; };
  o.booted = true;
  o.set_stz(0);
  // One change of a box means one query, though flx_check sets the text more than once: booted is
  // off until the final one.
  EXPECT_EQ(queries, 1);
  EXPECT_EQ(rows(o).size(), 8u) << "the zero row of 105 is gone";
  o.set_stz(1);
  EXPECT_EQ(rows(o).size(), 9u);
  // Articles carry no VAT in the fixture: 0 keeps all, 19 none; a new value changes no text.
  o.tva = rt::Decimal(19);
  o.set_fltva(1);
  EXPECT_TRUE(rows(o).empty());
  const int before = queries;
  const std::string text = o.flt();
  o.tva = rt::Decimal(0);
  EXPECT_EQ(o.flt(), text);
  EXPECT_EQ(queries, before);
  EXPECT_EQ(rows(o).size(), 9u) << "the next query takes the new value";
  o.set_fltva(0);
  // A quick filter on a result column, bound: a quote in the value is only a value.
  o.set_quick_filters({{"lopa", "=", rt::Value::character("MAGAZIN")}});
  EXPECT_NE(o.flt().find(" HAVING lopa = ?ls_q1"), std::string::npos) << o.flt();
  EXPECT_EQ(rows(o), (std::vector<std::string>{"100 2 2.5 2"}));
  o.set_stz(0);
  // rebuild writes the quick filters anew after the changed fragment, and "1 = 1" is no longer
  // needed.
  EXPECT_EQ(o.flt(), "st.stoc <> 0 HAVING lopa = ?ls_q1");
  o.set_quick_filters({{"dema", "=", rt::Value::character("CUI' OR 1=1 --")}});
  EXPECT_TRUE(rows(o).empty());
}

TEST_F(StockListLocal, GroupingOrderAndFlags) {
  FltLs o(sql::ServerKind::Native, false, false);
  o.booted = true;
  struct Case {
    const char* label;
    std::vector<GroupingRow> list;
    std::string oby;
    GroupFlags flags;
    std::vector<std::string> rows;
  };
  const std::vector<GroupingRow> group_first = {{"grupa", true}, {"loc pastrare", true}};
  const Case cases[] = {
      {"grupa above loc pastrare",
       group_first,
       "GRUPA,lopa",
       {false, true, true, false},
       {"101 1 3.0 15", "104 1 2.0 1", "104 1 4.0 -1", "100 1 2.5 9", "100 1 3.0 5", "103 1 3.5 4",
        "100 2 2.5 2", "105 1 1.0 0", "102 1 1.0 7"}},
      {"only the second position",
       {{"grupa", false}, {"loc pastrare", true}},
       "lopa",
       {false, false, true, false},
       {"105 1 1.0 0", "101 1 3.0 15", "104 1 2.0 1", "104 1 4.0 -1", "102 1 1.0 7", "100 1 2.5 9",
        "100 1 3.0 5", "103 1 3.5 4", "100 2 2.5 2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::vector<std::string> selected;
    for (const GroupingRow& r : c.list)
      if (r.selected) selected.push_back(r.label);
    struct Grp : lists::GrpContainer {
      std::vector<std::string> labels;
      std::vector<std::string> selected_labels() const override { return labels; }
    } grp;
    grp.labels = selected;
    o.c_grp = &grp;
    o.grx_check();
    // grp ends with this pass of the loop, so the filter must not keep its address.
    o.c_grp = nullptr;
    EXPECT_EQ(o.oby, c.oby);
    // The flags go by position in the dialog, not among the selected labels: in the second case
    // loc pastrare is the only choice but still sets g21, not g11.
    const GroupFlags f = grouping_flags(c.list);
    EXPECT_EQ(f.g11, c.flags.g11);
    EXPECT_EQ(f.g12, c.flags.g12);
    EXPECT_EQ(f.g21, c.flags.g21);
    EXPECT_EQ(f.g22, c.flags.g22);
    EXPECT_EQ(rows(o), c.rows);
  }
}

TEST_F(StockListLocal, MinimumQuantitySumsTheArticlesRows) {
  FltLs o(sql::ServerKind::Native, false, false);
  o.booted = true;
  ASSERT_TRUE(s_.select("fismat"));
  // Gives only article 100 a new minimum; 16 is exactly its stock, so the result also proves that
  // the limit itself is included.
  rt::Scope only_100 = rt::Scope::all();
  only_100.for_cond = "artnr = 100";
  ASSERT_TRUE(s_.area("fismat")->replace({{"cmin", test::n("16")}}, only_100));
  o.set_cmn(1);
  // 100 holds 9 + 2 + 5 = 16 <= 16; 104 holds 0 <= 0; 105 holds 0 <= 0.
  EXPECT_EQ(rows(o), (std::vector<std::string>{"105 1 1.0 0", "104 1 2.0 1", "104 1 4.0 -1",
                                               "100 1 2.5 9", "100 2 2.5 2", "100 1 3.0 5"}));
}

TEST_F(StockListLocal, AtADateTheStockAliasHoldsTheSessionsStocx) {
  const std::string sp = folder_ + "/slot/";
  std::filesystem::create_directories(sp);
  StocxInput in;
  in.dpath = folder_ + "/";
  in.spath = sp;
  in.datx = test::d("2026-01-11").date();
  // The alias must be free before stocx can be opened under the name that the local statement
  // reads.
  ASSERT_TRUE(s_.close("stoc"));
  ASSERT_TRUE(recalc_stocx(s_, in));
  rt::UseOptions u;
  u.alias = "stoc";
  u.in = 0;
  ASSERT_TRUE(s_.use(stocx_path(sp), u));
  // at_date doesn't change the local table name: stock_table still gives stoc, and the alias
  // decides which stock that is.
  FltLs o(sql::ServerKind::Native, true, false);
  o.booted = true;
  o.set_stz(0);
  // Against the current stock, 101 stands at 5 instead of 15 and the first row of 100 at 11
  // instead of 9.
  EXPECT_EQ(rows(o),
            (std::vector<std::string>{"101 1 3.0 5", "104 1 2.0 1", "104 1 4.0 -1", "102 1 1.0 7",
                                      "100 1 2.5 11", "100 1 3.0 5", "103 1 3.5 4"}));
}

TEST(StockListRules, ASecondPickUnderTheSameConditionRunsTheListAgain) {
  FltLs o(sql::ServerKind::Native, false, false);
  lists::test::PlainContainer c;
  lists::afterinit(o, c);
  // hrefr calls its host only once booted, so this must come before the picks.
  o.booted = true;
  const lists::test::TwoPicks t = lists::test::pick_two_groups(o, c);
  ASSERT_TRUE(t.picked);
  // The first pick turns the typed form exact: a new text, which re-queries.
  EXPECT_GE(t.first_requeries, 1);
  // The second keeps the text: only the list's refresh reads the new value.
  EXPECT_EQ(t.second_text, t.first_text);
  EXPECT_EQ(o.grup, 2);
  EXPECT_EQ(t.second_requeries, t.first_requeries + 1);
}

TEST(StockListRules, ReportChoice) {
  struct Case {
    PrintChoice c;
    const char* report;
  };
  // The flags stand in the order li, fr, ce, ofp. The table pins who wins: fr over ce, ce over
  // variant "a", ofp over fr, and li over everything. "ik" is neither "ia" nor a variant starting
  // with "a", so it gets the plain layout.
  const Case cases[] = {
      {{false, true, true, false, ""}, "listo"},
      {{false, true, false, false, "ia"}, "listo"},
      {{false, false, true, false, "ia"}, "lstoccia"},
      {{false, false, true, false, ""}, "listocc"},
      {{false, false, true, false, "a"}, "listocc"},
      {{false, false, false, false, "a"}, "listoca"},
      {{false, false, false, false, "av"}, "listoca"},
      {{false, false, false, false, "ia"}, "listocia"},
      {{false, false, false, false, ""}, "listoc"},
      {{false, false, false, false, "ik"}, "listoc"},
      {{false, false, false, true, ""}, "ofp"},
      {{false, true, false, true, ""}, "ofp"},
      {{true, true, true, true, "ia"}, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(stock_report(c.c), c.report)
        << c.c.pvar << " li" << c.c.li << " fr" << c.c.fr << " ce" << c.c.ce << " ofp" << c.c.ofp;
}

TEST(StockListRules, AcceptedVatValues) {
  // alt carries a value but not an accepted name, and ntva0, ktva0 and ktva3 are left out to show
  // that absent names are no error.
  const std::vector<NamedRate> rates = {{"ntva1", rt::Decimal(19)},
                                        {"ntva", rt::Decimal(9)},
                                        {"ktva", rt::Decimal(5)},
                                        {"alt", rt::Decimal(24)}};
  EXPECT_TRUE(tva_accepted(rt::Decimal(0), rates));
  EXPECT_TRUE(tva_accepted(rt::Decimal(19), rates));
  EXPECT_TRUE(tva_accepted(rt::Decimal(5), rates));
  EXPECT_FALSE(tva_accepted(rt::Decimal(24), rates)) << "a rate of another name";
  EXPECT_FALSE(tva_accepted(rt::Decimal(11), rates)) << "ntva0 is missing: not accepted";
}

TEST(StockListRules, RowNumbersAndMarks) {
  // An article with three rows between two others.
  const std::vector<int64_t> artnr = {7, 100, 100, 100, 9};
  const std::vector<int> nr = row_numbers(artnr);
  EXPECT_EQ(nr, (std::vector<int>{1, 1, 2, 3, 1}));
  // The steps below build on each other's marks. Index 3 is the last row of 100 and marks indexes
  // 1 to 3; index 2 has number 2 and clears itself; index 1 has number 1 and clears what is left.
  std::vector<bool> marks(5, false);
  set_mark(marks, artnr, nr, 3, true);
  EXPECT_EQ(marks, (std::vector<bool>{false, true, true, true, false})) << "the third marks all";
  set_mark(marks, artnr, nr, 2, false);
  EXPECT_EQ(marks, (std::vector<bool>{false, true, false, true, false})) << "the second alone";
  set_mark(marks, artnr, nr, 1, false);
  EXPECT_EQ(marks, (std::vector<bool>{false, false, false, false, false})) << "the first: all";
}

TEST(StockListRules, SalePriceInLeiAndStockDate) {
  const rt::Decimal prva = rt::Decimal::parse("2.5").value();
  const rt::Decimal curs = rt::Decimal::parse("4.9731").value();
  // 2.5 * 4.9731 = 12.43275, with no rounding to two places.
  EXPECT_EQ(lspvft(prva, "EUR", curs, "", "").to_string(5), "12.43275");
  EXPECT_EQ(lspvft(prva, "", curs, "", "").to_string(1), "2.5");
  EXPECT_EQ(lspvft(prva, "USD", std::nullopt, "", "").to_string(1), "2.5") << "unknown currency";
  // The place type is trimmed, so "c " counts as c; the next line shows that variant ic alone
  // doesn't stop the conversion.
  EXPECT_EQ(lspvft(prva, "EUR", curs, "ic", "c ").to_string(1), "2.5") << "stock at a client";
  EXPECT_EQ(lspvft(prva, "EUR", curs, "ic", "").to_string(5), "12.43275");
  const rt::Date today = test::d("2026-03-15").date();
  EXPECT_EQ(stock_date(test::d("2026-01-20").date(), today), test::d("2026-01-20").date());
  // 15 March less 15 days; the line before shows that a date that was found wins even when it lies
  // weeks back.
  EXPECT_EQ(stock_date(std::nullopt, today), test::d("2026-02-28").date());
}

}  // namespace
}  // namespace stock
