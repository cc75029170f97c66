/*
 * Checks the articles filter on five articles in local tables, where the expected rows can be
 * worked out by hand. The fixture writes and indexes the tables in one session, then opens them in
 * another under the aliases the filter expects. The tests cover the rows in all three modes, the
 * keys of the conditions, and the case where the stock conditions stay out. The filter reads sw_
 * through a callback, so a test can change the switches after constructing it.
 */
#include "stockreports/card_filter/articles_filter.h"

#include <gtest/gtest.h>

#include "lib/messages/scripted_messages.h"
#include "lib/values/local_names.h"
#include "testing/temp_dir.h"

namespace stock {
namespace {

rt::Value N(int n) { return rt::Value::numeric(rt::Decimal(n)); }

rt::cdx::TagSpec tag(const char* expression, const char* name) {
  rt::cdx::TagSpec t;
  t.expression = expression;
  t.tag = name;
  return t;
}

// Articles 1 to 5 (record number = article): group 1 holds 1 (stock 5), 2 (stock 0) and 3
// (no stock row), group 2 holds 4 (stock 2) and 5 (no stock row). fmdc relates to its stock
// rows in stoc; stnoskip is the same stock table.
class ArticlesFilterTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    s_.set_outer(&vars_);
    {
      // A session of its own creates the files and closes them before s_ opens them below.
      rt::Session w;
      ASSERT_TRUE(w.create_table(file("stoc.dbf"), {{"artnr", 'N', 8, 0}, {"stoc", 'N', 11, 3}}));
      for (auto [a, q] : {std::pair{1, 5}, {2, 0}, {4, 2}})
        ASSERT_TRUE(w.insert_into("stoc", {{"artnr", N(a)}, {"stoc", N(q)}}));
      ASSERT_TRUE(w.area("stoc")->index_on(tag("str(artnr,8)", "alp")));
      ASSERT_TRUE(w.create_table(
          file("fismat.dbf"),
          {{"artnr", 'N', 8, 0}, {"grup", 'N', 3, 0}, {"dema", 'C', 20, 0}, {"cath", 'C', 10, 0}}));
      for (auto [a, g] : {std::pair{1, 1}, {2, 1}, {3, 1}, {4, 2}, {5, 2}})
        ASSERT_TRUE(w.insert_into("fismat", {{"artnr", N(a)},
                                             {"grup", N(g)},
                                             {"dema", rt::Value::character("ART")},
                                             {"cath", rt::Value::character(std::to_string(a))}}));
      ASSERT_TRUE(w.area("fismat")->index_on(tag("upper(dema)+upper(cath)", "dc")));
      w.close_all();
    }
    for (auto [path, alias] :
         {std::pair{"fismat.dbf", "fmdc"}, {"stoc.dbf", "stoc"}, {"stoc.dbf", "stnoskip"}}) {
      rt::UseOptions o;
      o.alias = alias;
      o.in = 0;
      // stoc.dbf is opened under two aliases, which needs again; in = 0 asks for a free work area
      // for each.
      o.again = true;
      ASSERT_TRUE(s_.use(file(path), o)) << alias;
    }
    ASSERT_TRUE(s_.area("stoc")->set_order("alp"));
    ASSERT_TRUE(s_.area("stnoskip")->set_order("alp"));
    ASSERT_TRUE(s_.area("fmdc")->set_order("dc"));
    // The relation's expression is the one the alp tag is built on, so stoc has to be in that
    // order. For articles 3 and 5 the lookup finds nothing and stoc stands at its end.
    ASSERT_TRUE(s_.area("fmdc")->set_relation("str(artnr,8)", "stoc"));
    // The switch and the value of the group condition that the tests add with tadd: off at first,
    // group 1 when on.
    vars_.set("ongr", rt::Value::logical(false));
    vars_.set("vgr", N(1));
  }

  std::vector<int32_t> rows() {
    auto r = s_.area("fmdc")->visible_records();
    EXPECT_TRUE(r) << (r ? "" : r.error().message);
    return r ? *r : std::vector<int32_t>{};
  }

  rt::Session s_;
  lib::LocalNames vars_{nullptr};
  lib::ScriptedMessages messages_;
  ArticlesFilterSwitches sw_;
};

