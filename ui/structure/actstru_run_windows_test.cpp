/*
 * Exercises the progress, log and pick windows of a structure-update run as live widgets. Input
 * arrives as a user's would, by key press, header click or mouse click, and the tests then check
 * the returned answer, the selection or the set of keys. The log test writes its own file with CR
 * LF line ends, because the offsets it passes count bytes of that file.
 */
#include "ui/structure/actstru_run_windows.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <fstream>

#include "testing/temp_dir.h"
#include "ui/base/controls/edb1.h"
#include "ui/base/display/qt_text.h"
#include "ui/base/forms/test_app.h"

namespace ui {
namespace {

class ActstruRunWindowsTest : public tst::TempDirTest {
 protected:
  // Qt needs the application object before the first widget is built.
  void SetUp() override { test::app(); }
};

TEST_F(ActstruRunWindowsTest, TheThermometerFollowsTheStepsAndEscapeEndsThePass) {
  ActstruThermo t;
  EXPECT_EQ(t.window(), nullptr);
  ASSERT_TRUE(t.step("=> MYSQL...", "[2] [STOC]   1/3", 1, 3));
  Thermo* w = t.window();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle().toStdString(), "=> MYSQL...");
  EXPECT_EQ(w->ibasis(), 3);
  EXPECT_EQ(w->iprogress(), 1);
  std::vector<std::string> labels;
  for (const QLabel* l : w->findChildren<QLabel*>()) labels.push_back(l->text().toStdString());
  EXPECT_NE(std::find(labels.begin(), labels.end(), "[2] [STOC]   1/3"), labels.end());
  EXPECT_NE(std::find(labels.begin(), labels.end(), "se intrerupe cu [ESC]"), labels.end());
  ASSERT_TRUE(t.step("=> MYSQL...", "[] [LPK]   2/3", 2, 3));
  EXPECT_EQ(w->iprogress(), 2);
  // The key arrives between two steps, so it is the next step's answer that reports it.
  QTest::keyClick(w, Qt::Key_Escape);
  EXPECT_FALSE(t.step("=> MYSQL...", "[] [VALUTA]   3/3", 3, 3));
  t.finish();
  EXPECT_EQ(t.window(), nullptr);
}

TEST_F(ActstruRunWindowsTest, TheLogOpensReadOnlyWithThisRunsPartSelected) {
  // This part holds four CR LF pairs, so the run begins four positions earlier in the window than
  // its byte offset in the file.
  const std::string earlier = " \r\n\r\n 30.12.2026 [ana]\r\n -> ---\r\n";
  const std::string run = " \r\n\r\n 31.12.2026 [ion]\r\n -> ---\r\n";
  const std::string path = file("actstru_w.log.txt");
  std::ofstream(path, std::ios::binary) << earlier << run;
  auto w = open_actstru_log(FormEnv{}, path, earlier.size(), 7);
  ASSERT_TRUE(w) << w.error().message;
  EXPECT_EQ((*w)->windowTitle().toStdString(), "actstru_w.log.txt");
  EXPECT_TRUE((*w)->edt1->isReadOnly());
  const QTextCursor c = (*w)->edt1->textCursor();
  // Seven characters of the file: its two CR LF pairs are two line ends in the window.
  const QString text = (*w)->edt1->toPlainText();
  EXPECT_EQ(text.left(c.selectionStart()), to_q(" \n\n 30.12.2026 [ana]\n -> ---\n"));
  // selectedText gives the paragraph separator U+2029 where the text has a line end.
  EXPECT_EQ(c.selectedText(), QString(" \u2029\u2029 3"));
  (*w)->close();

  // A zero length at offset 0 must leave a plain cursor at the top.
  auto start = open_actstru_log(FormEnv{}, path, 0, 0);
  ASSERT_TRUE(start);
  EXPECT_FALSE((*start)->edt1->textCursor().hasSelection());
  EXPECT_EQ((*start)->edt1->textCursor().position(), 0);
  (*start)->close();

  EXPECT_FALSE(open_actstru_log(FormEnv{}, file("none.txt"), 0, 0));
}

// The key differs from the table name in case, so the expected sets show that the key is what
// comes back.
std::vector<sql::PickRow> rows() {
  return {{1, "stoc", "artnr N(8)", "/d/", "STOC"},
          {2, "lpk", "lp N(5)", "/d/", "LPK"},
          {3, "valuta", "vta C(3)", "/d/", "VALUTA"}};
}

TEST_F(ActstruRunWindowsTest, ThePickKeepsTheRowsUnmarkedWhenConfirmed) {
  struct Case {
    std::vector<int> clicked;  // rows whose mark is clicked, from 0
    bool confirm;
    std::optional<std::set<std::string>> expected;
  };
  // In the third case row 2 is clicked twice and ends marked again, leaving only STOC. The second
  // confirms with nothing unmarked and expects an empty set, and the last cancels with two rows
  // unmarked and expects no value.
  const Case cases[] = {
      {{1}, true, std::set<std::string>{"LPK"}},
      {{}, true, std::set<std::string>{}},
      {{0, 2, 2}, true, std::set<std::string>{"STOC"}},
      {{0, 1}, false, std::nullopt},
  };
  for (const Case& c : cases) {
    PickBrowse w(FormEnv{}, rows());
    ASSERT_TRUE(test::show_active(w));
    EXPECT_EQ(w.windowTitle().toStdString(), "vztr");
    ASSERT_EQ(w.grid()->model()->rowCount(), 3);
    ASSERT_EQ(w.grid()->model()->columnCount(), 5);
    // The signal stands for a click on the row's mark, which sits in the vertical header.
    for (int r : c.clicked) Q_EMIT w.grid()->verticalHeader()->sectionClicked(r);
    QTest::mouseClick(c.confirm ? w.ok_button() : w.cancel_button(), Qt::LeftButton);
    EXPECT_EQ(w.result(), c.expected);
  }
}

}  // namespace
}  // namespace ui
