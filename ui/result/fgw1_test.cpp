/*
 * Checks the column decorations of the pick window on a small price table whose rows are chosen so
 * that each rule has a case that fires and one that does not. The fixture's open() sets the lists,
 * adds four columns and waits for the first activation, after which the tests read the filed
 * column numbers, the spinner's steps, the tips, the text colours and the painted pixels. The last
 * test edits a cell with its spinner and follows the value back into the model.
 */
#include "ui/result/fgw1.h"

#include <gtest/gtest.h>

#include <QTest>

#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"
#include "ui/base/forms/test_app.h"

namespace ui {
namespace {

using rt::Value;

// A whole number as a table value: scale 0, so num(5) is 5.
rt::Value num(int v) { return Value::numeric(rt::Decimal::from_units(v, 0)); }

// A price table whose prvp_ is watched against prvp; the second row differs, the third is
// deleted.
class Fgw1Test : public tst::TempDirTest {
 protected:
  void SetUp() override {
    tst::TempDirTest::SetUp();
    test::app();
    auto t = session.create_table(
        file("pret.dbf"),
        {{"denu", 'C', 10, 0}, {"prvp_", 'N', 8, 2}, {"prvp", 'N', 8, 2}, {"sold", 'N', 8, 2}},
        "pret");
    ASSERT_TRUE(t) << t.error().message;
    struct Row {
      const char* denu;
      int a, b, sold;
    };
    // Against its witness prvp, prvp_ is equal in the first row (5, 5) and differs in the second
    // (6, 5). The sold values 3 and -2 lie on either side of 0.
    for (const Row& r : {Row{"mere", 5, 5, 3}, Row{"pere", 6, 5, -2}, Row{"prune", 1, 2, 4}}) {
      ASSERT_TRUE(session.insert_into("pret", {{"denu", Value::character(r.denu)},
                                               {"prvp_", num(r.a)},
                                               {"prvp", num(r.b)},
                                               {"sold", num(r.sold)}}));
    }
    // Deletion acts on the current record, so the pointer goes to row 3 first and is put back on
    // top before a window opens.
    ASSERT_TRUE((*t)->go(3));
    ASSERT_TRUE((*t)->delete_records());
    ASSERT_TRUE((*t)->go_top());
    env.messages = &msgs;
    env.user_level = 2;
  }

  std::unique_ptr<Fgw1> open() {
    auto w = std::make_unique<Fgw1>(env, session, hosts, "frmpret");
    w->resize(560, 360);
    w->query().set_folder(dir());
    w->grsource = "pret";
    // Names in these lists stand between commas, at both ends too. The lists must be complete
    // before the fillarray calls, which file each column as it is added.
    w->valid_list = ",sold,";
    w->hlght_list = ",sold,";
    w->spn_list = ",prvp_,";
    w->martor_list = ",prvp_,";
    w->hclick_list = ",denu,";
    w->cfocus = "sold";
    w->fillarray("", "denu", "Denu", 80);
    w->fillarray("", "prvp_", "prvp_", 70, true);
    w->fillarray("", "prvp", "PRVP", 70);
    w->fillarray("", "sold", "sold", 70);
    // A mid-grey base leaves room to lighten: on white, adding 20 or 35 would be cut off at 255
    // and the background checks could not tell the cases apart.
    QPalette p = w->grd1().palette();
    p.setColor(QPalette::Base, QColor(100, 100, 100));
    w->grd1().setPalette(p);
    w->show();
    EXPECT_TRUE(QTest::qWaitForWindowActive(w.get(), 2000));
    EXPECT_TRUE(w->rdwh());
    return w;
  }

  QColor text_colour(Fgw1& w, int row, int col) {
    return w.model()->index(row, col).data(Qt::ForegroundRole).value<QColor>();
  }
  // Grabs the viewport and reads a pixel just inside the cell's top right corner, so the check
  // covers what is really drawn and not only what the model answers.
  QColor painted(Fgw1& w, int row, int col) {
    const QRect r = w.grd1().visualRect(w.model()->index(row, col));
    return w.grd1().viewport()->grab().toImage().pixelColor(r.right() - 2, r.top() + 3);
  }

