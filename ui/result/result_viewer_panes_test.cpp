// The result viewer's panes, their links and its table window.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"
#include "ui/base/forms/test_app.h"
#include "ui/result/result_viewer_window.h"
#include "ui/result/table_window.h"

namespace ui {
namespace {

using rt::Value;

// Runs `act` on the modal window named `name` once it is the active modal one.
void when_named_modal_opens(QString name, std::function<void(QWidget&)> act, int tries = 300) {
  // A modal exec() blocks its caller, so this is called before the window opens and the timer
  // fires inside the modal loop. It looks every 10 ms and gives up quietly after 300 further
  // tries, about three seconds; the test then finds its result unset.
  QTimer::singleShot(10, [name, act, tries] {
    QWidget* m = QApplication::activeModalWidget();
    if (m != nullptr && m->objectName() == name) {
      act(*m);
    } else if (tries > 0) {
      when_named_modal_opens(name, act, tries - 1);
    }
  });
}

class ResultViewerPanesTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    tst::TempDirTest::SetUp();
    test::app();
    auto t =
        session.create_table(file("rez.dbf"), {{"denu", 'C', 10, 0}, {"cant", 'N', 6, 0}}, "rez");
    ASSERT_TRUE(t) << t.error().message;
    // Row 7 is the one name that does not start with mere, and cant equals the row number. Sixty
    // rows are more than the 300-pixel window can show, so the panes have something to scroll.
    for (int i = 0; i < rows; ++i) {
      ASSERT_TRUE(session.insert_into(
          "rez", {{"denu", Value::character(i == 7 ? "caise" : "mere" + std::to_string(i))},
                  {"cant", Value::numeric(rt::Decimal::from_units(i, 0))}}));
    }
  }

  std::unique_ptr<ResultViewerWindow> open() {
    auto v = std::make_unique<ResultView>(session, messages, "rez", dir(),
                                          ResultView::option_file_for(dir(), "ion", "rez"));
    auto w = std::make_unique<ResultViewerWindow>(std::move(v), *session.area("rez"), 3);
    w->messages = &messages;
    w->resize(700, 300);
    w->show();
    return w;
  }
  void open_left(ResultViewerWindow& w) {
    // Emitting the pane's signal runs the window's handler without a mouse. The partition starts
    // at 0, so one double click opens the left pane.
    Q_EMIT w.grid()->doubleClicked(w.grid()->model()->index(0, 0));
    ASSERT_EQ(w.view().partition, 200);
  }
  void go(QTableView* pane, int row, int col) {
    // Row and column are those of the pane's own model: in a pane with a line per field, the
    // column is the record.
    pane->setCurrentIndex(pane->model()->index(row, col));
  }

  int rows = 60;
  rt::Session session;
  lib::ScriptedMessages messages;
};

TEST_F(ResultViewerPanesTest, TheLeftPaneShowsOneFieldPerLineAndOpensOnADoubleClick) {
  auto w = open();
  EXPECT_TRUE(w->left_grid()->isHidden());
  open_left(*w);
  EXPECT_FALSE(w->left_grid()->isHidden());
  // View 2: the left pane down (a line per field, a column per record), the right across.
  EXPECT_EQ(w->left_grid()->model()->rowCount(), 2);
  EXPECT_EQ(w->left_grid()->model()->columnCount(), rows);
  EXPECT_EQ(w->grid()->model()->rowCount(), rows);
  // A double click in the left pane closes it too; the font buttons size both panes.
  w->button("fontup")->click();
  EXPECT_EQ(w->left_grid()->font().pointSize(), w->grid()->font().pointSize());
  Q_EMIT w->left_grid()->doubleClicked(w->left_grid()->model()->index(1, 4));
  EXPECT_TRUE(w->left_grid()->isHidden());
}

TEST_F(ResultViewerPanesTest, LinkModesDecideWhichPaneFollowsTheOther) {
  struct Case {
    int linkmode;
    int left_after_right_move;  // the record the left pane is on after the right moved to 5
    int right_after_left_move;  // the right pane's record after the left moved to 9
  };
  // The right pane moves to record 5, then the left to record 9. In mode 0 neither follows, so
  // left stays on 0 and right on 5. In mode 1 each follows the other, giving 5 and 9. In mode 2
  // the left follows to 5, but the right stays there when the left moves on.
  for (const Case c : {Case{0, 0, 5}, Case{1, 5, 9}, Case{2, 5, 5}}) {
    SCOPED_TRACE(c.linkmode);
    auto w = open();
    open_left(*w);
    w->view().linkmode = c.linkmode;
    go(w->left_grid(), 0, 0);
    go(w->grid(), 0, 0);
    go(w->grid(), 5, 1);
    EXPECT_EQ(w->current_record(w->left_grid()), c.left_after_right_move);
    w->view().left_active = true;
    go(w->left_grid(), 0, 9);
    EXPECT_EQ(w->current_record(w->grid()), c.right_after_left_move);
    EXPECT_EQ(w->grid()->currentIndex().column(), 1);  // the field stays
  }
}

