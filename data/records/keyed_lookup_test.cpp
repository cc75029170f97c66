#include "data/records/keyed_lookup.h"

#include <gtest/gtest.h>

#include "testing/temp_dir.h"

namespace data {
namespace {

using rt::Decimal;
using rt::Value;

class LookupTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    auto a = s_.create_table(dir().string() + "/lopa.dbf", {{"lp", 'N', 5}, {"lopa", 'C', 20}});
    ASSERT_TRUE(a);
    for (const auto& [lp, name] : {std::pair{30, "SERVICE"}, {10, "DEPOZIT"}, {20, "MAGAZIN"}}) {
      ASSERT_TRUE((*a)->append_blank());
      ASSERT_TRUE((*a)->replace({{"lp", Value::numeric(lp)}, {"lopa", Value::character(name)}}));
    }
    for (const char* f : {"lp", "lopa"}) {
      rt::cdx::TagSpec t;
      t.expression = f;
      t.tag = f;
      ASSERT_TRUE((*a)->index_on(t));
    }
    ASSERT_TRUE((*a)->set_order(""));
    ASSERT_TRUE((*a)->go(1));  // lp 30
    ASSERT_TRUE(s_.create_cursor("other", "x N(1)"));
  }

  rt::WorkArea& lopa() { return *s_.area("lopa"); }
  int lp_here() { return static_cast<int>(lopa().value("lp").value().number().to_int64()); }

  rt::Session s_;
};

TEST_F(LookupTest, WhereEachMemberLeavesTheRow) {
  struct Row {
    const char* member;
    int key;
    bool found;
    int row_lp;  // lp of the row afterwards
  };
  const Row rows[] = {
      {"fkod", 20, true, 30},  {"fkod", 25, false, 30}, {"fcod", 20, true, 20},
      {"fcod", 25, false, 30}, {"fco", 25, false, 30},  {"fco", 15, false, 20},
      {"fco", 10, true, 10},
  };
  for (const Row& r : rows) {
    ASSERT_TRUE(lopa().go(1));
    LookupArgs a{.file = "lopa", .tag = "lp", .expr = Value::numeric(r.key), .field = "lopa"};
    const std::string m = r.member;
    auto got = m == "fkod" ? fkod(s_, a) : m == "fcod" ? fcod(s_, a) : fco(s_, a);
    ASSERT_TRUE(got) << m << ": " << got.error().message;
    EXPECT_EQ(got->found, r.found) << m << " " << r.key;
    EXPECT_EQ(lp_here(), r.row_lp) << m << " " << r.key;
    EXPECT_EQ(s_.alias(), "OTHER");
    EXPECT_EQ(lopa().order(), "");
    EXPECT_FALSE(s_.settings().near);
  }
  auto named = fkod(s_, {.file = "lopa", .tag = "lp", .expr = Value::numeric(20), .field = "lopa"});
  EXPECT_EQ(named->value.text(), "MAGAZIN             ");
}

TEST_F(LookupTest, FilterAndOwnFilterBothHold) {
  ASSERT_TRUE(lopa().set_filter("lp < 25"));
  LookupArgs a{.file = "lopa", .tag = "lp", .expr = Value::numeric(30), .flu = "lp > 15"};
  EXPECT_FALSE(fkod(s_, a)->found);  // outside the own filter
  a.expr = Value::numeric(10);
  EXPECT_FALSE(fkod(s_, a)->found);  // outside flu
  a.expr = Value::numeric(20);
  EXPECT_TRUE(fkod(s_, a)->found);
  EXPECT_EQ(lopa().filter(), "lp < 25");
}

TEST_F(LookupTest, ExactOrBeginning) {
  LookupArgs a{.file = "lopa", .tag = "lopa", .expr = Value::character("MAG")};
  EXPECT_FALSE(fkod(s_, a)->found);
  a.exact = false;
  EXPECT_TRUE(fkod(s_, a)->found);
  a.expr = Value::character("MAGAZIN   ");  // trailing blanks do not count
  a.exact = true;
  EXPECT_TRUE(fkod(s_, a)->found);
  EXPECT_FALSE(s_.settings().exact);
}

