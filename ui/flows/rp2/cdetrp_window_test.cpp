/*
 * Opens the two price windows through the program's own "detalii" action and drives them as a user
 * would, against the receipt data of the Rp2Firm fixture. Each test builds a CdetrpWindowsQt,
 * hands it to the services as `details`, and queues a handler before calling the action, because
 * the action returns after the modal window closes. The handler inspects the grid, types into it
 * and clicks Ok to let the action go on. Flags set at the end of the handlers show that they ran
 * to completion, since a failed ASSERT inside a lambda leaves just the lambda.
 */
#include "ui/flows/rp2/cdetrp_window.h"

#include <gtest/gtest.h>

#include <QTest>

#include "flows/rp2/test_rp2_firm.h"
#include "ui/base/forms/test_app.h"

namespace ui {
namespace {

using flows::rp2::test::dec;

class CdetrpWindowTest : public flows::rp2::test::Rp2Firm {
 protected:
  // The base comes first because it prepares the session and the messages used here. `messages`
  // has to be in `env_` before a test builds CdetrpWindowsQt, which keeps its own copy of the
  // environment.
  void SetUp() override {
    Rp2Firm::SetUp();
    ui::test::app();
    env_.messages = &messages;
  }
  // The foreground role may hold a brush or a plain colour, so both are read. A cell without a
  // colour gives one that is not red, which is what the EXPECT_NE on the witness relies on.
  static QColor fore(const grid::GridModel& m, int row, int col) {
    const QVariant v = m.data(m.index(row, col), Qt::ForegroundRole);
    return v.canConvert<QBrush>() ? v.value<QBrush>().color() : v.value<QColor>();
  }
  static std::string shown(const grid::GridModel& m, int row, int col) {
    return m.data(m.index(row, col), Qt::DisplayRole).toString().trimmed().toStdString();
  }
  // kolumn1 counts columns from 1 and the model from 0.
  static int col(Fgw1& w, const char* caption) { return w.kolumn1(caption) - 1; }

