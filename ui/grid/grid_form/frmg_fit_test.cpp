// The grid form's user font, window fitting, display-order checks and small column services.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QScreen>

#include "lib/messages/scripted_messages.h"
#include "ui/grid/grid_form/frmg.h"
#include "ui/grid/grid_widget/test_grid.h"

namespace grid {
namespace {

// Tests build their forms as local objects, so a form is destroyed before the session, messages
// and host registry it was given.
class FrmgFitTest : public tst::TempDirTest {
 protected:
  // Runs before form(): it opens the alias art that the forms show and sets up env, which form()
  // hands to each new form.
  void open(int rows) {
    ui::test::app();
    test::make_articles(file("art.dbf"), rows);
    ASSERT_TRUE(session.use(file("art.dbf")));
    env.messages = &msgs;
    env.user_level = 2;
  }
  // Gives an unshown form without columns, so that a test can set options and declare columns
  // before activation. The 600 by 300 size is the baseline that the width and height checks below
  // compare with.
  std::unique_ptr<Frmg> form() {
    auto f = std::make_unique<Frmg>(env, session, hosts, "frmart");
    f->resize(600, 300);
    f->grsource = "art";
    return f;
  }
  rt::Session session;
  lib::ScriptedMessages msgs;
  ui::FormEnv env;
  HostRegistry hosts;
};

TEST_F(FrmgFitTest, TheGridTakesTheUsersFontAndItsHeadersFollow) {
  open(3);
  struct Case {
    const char* style;
    bool bold, italic;
  } cases[] = {{"N", false, false}, {"B", true, false}, {"I", false, true}, {"BI", true, true}};
  for (const Case& c : cases) {
    auto f = form();
    f->userfont = true;
    f->usfont = shell::SessionFont{"DejaVu Sans", 11, c.style};
    f->fillarray("", "denu", "Denu", 100);
    ASSERT_TRUE(ui::test::show_active(*f));
    const QFont font = f->grd1().font();
    EXPECT_EQ(font.pointSize(), 11) << c.style;
    EXPECT_EQ(font.family().toStdString(), "DejaVu Sans");
    EXPECT_EQ(font.bold(), c.bold) << c.style;
    EXPECT_EQ(font.italic(), c.italic) << c.style;
    // 11 points for the cells less 3 gives 8. The column is declared without the writable flag; a
    // writable one gets a header one point larger.
    EXPECT_EQ(f->model()->column(0).header_points, 8) << "3 points below the cells";
  }
  // Without userfont the grid keeps its font.
  auto plain = form();
  plain->usfont = shell::SessionFont{"DejaVu Sans", 15, "B"};
  plain->fillarray("", "denu", "Denu", 100);
  ASSERT_TRUE(ui::test::show_active(*plain));
  EXPECT_NE(plain->grd1().font().pointSize(), 15);
}

TEST_F(FrmgFitTest, TheHeightFitsTheRowsButNeverReachesTheLast55PixelsOfTheScreen) {
  open(5000);
  auto f = form();
  f->fillarray("", "denu", "Denu", 100);
  ASSERT_TRUE(ui::test::show_active(*f));
  const QRect screen = f->screen()->availableGeometry();
  // QRect::bottom() is the last row of pixels inside the rectangle, while the mapped point is the
  // first one below the window, hence the + 1. With a bottom of 799 the window may end at 745 at
  // most.
  EXPECT_LE(f->mapToGlobal(QPoint(0, f->height())).y(), screen.bottom() - 55 + 1);
  EXPECT_GT(f->height(), 300);
  // Forced on a few rows: the rows, not the height it had.
  ASSERT_TRUE(session.close("art"));
  test::make_articles(file("few.dbf"), 2);
  ASSERT_TRUE(session.use(file("few.dbf")));
  auto g = form();
  g->grsource = "few";
  // With fullheight set, activation leaves the 300 pixels from form(), so the drop below 200 can
  // come only from the explicit setheight(true).
  g->fullheight = true;
  g->fillarray("", "denu", "Denu", 100);
  ASSERT_TRUE(ui::test::show_active(*g));
  EXPECT_EQ(g->height(), 300) << "fullheight: no fitting at activation";
  g->setheight(true);
  EXPECT_LT(g->height(), 200);
}

TEST_F(FrmgFitTest, ShrinkingANarrowWindowDisablesTheSearchButtons) {
  open(3);
  // The window shrinks to its column. At 30 it ends at 200 pixels or less, where the search
  // buttons go off; at 400 it stays above 200 but still below the 600 it started with.
  struct Case {
    int width;
    bool find;
  } cases[] = {{30, false}, {400, true}};
  for (const Case& c : cases) {
    auto f = form();
    f->shrink = true;
    f->fillarray("", "id", "Id", c.width);
    ASSERT_TRUE(ui::test::show_active(*f));
    EXPECT_EQ(f->button("CmdSearch")->isEnabled(), c.find) << c.width;
    EXPECT_EQ(f->width() > 200, c.find) << f->width();
    EXPECT_LT(f->width(), 600);
  }
}

TEST_F(FrmgFitTest, ReorderChecksCountMovedAndResizedColumnsAndFillTheDisplayOrder) {
  open(3);
  auto f = form();
  f->fillarray("", "id", "Id", 40);
  f->fillarray("", "denu", "Denu", 100);
  f->fillarray("", "cant", "Cant", 60);
  EXPECT_EQ(f->a_reorder("ordercheck"), 0) << "no columns yet";
  ASSERT_TRUE(ui::test::show_active(*f));
  EXPECT_EQ(f->a_reorder("ordercheck"), 0);
  EXPECT_EQ(f->a_reorder("widthcheck"), 0);
  // moveSection takes positions on screen. Putting Denu in front of Id changes the place of both,
  // while Cant stays third, so the order check counts 2.
  f->grd1().horizontalHeader()->moveSection(1, 0);  // Denu first
  // setColumnWidth takes the column's own index, which a move does not change: 2 is Cant, going
  // from 60 to 75, the one changed width.
  f->grd1().setColumnWidth(2, 75);
  EXPECT_EQ(f->a_reorder("ordercheck"), 2);
  EXPECT_EQ(f->a_reorder("widthcheck"), 1);
  // With an empty check the answer is left in b, in display order; the return value is 0 although
  // columns have moved.
  EXPECT_EQ(f->a_reorder(""), 0);
  ASSERT_EQ(f->b.size(), 3u);
  EXPECT_EQ(f->b[0].caption, "Denu");
  EXPECT_EQ(f->b[1].caption, "Id");
  EXPECT_EQ(f->b[2].caption, "Cant");
}

TEST_F(FrmgFitTest, ActkolumnActivatesTheCellOfTheCurrentRow) {
  open(5);
  auto f = form();
  f->fillarray("", "id", "Id", 40);
  f->fillarray("", "denu", "Denu", 100);
  ASSERT_TRUE(ui::test::show_active(*f));
  f->grd1().setCurrentIndex(f->model()->index(3, 0));
  // actkolumn counts columns from 1 and the model from 0, so column 2 is model column 1. The row
  // stays the current one.
  f->actkolumn(2, true);
  EXPECT_EQ(f->grd1().currentIndex().row(), 3);
  EXPECT_EQ(f->grd1().currentIndex().column(), 1);
  // The numbers just outside the valid range 1 to 2 leave the current cell alone.
  for (int outside : {0, 3}) {
    f->actkolumn(outside);
    EXPECT_EQ(f->grd1().currentIndex().column(), 1) << outside;
  }
}

TEST_F(FrmgFitTest, KeyReadsTheKeyTableAndIsEmptyWithoutOne) {
  open(1);
  auto f = form();
  EXPECT_EQ(f->key(65), "");
  const std::vector<KeyRow> keys = {{"a", "97", "65"}, {"s", "115", "83"}};
  f->ainkeys = &keys;
  // 65 is found in the third field of the row for "a", and the letter comes back as a capital.
  EXPECT_EQ(f->key(65, true), "A");
  EXPECT_EQ(f->key(115), "s");
  EXPECT_EQ(f->key(7), "");
}

// A grid whose column list lives elsewhere (as the line grid of a document keeps it in its
// transaction): the saved layout orders that list.
class HeldElsewhere : public Frmg {
 public:
  using Frmg::Frmg;
  ColumnArray held;
  // Declaring and ordering go through this list, so the form's own a stays empty in the test
  // below.
  ColumnArray& acontainer() override { return held; }
};

TEST_F(FrmgFitTest, TheLayoutIsAppliedToTheColumnContainer) {
  open(3);
  {
    // The inner scope matters: the form writes its layout as it is destroyed, and h then finds it
    // through the same userdir, scxf and form name.
    auto f = form();
    f->userdir = dir().string();
    f->scxf = "meniu";
    f->fillarray("", "id", "Id", 40);
    f->fillarray("", "denu", "Denu", 100);
    ASSERT_TRUE(ui::test::show_active(*f));
    f->grd1().horizontalHeader()->moveSection(1, 0);
  }
  HeldElsewhere h(env, session, hosts, "frmart");
  h.userdir = dir().string();
  h.scxf = "meniu";
  // Keeps h from writing a layout of its own over the one under test when it goes.
  h.nosaveconfig = true;
  h.held.fillarray({"", "id", "Id", 40, false, "", ""}, "art", "art");
  h.held.fillarray({"", "denu", "Denu", 100, false, "", ""}, "art", "art");
  // h is never shown, so the reordering checked below comes from applyconfig alone.
  h.applyconfig();
  ASSERT_EQ(h.held.size(), 2u);
  EXPECT_EQ(h.held[0].caption, "Denu");
  EXPECT_EQ(h.held[1].caption, "Id");
}

}  // namespace
}  // namespace grid
