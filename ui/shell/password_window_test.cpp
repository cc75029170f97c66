/*
 * Checks the password window against a real one-row vzini.dbf in a temporary folder. Two tests
 * build the window over a Chpw they hold themselves, and the last goes through chpw() and a modal
 * window. What was written is read back from the table with stored() and flag(), and compared with
 * what Chpw or the application variables hold.
 */
#include "ui/shell/password_window.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "data/passwords/password_hash.h"
#include "lib/messages/scripted_messages.h"
#include "runtime/value/blanks.h"
#include "testing/temp_dir.h"
#include "ui/base/forms/test_app.h"

namespace ui {
namespace {

using rt::Value;

// The row's known passwords are RESET in browpw (window row 1), LOCK in clspw (row 2) and ADMIN in
// genpw (row 3). The switches are not filled in, so they start as the blank logical, false.
class PasswordWindowTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    test::app();
    rt::Session s;
    auto a = s.create_table(file("vzini.dbf"), {{"firma", 'C', 30},
                                                {"genpw", 'C', 128},
                                                {"clspw", 'C', 128},
                                                {"browpw", 'C', 128},
                                                {"pwp", 'L', 0},
                                                {"uss", 'L', 0}});
    ASSERT_TRUE(a);
    ASSERT_TRUE((*a)->append_blank());
    ASSERT_TRUE((*a)->replace({{"firma", Value::character("SC TEST SRL")},
                               {"genpw", Value::character(data::upwhash("ADMIN"))},
                               {"clspw", Value::character(data::upwhash("LOCK"))},
                               {"browpw", Value::character(data::upwhash("RESET"))}}));
  }
  // Opens the table in a fresh session, so the value comes from the file and not from the session
  // under test. The blanks that pad the 128-character field are trimmed.
  std::string stored(const char* field) {
    rt::Session s;
    auto a = s.use(file("vzini.dbf"));
    EXPECT_TRUE(a && (*a)->go_top());
    return std::string(rt::trim_blanks((*a)->value(field)->text()));
  }
  bool flag(const char* field) {
    rt::Session s;
    auto a = s.use(file("vzini.dbf"));
    EXPECT_TRUE(a && (*a)->go_top());
    return (*a)->value(field)->logical();
  }
  // Types into a box and ends the edit: Return makes the line edit emit editingFinished, on which
  // the window passes the text on. clear() comes first so that a second attempt, such as "lock"
  // after "gresit", is not added to the first.
  void leave(QLineEdit* box, const char* typed) {
    box->setFocus();
    box->clear();
    QTest::keyClicks(box, typed);
    QTest::keyClick(box, Qt::Key_Return);
  }

  rt::Session session;
  lib::ScriptedMessages messages;
};

TEST_F(PasswordWindowTest, ARightCurrentPasswordUnlocksItsRowAndContinuaWritesThatRowOnly) {
  auto pw = shell::read_firm_passwords(session, file("vzini.dbf"));
  ASSERT_TRUE(pw);
  shell::Chpw chpw(*pw, false, false);
  PasswordWindow w(chpw, session, messages, file("vzini.dbf"));
  ASSERT_TRUE(test::show_active(w));
  EXPECT_EQ(w.windowTitle(), " Schimbare parole ");
  auto box = [&](const char* n) { return w.findChild<QLineEdit*>(n); };
  // Every box starts empty and disabled where the window says.
  for (const char* n : {"old1", "old2", "old3", "new1", "new2", "new3"}) {
    ASSERT_NE(box(n), nullptr) << n;
    EXPECT_EQ(box(n)->text(), "") << n;
    EXPECT_EQ(box(n)->echoMode(), QLineEdit::Password) << n;
  }
  // Before a password is accepted the new boxes and "pwp" are locked, while "uss" is free from the
  // start.
  EXPECT_FALSE(box("new1")->isEnabled());
  EXPECT_FALSE(w.findChild<QCheckBox*>("pwp")->isEnabled());
  EXPECT_TRUE(w.findChild<QCheckBox*>("uss")->isEnabled());

  leave(box("old2"), "gresit");
  EXPECT_FALSE(box("new2")->isEnabled());
  leave(box("old2"), "lock");  // small letters arrive in capitals
  EXPECT_EQ(box("old2")->text(), "LOCK");
  EXPECT_TRUE(box("new2")->isEnabled());
  EXPECT_TRUE(w.findChild<QCheckBox*>("pwp")->isEnabled());
  leave(box("new2"), "nou");
  // Once the new password is taken, the old box of the row shows it, also in capitals.
  EXPECT_EQ(box("old2")->text(), "NOU");
  // Taken before Continua, so that the untouched row can be compared as the exact stored text and
  // not just by its password.
  const std::string reset = stored("browpw");
  w.findChild<QPushButton*>("continua")->click();
  EXPECT_FALSE(w.isVisible());
  EXPECT_TRUE(data::upwok("NOU", stored("clspw")));
  EXPECT_EQ(stored("browpw"), reset);
  EXPECT_TRUE(data::upwok("ADMIN", stored("genpw")));
}

TEST_F(PasswordWindowTest, RenuntaWritesNothingButTheSessionKeepsTheNewPassword) {
  auto pw = shell::read_firm_passwords(session, file("vzini.dbf"));
  ASSERT_TRUE(pw);
  shell::Chpw chpw(*pw, false, false);
  PasswordWindow w(chpw, session, messages, file("vzini.dbf"));
  ASSERT_TRUE(test::show_active(w));
  leave(w.findChild<QLineEdit*>("old1"), "ADMIN");  // the administrator's opens row 1 too
  leave(w.findChild<QLineEdit*>("new1"), "alt");
  w.findChild<QCheckBox*>("uss")->click();
  w.findChild<QPushButton*>("renunta")->click();
  EXPECT_TRUE(data::upwok("RESET", stored("browpw")));
  EXPECT_FALSE(flag("uss"));
  // Leaving the new box has already changed the state in Chpw, so "ALT" is valid there while the
  // table still answers to "RESET".
  EXPECT_TRUE(data::upwok("ALT", chpw.stored().browpw));
}

TEST_F(PasswordWindowTest, ChpwReadsTheFirmsTableAndLeavesTheNewFormsInTheSession) {
  shell::App app;
  app.folders().set(data::FolderRole::ppath, dir().string());
  // An old value that chpw() has to replace, which shows that the variable is really set on
  // return.
  app.set("genpw", Value::character("stale"));
  // Set up before chpw() is called, since that call blocks until Renunta is clicked here.
  test::when_modal_opens([this](QWidget& w) {
    EXPECT_EQ(w.objectName(), "WCHPW");
    ASSERT_TRUE(test::show_active(w));
    leave(w.findChild<QLineEdit*>("old3"), "admin");
    leave(w.findChild<QLineEdit*>("new3"), "nou");
    w.findChild<QPushButton*>("renunta")->click();
  });
  chpw(app, session, messages);
  EXPECT_TRUE(data::upwok("NOU", std::string(app.get("genpw").text())));
  // This row was not touched in the window, yet its stored form is passed to the session too.
  EXPECT_TRUE(data::upwok("LOCK", std::string(app.get("clspw").text())));
  EXPECT_TRUE(data::upwok("ADMIN", stored("genpw")));  // Renunta: the table unchanged
}

}  // namespace
}  // namespace ui
