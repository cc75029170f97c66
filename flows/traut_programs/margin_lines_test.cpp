/*
 * Tests the price formulas, the list's cell checks and the writing of traut rows into a local
 * firm's tables. The writing tests follow one order: receipts put articles in stock, start opens
 * the sale, traut is filled, and the runner's uaction drives the program. Results are then read
 * back from the live lines, headers and stock, not from the program. The order matters because
 * receipt and start both replace the document in the firm's state.
 */
#include "flows/traut_programs/margin_lines.h"

#include <gtest/gtest.h>

#include "flows/traut_programs/test_traut_firm.h"
#include "flows/traut_programs/tsts.h"

namespace flows {
namespace {

using rt::Decimal;
using rt::Value;
using test::dec;

// A row of reva_ / reco_: article, quantity, management price, sale price, source document.
rt::NameValues row_of(int artnr, const char* cant, const char* prgest = "2", const char* prva = "5",
                      int nd = 0) {
  // The source fields ft and fd are filled only for a nonzero nd, so by default a row names no
  // source document.
  return {{"artnr", Value::numeric(artnr)},
          {"tl", Value::character("  ")},
          {"lp", Value::numeric(1)},
          {"cant", Value::numeric(dec(cant))},
          {"tva", Value::numeric(19)},
          {"prgest", Value::numeric(dec(prgest))},
          {"prva", Value::numeric(dec(prva))},
          {"lot", Value::character("")},
          {"ft", Value::character(nd ? "re" : "")},
          {"fd", Value::character(nd ? "NI" : "")},
          {"nd", Value::numeric(nd)}};
}

// The last two cases run one margin both ways: 3 to 4 gives 33.33, and 3 * 1.3333 = 3.9999 rounds
// back to 4.00.
TEST(MarginChecks, MarginPriceAndDiscountToTheCent) {
  struct Case {
    const char* what;
    Decimal got;
    const char* want;
  };
  const Case cases[] = {
      {"margin 25 on 8.00", margin_price(dec("8.00"), dec("25")), "10.00"},
      {"price 9.00 on 8.00", price_margin(dec("8.00"), dec("9.00")), "12.50"},
      {"price 9.00 on list 10.00", list_discount(dec("9.00"), dec("10.00")), "10.00"},
      {"no management price", price_margin(Decimal(), dec("9.00")), "0.00"},
      {"no list price", list_discount(dec("9.00"), Decimal()), "0.00"},
      {"a third", price_margin(dec("3"), dec("4")), "33.33"},
      {"margin 33.33 on 3", margin_price(dec("3"), dec("33.33")), "4.00"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got.to_string(2), c.want) << c.what;
}

class MarginLinesTest : public ::testing::Test, public test::TrautFirm {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(make()); }
  MarginLinesProgram program(bool reco, const char* name) {
    // Copied into a string that the lambda owns, since the program calls it later. The window
    // pointer is null, so "detalii" passes without showing a list.
    std::string full = name;
    return MarginLinesProgram(reco, MarginDeps{&chain, nullptr, [full] { return full; }});
  }
};

TEST_F(MarginLinesTest, TheListsCellChecksRecomputeTheLinkedColumns) {
  traut({row_of(10, "1", "8", "0")});
  // row_of has no list price, so it is set here on the row; without it the discount would stay 0.
  auto s1 = s().area("traut")->replace({{"prlistl", Value::numeric(10)}});
  ASSERT_TRUE(s1);
  const ProgramList p = reva_list("reva_p");
  EXPECT_EQ(p.layout, "_reva_p");
  EXPECT_EQ(p.title, "apasati ESC pt a continua..");
  // 8 * 1.25 = 10.00, which equals the list price, hence the discount of 0.00.
  ASSERT_TRUE(list_edit(s(), "traut", p, 1, "padaos", Value::numeric(25)));
  EXPECT_EQ(row(1)["prva"].number().to_string(2), "10.00");
  EXPECT_EQ(row(1)["redu"].number().to_string(2), "0.00");
  // The other direction: (9 - 8) / 8 gives 12.50, and 1 - 9 / 10 gives a discount of 10.00.
  ASSERT_TRUE(list_edit(s(), "traut", p, 1, "prva", Value::numeric(dec("9"))));
  EXPECT_EQ(row(1)["padaos"].number().to_string(2), "12.50");
  EXPECT_EQ(row(1)["redu"].number().to_string(2), "10.00");
  // The a/r list leaves the discount alone; a read-only column is refused.
  const ProgramList a = reva_list("reva_a");
  // Price 8 equals the management price, so the margin falls to 0.00. The discount would be 20.00
  // if recomputed; the 10.00 left from the edit before shows that this list's check does not touch
  // it.
  ASSERT_TRUE(list_edit(s(), "traut", a, 1, "prva", Value::numeric(dec("8"))));
  EXPECT_EQ(row(1)["padaos"].number().to_string(2), "0.00");
  EXPECT_EQ(row(1)["redu"].number().to_string(2), "10.00");
  EXPECT_FALSE(list_edit(s(), "traut", a, 1, "prgest", Value::numeric(1)));
  EXPECT_EQ(reco_list("reco_x").columns.size(), 4u);
}

TEST_F(MarginLinesTest, TheEnginesWindowedDispatchWritesEachLiveRowOnceAtItsOwnPrice) {
  receipt({10, 20});
  start("va", "FA", 7);
  // Differs from the rows' blank lot on purpose of contrast: reva_ takes the lot from the row, not
  // from the form.
  firm.state.line.lot = "L1";
  traut({row_of(10, "2", "2", "3.5"), row_of(20, "1", "2", "4"), row_of(10, "1")});
  // The third row would sell one more of article 10; marked deleted, it must leave no line and no
  // stock movement.
  delete_row(3);
  MarginLinesProgram p = program(false, "reva_a");
  // A new document: addfsd1, the header, addfsd2, then the lines.
  auto r = runner->uaction(p);
  ASSERT_TRUE(r.ok) << r.message;
  auto va = lines("va");
  ASSERT_EQ(va.size(), 2u);
  EXPECT_EQ(va[0]["artnr"].number(), Decimal(10));
  EXPECT_EQ(va[0]["cant"].number(), Decimal(2));
  EXPECT_EQ(va[0]["prun"].number(), Decimal(2));
  EXPECT_EQ(va[0]["prva"].number().to_string(2), "3.50");
  EXPECT_EQ(va[1]["artnr"].number(), Decimal(20));
  // Each receipt brought in 10, so selling 2 and 1 leaves 8 and 9. A line written twice would show
  // here as well as in the line count.
  EXPECT_EQ(stock_at(10, 1), Decimal(8));
  EXPECT_EQ(stock_at(20, 1), Decimal(9));
  EXPECT_TRUE(runner->context().ok);
  // The line table stands on the document.
  EXPECT_EQ(lib::trimmed(traut_text(*s().area("tran"), "fetr")), "va");
  // The words of the dispatch alone write nothing.
  for (const char* word : {"addfsd1", "addfsd2", "sel", "detalii"})
    EXPECT_TRUE(p.action(word, runner->context()).ok) << word;
  EXPECT_EQ(lines("va").size(), 2u);
  EXPECT_TRUE(firm.differences().empty());
}

TEST_F(MarginLinesTest, ARefusedStockStepIsNotRecordedAndTheOthersAre) {
  receipt({10});
  start("va", "FA", 7);
  // Article 99 has no receipt, so its stock step is refused. It comes first to show that the row
  // after it is still written.
  traut({row_of(99, "1"), row_of(10, "1")});
  MarginLinesProgram p = program(true, "reco_");
  auto r = runner->uaction(p);
  // A refused row does not fail the run: the result stays ok and the user learns of it from the
  // message checked below.
  ASSERT_TRUE(r.ok) << r.message;
  auto va = lines("va");
  ASSERT_EQ(va.size(), 1u);
  EXPECT_EQ(va[0]["artnr"].number(), Decimal(10));
  EXPECT_TRUE(shown_prefix("Pozitii neinregistrate: 1 din 2"));
  EXPECT_TRUE(firm.differences().empty());
}

TEST_F(MarginLinesTest, SourceLinkedLinesFollowTheChainRule) {
  const int a = receipt({10});
  const int b = receipt({20});
  start("va", "FA", 7);
  // Read right after start, while the state's document is the new sale; the receipts made above
  // had their own numbers there.
  const int va = static_cast<int>(firm.state.doc.nrdo.round(0).to_int64());
  // Two sources, and one without a header.
  traut(
      {row_of(10, "1", "2", "5", a), row_of(20, "1", "2", "5", b), row_of(10, "1", "2", "5", 77)});
  MarginLinesProgram p = program(true, "reco_");
  auto r = runner->uaction(p);
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(lines("va").size(), 3u);
  // The new document links to itself and both receipts link to it, so the three share one key. The
  // third row's missing source adds no header, yet its line is written.
  EXPECT_EQ(header("va", "FA", va)->link, key("va", "FA", va));
  EXPECT_EQ(header("re", "NI", a)->link, key("va", "FA", va));
  EXPECT_EQ(header("re", "NI", b)->link, key("va", "FA", va));
  EXPECT_FALSE(header("re", "NI", 77));
}

TEST_F(MarginLinesTest, ASourceWithoutAHeaderLinksOnlyTheNewDocument) {
  receipt({10});
  start("va", "FA", 7);
  const int va = static_cast<int>(firm.state.doc.nrdo.round(0).to_int64());
  traut({row_of(10, "1", "2", "5", 77)});
  MarginLinesProgram p = program(true, "reco_");
  ASSERT_TRUE(runner->uaction(p).ok);
  EXPECT_EQ(header("va", "FA", va)->link, key("va", "FA", va));
  // The receipt is in the table but no row names it, so its link must stay empty.
  EXPECT_EQ(header("re", "NI", 1)->link, "");
}

TEST_F(MarginLinesTest, TheRegistryNamesTheThreePrograms) {
  trans::AutoDocRegistry registry;
  add_text_programs(registry, TextProgramsDeps{&chain, nullptr, nullptr, [] { return "reva_p"; }});
  // The registry is asked for "reva_p" although the program was added as "reva_", so this also
  // checks that a full program name finds its registered one. The programs are only made, never
  // run, so the null windows do not matter.
  for (const char* name : {"tsts_", "reva_p", "reco_"}) EXPECT_TRUE(registry.make(name)) << name;
}

}  // namespace
}  // namespace flows
