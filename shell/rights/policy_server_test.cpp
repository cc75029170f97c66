// The session code as the server gives it: the view myip and the function chk_session of the
// firm's database, called with bound parameters.
#include <gtest/gtest.h>

#include "data/passwords/password_hash.h"
#include "data/sql/routines/routine_bodies.h"
#include "lib/messages/scripted_messages.h"
#include "runtime/odbc/connection.h"
#include "shell/rights/policy.h"
#include "shell/users/users_table.h"
#include "testing/mariadb.h"
#include "testing/temp_dir.h"

namespace shell {
namespace {

// Runs the session code against a real MariaDB database. SetUp makes the sessions table, the two
// views and the stored function there, and a users table on disk, because Policy::make() returns
// an error when users cannot be read.
class MariaDbSessionCode : public tst::TempDirTest {
 protected:
  void SetUp() override {
    tst::OdbcLink link(db_.connection_string());
    link.exec(
        "create table sessions (station char(30), cont char(20), no int(4) not null "
        "auto_increment, ip char(50), descr char(40), primary key (no), unique key sci "
        "(station, cont, ip)) engine=MyISAM default charset=latin1");
    // The first triple then gets number 12 and the next new one 13, which are the station codes
    // the test expects.
    link.exec("alter table sessions auto_increment = 12");
    link.exec("create view myip as select '10.0.0.7' as ip");
    link.exec("create view ipk as select '10.0.0.7' as ip union all select '10.0.0.9'");
    link.exec(
        "create function `chk_session`(mstation char(30), mcont char(20), mip char(50)) "
        "returns int(4) not deterministic modifies sql data begin " +
        sql::pcode("chk_session", sql::RoutineSwitches{}) + " end");
    rt::Session s;
    ASSERT_TRUE(create_users_table(s, dir().string()));
  }
  tst::ScratchDatabase db_;
};

TEST_F(MariaDbSessionCode, TheStationCodeComesFromTheServerAndTheSlotFollows) {
  auto c = rt::odbc::Connection::open(db_.connection_string());
  ASSERT_TRUE(c) << c.error().message;
  OdbcSessionServer server(**c);
  rt::Session session;
  lib::ScriptedMessages messages;
  PolicyStart st;
  st.upath = dir().string();
  st.ypath = dir().string();
  st.uname = "ana";
  st.slot = 3;
  auto p = Policy::make(session, messages, st);
  ASSERT_TRUE(p) << p.error().message;
  // Station 12 in front of slot 3 padded to three digits: 12 * 1000 + 3 = 12003.
  EXPECT_EQ((*p)->get_sessioncod(&server), 12003);
  EXPECT_EQ((*p)->myip(), "10.0.0.7");
  // The same triple keeps its row; a name with a quote is a value, not SQL.
  EXPECT_EQ((*p)->get_sessioncod(&server), 12003);
  // A new triple adds a row and so takes the next number, 13; chk_sessions() gives the station
  // code alone, without the slot.
  EXPECT_EQ((*p)->chk_sessions(&server, "st'1", "x\\' or 1=1 -- ", "ip"), 13);
  tst::OdbcLink link(db_.connection_string());
  EXPECT_EQ(link.rows("select count(*) from sessions")[0][0], "2");
  EXPECT_EQ(link.rows("select station from sessions where no = 13")[0][0], "st'1");
  (*p)->fillipk(&server);
  ASSERT_TRUE((*p)->ipk());
  EXPECT_EQ((*p)->ipk()->size(), 2u);
  // The key is the row's position counted from 1, right-aligned in four characters, so the second
  // address stands under three blanks and a 2.
  EXPECT_EQ((*p)->ipk()->at("   2"), "10.0.0.9");
}

}  // namespace
}  // namespace shell
