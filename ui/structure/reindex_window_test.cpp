/*
 * Builds a data folder and a firm folder with three small tables, opens the window over them and
 * checks captions, ticks and the resulting choice. Tables without a file are the missing ones, so
 * both kinds are covered in one window.
 */
#include "ui/structure/reindex_window.h"

#include <gtest/gtest.h>

#include <QTest>
#include <filesystem>

#include "runtime/dbf/table.h"
#include "testing/temp_dir.h"
#include "ui/base/forms/test_app.h"

namespace ui {
namespace {

class ReindexWindowTest : public tst::TempDirTest {
 protected:
  // The window takes two folders, so tables are put in both: stoc and valuta in the first, fetr in
  // the second.
  void SetUp() override {
    test::app();
    std::filesystem::create_directories(dir() / "data");
    std::filesystem::create_directories(dir() / "firm");
    table(dpath() + "stoc.dbf", 2);
    table(dpath() + "valuta.dbf", 0);
    table(ppath() + "fetr.dbf", 1);
  }
  std::string dpath() const { return (dir() / "data").string() + "/"; }
  std::string ppath() const { return (dir() / "firm").string() + "/"; }
  void table(const std::string& path, int rows) {
    auto t = rt::dbf::Table::create(path, {{"A", 'C', 4, 0}});
    ASSERT_TRUE(t) << t.error().message;
    for (int i = 0; i < rows; ++i) {
      // Blank records are enough, as the captions show only how many there are.
      rt::dbf::Record r = (*t)->blank();
      ASSERT_TRUE((*t)->append(r));
    }
  }
  static bool ticked(const Chk* c) { return c->checkState() == Qt::Checked; }
};

TEST_F(ReindexWindowTest, TheBoxesShowRowsOrMissingAndAllTicksOnlyExistingTables) {
  ReindexWindow w(FormEnv{}, dpath(), ppath());
  ASSERT_TRUE(test::show_active(w));
  EXPECT_EQ(w.windowTitle(), "REINDEXARE");
  struct Case {
    const char* table;
    const char* caption;
    bool bold, ticked;
  };
  // valuta tells the two rules apart: it exists, so it is ticked, but it has 0 rows, so it is not
  // bold. surub has no file and is neither.
  for (const Case& c :
       {Case{"stoc", "stoc [2]", true, true}, Case{"valuta", "valuta [0]", false, true},
        Case{"FETR", "FETR [1]", true, true}, Case{"surub", "surub ( nu exista )", false, false}}) {
    SCOPED_TRACE(c.table);
    Chk* b = w.box(c.table);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->text().toStdString(), c.caption);
    EXPECT_EQ(b->font().bold(), c.bold);
    EXPECT_EQ(ticked(b), c.ticked);
  }
  EXPECT_NE(w.box("surub")->palette().color(QPalette::WindowText),
            w.box("valuta")->palette().color(QPalette::WindowText));
  EXPECT_TRUE(ticked(w.all_box()));

  // Unticking ALL, then ticking one table: only that one is chosen.
  QTest::mouseClick(w.all_box(), Qt::LeftButton, {}, QPoint(5, w.all_box()->height() / 2));
  EXPECT_FALSE(ticked(w.box("stoc")));
  QTest::mouseClick(w.box("valuta"), Qt::LeftButton, {}, QPoint(5, w.box("valuta")->height() / 2));
  // The click ticks the box itself for a moment, but the choice refuses a missing table and the
  // redraw takes the tick away, as the checks below show.
  QTest::mouseClick(w.box("surub"), Qt::LeftButton, {}, QPoint(5, w.box("surub")->height() / 2));
  EXPECT_EQ(w.choice()->choice("valuta"), 1);
  EXPECT_EQ(w.choice()->choice("stoc"), 0);
  EXPECT_EQ(w.choice()->choice("surub"), 0);
  EXPECT_FALSE(ticked(w.box("surub")));
  w.ok_button()->click();
  EXPECT_TRUE(w.released());
}

}  // namespace
}  // namespace ui
