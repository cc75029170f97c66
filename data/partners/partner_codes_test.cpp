/*
 * Checks the code ranges, the next free code, the check of a code's own row and the account
 * padding, using tables written into the test's folder. The range tests begin with ranges(), which
 * has c2crea make or read ccc.dbf, and hand those rows to the function under test. The corcodi and
 * codibv tests then build a cli table in the same session, because both functions find it by
 * alias. Besides the answer, they check that the record pointer is where it was, and where it
 * matters the filter or the order.
 */
#include "data/partners/partner_codes.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "testing/temp_dir.h"

namespace data {
namespace {

using rt::Decimal;
using rt::Value;

class PartnerCodesTest : public tst::TempDirTest {
 protected:
  // A failure is recorded but the test goes on with an empty list, so a test that indexes the rows
  // must assert their number first.
  CodeRanges ranges() {
    auto r = c2crea(session_, dir().string());
    EXPECT_TRUE(r) << r.error().message;
    return r ? r.value() : CodeRanges{};
  }

  // A partner table `cli` with the given codes, left open and selected.
  void partners(const std::vector<int>& codes) {
    // Rows are appended in the order given, so codes[0] is record 1; the tests rely on this when
    // they go to a record by number.
    auto a = session_.create_table(dir().string() + "/cli.dbf", {{"codi", 'N', 6}});
    ASSERT_TRUE(a);
    for (int c : codes) {
      ASSERT_TRUE((*a)->append_blank());
      ASSERT_TRUE((*a)->replace({{"codi", Value::numeric(c)}}));
    }
  }

