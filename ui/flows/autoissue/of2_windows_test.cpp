/*
 * Opens the read-only stock list with one row and checks it from inside: a handler set beforehand
 * copies the title, layout name and cell texts, then closes the window with Esc. The checks run
 * once stock_list() has returned, when the temporary table must be closed too.
 */
#include "ui/flows/autoissue/of2_windows.h"

#include <gtest/gtest.h>

#include <QTest>

#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"
#include "ui/base/forms/test_app.h"
#include "ui/grid/windows/help_pane_window.h"
#include "ui/grid/windows/pick_window.h"

namespace ui {
namespace {

TEST(Of2Windows, TheStockListShowsEachRequestedLineReadOnlyAndGoesWithItsTable) {
  ui::test::app();
  lib::ScriptedMessages msgs;
  FormEnv env;
  env.messages = &msgs;
  env.user_level = 2;
  rt::Session session;
  grid::HostRegistry hosts;
  Of2Windows windows(env, session, hosts);
  std::string title, layout;
  std::vector<std::string> cells;
  bool writable = false;
  // The handler has to be in place before stock_list(), which returns only after the window
  // closes.
  ui::test::when_modal_opens([&](QWidget& w) {
    auto* br = dynamic_cast<grid::Frmgw1*>(&w);
    ASSERT_NE(br, nullptr);
    title = br->tba().text().toStdString();
    layout = br->objectName().toStdString();
    auto* m = br->model();
    for (int r = 0; r < m->rowCount(); ++r) {
      std::string row;
      for (int c = 0; c < m->columnCount(); ++c) {
        // One writable column in any row is enough to turn the flag on, and it stays on.
        writable = writable || m->column(c).writable;
        row += (c ? "|" : "") +
               m->data(m->index(r, c), Qt::DisplayRole).toString().trimmed().toStdString();
      }
      cells.push_back(row);
    }
    QTest::keyClick(&br->grd1(), Qt::Key_Escape);
  });
  windows.stock_list({{"BERE B1", rt::Decimal(2), rt::Decimal(5), rt::Decimal(10),
                       *rt::Decimal::parse("2.6"), *rt::Decimal::parse("92.31")}});
  EXPECT_EQ(title, "apasati ESC pt a continua..");
  EXPECT_EQ(layout, "of2_2");
  ASSERT_EQ(cells.size(), 1u);
  // Seven characters of the name plus the separator make 8, so this also proves that the name
  // fills the first cell alone.
  EXPECT_EQ(cells[0].substr(0, 8), "BERE B1|");
  EXPECT_NE(cells[0].find("92.31"), std::string::npos) << cells[0];
  EXPECT_FALSE(writable);
  EXPECT_FALSE(session.used("tstoc"));
}

}  // namespace
}  // namespace ui
