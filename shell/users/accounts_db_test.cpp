#include "shell/users/accounts_db.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>

#include "lib/messages/scripted_messages.h"
#include "runtime/dbc/container.h"
#include "testing/temp_dir.h"

namespace shell {
namespace {

using rt::Value;

struct Box : AccountPasswordBox {
  std::deque<std::optional<std::string>> answers;
  std::vector<std::string> prompts;
  std::optional<std::string> ask(std::string_view caption, std::string_view prompt) override {
    EXPECT_EQ(caption, kAccountPasswordCaption);
    prompts.push_back(std::string(prompt));
    if (answers.empty()) return std::nullopt;
    auto a = answers.front();
    answers.pop_front();
    return a;
  }
};

class AccountsTest : public tst::TempDirTest {
 protected:
  AccountCheck check(const char* station, const char* account, bool force = false) {
    bool f = force;
    AccountCheck c = chk_accounts(session, messages, box, key, dir().string(), station, account, f);
    forced_after = f;
    return c;
  }
  std::vector<std::string> stored_pw() {
    rt::Session s;
    auto a = s.use(file("accounts.dbf"));
    EXPECT_TRUE(a);
    std::vector<std::string> out;
    (void)(*a)->scan(rt::Scope::all(), [&]() -> rt::Result<bool> {
      out.push_back(std::string((*a)->value("pw")->text()));
      return true;
    });
    return out;
  }

  rt::Session session;
  lib::ScriptedMessages messages;
  Box box;
  lib::SettingsKey key = lib::SettingsKey::of({7, 7, 7});
  bool forced_after = false;
};

TEST_F(AccountsTest, FirstLoginBuildsTheDatabaseAndRegistersTheStationAndAccount) {
  messages.answer(lib::kYes);
  box.answers.push_back(" Win#Pass1 ");
  const AccountCheck c = check("casa1", "ana");
  EXPECT_TRUE(c.ok);
  EXPECT_EQ(c.station, "casa1");
  EXPECT_EQ(c.account, "ana");
  EXPECT_EQ(c.password, "Win#Pass1");
  EXPECT_EQ(box.prompts, std::vector<std::string>{"casa1\\ana"});
  const auto& shown = messages.shown();
  std::vector<std::string> boxes;
  for (const auto& s : shown) {
    if (s.kind == "msgbox" || s.kind == "msgbox1") boxes.push_back(s.title + "|" + s.text);
  }
  EXPECT_EQ(boxes, (std::vector<std::string>{
                       "Eroare de configurare!|Lipseste fisierul cu lista utilizatori windows\n"
                       "Creati un fisier nou?",
                       "Statie noua: |CASA1    (utilizator= ana)",
                       "Utilizator nou:|ANA     pe statia: casa1"}));
  EXPECT_EQ(messages.texts("ww").back(), "Finished.");
  // The new station is number 17; the password is stored encrypted.
  rt::Session s;
  auto st = s.use(file("stations.dbf"));
  ASSERT_TRUE(st);
  ASSERT_TRUE((*st)->go_top());
  EXPECT_EQ((*st)->value("cod")->as_int(), kFirstStationNumber);
  const auto pws = stored_pw();
  ASSERT_EQ(pws.size(), 1u);
  EXPECT_EQ(pws[0].find("Win#Pass1"), std::string::npos);
  EXPECT_EQ(key.decrypt(pws[0]).value(), "Win#Pass1");
  // The container lists both tables and the view.
  auto cat = rt::dbc::read(file("accounts.dbc"));
  ASSERT_TRUE(cat) << cat.error().message;
  EXPECT_TRUE(cat->table("stations"));
  EXPECT_TRUE(cat->table("accounts"));
  ASSERT_TRUE(cat->view("all"));

  // The same login again: no question, the stored password.
  messages.clear();
  box.prompts.clear();
  const AccountCheck again = check("casa1", "ana");
  EXPECT_EQ(again.password, "Win#Pass1");
  EXPECT_TRUE(box.prompts.empty());
  EXPECT_TRUE(messages.shown().empty());
}

TEST_F(AccountsTest, TheForcedCheckComparesStoresAndNeverPrefills) {
  messages.answer(lib::kYes);
  box.answers.push_back("unu");
  (void)check("casa1", "ana");
  struct Step {
    std::optional<std::string> typed;
    const char* message;
    const char* password_after;
  };
  const Step steps[] = {{"unu", "Parola Windows OK.", "unu"},
                        {"doi", "Parola Windows s-a actualizat.", "doi"},
                        {std::nullopt, "Nu s-a actualizat Parola Windows ", "doi"}};
  for (const Step& s : steps) {
    messages.clear();
    box.answers = {s.typed};
    const AccountCheck c = check("casa1", "ana", true);
    EXPECT_EQ(c.password, s.password_after);
    ASSERT_EQ(messages.texts("msgbox").size(), 1u);
    EXPECT_EQ(messages.shown().back().title, "casa1\\ana");
    EXPECT_EQ(messages.texts("msgbox")[0], s.message);
    EXPECT_EQ(forced_after, !s.typed.has_value());
  }
  EXPECT_EQ(key.decrypt(stored_pw()[0]).value(), "doi");
}

TEST_F(AccountsTest, DecliningOrCancellingWritesNothing) {
  // No database wanted: the command-line pair stays, with no password, and nothing is made.
  messages.answer(lib::kNo);
  AccountCheck c = check("casa1", "ana");
  EXPECT_FALSE(c.ok);
  EXPECT_EQ(c.account, "ana");
  EXPECT_EQ(c.password, "");
  EXPECT_FALSE(std::filesystem::exists(file("accounts.dbc")));
  // A cancelled password for a new station: nothing written, the pair empty.
  messages.answer(lib::kYes);
  c = check("casa1", "ana");
  EXPECT_TRUE(c.ok);
  EXPECT_EQ(c.account, "");
  EXPECT_EQ(c.station, "");
  EXPECT_TRUE(stored_pw().empty());
  EXPECT_EQ(messages.texts("msgbox").back(), "Nu s-a actualizat Parola Windows ");
}

TEST_F(AccountsTest, AnOlderClearPasswordIsStoredAgainEncrypted) {
  messages.answer(lib::kYes);
  box.answers.push_back("x");
  (void)check("casa1", "ana");
  {
    rt::Session s;
    auto a = s.use(file("accounts.dbf"));
    ASSERT_TRUE(a);
    ASSERT_TRUE((*a)->go_top());
    ASSERT_TRUE((*a)->replace({{"pw", Value::character("vechea")}}));
  }
  const AccountCheck c = check("casa1", "ana");
  EXPECT_EQ(c.password, "vechea");
  EXPECT_EQ(key.decrypt(stored_pw()[0]).value(), "vechea");
  // A stored value that does not decrypt gives no password and says so.
  {
    rt::Session s;
    auto a = s.use(file("accounts.dbf"));
    ASSERT_TRUE((*a)->go_top());
    ASSERT_TRUE((*a)->replace({{"pw", Value::character("sb1:AAAA")}}));
  }
  messages.clear();
  EXPECT_EQ(check("casa1", "ana").password, "");
  EXPECT_EQ(messages.texts("ww").size(), 1u);
}

}  // namespace
}  // namespace shell
