#include "ui/shell/accounts_window.h"

#include <gtest/gtest.h>

#include "lib/messages/scripted_messages.h"
#include "runtime/value/blanks.h"
#include "shell/users/accounts_db.h"
#include "testing/temp_dir.h"
#include "ui/base/forms/test_app.h"

namespace ui {
namespace {

struct Box : shell::AccountPasswordBox {
  std::optional<std::string> ask(std::string_view, std::string_view) override { return "vechi"; }
};

class AccountsWindowTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    test::app();
    messages.answer(lib::kYes);
    Box box;
    bool force = false;
    ASSERT_TRUE(
        shell::chk_accounts(session, messages, box, key, dir().string(), "casa1", "ana", force).ok);
    messages.clear();
  }
  std::string stored_pw() {
    rt::Session s;
    auto a = s.use(file("accounts.dbf"));
    EXPECT_TRUE(a && (*a)->go_top());
    return std::string((*a)->value("pw")->text());
  }

  rt::Session session;
  lib::ScriptedMessages messages;
  lib::SettingsKey key = lib::SettingsKey::of({3, 1, 4});
  grid::HostRegistry hosts;
};

TEST_F(AccountsWindowTest, TheStoredPasswordIsNeverShownAndOnlyRootChangesIt) {
  struct Case {
    int level;
    bool editable;
  };
  for (const Case c : {Case{3, false}, Case{1, true}}) {
    SCOPED_TRACE(c.level);
    FormEnv env;
    env.messages = &messages;
    env.user_level = c.level;
    bool seen = false;
    test::when_modal_opens([&](QWidget& w) {
      auto* win = dynamic_cast<AccountsWindow*>(&w);
      ASSERT_NE(win, nullptr);
      seen = true;
      EXPECT_EQ(win->tba().text().toStdString(), kAccountsWindowTitle);
      grid::GridModel& m = *win->model();
      ASSERT_EQ(m.columns(), 5);
      ASSERT_EQ(m.rowCount(), 1);
      EXPECT_EQ(m.index(0, 0).data().toString().trimmed().toStdString(), "casa1");
      // The password column starts masked and holds nothing of the stored password.
      EXPECT_TRUE(m.column(2).masked);
      EXPECT_TRUE(std::string(rt::trim_blanks(m.value(0, 2).text())).empty());
      EXPECT_EQ(bool(m.flags(m.index(0, 3)) & Qt::ItemIsEditable), c.editable);
      if (c.editable) {
        EXPECT_TRUE(m.set_value(0, 3, rt::Value::character("birou")));
        // Revealed (the window's level back to the user's), root types a new password.
        win->set_ulevel(1);
        EXPECT_FALSE(m.column(2).masked);
        EXPECT_TRUE(m.set_value(0, 2, rt::Value::character("noua")));
      }
      static_cast<QDialog*>(win)->reject();
    });
    EXPECT_TRUE(brstatii(env, session, hosts, key, {dir().string(), {}, {}}));
    EXPECT_TRUE(seen);
    EXPECT_FALSE(session.used(shell::kAccountsViewAlias));
    EXPECT_EQ(key.decrypt(stored_pw()).value(), c.editable ? "noua" : "vechi");
  }
}

}  // namespace
}  // namespace ui
