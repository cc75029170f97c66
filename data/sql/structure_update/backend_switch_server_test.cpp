// The back-end switch of a fixture firm against the test server: both ways, the "No" of its
// overwrite question, and a string the server refuses.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/sql/structure_update/backend_switch.h"
#include "lib/messages/scripted_messages.h"
#include "runtime/dbc/container.h"
#include "runtime/odbc/connection.h"
#include "runtime/value/blanks.h"
#include "runtime/value/secrets.h"
#include "testing/mariadb.h"
#include "testing/temp_dir.h"

namespace sql {
namespace {

using rt::Value;

// The fixture firm has its connection string in mpath and a blank cs, so it starts on its local
// tables. env() gives no secret store and no probe: the strings are stored as they are read, which
// lets the tests compare them directly with the scratch database's own string, and tosql has to
// open a real ODBC connection to check it.
class BackendSwitchServer : public tst::TempDirTest {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir() / "_alfa" / "date");
    ppath_ = (dir() / "_alfa").string() + "/";
    dpath_ = ppath_ + "date/";
    rt::Session s;
    auto a = s.create_table(ppath_ + "vzini.dbf",
                            {{"firma", 'C', 40}, {"cs", 'C', 254}, {"mpath", 'C', 254}});
    ASSERT_TRUE(a);
    ASSERT_TRUE(s.insert_into("vzini", {{"firma", Value::character("Alfa SRL")},
                                        {"mpath", Value::character(db_.connection_string())}}));
  }

  // Reads through a session of its own, so the result comes from the table on disk and not from
  // what session_ may still hold. A C column is padded with blanks to its width; the trim makes an
  // emptied cs compare equal to "".
  std::string field(const char* name) {
    rt::Session s;
    auto a = s.use(ppath_ + "vzini.dbf");
    EXPECT_TRUE(a);
    if (!a) return {};
    return std::string(rt::trim_blanks((*a)->value(name)->text()));
  }

  void set_mpath(const std::string& value) {
    rt::Session s;
    auto a = s.use(ppath_ + "vzini.dbf");
    ASSERT_TRUE(a);
    ASSERT_TRUE((*a)->replace({{"mpath", Value::character(value)}}));
  }

  BackendSwitchEnv env() {
    BackendSwitchEnv e{session_, messages_, ppath_, dpath_, "alfa", 1, "ion"};
    e.browse = [this](rt::Session&, std::string_view, std::string_view title, bool) {
      titles_.emplace_back(title);
    };
    return e;
  }

  // The database the firm's settings lead to, as the shell's server object would reach it.
  std::string database_of_cs() {
    auto c = rt::odbc::Connection::open(field("cs"));
    EXPECT_TRUE(c) << c.error().message;
    if (!c) return {};
    tst::OdbcLink link(field("cs"));
    auto rows = link.rows("select database()");
    return rows.empty() ? std::string() : rows[0][0];
  }

  // Declared before session_, so it is constructed first and outlives the session that works on
  // the firm.
  tst::ScratchDatabase db_;
  std::string ppath_, dpath_;
  rt::Session session_;
  lib::ScriptedMessages messages_;
  std::vector<std::string> titles_;
};

TEST_F(BackendSwitchServer, TheFirmGoesToTheServerAndBack) {
  auto to = tosql(env());
  ASSERT_TRUE(to) << to.error().message;
  ASSERT_TRUE(*to);
  EXPECT_EQ(field("cs"), db_.connection_string());
  EXPECT_EQ(database_of_cs(), db_.name());
  auto cat = rt::dbc::read(dpath_ + "vz.dbc");
  ASSERT_TRUE(cat) << cat.error().message;
  ASSERT_NE(cat->connection("cn1"), nullptr);
  EXPECT_EQ(cat->connection("cn1")->database, db_.name());
  EXPECT_EQ(titles_, (std::vector<std::string>{"vzini", "vzini"}));

  auto back = tosima(env());
  ASSERT_TRUE(back) << back.error().message;
  ASSERT_TRUE(*back);
  EXPECT_EQ(field("cs"), "");
  EXPECT_EQ(field("mpath"), db_.connection_string());
  auto local = rt::dbc::read(dpath_ + "vz.dbc");
  ASSERT_TRUE(local);
  EXPECT_TRUE(local->connections.empty());
  // Two questions for two switches: the overwrite question is not among them, because cs was blank
  // when tosql ran.
  EXPECT_EQ(messages_.texts("nuda"),
            (std::vector<std::string>{"va conectati la serverul sql ?",
                                      "va deconectati de la serverul sql ?"}));
}

TEST_F(BackendSwitchServer, NoToTheOverwriteKeepsTheFirmOnItsServer) {
  ASSERT_TRUE(tosql(env()));
  const std::string cs = field("cs");
  // The added option makes mpath differ from cs, so an overwrite that went ahead despite the "Nu"
  // would show in cs below.
  set_mpath(db_.connection_string() + "OPTION=3;");
  messages_.clear();
  // The answers are used in the order given: "Da" to connecting, "Nu" to the overwrite.
  messages_.answer(lib::kNuda_Da);
  messages_.answer(lib::kNuda_Nu);
  auto r = tosql(env());
  ASSERT_TRUE(r);
  EXPECT_FALSE(*r);
  ASSERT_EQ(messages_.texts("nuda").size(), 2u);
  EXPECT_EQ(messages_.texts("nuda")[1].rfind("suprascrieti ", 0), 0u);
  EXPECT_EQ(messages_.texts("nuda")[1].find(rt::password_of(cs)), std::string::npos);
  EXPECT_EQ(field("cs"), cs);
  EXPECT_EQ(database_of_cs(), db_.name());
}

TEST_F(BackendSwitchServer, AStringTheServerRefusesLeavesTheFirmLocal) {
  std::string wrong = db_.connection_string();
  const std::string password = rt::password_of(wrong);
  // With an empty password find would return 0 and the replace would insert the wrong one at the
  // front of the string instead of exchanging it.
  ASSERT_FALSE(password.empty());
  wrong.replace(wrong.find(password), password.size(), "nu-e-parola");
  set_mpath(wrong);
  auto r = tosql(env());
  ASSERT_FALSE(r);
  EXPECT_EQ(field("cs"), "");
  // SetUp makes no container, so its absence here shows that the failed switch left none behind.
  EXPECT_FALSE(std::filesystem::exists(dpath_ + "vz.dbc"));
  ASSERT_EQ(messages_.texts("ww").size(), 1u);
  EXPECT_EQ(messages_.texts("ww")[0].find("nu-e-parola"), std::string::npos);
}

}  // namespace
}  // namespace sql
