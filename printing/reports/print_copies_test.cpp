// The invoice cursor's copies and page formats: the two-copy check duplicates a one-copy
// cursor once and refuses copies that differ; the format codes mark the filler rows that a
// page format's filter picks.
#include "printing/reports/print_copies.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <vector>

namespace printing {
namespace {

using rt::Value;

class PrintCopiesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(session.create_cursor(
        "clisfv",
        "fetr C(3), fldo C(2), nrdo N(7), prva N(14,4), cant N(10,3), anc N(3), "
        "format N(1), nre N(1)"));
  }
  void row(const char* prva, const char* cant, int anc, int nre = 0) {
    ASSERT_TRUE(session.insert_into("clisfv", {{"fetr", Value::character("va")},
                                               {"fldo", Value::character("FA")},
                                               {"nrdo", Value::numeric(123)},
                                               {"prva", Value::numeric(*rt::Decimal::parse(prva))},
                                               {"cant", Value::numeric(*rt::Decimal::parse(cant))},
                                               {"anc", Value::numeric(anc)},
                                               {"nre", Value::numeric(nre)}}));
  }
  // Every row as "nre/format/anc", in record order.
  std::vector<std::string> rows() {
    std::vector<std::string> out;
    rt::WorkArea* a = session.area("clisfv");
    const std::string filter = a->filter();
    EXPECT_TRUE(a->set_filter(""));
    auto recs = a->visible_records();
    EXPECT_TRUE(recs);
    for (int32_t r : *recs) {
      EXPECT_TRUE(a->go(r));
      out.push_back(fmt::format("{}/{}/{}", a->value("nre")->number().to_int64(),
                                a->value("format")->number().to_int64(),
                                a->value("anc")->number().to_int64()));
    }
    EXPECT_TRUE(a->set_filter(filter));
    return out;
  }
  rt::Session session;
};

TEST_F(PrintCopiesTest, TheTwoCopyCheckDuplicatesOnceAndRefusesCopiesThatDiffer) {
  auto empty = cto52(session, "clisfv");
  ASSERT_TRUE(empty);
  EXPECT_EQ(*empty, "");

  row("10", "2", 1);
  row("5.5", "3", 2);
  auto only = cto52(session, "clisfv", true);
  ASSERT_TRUE(only);
  EXPECT_EQ(*only, "0");
  EXPECT_EQ(rows().size(), 2u);

  auto made = cto52(session, "clisfv");
  ASSERT_TRUE(made);
  EXPECT_EQ(*made, "ok");
  EXPECT_EQ(rows(), (std::vector<std::string>{"1/0/1", "1/0/2", "2/0/1", "2/0/2"}));

  // Already two copies: checked, not duplicated again.
  auto again = cto52(session, "clisfv");
  ASSERT_TRUE(again);
  EXPECT_EQ(*again, "ok");
  EXPECT_EQ(rows().size(), 4u);

  // A second copy that lost a row (deleted rows hidden, as the program runs), or whose
  // value differs.
  session.settings().deleted = true;
  ASSERT_TRUE(session.area("clisfv")->go(4));
  ASSERT_TRUE(session.area("clisfv")->delete_records());
  auto lost = cto52(session, "clisfv");
  ASSERT_TRUE(lost);
  EXPECT_EQ(*lost, "err");
  row("5.5", "3.001", 2, 2);
  auto differs = cto52(session, "clisfv");
  ASSERT_TRUE(differs);
  EXPECT_EQ(*differs, "err");
}

TEST_F(PrintCopiesTest, FormatCodesMarkTheFillerRowsOfEachPageFormat) {
  row("10", "1", 1);
  row("10", "1", 2);
  row("10", "1", 3);
  ASSERT_TRUE(session.area("clisfv")->set_filter("format <= 1"));
  // Three rows of which two count as positions; A5 holds 5, A4 7.
  ASSERT_TRUE(clisfv_format(session, "clisfv", 2, 7, 5));
  EXPECT_EQ(rows(), (std::vector<std::string>{"0/0/1", "0/0/2", "0/2/3", "0/2/0", "0/2/0", "0/3/0",
                                              "0/3/0"}));
  EXPECT_EQ(session.area("clisfv")->filter(), "format <= 1");  // the filter comes back

  struct Case {
    int v;
    size_t shown;
  } cases[] = {{1, 2}, {2, 5}, {3, 7}};
  for (const Case& c : cases) {
    ASSERT_TRUE(session.area("clisfv")->set_filter(format_filter(c.v)));
    auto shown = session.area("clisfv")->visible_records();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->size(), c.shown) << c.v;
  }

  // The filler rows carry the document key, so they group with the invoice.
  rt::WorkArea* a = session.area("clisfv");
  ASSERT_TRUE(a->go(7));
  EXPECT_EQ(a->value("nrdo")->number(), rt::Decimal(123));
  EXPECT_EQ(a->value("fldo")->text(), "FA");
}

TEST_F(PrintCopiesTest, RowsBeyondTheA4PageAndTheSecondCopyCountAgain) {
  for (int i = 1; i <= 4; ++i) row("1", "1", i, i <= 2 ? 1 : 2);
  ASSERT_TRUE(clisfv_format(session, "clisfv", 0, 1, 0));
  EXPECT_EQ(rows(), (std::vector<std::string>{"1/3/1", "1/9/2", "2/3/3", "2/9/4"}));

  rt::Session none;
  EXPECT_TRUE(clisfv_format(none, "clisfv", 1, 2, 3));  // a closed cursor: nothing
}

TEST(GroupsCopies, TheFirstGroupOfTheLayoutDecides) {
  struct Case {
    const char* groups;
    bool want;
  } cases[] = {
      {R"X(<band type="groupheader" height="10" expr="fetr+fldo+str(nrdo,7)+STR(nre,1)"/>)X", true},
      {R"X(<band type="groupheader" height="10" expr="fetr+fldo"/>)X"
       R"X(<band type="groupheader" height="10" expr="x+str(nre,1)"/>)X",
       false},
      {R"X(<band type="groupheader" height="10" expr="str(nre,1)"/>)X", false},
      {"", false},
  };
  for (const Case& c : cases) {
    auto l = output::ReportLayout::parse(
        std::string(R"(<report platform="WINDOWS">)") + c.groups + "</report>", "t");
    ASSERT_TRUE(l) << l.error().message;
    EXPECT_EQ(groups_copies(*l), c.want) << c.groups;
  }
}

}  // namespace
}  // namespace printing
