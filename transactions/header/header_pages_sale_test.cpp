/*
 * Checks the rules of the sale and client-order headers by calling the functions directly on plain
 * values and hand-made documents, without an engine or a session. Most tests run a small table and
 * print the failing row's input, so a broken rule can be traced to its case. Where the two pages
 * differ, the same input is put to both.
 */
#include "transactions/header/header_pages_sale.h"

#include <gtest/gtest.h>

#include "transactions/lines/prices.h"

namespace trans {
namespace {

// On the sale page a missing level is refused just as 0 and 3 are, while the client-order page
// accepts even a missing one. A missing level prints as -1.
TEST(HeaderPagesSale, PriceGroupIsEditableOnTheSalePageOnlyByLevelsOneAndTwo) {
  struct Case {
    ClientPage page;
    std::optional<int> level;
    bool editable;
  } cases[] = {
      {ClientPage::va, 1, true},  {ClientPage::va, 2, true},   {ClientPage::va, 3, false},
      {ClientPage::va, 0, false}, {ClientPage::va, {}, false}, {ClientPage::cc, 3, true},
      {ClientPage::cc, 1, true},  {ClientPage::cc, {}, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(gpret_editable(c.page, c.level), c.editable)
        << int(c.page) << " " << c.level.value_or(-1);
}

TEST(HeaderPagesSale, ReceiptsCountTakesTheBoxOnlyOnTheSalePage) {
  EXPECT_EQ(gpret_box(ClientPage::va, true).label, "NrBonuri:");
  EXPECT_EQ(gpret_box(ClientPage::va, true).source, "nr_bonuri");
  EXPECT_EQ(gpret_box(ClientPage::va, false).label, "Gr_pret:");
  EXPECT_EQ(gpret_box(ClientPage::va, false).source, "gpret");
  // The flag alone does not switch the box: the client-order page keeps gpret with it set.
  EXPECT_EQ(gpret_box(ClientPage::cc, true).source, "gpret");
}

TEST(HeaderPagesSale, FiscalCodeIsUsableOnANewDocumentOrInACorrection) {
  struct Case {
    bool first, kor, usable;
  } cases[] = {{true, false, true}, {false, true, true}, {false, false, false}, {true, true, true}};
  for (const Case& c : cases) {
    Document d;
    d.first = c.first;
    d.kor = c.kor;
    EXPECT_EQ(codf_usable(d), c.usable) << c.first << c.kor;
  }
}

TEST(HeaderPagesSale, BalanceBoxesShowAboveSettingOne) {
  // 1 is the boundary and still hides the boxes; 2 is the first setting that shows them.
  for (auto [setting, shown] : {std::pair{0, false}, {1, false}, {2, true}, {3, true}}) {
    Document d;
    d.vfclsd = setting;
    EXPECT_EQ(balances_visible(d), shown) << setting;
  }
}

TEST(HeaderPagesSale, BalanceTooltipsDifferOnlyWhereThePagesDiffer) {
  const auto va = balance_boxes(ClientPage::va);
  const auto cc = balance_boxes(ClientPage::cc);
  // The loop indexes both lists by one counter, so unequal sizes must stop the test here.
  ASSERT_EQ(va.size(), 8u);
  ASSERT_EQ(cc.size(), 8u);
  for (size_t i = 0; i < va.size(); ++i) {
    EXPECT_EQ(va[i].name, cc[i].name);
    EXPECT_EQ(va[i].source, cc[i].source);
    EXPECT_EQ(va[i].mask, cc[i].mask);
    if (va[i].name == "TbsSold") {
      EXPECT_EQ(va[i].tooltip, "Total sold (DUBLU CLICK pt detalii)");
      EXPECT_EQ(cc[i].tooltip, "Total sold");
    } else if (va[i].name == "TbsUscad") {
      EXPECT_EQ(va[i].tooltip, "Urmatoarea scadenta");
      EXPECT_EQ(cc[i].tooltip, "");
    } else {
      EXPECT_EQ(va[i].tooltip, cc[i].tooltip) << va[i].name;
    }
  }
}

TEST(HeaderPagesSale, ForStockBlanksTheClientAndClearingReadsItBack) {
  Document d;
  d.fetr = "cc";
  d.bene = "ALFA SRL";
  d.ccod = d.dest = 7;
  int reread = 0;
  auto again = [&](Document& doc) {
    ++reread;
    doc.bene = "BETA SA";
    doc.ccod = doc.dest = 9;
  };
  d.ptstoc = true;
  EXPECT_FALSE(ptstoc_check(d, again));
  EXPECT_EQ(d.bene, kPentruStoc);
  EXPECT_EQ(d.td, "s ");
  EXPECT_EQ(d.ccod, rt::Decimal(0));
  // Setting the mark must not read the client again; only clearing it does, once.
  EXPECT_EQ(reread, 0);
  d.ptstoc = false;
  EXPECT_TRUE(ptstoc_check(d, again));
  EXPECT_EQ(d.td, "  ");
  EXPECT_EQ(d.bene, "BETA SA");
  EXPECT_EQ(d.ccod, rt::Decimal(9));
  EXPECT_EQ(reread, 1);
}

// A trailing blank does not matter ("va " counts as "va"), but "vr" is refused although it shares
// the sale page.
TEST(HeaderPagesSale, CtrlBackspaceReachesTheClientForSalesAndClientOrders) {
  for (auto [k, yes] : {std::pair{"va", true},
                        {"cc", true},
                        {"va ", true},
                        {"vr", false},
                        {"re", false},
                        {"to", false}})
    EXPECT_EQ(toctbkcli(k), yes) << k;
}

}  // namespace
}  // namespace trans