TEST_F(ResultViewerPanesTest, LeftpanelrefreshBringsTheLeftPaneToTheRightPanesRecord) {
  auto w = open();
  open_left(*w);
  w->view().linkmode = 0;
  go(w->grid(), 12, 0);
  // In link mode 0 the left pane has had no current cell so far, which current_record reports as
  // -1. leftpanelrefresh moves it whatever the link mode.
  EXPECT_EQ(w->current_record(w->left_grid()), -1);
  w->leftpanelrefresh();
  EXPECT_EQ(w->current_record(w->left_grid()), 12);
}

TEST_F(ResultViewerPanesTest, ChviewFlipsTheActivePaneOnly) {
  auto w = open();
  open_left(*w);
  w->button("chview")->click();
  EXPECT_EQ(w->view().view, 3);
  EXPECT_EQ(w->grid()->model()->rowCount(), 2);  // the right pane is now down
  EXPECT_EQ(w->left_grid()->model()->rowCount(), 2);
  EXPECT_EQ(w->button("chview")->toolTip(), "campuri pe verticala");
  w->view().left_active = true;
  w->button("chview")->click();
  EXPECT_EQ(w->view().view, 1);
  EXPECT_EQ(w->left_grid()->model()->rowCount(), rows);  // the left pane across again
}

TEST_F(ResultViewerPanesTest, PanesShowingRecordsAcrossScrollTogetherInLinkMode1) {
  auto w = open();
  open_left(*w);
  w->view().left_active = true;
  w->button("chview")->click();  // both across
  ASSERT_EQ(w->view().view, 0);
  // The layout has to run before the scroll bars have a range; with a maximum below 10,
  // setValue(10) would stop short and the comparison would mean nothing.
  QApplication::processEvents();
  QScrollBar* right = w->grid()->verticalScrollBar();
  QScrollBar* left = w->left_grid()->verticalScrollBar();
  ASSERT_GT(right->maximum(), 10);
  right->setValue(10);
  EXPECT_EQ(left->value(), 10);
  w->view().linkmode = 0;
  right->setValue(3);
  EXPECT_EQ(left->value(), 10);
}

TEST_F(ResultViewerPanesTest, SearchOpensTheTableWindowInItsFindDialog) {
  auto w = open();
  int found_row = -1;
  // The wait is set up before the click, which returns once the table window has closed. The find
  // dialog lies over that window, so the wait for tabel_rez starts after Enter has run the search,
  // and reject() then ends the table window. CAISE finds caise, so case does not matter.
  when_named_modal_opens("find", [&](QWidget& find) {
    auto* text = find.findChild<QLineEdit*>("find_text");
    ASSERT_NE(text, nullptr);
    text->setText("CAISE");
    Q_EMIT text->returnPressed();
    when_named_modal_opens("tabel_rez", [&](QWidget& t) {
      found_row = static_cast<TableWindow&>(t).grid()->currentIndex().row();
      static_cast<QDialog&>(t).reject();
    });
  });
  w->button("search")->click();
  EXPECT_EQ(found_row, 7);
}

TEST_F(ResultViewerPanesTest, TheTableWindowIsReadOnlyAndFindsAgainWithCtrlG) {
  TableWindow t(*session.area("rez"), &messages);
  EXPECT_EQ(t.objectName(), "tabel_rez");
  EXPECT_EQ(t.grid()->editTriggers(), QAbstractItemView::NoEditTriggers);
  ASSERT_TRUE(t.find("mere1", false));
  EXPECT_EQ(t.grid()->currentIndex().row(), 1);
  QTest::keyClick(t.grid(), Qt::Key_G, Qt::ControlModifier);
  // Rows 2 to 9 hold no name with mere1 in it, so the repeated search goes from mere1 to mere10.
  // Record numbers start at 1, which makes row 10 record 11.
  EXPECT_EQ(t.grid()->currentIndex().row(), 10);  // mere10
  EXPECT_EQ(session.area("rez")->recno(), 11);
  // A failed search leaves the current row where it was and gives one message.
  EXPECT_FALSE(t.find("pere", true));  // nowhere
  EXPECT_EQ(t.grid()->currentIndex().row(), 10);
  EXPECT_EQ(messages.texts("ww"), std::vector<std::string>{std::string(kNotFound)});
}

}  // namespace
}  // namespace ui
