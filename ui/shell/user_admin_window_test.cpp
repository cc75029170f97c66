#include "ui/shell/user_admin_window.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <filesystem>

#include "data/password_hash.h"
#include "testing/temp_dir.h"
#include "ui/base/test_app.h"
#include "ui/messages/scripted_messages.h"

namespace ui {
namespace {

// The last status-line message.
std::string last(const ui::ScriptedMessages& m) {
  const auto all = m.texts("ww");
  return all.empty() ? std::string() : all.back();
}

using rt::Value;

class UserAdminWindowTest : public tst::TempDirTest {
 protected:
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
    users = *t;
  }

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
  ScriptedMessages messages;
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
  QTest::keyClicks(name, "ROOT");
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
    QTest::keyClick(grid, Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(grid->topLevelItem(2)->text(0), "*");
    grid->setCurrentItem(grid->topLevelItem(1));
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
  QTest::keyClicks(pw, "NOUA");
  QTest::keyClicks(pwc, "ALTA");
  w.findChild<QPushButton*>("schimba")->click();
  EXPECT_TRUE(data::upwok("ROOT", stored("ROOT").pw));
  EXPECT_EQ(last(messages).find(shell::kWrongConfirmation), 0u);
  pwc->clear();
  QTest::keyClicks(pwc, "NOUA");
  w.findChild<QPushButton*>("schimba")->click();
  EXPECT_TRUE(data::upwok("NOUA", stored("ROOT").pw));
}

TEST_F(UserAdminWindowTest, UEditGivesTheSessionItsUserBackAndRemovesConfirmedMarks) {
  ASSERT_TRUE(users->go(stored("U5").recno));
  ASSERT_TRUE(users->delete_records());
  session.close_all();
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
  messages.answer(ui::kYes);
  u_edit(app, session, messages, {dir().string(), file("logon_.bat"), {}});
  EXPECT_TRUE(shown);
  EXPECT_EQ(app.uname(), "ADM");
  EXPECT_EQ(app.ulevel(), 2);
  EXPECT_EQ(app.ppdir(), "F9");
  EXPECT_EQ(messages.shown().back().title, "1 pozitii marcate la stergere");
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
    w.findChild<QComboBox*>("level")->setCurrentIndex(3);
    w.findChild<QPushButton*>("schimba")->click();
    w.findChild<QPushButton*>("iesire")->click();
  });
  u_edit(app, session, messages, {dir().string(), file("logon_.bat"), {}});
  EXPECT_EQ(app.uname(), "ADM");
  EXPECT_EQ(app.ulevel(), 4);
}

}  // namespace
}  // namespace ui