  FormEnv env_;
  grid::HostRegistry hosts_;
};

// What each level may change: the quantity and the deletion mark only at level 1.
TEST_F(CdetrpWindowTest, OnlyALevelOneUserChangesQuantitiesOrMarksRowsDeleted) {
  // A fatal failure inside a helper returns from the helper alone; the wrapper stops the test as
  // well.
  ASSERT_NO_FATAL_FAILURE(primary(5, {{.no = 1, .cant = "3"}}));
  ASSERT_NO_FATAL_FAILURE(start_receipt(5));
  for (int level : {1, 2}) {
    SCOPED_TRACE(level);
    CdetrpWindowsQt windows(env_, session, hosts_);
    flows::rp2::Rp2Services s = services();
    // The services hold a pointer, so `windows` is declared before `program` and outlives it.
    s.details = &windows;
    s.user_level = level;
    flows::rp2::Rp2 program(s);
    bool checked = false;
    ui::test::when_modal_opens([&](QWidget& top) {
      auto* w = dynamic_cast<CdetrpWindow*>(&top);
      ASSERT_NE(w, nullptr);
      grid::GridModel* m = w->model();
      ASSERT_NE(m, nullptr);
      std::vector<std::string> writable;
      for (int c = 0; c < m->columnCount(); ++c) {
        if (m->column(c).writable)
          writable.push_back(
              m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().toLower().toStdString());
      }
      // The vector is compared in grid order, so this also pins `padaos` before `pctva` before
      // `cant`.
      EXPECT_EQ(writable, level == 1 ? (std::vector<std::string>{"padaos", "pctva", "cant"})
                                     : (std::vector<std::string>{"padaos", "pctva"}));
      // Tested as set before it is called with row 0 on the next line.
      ASSERT_TRUE(w->grd1().mark_allowed);
      EXPECT_EQ(w->grd1().mark_allowed(0), level == 1);
      checked = true;
      QTest::mouseClick(w->cmg21().button(1), Qt::LeftButton);  // Ok
    });
    EXPECT_TRUE(program.action("detalii", runner->context()).ok);
    EXPECT_TRUE(checked);
  }
}

// A price typed in the window recomputes the row and the witness turns red; the check window
// opened on the price gives back the price typed in it.
TEST_F(CdetrpWindowTest, APriceTypedOrTakenFromTheCheckRecomputesTheRow) {
  ASSERT_NO_FATAL_FAILURE(primary(5, {{.no = 1, .cant = "3"}}));
  // Supplies the two earlier receipts that the check window lists further down.
  ASSERT_NO_FATAL_FAILURE(earlier());
  ASSERT_NO_FATAL_FAILURE(start_receipt(5));
  CdetrpWindowsQt windows(env_, session, hosts_);
  flows::rp2::Rp2Services s = services();
  s.details = &windows;
  flows::rp2::Rp2 program(s);
  bool checked = false, checked_prices = false;
  ui::test::when_modal_opens([&](QWidget& top) {
    auto* w = dynamic_cast<CdetrpWindow*>(&top);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->objectName().toStdString(), "dtform_RP");
    EXPECT_EQ(w->windowTitle().toStdString(),
              fmt::format("DETALII FA-{} FURNIZOR TREI", receipt_number()));
    grid::GridModel* m = w->model();
    ASSERT_NE(m, nullptr);
    const int pctva = col(*w, "pctva"), witness = col(*w, "pctva_");
    EXPECT_EQ(w->grd1().currentIndex().column(), pctva);
    EXPECT_NE(w->header_tip(pctva).find(flows::rp2::kRp2Tooltip), std::string::npos);
    // Nothing is typed yet, so `pctva` still equals its witness.
    EXPECT_NE(fore(*m, 0, witness), QColor(255, 0, 0));
    // A margin of 25 typed: 12.5 without VAT, 14.875 with it.
    w->grd1().setCurrentIndex(m->index(0, col(*w, "padaos")));
    // Setting the edit role takes the path of a typed value. On a base price of 10, a margin of 25
    // gives 10 * 1.25 = 12.5, and 19% VAT makes it 14.875.
    EXPECT_TRUE(m->setData(m->index(0, col(*w, "padaos")), "25", Qt::EditRole));
    m->reload();
    EXPECT_EQ(shown(*m, 0, col(*w, "pftva")), "12.5000");
    EXPECT_EQ(shown(*m, 0, pctva), "14.8750");
    EXPECT_EQ(fore(*m, 0, witness), QColor(255, 0, 0));
    // The check window on the price: 15 typed there comes back into the row.
    ui::test::when_window_opens("prvcheck", [&](QWidget& check) {
      auto* c = dynamic_cast<PrvcheckWindow*>(&check);
      ASSERT_NE(c, nullptr);
      EXPECT_EQ(c->windowTitle().toStdString(), "RECEPTII [B10] BERE BRUNA");
      grid::GridModel* cm = c->model();
      ASSERT_NE(cm, nullptr);
      ASSERT_EQ(cm->rowCount(), 2);
      const int cp = c->column_of("pctva");
      c->grd1().setCurrentIndex(cm->index(0, cp));
      EXPECT_TRUE(cm->setData(cm->index(0, cp), "15", Qt::EditRole));
      // The 15 typed in the first row reaches both rows, and each margin follows from its own
      // purchase price: 15 / 1.19 = 12.605, which is 0.84% over 12.50 and 14.59% over 11.00.
      EXPECT_EQ(flows::rp2::test::check_rows(session),
                (std::vector<std::string>{
                    "20261201 NI 50 12.50 7.56 16.00 0.84 15.00 2 FURNIZOR TREI",
                    "20261201 NI 50 11.00 -0.69 13.00 14.59 15.00 5 FURNIZOR TREI"}));
      checked_prices = true;
      QTest::mouseClick(c->cmg21().button(1), Qt::LeftButton);  // Ok
    });
    // prvcheck() works on the current row, so the cursor is placed before the call.
    w->grd1().setCurrentIndex(m->index(0, pctva));
    w->prvcheck();
    EXPECT_TRUE(checked_prices);
    // The price given back is handled as a typed one: 15 / 1.19 = 12.6050 without VAT, and 26.05%
    // over the base price of 10.
    EXPECT_EQ(shown(*m, 0, pctva), "15.0000");
    EXPECT_EQ(shown(*m, 0, col(*w, "pftva")), "12.6050");
    EXPECT_EQ(shown(*m, 0, col(*w, "padaos")), "26.05");
    checked = true;
    QTest::mouseClick(w->cmg21().button(1), Qt::LeftButton);  // Ok
  });
  EXPECT_TRUE(program.action("detalii", runner->context()).ok);
  EXPECT_TRUE(checked);
  // The work area of the check window must be closed again once both windows are gone.
  EXPECT_FALSE(session.used("prvcheck"));
}

}  // namespace
}  // namespace ui
