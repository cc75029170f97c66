/*
 * Checks the page rules on plain values, with no form or table open. The first test runs a table
 * of inputs through the line page, program name and flow page together, so a change meant for one
 * of them shows up if it moves another. The second test calls the small yes/no rules directly.
 */
#include "transactions/form/page_choice.h"

#include <gtest/gtest.h>

#include <vector>

namespace trans {
namespace {

PageChoiceInput in(const char* kind) {
  PageChoiceInput i;
  i.kind = kind;
  return i;
}

TEST(PageChoice, EachKindGetsItsLinePageProgramAndFlowPage) {
  struct Case {
    const char* why;
    PageChoiceInput input;
    int page;
    const char* fetrqry;
    int flow;
  };
  // Takes the input by value and returns the changed copy, so a row states just the fields that
  // differ from the defaults set by `in`.
  auto with = [](PageChoiceInput i, auto change) {
    change(i);
    return i;
  };
  const std::vector<Case> cases = {
      {"sale", in("va"), 1, "of2_", 0},
      {"sale, automatic switch", with(in("va"), [](auto& i) { i.ccautomat = true; }), 1, "cdcliw_",
       0},
      {"client order", in("cc"), 1, "of2_", 0},
      {"client order, automatic switch", with(in("cc"), [](auto& i) { i.ccautomat = true; }), 1,
       "cdcliw_", 0},
      // a currency order keeps page 3 even when the newer layout or automatic mode is on
      {"currency order",
       with(in("fc"),
            [](auto& i) {
              // Either flag alone would give page 4 or 2 for another kind; 3 here proves that `fc`
              // is tested before both.
              i.trandd_new = true;
              i.automatic = true;
            }),
       3, "of2f_", 2},
      {"external receipt", with(in("rx"), [](auto& i) { i.automatic = true; }), 5, "", 6},
      {"supplier order", in("cf"), 1, "cdfurw_", 0},
      {"receipt", in("re"), 1, "", 0},
      {"receipt in automatic mode", with(in("re"), [](auto& i) { i.automatic = true; }), 2,
       "reimp_", 0},
      {"receipt of a firm with rx", with(in("re"), [](auto& i) { i.has_rx = true; }), 1, "", 6},
      {"primary receipt of a firm with rx", with(in("rp"), [](auto& i) { i.has_rx = true; }), 1, "",
       6},
      {"receipt, rx firm, mobile scanning",
       with(in("re"),
            [](auto& i) {
              // The flow page is 5, not the 6 of the same receipt without scanning.
              i.has_rx = true;
              i.mobilscan = true;
            }),
       1, "", 5},
      {"sale, mobile scanning", with(in("va"), [](auto& i) { i.mobilscan = true; }), 1, "of2_", 5},
      {"transfer, mobile scanning", with(in("ts"), [](auto& i) { i.mobilscan = true; }), 1, "", 0},
      {"internal receipt", with(in("ti"), [](auto& i) { i.ccautomat = true; }), 1, "", 0},
      {"internal receipt, automatic and order stock",
       with(in("ti"),
            [](auto& i) {
              // Both flags are needed: the row above sets `ccautomat` alone and expects an empty
              // name.
              i.ccautomat = true;
              i.use_cstoc = true;
            }),
       1, "tiafw_", 0},
      {"newer layout", with(in("va"), [](auto& i) { i.trandd_new = true; }), 4, "of2_", 0},
      {"automatic transfer before the newer layout",
       with(in("ts"),
            [](auto& i) {
              // Page 2 instead of 4 fixes the order of these two tests in `line_page`.
              i.automatic = true;
              i.trandd_new = true;
            }),
       2, "", 0},
      {"kind from a fixed-width field", in("fc "), 3, "of2f_", 2},
  };
  // EXPECT lets the loop go on after a mismatch, and `why` names the failing row.
  for (const Case& c : cases) {
    EXPECT_EQ(line_page(c.input), c.page) << c.why;
    EXPECT_EQ(fetrqry_for(c.input), c.fetrqry) << c.why;
    EXPECT_EQ(flow_page(c.input), c.flow) << c.why;
  }
}

TEST(PageChoice, TheSqlSwitchServesIssuesOutsideCorrectionsOnTheManualPages) {
  EXPECT_TRUE(sql_enabled("va", false));
  // A three-letter kind goes through the same sign test on `fttip` as the two-letter ones.
  EXPECT_TRUE(sql_enabled("tso", false));
  EXPECT_FALSE(sql_enabled("va", true));  // a correction
  // With `kor` false, the result rests on `fttip` alone, which must not be negative for these
  // kinds.
  for (const char* k : {"re", "cc", "fc", "rx"}) EXPECT_FALSE(sql_enabled(k, false)) << k;
  for (int page : {1, 3, 4, 5}) EXPECT_TRUE(dout_in_use(true, page)) << page;
  EXPECT_FALSE(dout_in_use(true, 2));
  EXPECT_FALSE(dout_in_use(false, 1));
  EXPECT_TRUE(manual_enabled(1));
  EXPECT_FALSE(manual_enabled(2));
  EXPECT_TRUE(asks_ap_assign(true, "SD"));
  // The trailing blank must not matter, since `fd01` is trimmed before the comparison.
  EXPECT_TRUE(asks_ap_assign(true, "SD "));
  EXPECT_FALSE(asks_ap_assign(false, "SD"));
  EXPECT_FALSE(asks_ap_assign(true, "FA"));
}

}  // namespace
}  // namespace trans
