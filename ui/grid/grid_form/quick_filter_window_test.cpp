/*
 * Checks the setup derived from a host column, then the window itself against a real table of four
 * rows whose distinct values are read through a LocalRunner. The fixture builds the session and
 * the table, open() returns a window that is loaded but not yet shown, and row_of() finds a
 * value's row without relying on the order of the select. Tests that need keys or clicks first
 * hand a callback to when_modal_opens and then call exec(), which blocks until the callback has
 * made the window close.
 */
#include "ui/grid/grid_form/quick_filter_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>

#include "runtime/expr/test_resolver.h"
#include "runtime/session/session.h"
#include "runtime/value/blanks.h"
#include "testing/temp_dir.h"
#include "ui/base/forms/test_app.h"
#include "ui/grid/query/grid_query_runner.h"

namespace grid {
namespace {

rt::Value txt(std::string s) { return rt::Value::character(std::move(s)); }
rt::Value num(long long n) { return rt::Value::numeric(rt::Decimal::from_units(n, 0)); }

class QuickFilterWindowTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    tst::TempDirTest::SetUp();
    // Qt cannot build a widget before the application object exists, so this comes ahead of any
    // window.
    ui::test::app();
    session.set_outer(&vars);
    auto t =
        session.create_table(file("art.dbf"), {{"denu", 'C', 20, 0}, {"cant", 'N', 8, 2}}, "art");
    ASSERT_TRUE(t) << t.error().message;
    // The repeated apa row separates records from distinct values: four records give three values
    // of denu (apa, bere, vin rosu) and three of cant (5, 0, 7).
    for (const auto& [d, c] : std::vector<std::pair<std::string, int>>{
             {"apa", 5}, {"bere", 0}, {"apa", 5}, {"vin rosu", 7}}) {
      ASSERT_TRUE(session.insert_into("art", {{"denu", txt(d)}, {"cant", num(c)}}));
    }
  }

  std::unique_ptr<QuickFilterWindow> open(const std::string& source, const std::string& caption,
                                          bool text, const rt::Value& host) {
    auto w = std::make_unique<QuickFilterWindow>(
        quick_filter_setup(source, caption, "", false, 100, text));
    // The runner ends with this function, so the window must take all its rows during load() and
    // cannot go back to the runner once it is shown.
    LocalRunner runner(session);
    EXPECT_TRUE(w->load(session, runner, host));
    return w;
  }

  int row_of(QuickFilterWindow& w, const std::string& value) {
    // Values of denu come from a field 20 wide and can carry trailing blanks, so they are trimmed
    // before the comparison; -1 means that the value is not listed.
    for (int r = 0; r < w.rows(); ++r) {
      if (w.value(r).is_text() && rt::trim_right_blanks(w.value(r).text()) == value) return r;
    }
    return -1;
  }

  rt::Session session;
  rt::test::MapResolver vars;
};

TEST(QuickFilterSetupTest, CaptionWidthAndFieldComeFromTheHostColumn) {
  // The source is split at the dot into alias and field. In the caption "<>" drops out and the
  // blank turns into "_", so "Denumire <>art" gives "Denumire_art".
  const QuickFilterSetup s = quick_filter_setup("art.denu", "Denumire <>art", "", false, 300, true);
  EXPECT_EQ(s.qfield, "denu");
  EXPECT_EQ(s.qalias, "art");
  EXPECT_EQ(s.qcapti, "Denumire_art");
  EXPECT_EQ(s.qwidth, 348);
  // The value column's width stays between 50 and 150 in these cases: 300 is cut to 150, 20 is
  // raised to 50 and 120 passes unchanged.
  EXPECT_EQ(s.value_width, 150);
  EXPECT_EQ(quick_filter_setup("a.b", "X", "", false, 20, true).qwidth, 200);
  EXPECT_EQ(quick_filter_setup("a.b", "X", "", false, 20, true).value_width, 50);
  EXPECT_EQ(quick_filter_setup("a.b", "X", "", false, 120, true).value_width, 120);
  // A filtered column is named by its saved caption, not by its two filter lines.
  EXPECT_EQ(quick_filter_setup("art.denu", "DENUMIRE ART =\n%apa%", "denumire art", true, 120, true)
                .qcapti,
            "DENUMIRE_ART");
  // The same saved caption stays in lower case here, because the caption shown begins with a small
  // letter.
  EXPECT_EQ(quick_filter_setup("art.denu", "denumire art =\n%apa%", "denumire art", true, 120, true)
                .qcapti,
            "denumire_art");
}

TEST_F(QuickFilterWindowTest, ATextColumnOpensOnTheHostValueWithThePatternOperator) {
  // The host value is passed padded to the field's 20 characters, as a table field delivers it.
  auto w = open("art.denu", "Denumire art", true, txt("bere                "));
  EXPECT_EQ(w->rows(), 3);  // the distinct values
  EXPECT_EQ(w->operators().size(), 13u);
  const int bere = row_of(*w, "bere");
  EXPECT_EQ(w->current_row(), bere);
  EXPECT_EQ(w->op(bere), "%%");
  // The pattern operator belongs to the opening row alone; the other rows keep the "=" that the
  // statement selected.
  EXPECT_EQ(w->op(row_of(*w, "apa")), "=");
  EXPECT_EQ(w->title_box().text(), "Denumire_art");
  EXPECT_EQ(w->first_button().text(), "&Filtru");
  EXPECT_EQ(w->second_button().text(), "Ca&uta");
  EXPECT_EQ(w->width(), 200);
  EXPECT_EQ(w->grid().columnWidth(1), 100);
  EXPECT_EQ(w->grid().horizontalHeader()->height(), 5);
  EXPECT_FALSE(session.area(QuickFilterWindow::kCursor) == nullptr);
}

