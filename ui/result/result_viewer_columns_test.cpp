// The result viewer's frozen columns and first visible column, shown and kept, and the
// pictures of its buttons.
#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"
#include "ui/base/forms/test_app.h"
#include "ui/result/result_viewer_window.h"

namespace ui {
namespace {

using rt::Value;

// A table rez of twelve wide text fields f1..f12, too wide for the window.
class ResultViewerColumnsTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    tst::TempDirTest::SetUp();
    test::app();
    std::vector<rt::dbf::FieldSpec> fields;
    for (int i = 1; i <= kFields; ++i) fields.push_back({"f" + std::to_string(i), 'C', 20, 0});
    auto t = session.create_table(file("rez.dbf"), fields, "rez");
    ASSERT_TRUE(t) << t.error().message;
    for (int r = 0; r < 5; ++r) {
      rt::NameValues row;
      for (int i = 1; i <= kFields; ++i)
        row.emplace_back("f" + std::to_string(i),
                         Value::character(std::string(18, static_cast<char>('a' + i))));
      ASSERT_TRUE(session.insert_into("rez", row));
    }
  }

  std::unique_ptr<ResultViewerWindow> open() {
    auto v = std::make_unique<ResultView>(session, messages, "rez", dir(),
                                          ResultView::option_file_for(dir(), "ion", "rez"));
    auto w = std::make_unique<ResultViewerWindow>(std::move(v), *session.area("rez"), 3);
    w->messages = &messages;
    w->resize(500, 300);
    w->show();
    QTest::qWait(20);
    return w;
  }
  // The columns (0-based) the pane itself shows.
  static std::vector<int> shown(const QTableView* v) {
    std::vector<int> out;
    for (int c = 0; c < v->model()->columnCount(); ++c)
      if (!v->isColumnHidden(c)) out.push_back(c);
    return out;
  }

  static constexpr int kFields = 12;
  rt::Session session;
  lib::ScriptedMessages messages;
};

TEST_F(ResultViewerColumnsTest, CtrlRightClickShowsTheFrozenColumnsBesideTheScrollingOnes) {
  auto w = open();
  w->header_right_clicked(2, Qt::ControlModifier);
  EXPECT_EQ(w->view().lockcolumns, 3);
  EXPECT_FALSE(w->frozen_view()->isHidden());
  EXPECT_EQ(shown(w->frozen_view()), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(shown(w->grid()).front(), 3);
  EXPECT_EQ(shown(w->grid()).size(), size_t{kFields - 3});
  // Scrolled to its end, the grid still has the frozen columns beside it.
  w->grid()->horizontalScrollBar()->setValue(w->grid()->horizontalScrollBar()->maximum());
  EXPECT_GT(w->first_visible_column(), 4);
  EXPECT_EQ(shown(w->frozen_view()), (std::vector<int>{0, 1, 2}));
  // The right pane showing its records down has no frozen columns; across again, it has.
  w->button("chview")->click();
  EXPECT_TRUE(w->frozen_view()->isHidden());
  w->button("chview")->click();
  EXPECT_EQ(shown(w->frozen_view()), (std::vector<int>{0, 1, 2}));
  // The same column again unfreezes.
  w->header_right_clicked(2, Qt::ControlModifier);
  EXPECT_TRUE(w->frozen_view()->isHidden());
  EXPECT_EQ(shown(w->grid()).size(), size_t{kFields});
}

TEST_F(ResultViewerColumnsTest, TheFrozenColumnsAndTheFirstVisibleColumnComeBackOnReopening) {
  {
    auto w = open();
    w->header_right_clicked(1, Qt::ControlModifier);
    QScrollBar* bar = w->grid()->horizontalScrollBar();
    while (w->first_visible_column() < 7 && bar->value() < bar->maximum())
      bar->setValue(bar->value() + 1);
    ASSERT_EQ(w->first_visible_column(), 7);
    w->accept();
  }
  auto w = open();
  EXPECT_FALSE(w->view().is_default());
  EXPECT_EQ(shown(w->frozen_view()), (std::vector<int>{0, 1}));
  EXPECT_TRUE(QTest::qWaitFor([&] { return w->first_visible_column() == 7; }, 2000))
      << w->first_visible_column();
  // The defaults: no frozen column, the first column at the left.
  w->button("setdefault")->click();
  EXPECT_TRUE(w->frozen_view()->isHidden());
  EXPECT_EQ(w->first_visible_column(), 1);
  w->button("setdefault")->click();
  EXPECT_EQ(shown(w->frozen_view()), (std::vector<int>{0, 1}));
  EXPECT_EQ(w->first_visible_column(), 7);
}

TEST_F(ResultViewerColumnsTest, ASavedFirstColumnPastTheLastStopsAtTheEnd) {
  {
    auto w = open();
    w->view().leftcolumn = 99;  // as a damaged option file could hold it, applied when shown
    w->show_leftcolumn();
    EXPECT_EQ(w->grid()->horizontalScrollBar()->value(),
              w->grid()->horizontalScrollBar()->maximum());
    EXPECT_LE(w->first_visible_column(), kFields);
  }
  EXPECT_TRUE(messages.texts("ww").empty());
}

TEST_F(ResultViewerColumnsTest, TheButtonsNameThePictureOfTheStateTheyShow) {
  auto w = open();
  auto picture = [&](const char* b) { return w->button(b)->property("picture").toString(); };
  // The pictures are not installed here: a missing file leaves a button without a picture.
  EXPECT_EQ(picture("chlinkmode"), "link 1.jpg");
  EXPECT_EQ(picture("setdefault"), "haz szurke 17.gif");
  EXPECT_EQ(picture("chview"), "mode browse.jpg");
  w->button("chlinkmode")->click();
  EXPECT_EQ(picture("chlinkmode"), "link 2.jpg");
  w->button("chlinkmode")->click();
  EXPECT_EQ(picture("chlinkmode"), "link 0.jpg");
  w->button("chview")->click();
  EXPECT_EQ(picture("chview"), "mode change.jpg");
  EXPECT_EQ(w->button("chview")->toolTip(), "campuri pe verticala");
  w->accept();
  auto again = open();
  EXPECT_EQ(again->button("setdefault")->property("picture").toString(), "haz szines 17.gif");
  EXPECT_EQ(again->button("chlinkmode")->property("picture").toString(), "link 0.jpg");
  EXPECT_TRUE(messages.texts("ww").empty());
}

}  // namespace
}  // namespace ui
