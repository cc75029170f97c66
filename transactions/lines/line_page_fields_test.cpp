/*
 * Pins down the box lists of the line pages and the walk through them. The lists are plain values,
 * so the tests need no tables or session. The order of the sources is compared as well as their
 * presence, since scobj moves by position.
 */
#include "transactions/lines/line_page_fields.h"

#include <gtest/gtest.h>

namespace trans {
namespace {

// Reduces the boxes to their control sources in list order, so that one comparison covers both
// content and order.
std::vector<std::string> sources(const std::vector<LineBox>& b) {
  std::vector<std::string> out;
  for (const auto& x : b) out.push_back(x.source);
  return out;
}

TEST(LinePageFields, EachPageWalksItsBoxesFromTheArticleNameThroughTheKindsPrices) {
  struct Case {
    int page;
    const char* kind;
    std::vector<std::string> want;
  };
  // The kind "re " has a trailing blank, so its case also checks that the kind is trimmed before
  // its prices are chosen. Page 2 has no list and must give no boxes.
  const std::vector<Case> cases = {
      {1, "va", {"dema", "cant", "pftva", "pctva", "redu", "prun", "adaos"}},
      {1, "tso", {"dema", "cant", "pftva", "pctva", "redu", "prun", "adaos"}},
      {1, "re ", {"dema", "cant", "prun", "adaos", "prva", "lot"}},
      {1, "ti", {"dema", "cant", "prun", "adaos", "prva", "lot"}},
      {4, "va", {"dema", "cant", "prin", "pftva", "pctva", "redu", "prun", "adaos"}},
      {3, "fc", {"dema", "tran.pret", "pretl", "adaos", "cant", "prun", "tran.tlivr", "tran.descr"}},
      {5,
       "rx",
       {"dema", "pgtrd.rx.p1000", "tran.pret", "pretl", "pgtrd.rx.adaos", "pgtrd.rx.prva",
        "pgtrd.rx.adaov", "cant", "prun"}},
      {2, "va", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(sources(line_boxes(c.page, c.kind)), c.want) << c.page << c.kind;
}

TEST(LinePageFields, ThePriceFieldsThatOpenACalculator) {
  // Each page is asked with a kind that suits it. Counting the flagged boxes catches a missing
  // price field as well as a second one.
  for (int page : {1, 3, 4, 5}) {
    int management = 0, entry = 0;
    for (const auto& b : line_boxes(page, page == 3 ? "fc" : page == 5 ? "rx" : "va")) {
      if (b.price == PriceField::Management) {
        ++management;
        EXPECT_EQ(b.source, "prun") << page;
      }
      if (b.price == PriceField::Entry) {
        ++entry;
        EXPECT_EQ(b.caption, "PretIn:");
      }
    }
    EXPECT_EQ(management, 1) << page;
    EXPECT_EQ(entry, page == 4 ? 1 : 0) << page;
  }
  // page 5's prices carry their check boxes; its lei price and margin are only shown
  for (const auto& b : line_boxes(5, "rx")) {
    if (b.caption == "P1000:") {
      EXPECT_EQ(b.check, "pgtrd.rx.p1");
    }
    if (b.caption == "PretVlt:") {
      EXPECT_EQ(b.check, "pgtrd.rx.p2");
    }
    if (b.caption == "PretLei:" || b.source == "pgtrd.rx.adaos") {
      EXPECT_TRUE(b.read_only) << b.source;
    }
  }
}

// The list has 7 boxes with adaos last, so the box after adaos is dema again. An unknown source
// also leads to dema, while an empty list gives an empty source.
TEST(LinePageFields, ScobjMovesToTheNextBoxAndWrapsAround) {
  const auto boxes = line_boxes(1, "va");
  EXPECT_EQ(scobj(boxes, "dema"), "cant");
  EXPECT_EQ(scobj(boxes, "cant"), "pftva");
  EXPECT_EQ(scobj(boxes, "adaos"), "dema");
  EXPECT_EQ(scobj(boxes, "nosuch"), "dema");
  EXPECT_EQ(scobj({}, "dema"), "");
}

}  // namespace
}  // namespace trans
