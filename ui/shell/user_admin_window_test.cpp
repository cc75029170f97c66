/*
 * Drives the real window and u_edit over a small users table in a temporary folder, then compares
 * both the screen and the stored rows with what is expected. A modal dialog blocks the call that
 * opens it, so a test first registers a when_modal_opens handler, which plays the user and closes
 * the dialog. Tests that build the window themselves pass it the fixture's open table; those that
 * go through u_edit close the session's tables first and let it open its own.
 */
#include "ui/shell/user_admin_window.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFontDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <filesystem>

#include "data/passwords/password_hash.h"
#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"
#include "ui/base/forms/test_app.h"
#include "ui/shell/usfont_dialog.h"

namespace ui {
namespace {

// The last status-line message.
std::string last(const lib::ScriptedMessages& m) {
  // With no message the result is empty, so a check that the text starts with some constant fails
  // instead of reading back() of an empty list.
  const auto all = m.texts("ww");
  return all.empty() ? std::string() : all.back();
}

using rt::Value;

class UserAdminWindowTest : public tst::TempDirTest {
 protected:
  // The application object comes first because widgets need one. Each password is the hash of the
  // user's own name, so a test can prove a password unchanged by checking it against the name.
  void SetUp() override {
    test::app();
    auto t = session.create_table(file("users.dbf"), shell::users_fields());
    ASSERT_TRUE(t);
    const struct {
      const char* name;
      int level;
    } rows[] = {{"ROOT", 1}, {"ADM", 2}, {"U3", 3}, {"U5", 5}};
    for (const auto& r : rows) {
      ASSERT_TRUE((*t)->append_blank());
      ASSERT_TRUE((*t)->replace({{"name", Value::character(r.name)},
                                 {"pw", Value::character(data::upwhash(r.name))},
                                 {"level", Value::numeric(rt::Decimal(r.level))}}));
    }
    // The pointer belongs to `session` and is not to be used after close_all, nor is stored(),
    // which reads through it.
    users = *t;
  }

  // Reads the table anew on each call, so it sees what was just written, rows marked as deleted
  // included. An unknown name fails the test and gives an empty row.
  shell::UserRow stored(const char* name) {
    auto rows = shell::read_users(*users);
    EXPECT_TRUE(rows);
    if (!rows) return {};
    for (const shell::UserRow& r : *rows) {
      if (r.name == name) return r;
    }
    ADD_FAILURE() << name;
    return {};
  }

