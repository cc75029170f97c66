/*
 * Drives the viewer through its public calls and buttons over a four-row table made anew for each
 * test, then checks the grid, the filter box, the captions and the saved options. SetUp creates
 * the table in the temporary folder, and open() builds a view and a window on it. A handler that
 * answers a modal dialog is registered before the call that opens it, because that call returns
 * only once the dialog is closed.
 */
#include "ui/result/result_viewer_window.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"
#include "ui/base/forms/test_app.h"

namespace ui {
namespace {

using rt::Value;

class ResultViewerWindowTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    tst::TempDirTest::SetUp();
    ui::test::app();
    auto t =
        session.create_table(file("rez.dbf"), {{"denu", 'C', 10, 0}, {"cant", 'N', 6, 0}}, "rez");
    ASSERT_TRUE(t) << t.error().message;
    // The row counts below rest on these values: cant > 1 leaves three rows, cant = 3 leaves two,
    // and one empty denu leaves three filled ones.
    for (const auto& [d, c] : std::vector<std::pair<std::string, int>>{
             {"mere", 3}, {"", 1}, {"pere", 3}, {"caise", 2}}) {
      ASSERT_TRUE(
          session.insert_into("rez", {{"denu", Value::character(d)},
                                      {"cant", Value::numeric(rt::Decimal::from_units(c, 0))}}));
    }
  }

  // The window owns the view but only refers to the session's work area, so it must be gone before
  // the fixture is.
  std::unique_ptr<ResultViewerWindow> open() {
    auto v = std::make_unique<ResultView>(session, messages, "rez", dir(),
                                          ResultView::option_file_for(dir(), "ion", "rez"));
    return std::make_unique<ResultViewerWindow>(std::move(v), *session.area("rez"), 3);
  }

  // Trimmed, so the padding of a character field does not count and an empty denu compares equal
  // to "".
  QString cell(ResultViewerWindow& w, int row, int col) {
    return w.grid()->model()->index(row, col).data().toString().trimmed();
  }

  rt::Session session;
  lib::ScriptedMessages messages;
};

TEST_F(ResultViewerWindowTest, HeaderClicksOrderTheGridAndTagTheHeader) {
  auto w = open();
  EXPECT_EQ(w->windowTitle(), "REZ");
  // The first click leaves the caption unmarked, the second orders descending, the third ascending
  // with the empty denu first, and the fourth returns to the table's own order.
  w->header_clicked(0);
  EXPECT_EQ(w->header_caption(0), "DENU");
  w->header_clicked(0);
  EXPECT_EQ(cell(*w, 0, 0), "pere");
  EXPECT_EQ(w->header_caption(0), QString("DENU \u2193"));
  w->header_clicked(0);
  EXPECT_EQ(cell(*w, 0, 0), "");
  EXPECT_EQ(w->header_caption(0), QString("DENU \u2191"));
  w->header_clicked(0);
  EXPECT_EQ(cell(*w, 0, 0), "mere");
  EXPECT_EQ(w->header_caption(0), "DENU");
}

TEST_F(ResultViewerWindowTest, QuickFilterPickListFiltersByThePickedValue) {
  auto w = open();
  ui::test::when_modal_opens([](QWidget& m) {
    auto* list = m.findChild<QListWidget*>("qfilt_list");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(m.windowTitle(), "Filtru rapid");
    // Two rows share the value 3, so four rows give three entries; row 2 is the value 3.
    ASSERT_EQ(list->count(), 3);  // 1, 2, 3
    list->setCurrentRow(2);
    static_cast<QDialog&>(m).accept();
  });
  w->header_right_clicked(1, Qt::NoModifier);
  EXPECT_EQ(w->filtexpr()->text(), "cant = 3.0000");
  EXPECT_EQ(w->grid()->model()->rowCount(), 2);
  // The new condition replaces the one on cant: both together would leave only mere and pere, two
  // rows instead of three.
  w->header_right_clicked(0, Qt::AltModifier);
  EXPECT_EQ(w->filtexpr()->text(), "!empty(denu)");
  EXPECT_EQ(w->grid()->model()->rowCount(), 3);
}

TEST_F(ResultViewerWindowTest, ATypedFilterThatIsNotAConditionChangesNothing) {
  auto w = open();
  w->filtexpr()->setText("cant > 1");
  // setText() does not emit editingFinished, so the signal is raised by hand.
  Q_EMIT w->filtexpr()->editingFinished();
  EXPECT_EQ(w->grid()->model()->rowCount(), 3);
  w->filtexpr()->setText("cant >");
  Q_EMIT w->filtexpr()->editingFinished();
  EXPECT_EQ(w->filtexpr()->text(), "cant > 1");
  EXPECT_EQ(w->grid()->model()->rowCount(), 3);
  ASSERT_FALSE(messages.texts("ww").empty());
  w->button("rfilt")->click();
  EXPECT_EQ(w->grid()->model()->rowCount(), 4);
}

TEST_F(ResultViewerWindowTest, ClosingSavesThePersonalConfigurationWhichTheHouseButtonSwitches) {
  {
    auto w = open();
    w->button("chlinkmode")->click();
    EXPECT_EQ(w->button("chlinkmode")->toolTip(), "ferestre legate (avansat)");
    // The option file is written on closing, so the window has to be closed before the second one
    // is opened.
    w->reject();
  }
  auto w = open();
  EXPECT_EQ(w->view().linkmode, 2);
  EXPECT_EQ(w->button("setdefault")->toolTip(), "configuratie personalizata de utilizator");
  w->button("setdefault")->click();
  EXPECT_EQ(w->view().linkmode, 1);
  EXPECT_EQ(w->button("setdefault")->toolTip(), "configuratie implicita");
}

TEST_F(ResultViewerWindowTest, PrezultShowsTheAliasInTheMainCaptionWhileTheViewerIsOpen) {
  QWidget main;
  main.setWindowTitle("Gestiune");
  QString during;
  ui::test::when_modal_opens([&](QWidget& m) {
    during = main.windowTitle();
    EXPECT_EQ(m.objectName(), "prezult1");
    EXPECT_EQ(m.windowTitle(), QString::fromStdString(file("rez.dbf")));  // level 1: the file
    static_cast<QDialog&>(m).reject();
  });
  // prezult works on the selected area and does nothing without one.
  ASSERT_TRUE(session.select("rez"));
  prezult(session, messages, &main, dir(), "ion", 1, dir());
  EXPECT_EQ(during, "Gestiune [REZ]");
  EXPECT_EQ(main.windowTitle(), "Gestiune");
  EXPECT_TRUE(std::filesystem::exists(ResultView::option_file_for(dir(), "ion", "rez")));
}

}  // namespace
}  // namespace ui
