/*
 * Runs the receipt import's window from the program's "detalii" action, so that the action, the
 * window port and the grid are tested together. Three imported lines give rows with different
 * colours; the lambda run inside the modal window checks them, then edits lp, lopa and tva and
 * reads the results from the work table. The order of the steps matters, because each edit changes
 * the rows that later checks see.
 */
#include "ui/flows/reimp_window.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QTest>

#include "flows/autoissue/test_reimp_firm.h"
#include "lib/values/text_helpers.h"
#include "ui/base/forms/test_app.h"

namespace ui {
namespace {

using flows::test::ImportRow;

class ReimpWindowTest : public flows::test::ReimpFirm {
 protected:
  void SetUp() override {
    ReimpFirm::SetUp();
    ui::test::app();
    env_.messages = &shown;
    env_.user_level = 2;
  }
  static QColor fore(const grid::GridModel& m, int row, int col) {
    // The foreground may come as a brush or as a plain colour. A cell with no foreground gives an
    // invalid colour, which equals none of the expected ones.
    const QVariant v = m.data(m.index(row, col), Qt::ForegroundRole);
    return v.canConvert<QBrush>() ? v.value<QBrush>().color() : v.value<QColor>();
  }
  // Takes a record number, one more than the grid row in this test, and moves the work table to
  // it. A field that cannot be read gives "?", so the comparison fails with a visible value.
  std::string cell(const char* field, int32_t recno) {
    rt::WorkArea* w = session.area("traut");
    EXPECT_TRUE(w->go(recno));
    auto v = w->value(field);
    if (!v) return "?";
    return v->is_text() ? lib::trimmed(v->text()) : v->number().to_string();
  }
  // The list cell's editor of the column on the row, its item chosen and committed.
  static void choose(ReimpWindow& w, int row, int col, int item) {
    grid::GridModel* m = w.model();
    const QModelIndex at = m->index(row, col);
    w.grd1().setCurrentIndex(at);
    static_cast<QAbstractItemView&>(w.grd1()).edit(at);
    auto* cmb = w.grd1().findChild<QComboBox*>("lst1");
    ASSERT_NE(cmb, nullptr);
    cmb->setCurrentIndex(item);
    // Leaving the cell commits the editor's choice and closes it.
    w.grd1().setCurrentIndex(m->index(row, 0));
    // The closed editor is removed by a deferred delete; flushing it here lets the next search for
    // "lst1" find the new editor and not this one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(w.grd1().findChild<QComboBox*>("lst1"), nullptr);
  }

  FormEnv env_;
  grid::HostRegistry hosts_;
};

TEST_F(ReimpWindowTest, TheWindowsColoursAndItsTwoListCells) {
  import({{.ncrt = 1,
           .lp = 2,
           .ir_lp = 0,
           .fmlp = 2,
           .lopa = "MAGAZIN",
           .ir_prva = std::nullopt,
           .nm_prva = "3"},
          {.ncrt = 2, .artnr = 20, .cn = 2},
          {.ncrt = 3,
           .artnr = 30,
           .pvftva = "3",
           .ir_prva = "3",
           .nm_prva = "3" }});
  const std::vector<rt::Decimal> atva = {rt::Decimal(0), rt::Decimal(9), rt::Decimal(19)};
  ReimpWindowsQt windows(env_, session, hosts_, atva);
  flows::ReimpServices s{session, shown};
  // The services are completed with the window port before the program is built from them.
  s.windows = &windows;
  flows::Reimp program(s);
  document(200);
  bool checked = false;
  ui::test::when_modal_opens([&](QWidget& top) {
    auto* w = dynamic_cast<ReimpWindow*>(&top);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle().toStdString(), "DETALII NR-200 FURNIZOR SRL");
    grid::GridModel* m = w->model();
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->rowCount(), 3);
    // Collected in grid order, so the comparison below checks the order of the editable columns as
    // well as their names.
    std::vector<std::string> writable;
    for (int c = 0; c < m->columnCount(); ++c) {
      const std::string h =
          m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().toLower().toStdString();
      EXPECT_NE(h, "denumire");
      EXPECT_NE(h, "cantit");
      if (m->column(c).writable) writable.push_back(h);
    }
    EXPECT_EQ(writable, (std::vector<std::string>{"cant", "lp", "lopa", "pftva", "pvftva", "tva"}));
    // kolumn1 counts from 1 and the model from 0.
    auto col = [&](const char* caption) { return w->kolumn1(caption) - 1; };
    // The row whose file gives no place takes the nomenclature's: lp black, fmlp red.
    EXPECT_EQ(fore(*m, 0, col("lp")), QColor(0, 0, 0));
    EXPECT_EQ(fore(*m, 0, col("fmlp")), QColor(255, 0, 0));
    EXPECT_EQ(fore(*m, 0, col("pvftva")), QColor(0, 0, 0));  // the nomenclature's price
    EXPECT_EQ(fore(*m, 0, col("vl_curs")), QColor(122, 122, 122));
    EXPECT_EQ(m->data(m->index(0, col("vl_curs")), Qt::DisplayRole).toString().trimmed(), "~");
    EXPECT_EQ(fore(*m, 1, col("codpr")), QColor(0, 0, 255));   // two matches
    EXPECT_EQ(fore(*m, 2, col("pvftva")), QColor(0, 0, 255));  // the file's price
    EXPECT_EQ(w->header_tip(col("lp")), "cod loc.pastr final\r\ndaca ir_lp=0 => fmlp");
    EXPECT_NE(w->spinner(col("pvftva")), nullptr);
    EXPECT_EQ(w->grd1().currentIndex().column(), col("cant"));
    EXPECT_EQ(w->grd1().currentIndex().row(), 0);
    EXPECT_EQ(w->recc(), 3);

    // lp changed in the grid: red, and the place named.
    w->grd1().setCurrentIndex(m->index(0, col("lp")));
    // Goes in as text through the edit role, as a typed value does. The row held lp 2 and place
    // MAGAZIN, so 1 is a real change and the place has to be named anew.
    EXPECT_TRUE(m->setData(m->index(0, col("lp")), "1", Qt::EditRole));
    EXPECT_EQ(cell("lopa", 1), "DEPOZIT");
    EXPECT_EQ(fore(*m, 0, col("lp")), QColor(255, 0, 0));
    // A place picked from the list of lopa sets lp to its code.
    ASSERT_EQ(w->place_items().size(), 2u);
    // The macro is needed because an ASSERT inside choose leaves just that helper. Item 1 is the
    // second place, whose code is 2: the item number and the code are different things.
    ASSERT_NO_FATAL_FAILURE(choose(*w, 1, col("lopa"), 1));
    EXPECT_EQ(cell("lopa", 2), "MAGAZIN");
    EXPECT_EQ(cell("lp", 2), "2");
    // A VAT rate picked from its list.
    ASSERT_NO_FATAL_FAILURE(choose(*w, 2, col("tva"), 1));
    EXPECT_EQ(cell("tva", 3), "9");
    // Reached only when no ASSERT has left the lambda early, so the check after the action also
    // catches a window that did not open.
    checked = true;
    QTest::mouseClick(w->cmg21().button(1), Qt::LeftButton);  // Ok
  });
  trans::AutoDocContext ctx(session, shown, state, lines);
  EXPECT_TRUE(program.action("detalii", ctx).ok);
  EXPECT_TRUE(checked);
  // The window object is gone by now, so its destructor has put back the text the session used for
  // nulls.
  EXPECT_EQ(session.settings().null_display, ".NULL.");
}

}  // namespace
}  // namespace ui