TEST_F(ArticlesFilterTest, TheStockConditionsGiveTheSameRowsInEveryModeWithTheSelection) {
  // In the last case group 1 leaves articles 1, 2 and 3, and stock not 0 leaves 1 alone. fullnm
  // changes nothing there, because nstz is looked at first.
  const struct {
    bool group, nstz, fullnm;
    std::vector<int32_t> rows;
  } cases[] = {
      {false, false, false, {1, 2, 4}},      {true, false, false, {1, 2}},
      {false, false, true, {1, 2, 3, 4, 5}}, {true, false, true, {1, 2, 3}},
      {false, true, false, {1, 4}},          {true, true, true, {1}},
  };
  for (const auto& c : cases) {
    for (int mode : {0, 1, 2}) {
      SCOPED_TRACE(::testing::Message() << "group " << c.group << " nstz " << c.nstz << " fullnm "
                                        << c.fullnm << " mode " << mode);
      // Each case starts from the table as the window opens it.
      rt::WorkArea* fmdc = s_.area("fmdc");
      // The cases share one fmdc area, so the key, filter and order left by the previous mode have
      // to go before the next run.
      fmdc->clear_key();
      ASSERT_TRUE(fmdc->set_filter(""));
      ASSERT_TRUE(fmdc->set_order("dc"));
      vars_.set("ongr", rt::Value::logical(c.group));
      sw_ = {.nstz = c.nstz, .fullnm = c.fullnm, .pg1mode = 0};
      ArticlesFilter f(
          s_, "upper(dema)+upper(cath)", [this] { return sw_; }, &messages_);
      f.tadd("gr", "ongr", "vgr");
      const rt::Status ran = f.run(mode);
      ASSERT_TRUE(ran) << ran.error().message;
      std::vector<int32_t> got = rows();
      // The modes may walk the articles in different orders; the test compares which rows are
      // visible, not their sequence.
      std::sort(got.begin(), got.end());
      EXPECT_EQ(got, c.rows);
      // No place condition is added here, so extended follows the stock conditions, which are
      // empty when fullnm is on and nstz is off.
      EXPECT_EQ(f.extended, !c.fullnm || c.nstz);
      EXPECT_EQ(s_.area("stnoskip")->filter(), c.nstz ? "stoc<>0" : "");
    }
  }
}

TEST_F(ArticlesFilterTest, TheStockConditionsAreKeyedAsTheWindowKnowsThem) {
  sw_ = {.nstz = true};
  ArticlesFilter f(s_, "upper(dema)+upper(cath)", [this] { return sw_; });
  f.filt1();
  EXPECT_EQ(f.flx1, (ArticlesFilter::Conditions{{"nstz", "stoc.stoc<>0"}}));
  EXPECT_EQ(f.flx2, (ArticlesFilter::Conditions{{"nstz", "stoc<>0"}}));
  // filt1() appends to these lists, so without the clearing the next check would also find the
  // nstz conditions.
  f.flx1.clear();
  f.flx2.clear();
  sw_ = {.fullnm = true};
  f.filt1();
  EXPECT_EQ(f.flx1, (ArticlesFilter::Conditions{{"nstz0", ""}}));
  // The key nstz0 is listed, but its empty condition adds nothing to the filter text.
  EXPECT_EQ(f.filt11, "");
  f.flx1.clear();
  sw_ = {};
  f.filt1();
  EXPECT_EQ(f.flx1, (ArticlesFilter::Conditions{{"nfullnm", "!eof(\"stoc\")"}}));
}

// nstz is on but pg1mode is 1, so article 2 with stock 0 and article 3 without a stock row stay
// visible. In the detailed mode the same switches would leave article 1.
TEST_F(ArticlesFilterTest, OutsideTheDetailedModeOnlyTheSelectionApplies) {
  sw_ = {.nstz = true, .pg1mode = 1};
  vars_.set("ongr", rt::Value::logical(true));
  ArticlesFilter f(s_, "upper(dema)+upper(cath)", [this] { return sw_; });
  f.tadd("gr", "ongr", "vgr");
  ASSERT_TRUE(f.run(0));
  std::vector<int32_t> got = rows();
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (std::vector<int32_t>{1, 2, 3}));
}

}  // namespace
}  // namespace stock
