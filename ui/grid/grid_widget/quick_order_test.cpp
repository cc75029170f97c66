/*
 * Runs the header-click ordering against real tables in a temporary folder, with scripted messages
 * in place of a screen. The fixture opens a table of 30 articles that owns one tag, ID, and begins
 * in record order; the click tests then make their QuickOrder objects on one shared file path. The
 * message list outlives those objects within a test, so counting its indexing notices tells how
 * many builds were started, even across a source that is closed and made again.
 */
#include "ui/grid/grid_widget/quick_order.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "lib/messages/scripted_messages.h"
#include "runtime/value/blanks.h"
#include "ui/grid/grid_widget/test_grid.h"

namespace grid {
namespace {

ColumnRow col(std::string alias, std::string source, std::string caption) {
  ColumnRow r;
  r.alias = std::move(alias);
  r.source = std::move(source);
  r.caption = std::move(caption);
  return r;
}

class QuickOrderTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    session.settings().multilocks = true;
    test::make_articles(file("art.dbf"), 30);
    auto a = session.use(file("art.dbf"));
    ASSERT_TRUE(a) << a.error().message;
    area = *a;
    // No file is named in this spec, so the tag goes into the table's structural index and counts
    // as the source's own.
    rt::cdx::TagSpec id;
    id.expression = "id";
    id.tag = "id";
    ASSERT_TRUE(area->index_on(id));
    // Building a tag also makes it the current order, so it is switched off again.
    ASSERT_TRUE(area->set_order(""));
  }
  // A build announces itself once before indexing, so this counts builds started, a refused one
  // included. A click turned away for unsaved changes adds nothing.
  int indexings() const {
    int n = 0;
    for (const std::string& t : msgs.texts("ww")) n += t == kIndexing;
    return n;
  }
  // Moves the area to the first row of the current order, so the current record is lost by calling
  // it. Blanks that pad the character field are trimmed.
  std::string first_name() {
    EXPECT_TRUE(area->go_top());
    auto v = area->value("denu");
    return v ? std::string(rt::trim_blanks(v->text())) : "<error>";
  }

  rt::Session session;
  rt::WorkArea* area = nullptr;
  lib::ScriptedMessages msgs;
  std::filesystem::path qord() const { return QuickOrder::file_for(dir(), "frmart"); }
};

TEST_F(QuickOrderTest, TheKeyIsTheFieldOrForAComputedColumnTheCaptionOnItsExpression) {
  EXPECT_EQ(quick_order_key(col("", "denu", "Denumire")).tag, "DENU");
  EXPECT_EQ(quick_order_key(col("art", "art.cant", "Cant")).expression, "cant");
  // The alias <> marks a computed column: the tag comes from the caption and the source is kept
  // whole as the expression.
  const QuickOrderKey computed = quick_order_key(col("<>", "cant*2", "Dublu"));
  EXPECT_EQ(computed.tag, "DUBLU");
  EXPECT_EQ(computed.expression, "cant*2");
  EXPECT_EQ(QuickOrder::file_for(dir(), "frmart").filename(), "frmart_qord.cdx");
}

TEST_F(QuickOrderTest, AHeaderCyclesAscendingDescendingAndOffBuildingEachTagOnce) {
  QuickOrder q(qord(), &msgs);
  const QuickOrderKey denu = quick_order_key(col("", "denu", "Denumire"));
  ASSERT_TRUE(area->go(7));
  struct Step {
    HeaderArrow arrow;
    std::string order;
    int indexings;  // tags built so far
  };
  // The fourth and fifth clicks find both tags in the file, so the build count stays at 2.
  const std::vector<Step> steps = {{HeaderArrow::Up, "DENU", 1},
                                   {HeaderArrow::Down, "DENU_D", 2},
                                   {HeaderArrow::None, "", 2},
                                   {HeaderArrow::Up, "DENU", 2},
                                   {HeaderArrow::Down, "DENU_D", 2}};
  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE("click " + std::to_string(i + 1));
    const QuickOrderResult r = q.click(*area, denu);
    EXPECT_TRUE(r.changed);
    EXPECT_EQ(r.arrow, steps[i].arrow);
    EXPECT_EQ(area->order(), steps[i].order);
    EXPECT_EQ(indexings(), steps[i].indexings);
    EXPECT_EQ(area->recno(), 7);  // the row stays current
  }
  EXPECT_TRUE(std::filesystem::exists(qord()));
  // Names are the digits reversed: row 29 ("art920000") comes first in descending order,
  // row 10 ("art010000") in ascending order.
  EXPECT_EQ(first_name(), test::article_name(29));
  ASSERT_TRUE(area->set_order("DENU"));
  EXPECT_EQ(first_name(), test::article_name(10));
  // The tags stay in the window's file, not in the table's own index.
  auto tags = area->tag_descriptions();
  ASSERT_TRUE(tags);
  for (const auto& t : *tags) EXPECT_EQ(t.structural, t.name == "ID") << t.name;
}