  rt::Session session;
  lib::ScriptedMessages msgs;
  FormEnv env;
  grid::HostRegistry hosts;
};

TEST_F(Fgw1Test, ColumnsAreFiledByCaptionAndTheSpinnerTakesItsFieldsSteps) {
  auto w = open();
  EXPECT_EQ(w->lbl1().text(), "-");
  // Column numbers follow the fillarray order: denu 0, prvp_ 1, prvp 2, sold 3.
  EXPECT_EQ(w->martor(), std::vector<int>{1});
  EXPECT_EQ(w->valid(), std::vector<int>{3});
  EXPECT_EQ(w->hlght(), std::vector<int>{3});
  ASSERT_NE(w->spinner(1), nullptr);
  EXPECT_EQ(w->spinner(0), nullptr);
  // from_units(1, 2) is one unit at two decimals, 0.01.
  EXPECT_EQ(w->spinner(1)->steps().step, rt::Decimal::from_units(1, 2));
  EXPECT_EQ(w->spinner(1)->steps().maximum, rt::Decimal::from_units(10000, 0));
  EXPECT_EQ(w->spinner(1)->steps().minimum, rt::Decimal::from_units(1, 2));
  EXPECT_EQ(w->spinner(1)->font().pointSize(), w->grd1().font().pointSize() - 1);
  // In both spn_list and martor_list: the spinner's tip, and both decorations.
  EXPECT_EQ(w->header_tip(1), "SHIFT+SUS(JOS): spinner on/off");
  EXPECT_EQ(w->header_tip(0), "CLICK pe antet: ordonare crecator/descrecator");
  EXPECT_EQ(w->header_tip(2), "");
  EXPECT_EQ(w->buffering(), 1);
  // The deleted third row is counted too.
  EXPECT_EQ(w->recc(), 3);
  EXPECT_EQ(w->grd1().currentIndex().column(), 3);  // cfocus
  EXPECT_EQ(w->grd1().currentIndex().row(), 0);
}

TEST_F(Fgw1Test, TheFirstActivationColoursTheRows) {
  auto w = open();
  const QColor black(0, 0, 0), red(255, 0, 0), grey(122, 122, 122);
  struct Case {
    int row, col;
    QColor text;
  };
  // Row 1, column 1 is red because 6 differs from 5, and row 1, column 3 because -2 is below 0.
  // Row 2 is grey as deleted. Row 1, column 2 is the witness itself and stays black.
  for (const Case& c : {Case{0, 1, black}, Case{1, 1, red}, Case{2, 0, grey}, Case{0, 3, black},
                        Case{1, 3, red}, Case{1, 2, black}}) {
    SCOPED_TRACE(testing::Message() << c.row << "," << c.col);
    EXPECT_EQ(text_colour(*w, c.row, c.col), c.text);
  }
  // The editable, highlighted column: lightened by 20, and by 15 more where above 0.
  w->grd1().setCurrentIndex(w->model()->index(2, 0));
  // With the base at 100, the unlisted column stays 100; sold is 100 + 20 = 120 where it is -2,
  // and 120 + 15 = 135 where it is 3. The current cell was moved to row 2 so that none of the
  // sampled cells is the current one.
  EXPECT_EQ(painted(*w, 0, 2), QColor(100, 100, 100));
  EXPECT_EQ(painted(*w, 1, 3), QColor(120, 120, 120));
  EXPECT_EQ(painted(*w, 0, 3), QColor(135, 135, 135));
}

TEST_F(Fgw1Test, ASpinnerColumnsCellIsEditedWithItsSpinner) {
  auto w = open();
  const QModelIndex cell = w->model()->index(1, 1);
  w->grd1().setCurrentIndex(cell);
  static_cast<QAbstractItemView&>(w->grd1()).edit(cell);
  auto* spn = w->grd1().viewport()->findChild<Spn*>("spn1");
  ASSERT_NE(spn, nullptr);
  EXPECT_EQ(spn->steps().maximum, rt::Decimal::from_units(10000, 0));
  EXPECT_EQ(spn->font().pointSize(), w->grd1().font().pointSize() - 1);
  EXPECT_EQ(spn->value(), rt::Decimal::from_units(6, 0));
  // Two steps of 0.01 take 6.00 to 6.02, the 602 units at two decimals expected below. Return
  // commits the editor to the model.
  spn->stepBy(2);
  QTest::keyClick(spn, Qt::Key_Return);
  const rt::Value v = w->model()->value(1, 1);
  ASSERT_TRUE(v.is_number());
  EXPECT_EQ(v.number(), rt::Decimal::from_units(602, 2));
  EXPECT_EQ(text_colour(*w, 1, 1), QColor(255, 0, 0));  // still unlike its witness
}

}  // namespace
}  // namespace ui
