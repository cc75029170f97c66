/*
 * Runs the documents list over a small table in a temporary folder, with a real modal loop and
 * real mouse events. Each test prepares a callback, which acts on the window once it is open and
 * closes it with a button, and then calls show_modal(). What the callback recorded and the modal
 * result are checked afterwards.
 */
#include "ui/nomenclatures/partners/partner_documents_window.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCursor>
#include <QLabel>
#include <QTest>

#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"
#include "ui/base/display/qt_text.h"
#include "ui/base/forms/test_app.h"
#include "ui/grid/grid_widget/grid_view.h"

namespace ui {
namespace {

class DocumenteWindowTest : public tst::TempDirTest {
 protected:
  // The application must exist before a widget is made, and the messages pointer must be in env_
  // before a test copies it into a window.
  void SetUp() override {
    test::app();
    auto a = session_.create_table(file("sqlresult.dbf"), {{"data", 'D', 8},
                                                           {"fetr", 'C', 2},
                                                           {"fldo", 'C', 2},
                                                           {"nrdo", 'N', 7},
                                                           {"vctva", 'N', 14, 2}});
    ASSERT_TRUE(a);
    // The two rows differ in the case of fldo and in the number, so row 0 is a plain document and
    // row 1 a grey one. The date and the value are not filled in.
    for (auto [fldo, nrdo] : {std::pair{"FA", 1}, std::pair{"fa", 2}}) {
      ASSERT_TRUE(session_.insert_into("sqlresult", {{"fetr", rt::Value::character("va")},
                                                     {"fldo", rt::Value::character(fldo)},
                                                     {"nrdo", rt::Value::numeric(nrdo)}}));
    }
    env_.messages = &messages_;
  }
  lib::ScriptedMessages messages_;
  FormEnv env_;
  rt::Session session_;
  grid::HostRegistry hosts_;
};

// The heading, the grey row of a document still in preparation, the tip, and "Ok".
TEST_F(DocumenteWindowTest, HeadingGreyRowsAndOk) {
  // The spaces around the name and its small letters show that the heading is trimmed and
  // capitalised.
  DocumenteWindow w(env_, session_, hosts_, nom::documents_heading("  Alfa srl "));
  w.resize(500, 360);
  w.query().set_folder(dir());
  ASSERT_TRUE(w.init());
  // Registered before show_modal(), which does not return until the list closes; the click on
  // button 1 at the end is what lets the test go on.
  test::when_modal_opens([&](QWidget&) {
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w, 2000));
    EXPECT_EQ(from_q(w.tba().text()), "ALFA SRL - documente existente");
    EXPECT_EQ(from_q(w.grd1().toolTip()), "click dreapta: vizualizare document");
    EXPECT_FALSE(w.cell_forecolor(0, 0).isValid());
    // Column 3 is not the one holding fldo, which shows that the colour covers more than that
    // cell.
    EXPECT_EQ(w.cell_forecolor(1, 3), QColor(128, 128, 128));  // still in preparation
    w.cmg21().button(1)->click();
  });
  EXPECT_TRUE(w.show_modal());  // closed with "Ok"
}

// A right click on a row names that row's document and leaves the list open, its grid with the
// focus; the list still closes with "Ok".
TEST_F(DocumenteWindowTest, ARightClickShowsTheRowsDocumentAndComesBack) {
  DocumenteWindow w(env_, session_, hosts_, nom::documents_heading("Alfa"));
  w.resize(500, 360);
  w.query().set_folder(dir());
  ASSERT_TRUE(w.init());
  std::vector<std::string> shown;
  w.show_document = [&](const nom::ListedDocument& d) {
    shown.push_back(d.fetr + "|" + d.fldo + "|" + std::to_string(d.nrdo));
  };
  test::when_modal_opens([&](QWidget&) {
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w, 2000));
    QWidget* cells = w.grd1().viewport();
    // Row 1 goes first, so the expected order is the reverse of the table's, and a handler that
    // stayed on the starting row would fail.
    for (int row : {1, 0}) {
      const QPoint at = w.grd1().visualRect(w.model()->index(row, 1)).center();
      // The window finds the row from the global pointer position, not from the event, so the
      // pointer itself has to be moved before the click.
      QCursor::setPos(cells->mapToGlobal(at));
      QTest::mouseClick(cells, Qt::RightButton, {}, at);
    }
    EXPECT_TRUE(w.isVisible()) << "a right click does not pick the row";
    EXPECT_TRUE(w.grd1().hasFocus());
    w.cmg21().button(1)->click();
  });
  EXPECT_TRUE(w.show_modal());
  // The small letters of "fa" reach the callback unchanged.
  EXPECT_EQ(shown, (std::vector<std::string>{"va|fa|2", "va|FA|1"}));
}

}  // namespace
}  // namespace ui
