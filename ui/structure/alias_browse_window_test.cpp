/*
 * Opens the browse over a one-row cursor and checks what the grid shows, what it lets the user
 * change and what the cursor holds afterwards. Two tests build the window directly; the third goes
 * through the hook, whose modal loop needs a handler set beforehand.
 */
#include "ui/structure/alias_browse_window.h"

#include <gtest/gtest.h>

#include <QTest>

#include "runtime/value/blanks.h"
#include "ui/base/display/qt_text.h"
#include "ui/base/forms/test_app.h"

namespace ui {
namespace {

class AliasBrowseWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::app();
    auto a = session.create_cursor("vzini_b", "firma C(20), cs C(60), csoc N(2)");
    ASSERT_TRUE(a);
    ASSERT_TRUE(session.insert_into("vzini_b", {{"firma", rt::Value::character("Alfa")},
                                                {"cs", rt::Value::character("DSN=x;PWD=****;")}}));
  }
  // Reads the cursor itself, not the grid, so it shows what was really stored. The field is 20
  // wide, so "Beta" comes back with 16 blanks behind it, which are trimmed before comparing.
  std::string firma() {
    rt::WorkArea* a = session.area("vzini_b");
    EXPECT_TRUE(a->go_top());
    return std::string(rt::trim_blanks(a->value("firma")->text()));
  }

  rt::Session session;
};

TEST_F(AliasBrowseWindowTest, AnEditableBrowseChangesTheCursorInPlace) {
  AliasBrowseWindow w(FormEnv{}, *session.area("vzini_b"), "vzini", true);
  ASSERT_TRUE(test::show_active(w));
  EXPECT_EQ(w.windowTitle().toStdString(), "vzini");
  QAbstractItemModel* m = w.grid()->model();
  ASSERT_EQ(m->columnCount(), 3);
  EXPECT_EQ(m->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString().toStdString(), "firma");
  EXPECT_TRUE(m->flags(m->index(0, 0)) & Qt::ItemIsEditable);
  // The edit goes through the model, as a cell editor would send it; firma() is read only after
  // "Ok", which commits whatever is still pending.
  ASSERT_TRUE(m->setData(m->index(0, 0), QString("Beta"), Qt::EditRole));
  QTest::mouseClick(w.ok_button(), Qt::LeftButton);
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(firma(), "Beta");
}

TEST_F(AliasBrowseWindowTest, AReadOnlyBrowseOnlyShows) {
  AliasBrowseWindow w(FormEnv{}, *session.area("vzini_b"), "Surub: duble ", false);
  ASSERT_TRUE(test::show_active(w));
  QAbstractItemModel* m = w.grid()->model();
  // Column 1 is the second field, cs; its caption is in upper case because the browse is read
  // only.
  EXPECT_EQ(m->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString().toStdString(), "CS");
  EXPECT_EQ(m->data(m->index(0, 1), Qt::DisplayRole).toString().trimmed().toStdString(),
            "DSN=x;PWD=****;");
  EXPECT_FALSE(m->flags(m->index(0, 0)) & Qt::ItemIsEditable);
  QTest::keyClick(&w, Qt::Key_Escape);
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(firma(), "Alfa");
}

TEST_F(AliasBrowseWindowTest, TheHookShowsAModalWindowOverTheAliasAndLeavesItOpen) {
  const sql::AliasBrowse browse = alias_browse(FormEnv{});
  std::string title;
  int rows = 0;
  // The handler is set before the call because browse() does not return until the window is
  // closed. It copies the title and row count out, since the window is gone by the time they are
  // checked.
  test::when_modal_opens([&](QWidget& w) {
    title = w.windowTitle().toStdString();
    if (auto* b = dynamic_cast<AliasBrowseWindow*>(&w)) {
      rows = b->grid()->model()->rowCount();
      QTest::mouseClick(b->ok_button(), Qt::LeftButton);
    }
  });
  browse(session, "vzini_b", "pcontact pozitii goale", false);
  EXPECT_EQ(title, "pcontact pozitii goale");
  EXPECT_EQ(rows, 1);
  // The cursor belongs to the session and must still be open after the window is destroyed.
  EXPECT_TRUE(session.used("vzini_b"));
  browse(session, "nu_exista", "x", false);  // nothing open under that alias: nothing shown
}

}  // namespace
}  // namespace ui