TEST_F(LookupTest, BseekLeavesEverythingAsItWas) {
  struct Row {
    int start;  // record to stand on; 0: the end of the table
    const char* expr;
    bool exact;  // the session's setting, which the seek follows
    bool found;
  };
  const Row rows[] = {{1, "MAGAZIN", true, true},
                      {2, "MAG", true, false},
                      {2, "MAG", false, true},
                      {0, "DEPOZIT", true, true},
                      {3, "X", false, false}};
  ASSERT_TRUE(lopa().set_order("lp"));
  for (const Row& r : rows) {
    ASSERT_TRUE(r.start ? lopa().go(r.start) : lopa().go_eof());
    s_.settings().exact = r.exact;
    auto got = bseek(s_, Value::character(r.expr), "lopa", "lopa");
    ASSERT_TRUE(got) << r.expr << ": " << got.error().message;
    EXPECT_EQ(*got, r.found) << r.expr;
    EXPECT_EQ(lopa().eof(), r.start == 0) << r.expr;
    if (r.start) {
      EXPECT_EQ(lopa().recno(), r.start) << r.expr;
    }
    EXPECT_EQ(lopa().order(), "LP");
    EXPECT_EQ(s_.settings().exact, r.exact);
    EXPECT_EQ(s_.alias(), "OTHER");
  }
  EXPECT_FALSE(bseek(s_, Value::character("X"), "nimic", "lopa"));
}

TEST_F(LookupTest, CodesByName) {
  auto g = s_.create_table(dir().string() + "/grdic.dbf", {{"cod", 'N', 5}, {"den", 'C', 35}});
  ASSERT_TRUE(g);
  // "\xDEES\xC3TURI" is ŢESĂTURI in Windows-1250.
  for (const auto& [cod, den] : {std::pair{3, "FEROASE"},
                                 {1, "ALIMENTE"},
                                 {7,
                                  "\xDE"
                                  "ES\xC3"
                                  "TURI"}}) {
    ASSERT_TRUE((*g)->append_blank());
    ASSERT_TRUE((*g)->replace({{"cod", Value::numeric(cod)}, {"den", Value::character(den)}}));
  }
  rt::cdx::TagSpec den;
  den.expression = "den";
  den.tag = "den";
  ASSERT_TRUE((*g)->index_on(den));
  ASSERT_TRUE((*g)->set_order(""));
  ASSERT_TRUE(s_.select("other"));

  auto known = codgr(s_, "ALIMENTE");
  ASSERT_TRUE(known) << known.error().message;
  EXPECT_TRUE(known->found);
  EXPECT_EQ(known->value.number(), Decimal(1));
  EXPECT_EQ((*g)->recno(), 2);
  auto unknown = codgr(s_, "B");
  ASSERT_TRUE(unknown);
  EXPECT_FALSE(unknown->found);
  EXPECT_EQ((*g)->recno(), 1);  // the following name, FEROASE
  EXPECT_EQ((*g)->order(), "");

  struct Row {
    const char* what;
    std::string name;
    int code;
  };
  const Row rows[] = {
      {"lopav", "magazin", 20},
      {"lopav", "MAGAZ", 0},
      {"grupav", "feroase", 3},
      {"grupav", "alimente" + std::string(27, ' ') + "beyond the name", 1},
      {"grupav", "nimic", 0},
      {"grupav",
       "\xFE"
       "es\xE3"
       "turi",
       7},  // ţesături: the code page's letters fold too
  };
  ASSERT_TRUE((*g)->go(2));
  for (const Row& r : rows) {
    auto got = std::string_view(r.what) == "lopav" ? lopav(s_, r.name) : grupav(s_, r.name);
    ASSERT_TRUE(got) << r.name << ": " << got.error().message;
    EXPECT_EQ(got->number(), Decimal(r.code)) << r.what << " " << r.name;
  }
  EXPECT_EQ((*g)->recno(), 2);
  EXPECT_EQ(lp_here(), 30);
  EXPECT_EQ(s_.alias(), "OTHER");
}

TEST_F(LookupTest, HighestKey) {
  EXPECT_EQ(mxky(s_, "lopa", "lopa", "lp").value().number(), Decimal(30));  // SERVICE last
  EXPECT_EQ(mxky(s_, "lopa", "lp", "lp", "lp < 25").value().number(), Decimal(20));
  EXPECT_EQ(mxky(s_, "lopa", "lp", "lp", "lp > 99").value().number(), Decimal(0));
  EXPECT_EQ(lp_here(), 30);
  EXPECT_EQ(lopa().filter(), "");
  EXPECT_EQ(s_.alias(), "LOPA");
}

TEST(Lookup, MachineNameWithoutItsUser) {
  EXPECT_EQ(rdsys0(" PC-VANZARI #ion"), "PC-VANZARI");
  EXPECT_EQ(rdsys0("  casa  "), "casa");
}

}  // namespace
}  // namespace data