TEST_F(QuickFilterWindowTest, ANumericColumnOffersNineOperatorsAndKeepsTheEqualSign) {
  auto w = open("art.cant", "Cant", false, num(7));
  EXPECT_EQ(w->operators().size(), 9u);
  ASSERT_GE(w->current_row(), 0);
  EXPECT_EQ(w->value(w->current_row()).number(), rt::Decimal::from_units(7, 0));
  EXPECT_EQ(w->op(w->current_row()), "=");
  // Choosing "=Ø" empties the value at once.
  w->set_op(w->current_row(), "=\u00d8");
  // Both the stored value and the cell's text must change, since the answer is read from the first
  // and the user sees the second.
  EXPECT_EQ(w->value(w->current_row()).number(), rt::Decimal());
  EXPECT_EQ(w->grid().item(w->current_row(), 1)->text(), "0");
}

// The keys and clicks and the answer each gives.
TEST_F(QuickFilterWindowTest, KeysAndClicksGiveTheirAnswers) {
  struct Gesture {
    const char* name;
    std::function<void(QuickFilterWindow&)> act;
    QuickFilterWindow::Answer answer;
  };
  // visualItemRect gives viewport coordinates, which is why the mouse gestures are sent to the
  // viewport and not to the grid widget.
  const auto cell = [](QuickFilterWindow& w, int row, int col) {
    return w.grid().visualItemRect(w.grid().item(row, col)).center();
  };
  const std::vector<Gesture> gestures = {
      {"Enter", [](QuickFilterWindow& w) { QTest::keyClick(&w.grid(), Qt::Key_Return); },
       QuickFilterWindow::Answer::Filter},
      {"Ctrl+Enter",
       [](QuickFilterWindow& w) {
         QTest::keyClick(&w.grid(), Qt::Key_Return, Qt::ControlModifier);
       },
       QuickFilterWindow::Answer::Search},
      {"Esc", [](QuickFilterWindow& w) { QTest::keyClick(&w.grid(), Qt::Key_Escape); },
       QuickFilterWindow::Answer::Cancel},
      {"double click",
       [&](QuickFilterWindow& w) {
         QTest::mouseDClick(w.grid().viewport(), Qt::LeftButton, {}, cell(w, 0, 1));
       },
       QuickFilterWindow::Answer::Filter},
      {"right click",
       [&](QuickFilterWindow& w) {
         QTest::mouseClick(w.grid().viewport(), Qt::RightButton, {}, cell(w, 0, 1));
       },
       QuickFilterWindow::Answer::Search},
      {"close", [](QuickFilterWindow& w) { w.close(); }, QuickFilterWindow::Answer::Cancel},
      {"Cauta button", [](QuickFilterWindow& w) { w.second_button().click(); },
       QuickFilterWindow::Answer::Search},
  };
  for (const Gesture& g : gestures) {
    SCOPED_TRACE(g.name);
    // Each gesture gets a fresh window, so an answer left by the one before cannot satisfy the
    // check.
    auto w = open("art.denu", "Denumire", true, txt("apa"));
    // The callback must be registered before exec(), which does not return while the window is
    // open.
    ui::test::when_modal_opens([&](QWidget&) { g.act(*w); });
    w->exec();
    EXPECT_EQ(w->answer(), g.answer);
    EXPECT_EQ(w->ok(), g.answer == QuickFilterWindow::Answer::Filter);
    EXPECT_FALSE(w->isVisible());
  }
}

// A right click in the value's editor cuts the selected words out and keeps the window open.
TEST_F(QuickFilterWindowTest, ARightClickOnSelectedTextCutsItOut) {
  auto w = open("art.denu", "Denumire", true, txt("vin rosu"));
  const int row = w->current_row();
  ui::test::when_modal_opens([&](QWidget&) {
    w->grid().setCurrentCell(row, 1);
    w->grid().editItem(w->grid().item(row, 1));
    auto* editor = qobject_cast<QLineEdit*>(w->grid().indexWidget(w->grid().currentIndex()));
    ASSERT_NE(editor, nullptr);
    // Five characters from position 3 of "vin rosu" are the blank and the word after it.
    editor->setSelection(3, 5);  // " rosu"
    QTest::mouseClick(editor, Qt::RightButton, {}, QPoint(2, 2));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(editor->text().trimmed(), "vin");
    // Two blanks follow "vin": the one that replaced the selection, and the first of the padding
    // that the field's width left behind the old text.
    EXPECT_TRUE(editor->text().startsWith("vin  "));
    editor->setText("vin x");
    // The key goes to the grid while the editor still holds uncommitted text, so the window has to
    // take over "vin x" before it answers.
    QTest::keyClick(&w->grid(), Qt::Key_Return, Qt::ControlModifier);
  });
  w->exec();
  EXPECT_EQ(w->answer(), QuickFilterWindow::Answer::Search);
  EXPECT_EQ(w->value(row).text(), "vin x");
}

TEST_F(QuickFilterWindowTest, AColumnThatIsNoFieldOpensNothing) {
  // Everything after the dot, "cant*2", is taken as the field. No field has that name, so load()
  // must fail with the whole control source in its message.
  QuickFilterWindow w(quick_filter_setup("art.cant*2", "X", "", false, 50, false));
  LocalRunner runner(session);
  auto loaded = w.load(session, runner, num(1));
  ASSERT_FALSE(loaded);
  EXPECT_EQ(loaded.error().message, "Coloana nu poate fi filtrata: art.cant*2");
}

}  // namespace
}  // namespace grid