TEST_F(QuickOrderTest, ASourceMadeAgainGetsFreshTagsNotThoseOfTheFileItFinds) {
  const QuickOrderKey denu = quick_order_key(col("", "denu", "Denumire"));
  {
    // Leaving the block destroys this object but not its file, which stays on disk for the next
    // one to find.
    QuickOrder q(qord(), &msgs);
    ASSERT_EQ(q.click(*area, denu).arrow, HeaderArrow::Up);
    ASSERT_EQ(q.click(*area, denu).arrow, HeaderArrow::Down);
  }
  // The window's cursor made again: fewer rows, other names.
  ASSERT_TRUE(session.close("art"));
  auto c = session.create_cursor("_frmart", "denu C(20)");
  ASSERT_TRUE(c) << c.error().message;
  for (const char* name : {"b", "c", "a"})
    ASSERT_TRUE(session.insert_into("_frmart", {{"denu", rt::Value::character(name)}}));
  // The area behind the old pointer was closed, so the fixture must point at the new one.
  area = *c;
  QuickOrder q(qord(), &msgs);
  ASSERT_EQ(q.click(*area, denu).arrow, HeaderArrow::Up);
  ASSERT_EQ(q.click(*area, denu).arrow, HeaderArrow::Down);
  // Two builds for the table plus two for the cursor; reusing the old tags would leave the count
  // at 2.
  EXPECT_EQ(indexings(), 4);
  std::vector<std::string> names;
  ASSERT_TRUE(area->go_top());
  while (!area->eof()) {
    names.push_back(std::string(rt::trim_blanks(area->value("denu")->text())));
    ASSERT_TRUE(area->skip());
  }
  // The last click was descending, so the rows inserted as b, c, a read back as c, b, a.
  EXPECT_EQ(names, (std::vector<std::string>{"c", "b", "a"}));
}

TEST_F(QuickOrderTest, TheSourcesOwnTagGivesAscendingOrderAndFurtherClicksChangeNothing) {
  QuickOrder q(qord(), &msgs);
  const QuickOrderKey id = quick_order_key(col("", "id", "Id"));
  QuickOrderResult r = q.click(*area, id);
  EXPECT_TRUE(r.changed);
  EXPECT_EQ(r.arrow, HeaderArrow::Up);
  EXPECT_EQ(area->order(), "ID");
  // With the source's own tag already current, a click returns before touching the order.
  for (int i = 0; i < 2; ++i) {
    r = q.click(*area, id);
    EXPECT_FALSE(r.changed);
    EXPECT_EQ(area->order(), "ID");
  }
  EXPECT_EQ(indexings(), 0);
  EXPECT_FALSE(std::filesystem::exists(qord()));
  // Another header starts its own cycle from there.
  r = q.click(*area, quick_order_key(col("<>", "cant*2", "Dublu")));
  EXPECT_EQ(r.arrow, HeaderArrow::Up);
  EXPECT_EQ(area->order(), "DUBLU");
}

