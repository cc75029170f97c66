/*
 * Checks the server object and its helper functions, first without a server and then against a
 * scratch MariaDB database. The plain tests cover the choice of names, the masking of passwords
 * and the native kind. In the fixture tests all server objects of a test share one handle table,
 * which is what makes reuse and closing of handles visible. Links made with OdbcLink are not given
 * that table; they prepare data and look at the result independently. An answer to chkdb()'s
 * question must be queued before the call.
 */
#include "data/sql/connection/sqs.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "lib/messages/scripted_messages.h"
#include "runtime/value/ascii.h"
#include "runtime/value/secrets.h"
#include "testing/mariadb.h"

namespace sql {
namespace {

TEST(Sqs, NamesComeFromTheArgumentsOrTheFirmSettings) {
  using O = std::optional<std::string_view>;
  // nullopt means "not given", which is what lets the firm string or the folder take over. The
  // first row passes DATABASE=x in the string itself and still expects firm1 from the folder; the
  // third passes no string and expects firmdb from the firm's.
  const struct {
    const char* what;
    O cs, db;
    const char* firm_cs;
    O ppdir;
    const char* want_cs;
    const char* want_db;
  } cases[] = {
      {"given string: its database is not read", "DSN=a;DATABASE=x;", std::nullopt, "", "Firm1",
       "DSN=a;DATABASE=x;", "firm1"},
      {"given name wins over the folder", "DSN=a;", "Other", "", "Firm1", "DSN=a;", "Other"},
      {"firm string with a last database key", std::nullopt, std::nullopt,
       "  DSN=a;UID=u;database=firmdb  ", "Firm1", "DSN=a;UID=u;database=firmdb", "firmdb"},
      {"database key in any case, up to ';'", std::nullopt, std::nullopt,
       "DSN=a;Database=db2;UID=u", "Firm1", "DSN=a;Database=db2;UID=u", "db2"},
      {"firm string without database keeps the folder", std::nullopt, std::nullopt, "DSN=a;UID=u;",
       "Firm1", "DSN=a;UID=u;", "firm1"},
      {"a key ending in database= is not it", std::nullopt, std::nullopt, "DSN=a;XDATABASE=q;",
       "Firm1", "DSN=a;XDATABASE=q;", "firm1"},
      {"no folder, no name", std::nullopt, std::nullopt, "DSN=a;", std::nullopt, "DSN=a;", ""},
  };
  for (const auto& c : cases) {
    const SqsNames n = sqs_names(c.cs, c.db, c.firm_cs, c.ppdir);
    EXPECT_EQ(n.cs, c.want_cs) << c.what;
    EXPECT_EQ(n.db, c.want_db) << c.what;
  }
}

TEST(Sqs, InfoAndPinfoNeverShowThePassword) {
  lib::ScriptedMessages m;
  Handles h;
  // The braced password {a;b} contains a semicolon and must be masked whole. In the third row the
  // password lies between DSN and UID, so it falls inside pinfo and must be masked there too. The
  // last two rows lack dsn= or ;uid and give "{}". The handle shown is 0 because no object
  // connects.
  const struct {
    const char* cs;
    const char* info;
    const char* pinfo;
  } cases[] = {
      {"DSN=Firma;UID=ion;PWD=s3cret;", "{DSN=Firma;UID=ion;PWD=****;} [0] ", "{firma}"},
      {"dsn=x;uid=u;pwd={a;b};database=d", "{dsn=x;uid=u;pwd=****;database=d} [0] ", "{x}"},
      {"DSN=x;PWD=s3cret;UID=u", "{DSN=x;PWD=****;UID=u} [0] ", "{x;pwd=****}"},
      {"DRIVER={MariaDB};UID=u;PWD=p1", "{DRIVER={MariaDB};UID=u;PWD=****} [0] ", "{}"},
      {"DSN=x;SERVER=s", "{DSN=x;SERVER=s} [0] ", "{}"},
  };
  for (const auto& c : cases) {
    SQS s(h, m, {c.cs, "d"});
    EXPECT_EQ(s.info(), c.info) << c.cs;
    EXPECT_EQ(s.pinfo(), c.pinfo) << c.cs;
  }
}

TEST(Sqs, NativeKindHoldsNoConnectionAndRewritesForTheLocalEngine) {
  lib::ScriptedMessages m;
  Handles h;
  SQS s(h, m, {"", ""}, false, ServerKind::Native);
  // For this kind if( becomes IIF( and the # comparison stays as written.
  EXPECT_EQ(s.tomysql("select sum(if(a,1,0)) from t where b#1"),
            "select sum(IIF(a,1,0)) from t where b#1");
  EXPECT_EQ(s.connection(), nullptr);
  EXPECT_EQ(server_name(s.server()), "native");
}

// Members are destroyed in reverse order, so the handle table goes before the scratch database.
// The server objects are locals of the tests and go before both, as they hold references to the
// handles and messages.
class MariaDbSqs : public ::testing::Test {
 protected:
  tst::ScratchDatabase db_;
  Handles handles_;
  lib::ScriptedMessages messages_;
};

TEST_F(MariaDbSqs, ConnectsOnceAndASecondObjectReusesTheIdleHandle) {
  SQS first(handles_, messages_, {db_.connection_string(), db_.name()}, true);
  ASSERT_GT(first.sh(), 0);
  ASSERT_NE(first.connection(), nullptr);
  EXPECT_TRUE(first.doconnect()) << "a held handle is kept";
  EXPECT_EQ(handles_.open_handles().size(), 1u);

  SQS second(handles_, messages_, {db_.connection_string(), db_.name()});
  // This object starts with handle 0, so it searches the table and finds the first object's idle
  // handle, opened with the same string. The count of open handles must therefore stay at one.
  EXPECT_TRUE(second.doconnect());
  EXPECT_EQ(second.sh(), first.sh());
  EXPECT_EQ(handles_.open_handles().size(), 1u);

  // A handle busy with a statement is not taken: a new one is opened.
  first.connection()->set_busy(true);
  SQS third(handles_, messages_, {db_.connection_string(), db_.name()});
  EXPECT_TRUE(third.doconnect());
  EXPECT_NE(third.sh(), first.sh());
  first.connection()->set_busy(false);

  // Beyond the first n handles nothing is found.
  SQS fourth(handles_, messages_, {db_.connection_string(), db_.name()});
  // With n = 0 the search loop does not run at all, although idle handles with a matching string
  // are open.
  EXPECT_FALSE(fourth.findconnect(0));
  EXPECT_EQ(fourth.sh(), 0);
}

TEST_F(MariaDbSqs, DisconnectClosesTheHandleAndTheNextDoconnectOpensAnother) {
  SQS s(handles_, messages_, {db_.connection_string(), db_.name()}, true);
  // Copied because disconnect() sets the object's own number to 0.
  const int h = s.sh();
  ASSERT_GT(h, 0);
  EXPECT_TRUE(s.disconnect());
  EXPECT_EQ(s.sh(), 0);
  EXPECT_FALSE(shexist(handles_, h));
  EXPECT_EQ(messages_.texts("ww").front(), "DECONECTARE..");
  EXPECT_TRUE(s.doconnect());
  // The new number must be higher than the closed one, so a number kept from before cannot come to
  // mean the new connection.
  EXPECT_GT(s.sh(), h);
}

TEST_F(MariaDbSqs, AFailedConnectionShowsTheErrorWithoutThePassword) {
  std::string cs = db_.connection_string();
  const std::string password = rt::password_of(cs);
  ASSERT_FALSE(password.empty());
  // A distinctive text, so that finding it in a message can only mean that the password leaked.
  const std::string wrong = "Wr0ngPassw0rdX";
  cs.replace(cs.find(password), password.size(), wrong);
  SQS s(handles_, messages_, {cs, db_.name()});
  EXPECT_FALSE(s.doconnect());
  // Negative and not 0: this tells a failed attempt from an object that never tried.
  EXPECT_LT(s.sh(), 0);
  ASSERT_FALSE(messages_.shown().empty());
  bool titled = false;
  for (const auto& shown : messages_.shown()) {
    EXPECT_EQ(shown.text.find(wrong), std::string::npos) << shown.text;
    EXPECT_EQ(shown.title.find(wrong), std::string::npos) << shown.title;
    titled = titled || shown.title == "Eroare de conectare!..";
  }
  EXPECT_TRUE(titled);
  EXPECT_EQ(s.info().find(wrong), std::string::npos);

  // The next attempt tries again, here with the right string.
  s.set_cs(db_.connection_string());
  // The handle is still negative here, so this goes straight to connect() without searching the
  // table.
  EXPECT_TRUE(s.doconnect());
  EXPECT_GT(s.sh(), 0);
}

TEST_F(MariaDbSqs, VersionIsReadOnce) {
  SQS s(handles_, messages_, {db_.connection_string(), db_.name()}, true);
  s.getversion();
  const ServerVersion v = s.version();
  EXPECT_FALSE(v.version.empty());
  EXPECT_NE(v.version.find("MariaDB"), std::string::npos) << v.version;
  EXPECT_FALSE(v.machine.empty());
  EXPECT_FALSE(v.os.empty());
  s.disconnect();
  // There is no link any more, so nothing could be read now; the version must be the one kept from
  // the first call.
  s.getversion();
  EXPECT_EQ(s.version().version, v.version);
}

TEST_F(MariaDbSqs, TablesAreListedInLowerCase) {
  tst::OdbcLink link(db_.connection_string());
  link.exec("CREATE TABLE fisdoc (id INT)");
  link.exec("CREATE TABLE Tran_TSI (id INT)");
  SQS s(handles_, messages_, {db_.connection_string(), db_.name()}, true);
  auto tables = s.tables();
  ASSERT_TRUE(tables) << tables.error().message;
  // tables() keeps the server's order, so the names are sorted to make the comparison independent
  // of it.
  std::sort(tables->begin(), tables->end());
  EXPECT_EQ(*tables, (std::vector<std::string>{"fisdoc", "tran_tsi"}));
  // The server keeps names in lower case (lower_case_table_names=1), so any case finds them.
  EXPECT_NO_THROW(link.rows("SELECT id FROM tran_tsi"));
  EXPECT_NO_THROW(link.rows("SELECT id FROM FISDOC"));
}

TEST_F(MariaDbSqs, MyipIsTheHostOfThisConnection) {
  SQS s(handles_, messages_, {db_.connection_string(), db_.name()}, true);
  auto ip = s.myip();
  ASSERT_TRUE(ip) << ip.error().message;
  // The port that follows the address in the process list must have been cut off.
  EXPECT_EQ(*ip, "127.0.0.1");
}

TEST_F(MariaDbSqs, ChkdbAnsweredNoKeepsTheDatabase) {
  tst::OdbcLink link(db_.connection_string());
  link.exec("CREATE TABLE fisdoc (id INT)");
  SQS s(handles_, messages_, {db_.connection_string(), db_.name()}, true);
  messages_.answer(lib::kNuda_Nu);
  EXPECT_EQ(s.chkdb(), "upd");
  EXPECT_EQ(messages_.texts("nuda"),
            std::vector<std::string>{"Stergeti [" + rt::ascii_upper(db_.name()) + "] ?"});
  // The table is still seen over the separate link, so neither the drop nor the creation was sent.
  EXPECT_EQ(link.rows("SHOW TABLES").size(), 1u);
}

TEST_F(MariaDbSqs, ChkdbAnsweredYesDropsAndCreatesTheDatabaseEmpty) {
  tst::OdbcLink link(db_.connection_string());
  link.exec("CREATE TABLE fisdoc (id INT)");
  SQS s(handles_, messages_, {db_.connection_string(), db_.name()}, true);
  messages_.answer(lib::kNuda_Da);
  EXPECT_EQ(s.chkdb(), "okcdb");
  EXPECT_EQ(s.sh(), 0) << "closed around the drop and creation";
  // A link opened after the re-creation, so that the check does not depend on one from before the
  // drop.
  tst::OdbcLink after(db_.connection_string());
  EXPECT_TRUE(after.rows("SHOW TABLES").empty());
  // chkdb() leaves no handle, and tables() would return an error without one.
  ASSERT_TRUE(s.doconnect());
  auto tables = s.tables();
  ASSERT_TRUE(tables) << tables.error().message;
  EXPECT_TRUE(tables->empty());
}

TEST_F(MariaDbSqs, ChkdbOfANewNameCreatesItWithAQuotedName) {
  // The back quote would end the quoted name early if it were not doubled in the DROP and CREATE
  // statements.
  const std::string name = db_.name() + "_new`x";
  // Not connected beforehand: chkdb() opens the link it needs by itself.
  SQS s(handles_, messages_, {db_.connection_string(), db_.name()});
  messages_.answer(lib::kNuda_Da);
  EXPECT_EQ(s.chkdb(name), "okcdb");
  EXPECT_EQ(s.db(), name);
  tst::OdbcLink link(db_.connection_string());
  // Here the name is compared as a string, where a back quote is an ordinary character and stays
  // single.
  const auto rows = link.rows(
      "SELECT schema_name FROM information_schema.schemata WHERE "
      "schema_name = '" +
      db_.name() + "_new`x'");
  EXPECT_EQ(rows.size(), 1u);
  // This database is an extra one beside the fixture's, so the test drops it itself, with the back
  // quote doubled.
  link.exec("DROP DATABASE `" + db_.name() + "_new``x`");
}

}  // namespace
}  // namespace sql
