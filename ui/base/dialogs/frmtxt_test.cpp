/*
 * Runs the help lookup, the text window and the edit box against real widgets and a real table
 * file. The fixture writes a small help table into a temporary directory, which the first test
 * queries directly and the second through a window. The last test needs no table: it places a box
 * between two buttons and follows the focus as keys are pressed. Widget tests show their window as
 * active first, because focus and visibility depend on it.
 */
#include "ui/base/dialogs/frmtxt.h"

#include <gtest/gtest.h>

#include <QPushButton>

#include "runtime/dbf/table.h"
#include "runtime/session/session.h"
#include "testing/temp_dir.h"
#include "ui/base/controls/edb1.h"
#include "ui/base/forms/test_app.h"

namespace ui {
namespace {

class FrmtxtTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    // The application object has to exist before the tests create widgets.
    test::app();
    vzhelp = file("vzhelp.dbf");
    auto t = rt::dbf::Table::create(
        vzhelp, {{"class", 'C', 10, 0}, {"topic", 'C', 30, 0}, {"details", 'M', 4, 0}});
    ASSERT_TRUE(t) << t.error().message;
    // The first two rows are near misses, one by class and one by a longer topic. The last two
    // both match once trimmed, so the order of the rows decides between them.
    struct Row {
      const char* cls;
      const char* topic;
      const char* details;
    } rows[] = {{"vzrap", "Parole salvate", "alt ecran"},
                {"vzwin", "Parole salvatex", "nu acesta"},
                {"vzwin", "  Parole salvate", "Parolele date la document"},
                {"vzwin", "Parole salvate", "al doilea"}};
    for (const Row& r : rows) {
      rt::dbf::Record rec = (*t)->blank();
      ASSERT_TRUE((*t)->set(rec, 0, rt::Value::character(r.cls)));
      ASSERT_TRUE((*t)->set(rec, 1, rt::Value::character(r.topic)));
      ASSERT_TRUE((*t)->set(rec, 2, rt::Value::memo(r.details)));
      ASSERT_TRUE((*t)->append(rec));
    }
  }
  std::string vzhelp;
  rt::Session session;
};

TEST_F(FrmtxtTest, TheHelpLookupTakesTheFirstWindowRowOfTheTopicAndKeepsTheSelectedArea) {
  // Gives the session a selected area that the lookup could disturb.
  auto other = session.create_cursor("alta", "x N(1)");
  ASSERT_TRUE(other);
  const int selected = session.selected();
  struct Case {
    const char* topic;
    std::optional<std::string> text;
  };
  // "Parole" is only the beginning of a topic, and "alt ecran" is a details text; neither may
  // match.
  for (const Case& c : {Case{"Parole salvate", "Parolele date la document"},
                        Case{"Parole", std::nullopt}, Case{"alt ecran", std::nullopt}}) {
    rt::Result<std::optional<std::string>> r = help_text(session, vzhelp, c.topic);
    ASSERT_TRUE(r) << r.error().message;
    EXPECT_EQ(*r, c.text) << c.topic;
    EXPECT_EQ(session.selected(), selected);
    EXPECT_FALSE(session.used("vzhelp_txt"));
  }
  // A table that cannot be opened is an error, unlike a topic without a row, which succeeds with
  // nullopt.
  rt::Result<std::optional<std::string>> missing = help_text(session, file("nu.dbf"), "x");
  EXPECT_FALSE(missing);
}

TEST_F(FrmtxtTest, TheHelpButtonShowsOnlyWithAHelpTextAndSplitsThePanes) {
  FormEnv env;
  {
    Frmtxt w(env, "va FA 0000012", "text", &session, vzhelp);
    ASSERT_TRUE(test::show_active(w));
    EXPECT_FALSE(w.chkHelp->isVisible());  // an empty help_topic
    EXPECT_EQ(w.windowTitle(), "va FA 0000012");
  }
  Frmtxt w(env, "va FA 0000012", "Parola 1: pret sub cost", &session, vzhelp);
  // Set before the window is shown, because readwh reads it for the lookup.
  w.help_topic = "Parole salvate";
  w.resize(500, 400);
  ASSERT_TRUE(test::show_active(w));
  EXPECT_TRUE(w.help_available);
  EXPECT_TRUE(w.chkHelp->isVisible());
  EXPECT_FALSE(w.edb1->isVisible());
  // 400 - 30 with the help hidden; with it shown, (400 - 30 - 10) / 2 = 180 and the help pane
  // starts 180 + 10 lower.
  EXPECT_EQ(w.edt1->height(), 370);
  EXPECT_EQ(w.edb1->toPlainText(), "Parolele date la document");
  w.chkHelp->click();
  EXPECT_TRUE(w.help_visible());
  EXPECT_TRUE(w.edb1->isVisible());
  EXPECT_EQ(w.edt1->height(), 180);
  EXPECT_EQ(w.edb1->y(), w.edt1->y() + 190);
  QTest::mouseDClick(w.edb1->viewport(), Qt::LeftButton);
  EXPECT_FALSE(w.help_visible());
  EXPECT_FALSE(w.edb1->isVisible());
  EXPECT_EQ(w.edt1->height(), 370);
}

TEST(Edb1Box, UpOnTheFirstLineLeavesTheBoxAndEnterStoresNoLineBreak) {
  test::app();
  QWidget w;
  auto* before = new QPushButton("a", &w);
  auto* box = new Edb1(&w);
  auto* after = new QPushButton("b", &w);
  box->setGeometry(0, 30, 300, 60);
  after->move(0, 100);
  ASSERT_TRUE(test::show_active(w));
  // Long enough to wrap in a box 300 wide without a line break. At an average character width of
  // 7, for example, a line counts as 31 characters, so position 60 is past the first line and
  // position 1 is on it.
  const QString text = QString("x").repeated(120);
  box->setPlainText(text);
  box->setFocus();
  QTextCursor c = box->textCursor();
  c.setPosition(60);
  box->setTextCursor(c);
  QTest::keyClick(box, Qt::Key_Up);
  EXPECT_TRUE(box->hasFocus());  // in the middle: the cursor only moves
  box->setFocus();
  c.setPosition(1);
  box->setTextCursor(c);
  QTest::keyClick(box, Qt::Key_Up);
  EXPECT_TRUE(before->hasFocus());

  box->setFocus();
  // Starts away from 0 so that the final check proves Enter put the cursor back at the start.
  c.setPosition(5);
  box->setTextCursor(c);
  QTest::keyClick(box, Qt::Key_Return);
  EXPECT_EQ(box->toPlainText(), text);
  EXPECT_EQ(box->tag, text.toStdString());
  EXPECT_TRUE(after->hasFocus());
  EXPECT_EQ(box->textCursor().position(), 0);
}

}  // namespace
}  // namespace ui
