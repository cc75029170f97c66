#include "ui/stockreports/card_window/fisamag_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QTest>

#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"
#include "ui/base/forms/test_app.h"
#include "ui/stockreports/card_window/articles_query_cases.h"

namespace stockui {
namespace {

// The list firm on local tables, open as the stock card opens them; the window offscreen.
class FisamagWindowTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    tst::TempDirTest::SetUp();
    ui::test::app();
    lists::test::write_local(test::articles_firm(), dir().string());
    trans::test::open_tables(session_, dir().string());
    for (const char* t : {"LPK", "grdic"}) {
      rt::UseOptions o;
      o.alias = rt::ascii_lower(t);
      o.in = 0;
      ASSERT_TRUE(session_.use(trans::test::table_path(dir().string(), t), o));
    }
    rt::UseOptions o;
    o.alias = "fma";
    o.in = 0;
    o.order = "artnr";
    o.again = true;
    ASSERT_TRUE(session_.use(trans::test::table_path(dir().string(), "fismat"), o));
  }

  std::unique_ptr<FisamagWindow> open() {
    FisamagWindowArgs a;
    a.env.messages = &messages_;
    a.env.user_level = 1;
    a.session = &session_;
    a.codart = false;
    a.query_folder = dir();
    auto w = std::make_unique<FisamagWindow>(std::move(a));
    w->show();
    QApplication::processEvents();
    QApplication::processEvents();
    return w;
  }

  std::vector<std::string> names() { return test::rows_of(session_, "_pgfg1"); }

  rt::Session session_;
  lib::ScriptedMessages messages_;
};

TEST_F(FisamagWindowTest, OpensOnTheStockRowsAndCtrlEnterStepsTheLevels) {
  auto w = open();
  EXPECT_EQ(w->windowTitle().toStdString(), "FISA MAGAZIE");
  EXPECT_EQ(w->state().pg1mode, 0);
  ASSERT_NE(w->articles().grid_model(), nullptr);
  const size_t detail = w->articles().grid_model()->rowCount();
  EXPECT_GT(detail, 10u);
  w->articles().setFocus();
  for (int mode : {1, 2, 3, 0}) {
    QTest::keyClick(&w->articles(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(w->state().pg1mode, mode);
  }
  EXPECT_EQ(static_cast<size_t>(w->articles().grid_model()->rowCount()), detail);
}

}  // namespace
}  // namespace stockui
namespace stockui {
namespace {
TEST_F(FisamagWindowTest, DebugNames) {
  auto w = open();
  CardLookupForm& f = w->lookup(stock::CardField::kDema);
  w->box(stock::CardField::kDema).tb1->right_click();
  QApplication::processEvents();
  EXPECT_TRUE(ui::test::show_active(f));
  ASSERT_NE(f.model(), nullptr);
  EXPECT_EQ(f.model()->rowCount(), 12) << grid::statement(f.sql) << " " << f.grsource;
}
}  // namespace
}  // namespace stockui
