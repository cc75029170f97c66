#include "shell/users/accounts_view.h"

#include <gtest/gtest.h>

#include "lib/messages/scripted_messages.h"
#include "runtime/value/blanks.h"
#include "shell/users/accounts_db.h"
#include "testing/temp_dir.h"

namespace shell {
namespace {

using rt::Value;

struct Box : AccountPasswordBox {
  std::string answer;
  std::optional<std::string> ask(std::string_view, std::string_view) override { return answer; }
};

// A database with casa1 (accounts ana, ion), casa2 (ana), a station "gol" without accounts and
// an account "orfan" of a station that is gone.
class AccountsViewTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    messages.answer(lib::kYes);
    for (auto [station, account, pw] : {std::tuple{"casa1", "ion", "p-ion"},
                                        {"casa1", "ana", "p-ana1"},
                                        {"casa2", "ana", "p-ana2"}}) {
      bool force = false;
      box.answer = pw;
      ASSERT_TRUE(
          chk_accounts(session, messages, box, key, dir().string(), station, account, force).ok);
    }
    session.close_all();
    rt::Session s;
    auto st = s.use(file("stations.dbf"));
    ASSERT_TRUE(st);
    ASSERT_TRUE((*st)->append_blank());
    ASSERT_TRUE(
        (*st)->replace({{"name", Value::character("gol")}, {"ip", Value::character("10.0.0.9")}}));
    ASSERT_TRUE((*st)->flush());
    rt::UseOptions in_free;
    in_free.in = 0;
    auto ac = s.use(file("accounts.dbf"), in_free);
    ASSERT_TRUE(ac);
    ASSERT_TRUE((*ac)->append_blank());
    ASSERT_TRUE((*ac)->replace({{"name", Value::character("orfan")},
                                {"station", Value::numeric(rt::Decimal(99))},
                                {"pw", Value::character(key.encrypt("p-orfan"))}}));
    ASSERT_TRUE((*ac)->flush());
    messages.clear();
  }
  AccountsView open() {
    auto v = AccountsView::open(session, dir().string());
    EXPECT_TRUE(v) << v.error().message;
    return std::move(v).value();
  }
  rt::WorkArea& all() { return *session.area(kAccountsViewAlias); }
  std::string cell(std::string_view field) {
    return std::string(rt::trim_blanks(all().value(field)->text()));
  }
  std::vector<std::string> rows() {
    std::vector<std::string> out;
    (void)all().scan(rt::Scope::all(), [&]() -> rt::Result<bool> {
      out.push_back(cell("statia") + "/" + cell("cont") + "/" + cell("parola"));
      return true;
    });
    return out;
  }
  // The rows of a table as "field1/field2", marked rows left out.
  std::vector<std::string> table(const char* name, const char* f1, const char* f2) {
    rt::Session s;
    auto a = s.use(file(name));
    EXPECT_TRUE(a);
    std::vector<std::string> out;
    (void)(*a)->scan(rt::Scope::all(), [&]() -> rt::Result<bool> {
      auto text = [&](const char* f) {
        auto v = (*a)->value(f);
        std::string s = v->is_text() ? v->text() : v->number().to_string();
        s.erase(s.find_last_not_of('\0') + 1);
        return std::string(rt::trim_blanks(s));
      };
      if (!(*a)->deleted()) out.push_back(text(f1) + "/" + text(f2));
      return true;
    });
    return out;
  }
  std::string stored_pw(const char* account, int station) {
    rt::Session s;
    auto a = s.use(file("accounts.dbf"));
    std::string out;
    (void)(*a)->scan(rt::Scope::all(), [&]() -> rt::Result<bool> {
      if (std::string(rt::trim_blanks((*a)->value("name")->text())) == account &&
          (*a)->value("station")->as_int() == station) {
        out = std::string((*a)->value("pw")->text());
      }
      return true;
    });
    return out;
  }
  bool go_to(const std::string& statia, const std::string& cont) {
    bool found = false;
    (void)all().scan(rt::Scope::all(), [&]() -> rt::Result<bool> {
      found = cell("statia") == statia && cell("cont") == cont;
      return !found;
    });
    return found;
  }