TEST_F(QuickOrderTest, NoTagIsBuiltWhileATableBufferedSourceHoldsChanges) {
  QuickOrder q(qord(), &msgs);
  ASSERT_TRUE(area->set_buffering(rt::Buffering::OptimisticTable));
  ASSERT_TRUE(area->go(3));
  ASSERT_TRUE(area->replace({{"cant", rt::Value::numeric(99)}}));
  const QuickOrderResult r = q.click(*area, quick_order_key(col("", "denu", "Denumire")));
  EXPECT_FALSE(r.changed);
  EXPECT_EQ(area->order(), "");
  ASSERT_FALSE(msgs.shown().empty());
  // The refusal comes before any indexing notice, so it is the last text told.
  EXPECT_EQ(msgs.shown().back().text, kNoIndexWithChanges);
  EXPECT_EQ(msgs.shown().back().seconds, 0.8);
  EXPECT_TRUE(area->has_changes());  // nothing of the user's is lost
  // Without changes the tag is built under row buffering and the table buffering comes back.
  area->tablerevert(true);
  EXPECT_TRUE(q.click(*area, quick_order_key(col("", "denu", "Denumire"))).changed);
  EXPECT_EQ(area->order(), "DENU");
  EXPECT_EQ(area->buffering(), rt::Buffering::OptimisticTable);
}

TEST_F(QuickOrderTest, ATagNameTheIndexRefusesIsToldAndTheOrderStays) {
  QuickOrder q(qord(), &msgs);
  // PRET MEDIU is exactly ten characters, so it is not cut and reaches the index with its blank.
  const QuickOrderResult r = q.click(*area, quick_order_key(col("<>", "cant*2", "Pret mediu")));
  EXPECT_FALSE(r.changed);
  EXPECT_EQ(area->order(), "");
  ASSERT_FALSE(msgs.shown().empty());
  // The error is told after the indexing notice, which makes it the last message.
  EXPECT_NE(msgs.shown().back().text.find("PRET MEDIU"), std::string::npos);
}

TEST_F(QuickOrderTest, ALongNameGivesTagsOfTenCharactersBothWays) {
  QuickOrder q(qord(), &msgs);
  const QuickOrderKey key = quick_order_key(col("<>", "cant*2", "Cantitatedubla"));
  // The first ten letters give CANTITATED; the descending tag takes CANTITAT and adds _D, ten
  // again.
  EXPECT_EQ(key.tag, "CANTITATED");
  QuickOrderResult r = q.click(*area, key);
  EXPECT_TRUE(r.changed);
  EXPECT_EQ(r.arrow, HeaderArrow::Up);
  EXPECT_EQ(area->order(), "CANTITATED");
  r = q.click(*area, key);
  EXPECT_TRUE(r.changed);
  EXPECT_EQ(r.arrow, HeaderArrow::Down);
  EXPECT_EQ(area->order(), "CANTITAT_D");
}

TEST_F(QuickOrderTest, StartClosesTheOldQuickOrderFileDeletesItAndKeepsTheOrder) {
  {
    QuickOrder q(qord(), &msgs);
    // The click leaves the quick-order file open and DENU current, which is the state start has to
    // undo.
    ASSERT_TRUE(q.click(*area, quick_order_key(col("", "denu", "Denumire"))).changed);
  }
  ASSERT_TRUE(std::filesystem::exists(qord()));
  // A window opened again on the source left in a quick order: od is record order.
  QuickOrder again(qord(), &msgs);
  EXPECT_EQ(again.start(*area), "");
  EXPECT_EQ(area->order(), "");
  EXPECT_FALSE(std::filesystem::exists(qord()));
  EXPECT_EQ(area->tags(), (std::vector<std::string>{"ID"}));
  // A source in its own order keeps it.
  ASSERT_TRUE(area->set_order("id"));
  // Only the structural index is open now, so start takes the order as it stands and sets it again
  // if closing dropped it.
  EXPECT_EQ(again.start(*area), "ID");
  EXPECT_EQ(area->order(), "ID");
  EXPECT_TRUE(QuickOrder::tagex(*area, "id"));
  EXPECT_FALSE(QuickOrder::tagex(*area, "denu"));
}

}  // namespace
}  // namespace grid