  shell::App app;
  rt::Session session;
  lib::ScriptedMessages messages;
  rt::WorkArea* users = nullptr;
};

TEST_F(UserAdminWindowTest, AnAdministratorNeitherListsNorWritesARootRow) {
  shell::UserAdmin admin(app, session, messages, *users, shell::Editor{"ADM", 2});
  UserAdminWindow w(admin, messages, {dir().string(), file("logon_.bat"), {{"Firma 1", "F1"}}});
  ASSERT_TRUE(test::show_active(w));
  auto* name = w.findChild<QLineEdit*>("name");
  auto* level = w.findChild<QComboBox*>("level");
  ASSERT_TRUE(name && level);
  // The window opens on the editor's own row; its rights follow his level.
  EXPECT_EQ(name->text(), "ADM");
  EXPECT_EQ(level->currentText(), "admin");
  EXPECT_EQ(w.findChild<QLineEdit*>("pw")->text(), "");
  EXPECT_TRUE(w.findChild<QLineEdit*>("ugrup")->isEnabled());
  EXPECT_TRUE(w.findChild<QLineEdit*>("cnp")->isEnabled());
  EXPECT_FALSE(w.findChild<QLineEdit*>("aname")->isEnabled());
  EXPECT_EQ(level->count(), 6);

  // Typing a root's name opens the list, which holds no root row.
  name->setFocus();
  name->clear();
  // Key clicks emit textEdited, which the window needs to treat the name as typed; setText would
  // not start the lookup.
  QTest::keyClicks(name, "ROOT");
  // Shows that the handler really ran; without it, a list that never opened would skip the checks
  // inside unnoticed.
  bool listed = false;
  test::when_modal_opens([&listed](QWidget& list) {
    EXPECT_EQ(list.objectName(), "frmgk12");
    auto* grid = list.findChild<QTreeWidget*>("frmgk12_grid");
    ASSERT_NE(grid, nullptr);
    QStringList names;
    for (int i = 0; i < grid->topLevelItemCount(); ++i) names << grid->topLevelItem(i)->text(1);
    EXPECT_EQ(names, QStringList({"ADM", "U3", "U5"}));
    listed = true;
    // Ctrl+T marks the current row for deletion; the mark shows in the first column.
    grid->setCurrentItem(grid->topLevelItem(2));
    // Marks U5 and then picks U3, so the later checks can tell the marked row from the chosen one.
    QTest::keyClick(grid, Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(grid->topLevelItem(2)->text(0), "*");
    grid->setCurrentItem(grid->topLevelItem(1));
    // Return activates the current row, which accepts the list and lets the key click that opened
    // it return.
    QTest::keyClick(grid, Qt::Key_Return);
  });
  QTest::keyClick(name, Qt::Key_Return);
  EXPECT_TRUE(listed);
  EXPECT_EQ(name->text(), "U3");
  EXPECT_TRUE(stored("U5").deleted);

  // Schimba writes the row on screen.
  level->setCurrentIndex(3);
  w.findChild<QPushButton*>("schimba")->click();
  EXPECT_EQ(stored("U3").level, 4);
  EXPECT_TRUE(data::upwok("U3", stored("U3").pw));  // boxes untouched: password kept

  // A root's name put into the box without the list is still refused by Schimba.
  name->setText("ROOT");
  level->setCurrentIndex(5);
  w.findChild<QPushButton*>("schimba")->click();
  EXPECT_EQ(stored("ROOT").level, 1);
  // Position 0 means the message starts with the constant; more text may follow it.
  EXPECT_EQ(last(messages).find(shell::kUserNotFound), 0u) << last(messages);
}

TEST_F(UserAdminWindowTest, ARootEditorChangesAPasswordThroughBothBoxes) {
  shell::UserAdmin admin(app, session, messages, *users, shell::Editor{"ROOT", 1});
  UserAdminWindow w(admin, messages, {dir().string(), file("logon_.bat"), {}});
  ASSERT_TRUE(test::show_active(w));
  EXPECT_TRUE(w.findChild<QLineEdit*>("aname")->isEnabled());
  auto* pw = w.findChild<QLineEdit*>("pw");
  auto* pwc = w.findChild<QLineEdit*>("pwc");
  EXPECT_EQ(pw->echoMode(), QLineEdit::Password);
  // The two boxes differ on purpose. The first Schimba must keep the old hash, which still matches
  // "ROOT", and report the confirmation.
  QTest::keyClicks(pw, "NOUA");
  QTest::keyClicks(pwc, "ALTA");
  w.findChild<QPushButton*>("schimba")->click();
  EXPECT_TRUE(data::upwok("ROOT", stored("ROOT").pw));
  EXPECT_EQ(last(messages).find(shell::kWrongConfirmation), 0u);
  // Only the confirmation is typed again: the first box must still hold "NOUA" after the refusal
  // for the second Schimba to succeed.
  pwc->clear();
  QTest::keyClicks(pwc, "NOUA");
  w.findChild<QPushButton*>("schimba")->click();
  EXPECT_TRUE(data::upwok("NOUA", stored("ROOT").pw));
}

TEST_F(UserAdminWindowTest, UEditGivesTheSessionItsUserBackAndRemovesConfirmedMarks) {
  // Marks U5 before the window exists, so the closing step has to find marks that were not set in
  // this window.
  ASSERT_TRUE(users->go(stored("U5").recno));
  ASSERT_TRUE(users->delete_records());
  session.close_all();
  // u_edit takes the editor from uname and ulevel. No row of the table holds "F9", so finding it
  // afterwards proves that the variable was restored after U3 was loaded.
  app.set("uname", Value::character("ADM"));
  app.set("ulevel", Value::numeric(rt::Decimal(2)));
  app.set("ppdir", Value::character("F9"));
  bool shown = false;
  test::when_modal_opens([&shown](QWidget& w) {
    EXPECT_EQ(w.objectName(), "u_edit");
    auto* name = w.findChild<QLineEdit*>("name");
    EXPECT_EQ(name->text(), "ADM");
    ASSERT_TRUE(test::show_active(w));
    name->setFocus();
    name->clear();
    QTest::keyClicks(name, "U3");
    QTest::keyClick(name, Qt::Key_Return);  // loads U3 into the session variables
    shown = true;
    w.findChild<QPushButton*>("iesire")->click();
  });
  // The answer is queued beforehand because the question comes inside u_edit, once the window has
  // closed.
  messages.answer(lib::kYes);
  u_edit(app, session, messages, {dir().string(), file("logon_.bat"), {}});
  EXPECT_TRUE(shown);
  EXPECT_EQ(app.uname(), "ADM");
  EXPECT_EQ(app.ulevel(), 2);
  EXPECT_EQ(app.ppdir(), "F9");
  EXPECT_EQ(messages.shown().back().title, "1 pozitii marcate la stergere");
  // A second session opens the table afresh, independent of the one u_edit worked in. Four rows
  // less the confirmed one leave three.
  rt::Session s;
  auto t = s.use(file("users.dbf"));
  ASSERT_TRUE(t);
  EXPECT_EQ((*t)->reccount(), 3u);
  EXPECT_TRUE(s.used("users") && session.area("users_edit") == nullptr);
}

TEST_F(UserAdminWindowTest, AnEditorWhoLowersHisOwnLevelKeepsTheLowerOne) {
  session.close_all();
  app.set("uname", Value::character("ADM"));
  app.set("ulevel", Value::numeric(rt::Decimal(2)));
  test::when_modal_opens([](QWidget& w) {
    // The window already shows the editor's own row, so no name is typed. Index 3 lowers ADM from
    // level 2 to 4, and that 4 must survive the restore of the saved variables.
    w.findChild<QComboBox*>("level")->setCurrentIndex(3);
    w.findChild<QPushButton*>("schimba")->click();
    w.findChild<QPushButton*>("iesire")->click();
  });
  u_edit(app, session, messages, {dir().string(), file("logon_.bat"), {}});
  EXPECT_EQ(app.uname(), "ADM");
  EXPECT_EQ(app.ulevel(), 4);
}

TEST_F(UserAdminWindowTest, AdaugareAsksTheFontOnceAndTheNewUserKeepsIt) {
  shell::UserAdmin admin(app, session, messages, *users, shell::Editor{"ROOT", 1});
  UserAdminWindow w(admin, messages, {dir().string(), file("logon_.bat"), {}});
  ASSERT_TRUE(test::show_active(w));
  // `font` holds the text of the chosen font and `opened` the order in which the dialogs appeared.
  std::string font;
  std::vector<std::string> opened;
  // Fills the new-user window with `name` and presses Adauga.
  std::function<void(const char*, std::function<void()>)> add_as;
  add_as = [&](const char* name, std::function<void()> then) {
    // `name` and `then` are captured by value because the handler runs after add_as has returned;
    // `font` and `opened` are the test's own variables and outlive it.
    test::when_modal_opens([&, name, then](QWidget& d) {
      opened.push_back(d.objectName().toStdString());
      ASSERT_EQ(d.objectName(), "u_new");
      EXPECT_EQ(d.findChild<QLineEdit*>("new_usfont")->text().toStdString(), font);
      d.findChild<QLineEdit*>("new_name")->setText(name);
      d.findChild<QLineEdit*>("new_pw")->setText("P");
      d.findChild<QLineEdit*>("new_pwc")->setText("P");
      // `then` registers the handler for the next dialog and so has to run before the click, since
      // a refusal opens the window again straight away.
      if (then) then();
      d.findChild<QPushButton*>("adauga")->click();
    });
  };
  test::when_modal_opens([&](QWidget& m) {
    auto* d = dynamic_cast<QFontDialog*>(&m);
    ASSERT_NE(d, nullptr);
    opened.push_back("font");
    QFont f = d->currentFont();
    // The size is set to 11 so that ",11," can be looked for in the font text further down.
    f.setPointSize(11);
    d->setCurrentFont(f);
    font = usfont_text(d->currentFont());
    // A name that exists is refused; the window opens again without asking the font again.
    add_as("U3", [&] { add_as("NOU", {}); });
    d->accept();
  });
  w.findChild<QPushButton*>("adaugare")->click();
  // One "font" before two "u_new" shows that the refusal of U3 did not bring the font dialog back.
  EXPECT_EQ(opened, (std::vector<std::string>{"font", "u_new", "u_new"}));
  EXPECT_NE(font.find(",11,"), std::string::npos) << font;
  EXPECT_EQ(stored("NOU").usfont, font);
  EXPECT_TRUE(data::upwok("P", stored("NOU").pw));
}

}  // namespace
}  // namespace ui
