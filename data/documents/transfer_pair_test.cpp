/*
 * Runs fpair against a small line table whose rows differ from the wanted half in one respect or
 * another, then checks which row the table is left on. SetUp describes an issuing half at place 1
 * with destination 9, and the tests change single fields of it. The table is the session's current
 * work area, which fpair and the helper no() both rely on.
 */
#include "data/documents/transfer_pair.h"

#include <gtest/gtest.h>

#include "testing/temp_dir.h"

namespace data {
namespace {

using rt::Value;

// Must give the same text as stock_key with layout_, component by component: 8, 2, 5, 14 and 14
// positions. A different width here would make every comparison fail.
constexpr const char* kKey = "str(artnr,8)+tl+str(lp,5)+str(prun,14,4)+str(prvp,14,4)";

struct Row {
  const char* fetr;
  int nrdo, no, lp;
  const char* tl;
  const char* prvp;
  const char* cant;
};

class TransferPair : public tst::TempDirTest {
 protected:
  void SetUp() override {
    layout_.with_prvp = true;
    auto a = session_.create_table(file("tran.dbf"), {{"fetr", 'C', 3},
                                                      {"fldo", 'C', 2},
                                                      {"nrdo", 'N', 7},
                                                      {"no", 'N', 4},
                                                      {"artnr", 'N', 8},
                                                      {"tl", 'C', 2},
                                                      {"lp", 'N', 5},
                                                      {"prun", 'N', 14, 4},
                                                      {"prvp", 'N', 14, 4},
                                                      {"cant", 'N', 11, 3}});
    ASSERT_TRUE(a);
    const std::vector<Row> rows = {
        {"tso", 15, 1, 1, "  ", "12", "5"}, {"tsi", 15, 7, 9, "  ", "12", "3"},
        {"tsi", 15, 8, 9, "  ", "12", "5"}, {"tsi", 16, 2, 9, "  ", "12", "5"},
        {"tsb", 15, 1, 9, "  ", "14", "2"}, {"tsb", 15, 2, 9, "  ", "14", "5"},
        {"tri", 15, 4, 9, "c ", "12", "5"}, {"tsi", 15, 9, 9, "c ", "12", "5"}};
    for (const Row& r : rows) {
      ASSERT_TRUE((*a)->append_blank());
      ASSERT_TRUE((*a)->replace({{"fetr", Value::character(r.fetr)},
                                 {"fldo", Value::character("AV")},
                                 {"nrdo", Value::numeric(r.nrdo)},
                                 {"no", Value::numeric(r.no)},
                                 {"artnr", Value::numeric(100)},
                                 {"tl", Value::character(r.tl)},
                                 {"lp", Value::numeric(r.lp)},
                                 {"prun", Value::numeric(10)},
                                 {"prvp", Value::numeric(*rt::Decimal::parse(r.prvp))},
                                 {"cant", Value::numeric(*rt::Decimal::parse(r.cant))}}));
    }
    rt::cdx::TagSpec tag;
    tag.tag = "ffn";
    // The expression must begin with the full three-letter kind, as the sought text does.
    tag.expression = "fetr+fldo+str(nrdo,7)";
    ASSERT_TRUE((*a)->index_on(tag));
    ASSERT_TRUE((*a)->set_order("ffn"));
    // Every row has article 100, so this filter hides nothing; it is there as a recognisable text
    // that fpair has to hand back.
    ASSERT_TRUE((*a)->set_filter("artnr > 0"));
    ASSERT_TRUE((*a)->go(1));
    half_.tku = "tsAV     15";
    half_.sku = *stock_key(layout_, {100, "  ", 1, 10, 12, ""});
    half_.ca = 5;
    half_.no = 1;
    half_.dest = 9;
  }

  rt::Result<bool> find(const KindFlags& k, const char* tt, bool tspret, int tsp = 0) {
    return fpair(session_, k, layout_, kKey, half_, tt, tspret, tsp, flag_);
  }
  // Reads the row the search stopped on, so it has a meaning only after a pair was found.
  int no() { return static_cast<int>(session_.current()->value("no")->number().to_int64()); }

  rt::Session session_;
  StockKeyLayout layout_;
  IssuingHalf half_;
  LineTableState flag_;
};

TEST_F(TransferPair, ATransferFindsTheReceivingHalfOfEqualQuantity) {
  auto r = find(setfex("ts"), "", false);
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_TRUE(*r);
  EXPECT_EQ(session_.current()->value("fetr")->text(), "tsi");
  EXPECT_EQ(no(), 8);  // its line number differs from the issuing half's
  EXPECT_EQ(session_.current()->filter(), "fetr == \"tsi\"");
  // These checks must come before the second search, which saves the filter left by the first one
  // over the original.
  EXPECT_EQ(flag_.filter, "artnr > 0");
  EXPECT_EQ(flag_.recno, 1);
  // A client destination changes the place type.
  r = find(setfex("ts"), "c", false);
  ASSERT_TRUE(r);
  EXPECT_TRUE(*r);
  EXPECT_EQ(no(), 9);
}

TEST_F(TransferPair, ASalePriceChangeFindsTheTsbLineOfTheSameLineNumber) {
  // In this mode the line number decides between the two tsb lines, which have the same stock key.
  // The 14 passed as tsp replaces the 12 in the issuing key.
  half_.no = 2;
  auto r = find(setfex("ts"), "", true, 14);
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_TRUE(*r);
  EXPECT_EQ(session_.current()->value("fetr")->text(), "tsb");
  EXPECT_EQ(no(), 2);
}

TEST_F(TransferPair, AReturnFindsTheTriLine) {
  // The header key must begin with "tr", because a tri row yields "tr" as its document kind and
  // the walk ends at the first row of another document.
  half_.tku = "trAV     15";
  auto r = find(setfex("tr"), "c", false);
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_TRUE(*r);
  EXPECT_EQ(session_.current()->value("fetr")->text(), "tri");
  EXPECT_EQ(no(), 4);
}

TEST_F(TransferPair, NoPairOrAnotherKind) {
  // No row lies at place 8, so the walk passes the lines of document 15 without a match. The
  // second case fails earlier, as there is no document 17.
  half_.dest = 8;
  auto r = find(setfex("ts"), "", false);
  ASSERT_TRUE(r);
  EXPECT_FALSE(*r);
  half_.dest = 9;
  half_.tku = "tsAV     17";
  r = find(setfex("ts"), "", false);
  ASSERT_TRUE(r);
  EXPECT_FALSE(*r);
  // The searches above left their own filter on the table. Setting a known one shows that kind
  // "va" returns true without touching it.
  ASSERT_TRUE(session_.current()->set_filter("artnr > 0"));
  r = find(setfex("va"), "", false);
  ASSERT_TRUE(r);
  EXPECT_TRUE(*r);
  EXPECT_EQ(session_.current()->filter(), "artnr > 0");
}

}  // namespace
}  // namespace data
