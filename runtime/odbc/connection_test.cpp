// Connections to the test server: opening, properties, secrets, a lost link and a server
// that is not there.
#include "runtime/odbc/connection.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "runtime/odbc/diagnostics.h"
#include "runtime/odbc/pass_through.h"
#include "testing/mariadb.h"
#include "testing/temp_dir.h"

namespace rt::odbc {
namespace {

std::unique_ptr<Connection> open_or_fail(const std::string& cs, ConnectOptions o = {}) {
  auto c = Connection::open(cs, o);
  if (!c) ADD_FAILURE() << c.error().message;
  return c ? std::move(c).value() : nullptr;
}

// A loopback port that nothing listens on.
int closed_port() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  close(fd);
  return ntohs(a.sin_port);
}

std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

TEST(MariaDbConnection, OpensAndReportsItsPropertiesWithThePasswordMasked) {
  tst::ScratchDatabase db;
  auto c = open_or_fail(db.connection_string());
  ASSERT_TRUE(c);
  const std::string password = env("TARVEL_TEST_PASSWORD");
  ASSERT_FALSE(password.empty());

  std::string cs = c->get_prop("ConnectString")->text();
  EXPECT_EQ(cs.find(password), std::string::npos);
  EXPECT_NE(cs.find("PWD=****"), std::string::npos);
  EXPECT_NE(cs.find("DATABASE=" + db.name()), std::string::npos);
  EXPECT_FALSE(c->get_prop("ConnectBusy")->logical());
  EXPECT_EQ(c->get_prop("Transactions")->as_int(), 1);
  EXPECT_TRUE(c->set_prop("Transactions", Value::integer(2)));
  EXPECT_EQ(c->get_prop("Transactions")->as_int(), 2);
  EXPECT_FALSE(c->set_prop("Transactions", Value::integer(3)));
  EXPECT_EQ(c->get_prop("NoSuchProperty").error().number, err::kFunctionArgument);

  auto r = sqlexec(*c, "SELECT DATABASE()");
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_EQ(r->result_sets.at(0).rows.at(0).at(0).text().substr(0, db.name().size()), db.name());
}

TEST(MariaDbConnection, NamedConnectionUsesItsConnectStringOrDataSource) {
  tst::ScratchDatabase db;
  NamedConnection cn1{.name = "cn1", .connect_string = db.connection_string()};
  auto c = Connection::open(cn1);
  ASSERT_TRUE(c) << c.error().message;
  EXPECT_TRUE((*c)->connected());

  // A data source of odbc.ini, with user and password given by the definition.
  tst::TempDir dir;
  const std::string ini = dir.file("odbc.ini");
  std::FILE* f = std::fopen(ini.c_str(), "w");
  ASSERT_TRUE(f);
  std::fprintf(f, "[tarvel_dsn]\nDriver=MariaDB Unicode\nServer=127.0.0.1\nPort=%s\n",
               env("TARVEL_TEST_PORT").c_str());
  std::fclose(f);
  setenv("ODBCINI", ini.c_str(), 1);
  NamedConnection dsn{.name = "cn3",
                      .data_source = "tarvel_dsn",
                      .user_id = env("TARVEL_TEST_USER"),
                      .password = env("TARVEL_TEST_PASSWORD"),
                      .database = db.name()};
  auto by_dsn = Connection::open(dsn);
  ASSERT_TRUE(by_dsn) << by_dsn.error().message;
  auto r = sqlexec(**by_dsn, "SELECT DATABASE()");
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_EQ(r->result_sets.at(0).rows.at(0).at(0).text().substr(0, db.name().size()), db.name());
  EXPECT_EQ((*by_dsn)->connect_string().find(dsn.password), std::string::npos);

  NamedConnection empty{.name = "cn2"};
  auto bad = Connection::open(empty);
  ASSERT_FALSE(bad);
  EXPECT_NE(bad.error().message.find("cn2"), std::string::npos);
}

TEST(MariaDbConnection, TextsWithSeveralStatementsRunWhateverOptionTheStringGives) {
  tst::ScratchDatabase db;
  for (std::string option : {"", "OPTION=3;"}) {
    auto c = open_or_fail(db.connection_string() + option);
    ASSERT_TRUE(c);
    auto r = sqlexec(*c, "SELECT 1; SELECT 2");
    ASSERT_TRUE(r) << option << ": " << r.error().message;
    EXPECT_EQ(r->result_sets.size(), 2u);
    EXPECT_EQ(c->connect_string(), c->mask(db.connection_string() + option));
  }
}

TEST(MariaDbConnection, WrongPasswordIsRefusedWithoutShowingIt) {
  const std::string secret = "Wr0ng;Secret";
  std::string cs = "DRIVER={MariaDB Unicode};SERVER=127.0.0.1;PORT=" + env("TARVEL_TEST_PORT") +
                   ";UID=tarvel;PWD={" + secret + "};";
  auto c = Connection::open(cs);
  ASSERT_FALSE(c);
  EXPECT_EQ(c.error().number, err::kOdbc);
  EXPECT_NE(c.error().message.find("Access denied"), std::string::npos) << c.error().message;
  for (const std::string& text : {c.error().message, c.error().detail}) {
    EXPECT_EQ(text.find("Wr0ng"), std::string::npos) << text;
  }
  auto info = odbc_info(c.error());
  ASSERT_TRUE(info);
  EXPECT_EQ(info->native, 1045);  // access denied
  EXPECT_EQ(info->sql_state.substr(0, 2), "28");
}

TEST(MariaDbConnection, StoppedServerGivesAClearErrorWithinTheLoginTimeout) {
  std::string cs =
      "DRIVER={MariaDB Unicode};SERVER=127.0.0.1;PORT=" + std::to_string(closed_port()) +
      ";UID=tarvel;PWD=x;";
  auto start = std::chrono::steady_clock::now();
  auto c = Connection::open(cs, {.login_timeout_seconds = 3});
  auto took = std::chrono::steady_clock::now() - start;
  ASSERT_FALSE(c);
  EXPECT_EQ(c.error().number, err::kOdbc);
  EXPECT_NE(c.error().message.find("Cannot connect"), std::string::npos) << c.error().message;
  EXPECT_NE(c.error().message.find("127.0.0.1"), std::string::npos) << c.error().message;
  EXPECT_LT(took, std::chrono::seconds(5));
}

TEST(MariaDbConnection, LostLinkIsReportedAndTheNextCallReconnects) {
  tst::ScratchDatabase db;
  auto c = open_or_fail(db.connection_string());
  ASSERT_TRUE(c);
  auto id = sqlexec(*c, "SELECT CONNECTION_ID()");
  ASSERT_TRUE(id) << id.error().message;
  std::string first = id->result_sets.at(0).rows.at(0).at(0).number().to_string();

  tst::OdbcLink admin(db.connection_string());
  admin.exec("KILL CONNECTION " + first);

  auto lost = sqlexec(*c, "SELECT 1");
  ASSERT_FALSE(lost);
  EXPECT_EQ(lost.error().number, err::kOdbc);
  EXPECT_NE(lost.error().message.find("lost"), std::string::npos) << lost.error().message;
  EXPECT_FALSE(c->connected());

  auto again = sqlexec(*c, "SELECT CONNECTION_ID()");
  ASSERT_TRUE(again) << again.error().message;
  EXPECT_NE(again->result_sets.at(0).rows.at(0).at(0).number().to_string(), first);
}

TEST(MariaDbConnection, TransactionCutByALostLinkIsNeverHalfCommitted) {
  tst::ScratchDatabase db;
  tst::OdbcLink admin(db.connection_string());
  admin.exec("CREATE TABLE t (id INT PRIMARY KEY) ENGINE=InnoDB");
  auto c = open_or_fail(db.connection_string());
  ASSERT_TRUE(c);
  ASSERT_TRUE(c->set_transactions(TransactionMode::Manual));
  ASSERT_TRUE(sqlexec(*c, "INSERT INTO t VALUES (1)"));
  auto id = sqlexec(*c, "SELECT CONNECTION_ID()");
  admin.exec("KILL CONNECTION " + id->result_sets.at(0).rows.at(0).at(0).number().to_string());

  EXPECT_FALSE(sqlexec(*c, "INSERT INTO t VALUES (2)"));  // the link is gone
  EXPECT_TRUE(sqlexec(*c, "INSERT INTO t VALUES (3)"));   // reconnected, still manual
  EXPECT_EQ(c->transactions(), TransactionMode::Manual);
  Status commit = c->commit();
  ASSERT_FALSE(commit);
  EXPECT_NE(commit.error().message.find("lost"), std::string::npos);
  EXPECT_TRUE(c->rollback());
  EXPECT_TRUE(admin.rows("SELECT id FROM t").empty());

  ASSERT_TRUE(sqlexec(*c, "INSERT INTO t VALUES (4)"));
  EXPECT_TRUE(c->commit());
  EXPECT_EQ(admin.rows("SELECT id FROM t").size(), 1u);
}

TEST(MariaDbConnection, DisconnectedConnectionRefusesCalls) {
  tst::ScratchDatabase db;
  auto c = open_or_fail(db.connection_string());
  ASSERT_TRUE(c);
  EXPECT_TRUE(c->disconnect());
  auto r = sqlexec(*c, "SELECT 1");
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().number, err::kConnectionHandleInvalid);
  EXPECT_EQ(c->disconnect().error().number, err::kConnectionHandleInvalid);
}

}  // namespace
}  // namespace rt::odbc