  rt::Session session;
  lib::ScriptedMessages messages;
  Box box;
  lib::SettingsKey key = lib::SettingsKey::of({5, 5, 5});
};

TEST_F(AccountsViewTest, EveryStationWithEveryAccountAndNoStoredPassword) {
  (void)open();
  // Ordered by station and account; a station without accounts and an account without a
  // station are both there; no row shows a password.
  EXPECT_EQ(rows(), (std::vector<std::string>{"/orfan/", "casa1/ana/", "casa1/ion/", "casa2/ana/",
                                              "gol//"}));
}

TEST_F(AccountsViewTest, RootWritesStationFieldsAndATypedPasswordOthersAreRefused) {
  struct Case {
    int level;
    bool writes;
  };
  for (const Case c : {Case{2, false}, Case{6, false}, Case{1, true}}) {
    SCOPED_TRACE(c.level);
    AccountsView v = open();
    ASSERT_TRUE(go_to("casa1", "ion"));
    ASSERT_TRUE(all().replace({{"descr", Value::character("birou")},
                               {"parola", Value::character("nouaparola")},
                               {"cont", Value::character("altcont")}}));
    const rt::Status st = v.close(messages, key, c.level);
    EXPECT_EQ(st.is_ok(), c.writes);
    EXPECT_FALSE(session.used(kAccountsViewAlias));
    EXPECT_EQ(key.decrypt(stored_pw("ion", 17)).value(), c.writes ? "nouaparola" : "p-ion");
    EXPECT_EQ(stored_pw("ion", 17).find("nouaparola"), std::string::npos);
    // The account name is a key: never written back. Untouched rows keep their passwords.
    EXPECT_EQ(key.decrypt(stored_pw("ana", 17)).value(), "p-ana1");
    EXPECT_EQ(table("stations.dbf", "name", "descr").front(), c.writes ? "casa1/birou" : "casa1/");
  }
}

TEST_F(AccountsViewTest, MarkedRowsAreDeletedOnlyAfterYesAndAStationStaysUnderItsOtherAccounts) {
  // No: every mark is taken back, nothing goes.
  {
    AccountsView v = open();
    ASSERT_TRUE(go_to("casa1", "ion"));
    ASSERT_TRUE(all().delete_records());
    messages.answer(lib::kNo);
    ASSERT_TRUE(v.close(messages, key, 1));
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].title, "1 pozitii marcate la stergere");
    EXPECT_EQ(messages.shown()[0].text, "Confirmati stergerea?");
    EXPECT_EQ(table("accounts.dbf", "name", "station").size(), 4u);
  }
  // Yes: casa1/ion goes but casa1 stays (ana is still on it); casa2's only row takes the
  // station with it; both tables are packed.
  AccountsView v = open();
  for (auto [s, a] : {std::pair{"casa1", "ion"}, {"casa2", "ana"}}) {
    ASSERT_TRUE(go_to(s, a));
    ASSERT_TRUE(all().delete_records());
  }
  messages.clear();
  messages.answer(lib::kYes);
  ASSERT_TRUE(v.close(messages, key, 1));
  EXPECT_EQ(table("accounts.dbf", "name", "station"),
            (std::vector<std::string>{"ana/17", "orfan/99"}));
  EXPECT_EQ(table("stations.dbf", "name", "cod"), (std::vector<std::string>{"casa1/17", "gol/19"}));
  {
    rt::Session s;
    EXPECT_EQ((*s.use(file("accounts.dbf")))->reccount(), 2u);
  }
  // Numbers are not reused after the pack: the next station gets 20, not casa2's 18.
  bool force = false;
  box.answer = "x";
  ASSERT_TRUE(chk_accounts(session, messages, box, key, dir().string(), "casa3", "ana", force).ok);
  session.close_all();
  EXPECT_EQ(table("stations.dbf", "name", "cod").back(), "casa3/20");
}

}  // namespace
}  // namespace shell