  rt::Session session_;
};

TEST_F(PartnerCodesTest, AStationWithoutTheTableGetsTheDefaultRanges) {
  ASSERT_FALSE(std::filesystem::exists(dir() / "ccc.dbf"));
  const CodeRanges c2c = ranges();
  // An assertion that stops the test, since c2c[3] is read below.
  ASSERT_EQ(c2c.size(), 9u);
  EXPECT_TRUE(std::filesystem::exists(dir() / "ccc.dbf"));
  EXPECT_TRUE(std::filesystem::exists(dir() / "ccc.cdx"));
  EXPECT_EQ(c2c[3].codi1, Decimal(88000));
  EXPECT_EQ(c2c[3].codi2, Decimal(99999));
  // ccfc looks for the row whose csoc is 4, which stands at index 3, not for the row at index 4.
  EXPECT_EQ(ccfc(c2c, 4).value(), Decimal(88000));
  EXPECT_TRUE(session_.aused().empty());
  EXPECT_EQ(ranges().size(), 9u);  // read again from the table now made
}

TEST_F(PartnerCodesTest, CodesInTheFirmsRange) {
  const CodeRanges c2c = ranges();
  struct Row {
    int csoc;
    int code;
    bool in;
  };
  // 12999 lies in the ranges of both firm 1 and firm 9, so the answer depends on the csoc passed,
  // not on the code alone. Firm 12 has no range and gets false here, but an error from ccfc.
  const Row rows[] = {{1, 12999, true}, {1, 13000, false}, {9, 12999, true}, {9, 13000, true},
                      {1, 1, true},     {1, 0, false},     {4, 99999, true}, {12, 5, false}};
  for (const Row& r : rows) EXPECT_EQ(ccc(c2c, r.csoc, Decimal(r.code)), r.in) << r.csoc << r.code;
  EXPECT_FALSE(ccfc(c2c, 12));
}

TEST_F(PartnerCodesTest, NextFreeCode) {
  const CodeRanges c2c = ranges();
  struct Row {
    std::vector<int> codes;
    int csoc;
    int next;
  };
  // In the second case only 50123 and 50007 lie in firm 2's range; the highest gives 50123 + 1 =
  // 50124, and the gap above 50007 is not filled. In the last case firm 1 sees only 12, hence 13.
  const Row rows[] = {
      {{}, 2, 50000},
      {{12, 70000, 50123, 50007, 63000}, 2, 50124},
      {{12, 70000}, 2, 50000},
      {{12, 70000}, 1, 13},
  };
  for (const Row& r : rows) {
    partners(r.codes);
    // The empty table has no record 2 to go to; there, whatever recno() reports must simply stay
    // the same.
    if (r.codes.size() >= 2) {
      ASSERT_TRUE(session_.area("cli")->go(2));
    }
    const int32_t before = session_.area("cli")->recno();
    auto next = corcodi(session_, "cli", c2c, r.csoc);
    ASSERT_TRUE(next) << next.error().message;
    EXPECT_EQ(*next, Decimal(r.next));
    EXPECT_EQ(session_.area("cli")->recno(), before);  // the pointer is put back
    // The next case makes cli.dbf anew under the same alias.
    ASSERT_TRUE(session_.close("cli"));
  }
}

// The rows the partner window's own filter hides still hold their codes: the next code is
// above them too, and the filter is in force again afterwards.
TEST_F(PartnerCodesTest, TheNextCodeLooksPastTheTablesOwnFilter) {
  const CodeRanges c2c = ranges();
  partners({50000, 50001, 12});
  rt::WorkArea* w = session_.area("cli");
  // Only record 1 stays visible. A search that kept to the filter would find 50000 as the highest
  // and answer 50001, which record 2 already has.
  ASSERT_TRUE(w->set_filter("codi = 50000"));
  ASSERT_TRUE(w->go_top());
  auto next = corcodi(session_, "cli", c2c, 2);
  ASSERT_TRUE(next) << next.error().message;
  EXPECT_EQ(*next, Decimal(50002));
  EXPECT_EQ(w->filter(), "codi = 50000");
  EXPECT_EQ(w->recno(), 1);
}

TEST_F(PartnerCodesTest, AnExhaustedRangeIsRefused) {
  const CodeRanges c2c = ranges();
  // The highest code is the range's last, so one above it would be 13000, outside firm 1's range.
  partners({12998, 12999});
  auto next = corcodi(session_, "cli", c2c, 1);
  ASSERT_FALSE(next);
  EXPECT_NE(next.error().message.find("firma 1"), std::string::npos) << next.error().message;
  EXPECT_NE(next.error().message.find("1-12999"), std::string::npos) << next.error().message;
}

TEST_F(PartnerCodesTest, ACodeOfTheRangeUsedOnlyByItsOwnRow) {
  const CodeRanges c2c = ranges();
  partners({13, 50000, 13, 14});
  rt::WorkArea& cli = *session_.area("cli");
  rt::cdx::TagSpec tag;
  tag.expression = "codi";
  tag.tag = "codi";
  ASSERT_TRUE(cli.index_on(tag));
  // No order is active before the calls, so an order that codibv left set on the tag would show in
  // the check below.
  ASSERT_TRUE(cli.set_order(""));
  struct Row {
    int recno;
    int csoc;
    bool valid;
  };
  // Records 1 and 3 share the code 13 and refuse each other. Record 4 holds 14 alone. Record 2
  // holds 50000 alone, which fails for firm 1 by its range and passes for firm 2.
  const Row rows[] = {{1, 1, false}, {3, 1, false}, {4, 1, true}, {2, 1, false}, {2, 2, true}};
  for (const Row& r : rows) {
    ASSERT_TRUE(cli.go(r.recno));
    auto got = codibv(session_, "cli", c2c, r.csoc);
    ASSERT_TRUE(got) << got.error().message;
    EXPECT_EQ(*got, r.valid) << r.recno << " " << r.csoc;
    EXPECT_EQ(cli.recno(), r.recno);
    EXPECT_EQ(cli.order(), "");
  }
}

// A second row with the code counts also while the browse's own filter hides it; the filter is
// in force again afterwards.
TEST_F(PartnerCodesTest, ACodeUsedByARowTheFilterHidesIsRefused) {
  const CodeRanges c2c = ranges();
  partners({13, 13, 14});
  rt::WorkArea& cli = *session_.area("cli");
  rt::cdx::TagSpec tag;
  tag.expression = "codi";
  tag.tag = "codi";
  ASSERT_TRUE(cli.index_on(tag));
  ASSERT_TRUE(cli.set_order(""));
  // Hides the other row with code 13 but not the current one; a search under this filter would
  // wrongly find the code unique.
  ASSERT_TRUE(cli.set_filter("RECNO() <> 2"));
  ASSERT_TRUE(cli.go(1));
  auto got = codibv(session_, "cli", c2c, 1);
  ASSERT_TRUE(got) << got.error().message;
  EXPECT_FALSE(*got);
  EXPECT_EQ(cli.filter(), "RECNO() <> 2");
  EXPECT_EQ(cli.recno(), 1);
}

// Trimming comes before padding: " 4011 " becomes four characters and gets one zero. Text longer
// than five characters is not cut.
TEST(PartnerCodes, AnalyticAccountPadding) {
  EXPECT_EQ(analbv("12"), "12000");
  EXPECT_EQ(analbv("  "), "");
  EXPECT_EQ(analbv(" 4011 "), "40110");
  EXPECT_EQ(analbv("123456"), "123456");
}

}  // namespace
}  // namespace data
