/*
 * Drives QuickOrder over a real four-row table in a temporary folder, with scripted messages
 * recording what would be shown. The fixture gives denu a tag of the source's own and cant none,
 * so the two columns take the two paths of click(): selecting a tag that is there and building
 * one. Results are read back from the work area, as the order's name, the visible record numbers
 * and the current record, while builds are counted from the recorded messages.
 */
#include "ui/grid/quick_order.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "runtime/expr/test_resolver.h"
#include "runtime/session/session.h"
#include "runtime/value/ascii.h"
#include "testing/temp_dir.h"
#include "ui/messages/scripted_messages.h"

namespace grid {
namespace {

using Arrow = QuickOrderArrow;

class QuickOrderTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    session.set_outer(&vars);
    auto t =
        session.create_table(file("art.dbf"), {{"denu", 'C', 10, 0}, {"cant", 'N', 5, 0}}, "art");
    ASSERT_TRUE(t) << t.error().message;
    const std::vector<std::pair<std::string, int>> rows = {
        {"bere", 3}, {"apa", 9}, {"vin", 1}, {"cafea", 5}};
    for (const auto& [d, c] : rows) {
      ASSERT_TRUE(session.insert_into(
          "art", {{"denu", rt::Value::character(d)}, {"cant", rt::Value::numeric(c)}}));
    }
    area = session.area("art");
    rt::cdx::TagSpec own;
    own.expression = "denu";
    own.tag = "denu";
    ASSERT_TRUE(area->index_on(own));
    // Building the tag also made it the order, so it is cleared for the tests to start in record
    // order.
    ASSERT_TRUE(area->set_order(""));
  }

  // The record numbers in the current order.
  std::vector<int> order() {
    auto r = area->visible_records();
    // A failed read gives the single value -1, which matches no expected list of records.
    return r ? std::vector<int>(r->begin(), r->end()) : std::vector<int>{-1};
  }
  int builds() {
    int n = 0;
    // indeon() shows this text once before each index_on(), and a refused build returns before
    // showing it.
    for (const std::string& t : msgs.texts("ww")) n += t == "Indexare..";
    return n;
  }

  rt::Session session;
  rt::test::MapResolver vars;
  ui::ScriptedMessages msgs;
  rt::WorkArea* area = nullptr;
  const QuickOrderColumn cant{"cant", "Cant", "", false};
  const QuickOrderColumn denu{"denu", "Denumire", "", false};
};

TEST_F(QuickOrderTest, AHeaderCyclesThroughUpDownAndNoOrderBuildingEachTagOnce) {
  QuickOrder q(dir(), "frmgwArt");
  q.start();
  // Record 2 holds the largest cant, so it moves from last to first as the order turns, which
  // tests that the pointer follows the record and not the position.
  ASSERT_TRUE(area->go(2));
  struct Step {
    Arrow arrow;
    std::string tag;
    std::vector<int> rows;
    int builds;
  };
  // Records 1 to 4 hold cant 3, 9, 1 and 5, so ascending order visits records 3, 1, 4, 2 and
  // descending order the reverse.
  const std::vector<Step> steps = {
      {Arrow::Up, "CANT", {3, 1, 4, 2}, 1},
      {Arrow::Down, "CANT_D", {2, 4, 1, 3}, 2},
      {Arrow::None, "", {1, 2, 3, 4}, 2},
      {Arrow::Up, "CANT", {3, 1, 4, 2}, 2},  // the existing tag, not built again
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(i + 1);
    auto c = q.click(*area, cant, &msgs);
    ASSERT_TRUE(c) << c.error().message;
    EXPECT_EQ(c->arrow, steps[i].arrow);
    EXPECT_TRUE(c->changed);
    EXPECT_EQ(rt::ascii_upper(area->order()), steps[i].tag);
    EXPECT_EQ(order(), steps[i].rows);
    EXPECT_EQ(builds(), steps[i].builds);
    EXPECT_EQ(area->recno(), 2);  // the current record stays
  }
  EXPECT_TRUE(std::filesystem::exists(dir() / "frmgwart_qord.cdx"));
  EXPECT_EQ(q.built(), (std::set<std::string>{"CANT", "CANT_D"}));
  // A new window starts without the old file.
  QuickOrder again(dir(), "frmgwArt");
  ASSERT_TRUE(area->set_order(""));
  // The table is closed first, so that no open area still uses the index file when start() removes
  // it.
  ASSERT_TRUE(session.close("art"));
  again.start();
  EXPECT_FALSE(std::filesystem::exists(dir() / "frmgwart_qord.cdx"));
}

TEST_F(QuickOrderTest, TheSourcesOwnTagOrdersAscendingAndStays) {
  QuickOrder q(dir(), "frmgw1");
  q.start();
  for (int i = 0; i < 3; ++i) {
    auto c = q.click(*area, denu, &msgs);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->arrow, Arrow::Up);
    // Only the first click sets the order; the later ones find DENU current and absent from
    // built_, so nothing changes.
    EXPECT_EQ(c->changed, i == 0);
    EXPECT_EQ(rt::ascii_upper(area->order()), "DENU");
    // The names run apa, bere, cafea, vin, which are records 2, 1, 4 and 3.
    EXPECT_EQ(order(), (std::vector<int>{2, 1, 4, 3}));
  }
  EXPECT_EQ(builds(), 0);
  // Another header starts its own cycle.
  auto c = q.click(*area, cant, &msgs);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->arrow, Arrow::Up);
  EXPECT_EQ(rt::ascii_upper(area->order()), "CANT");
}

TEST_F(QuickOrderTest, NoTagIsBuiltOverUnsavedTableBufferedChanges) {
  QuickOrder q(dir(), "frmgw2");
  q.start();
  ASSERT_TRUE(area->set_buffering(rt::Buffering::OptimisticTable));
  ASSERT_TRUE(area->go(1));
  // Under table buffering this edit stays pending until tableupdate(), which is what makes the
  // build refuse.
  ASSERT_TRUE(area->replace({{"cant", rt::Value::numeric(4)}}));
  auto c = q.click(*area, cant, &msgs);
  ASSERT_TRUE(c);
  EXPECT_FALSE(c->changed);
  EXPECT_EQ(c->arrow, Arrow::None);
  EXPECT_EQ(area->order(), "");
  EXPECT_EQ(msgs.texts("ww").back(), "Nu se creaza index cu modificari neoperate.");
  // Saved, the build goes through with row buffering and the table buffering comes back.
  ASSERT_TRUE(area->tableupdate(1));
  c = q.click(*area, cant, &msgs);
  ASSERT_TRUE(c) << c.error().message;
  EXPECT_EQ(c->arrow, Arrow::Up);
  // The mode read here is the one indeon() put back after building under row buffering.
  EXPECT_EQ(area->buffering(), rt::Buffering::OptimisticTable);
  EXPECT_EQ(rt::ascii_upper(area->order()), "CANT");
}

TEST(QuickOrderNames, TagNamesComeFromTheFieldOrTheComputedCaption) {
  EXPECT_EQ(QuickOrder::tag_name({"pretgest", "Pret", "", false}), "PRETGEST");
  // A computed column is named from its caption, not from its field "x", and the space is dropped.
  EXPECT_EQ(QuickOrder::tag_name({"x", "Val tva", "pret*0.19", true}), "VALTVA");
  EXPECT_TRUE(QuickOrder::is_quick_order_file("/a/Frmgw_QORD.CDX"));
  EXPECT_FALSE(QuickOrder::is_quick_order_file("/a/art.cdx"));
}

}  // namespace
}  // namespace grid
