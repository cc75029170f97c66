/*
 * Runs CAX against a scratch MariaDB database and a container built in memory. The fixture
 * registers one connection and one view over a table of three rows; single tests then alter the
 * container, add a view or name an entry that is not there. The session, handles and server object
 * are shared within a test, so they show what an adapter leaves behind after its release.
 */
#include "data/sql/cursor_adapters/cax.h"

#include <gtest/gtest.h>

#include "data/sql/catalogue/vztru.h"
#include "lib/messages/scripted_messages.h"
#include "testing/mariadb.h"

namespace sql {
namespace {

const std::vector<TableDef>& model() {
  // Static, because the structure catalogue is handed a pointer to this list and the list has to
  // outlive the call.
  static const std::vector<TableDef> defs = {
      {.name = "vsmall",
       .fields = {{"id n(5.0), name c(10)"}},
       .tags = {{.name = "nm", .expr = "name"}, {.name = "id", .expr = "id"}}},
  };
  return defs;
}

// The container holds the connection cn1 to the scratch database and the view vsmall over
// the table small (3 rows), updatable by its key.
class MariaDbCax : public ::testing::Test {
 protected:
  void SetUp() override {
    tst::OdbcLink link(db_.connection_string());
    link.exec("create table small (id int primary key, name varchar(10))");
    // The names run against the ids, so ordering by name gives a different first row than ordering
    // by id.
    link.exec("insert into small values (1, 'c'), (2, 'a'), (3, 'b')");
    rt::dbc::ConnectionEntry cn1;
    cn1.name = "cn1";
    cn1.connect_string = db_.connection_string();
    container_.connections.push_back(cn1);
    rt::dbc::ViewEntry v;
    v.name = "vsmall";
    v.sql = "select id, name from small order by id";
    v.remote = true;
    v.connection = "cn1";
    v.tables = "small";
    v.send_updates = true;
    v.where_type = rt::dbc::WhereType::Key;
    // Only id carries the key flag, so key_fields comes out as id alone, while both fields can be
    // updated.
    v.fields = {{"id", true, true, "small.id"}, {"name", false, true, "small.name"}};
    container_.views.push_back(v);
    ASSERT_GT(sqs_.sh(), 0);
  }
  // Reads over a link of its own, so it sees only what has really reached the server.
  std::vector<std::vector<std::string>> server(const std::string& sql) {
    tst::OdbcLink link(db_.connection_string());
    return link.rows(sql);
  }
  tst::ScratchDatabase db_;
  rt::Session s_;
  lib::ScriptedMessages m_;
  Handles handles_;
  SQS sqs_{handles_, m_, {db_.connection_string(), db_.name()}, true};
  rt::dbc::Catalogue container_;
};

TEST_F(MariaDbCax, BindsTheViewOverItsOwnConnectionAndSendsUpdatesBack) {
  // Kept outside the inner block, so the handle can still be looked up once the adapter is gone.
  int handle = 0;
  {
    CAX ca({s_, sqs_, m_}, container_, {.connection = "cn1", .alias = "vsmall", .vname = "vsmall"});
    EXPECT_TRUE(ca.rezult) << ca.aerr();
    EXPECT_EQ(ca.selectcmd, "select id, name from small order by id");
    handle = ca.datasource();
    EXPECT_NE(handle, sqs_.sh());
    EXPECT_TRUE(handles_.exists(handle));
    rt::WorkArea* a = s_.area("vsmall");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->reccount(), 3u);
    EXPECT_EQ(ca.properties.key_fields, (std::vector<std::string>{"id"}));
    // The view sorts by id, so row 2 is id 2, whose name changes from a to z.
    ASSERT_TRUE(a->go(2));
    ASSERT_TRUE(a->replace({{"name", rt::Value::character("z")}}));
    ASSERT_TRUE(a->go(3));  // row buffering: leaving the row sends it
  }
  EXPECT_EQ(server("select name from small where id = 2"),
            (std::vector<std::vector<std::string>>{{"z"}}));
  EXPECT_FALSE(handles_.exists(handle)) << "the adapter's own connection goes with it";
  // Releasing the adapter must close its own connection only, not the one of the server object.
  EXPECT_TRUE(handles_.exists(sqs_.sh()));
}

// The container as the structure update writes it: cn1 is the firm's connection with its
// password masked, which the adapter's own connection cannot log in with.
TEST_F(MariaDbCax, TheFirmsConnectionKeptWithoutItsPasswordConnectsWithTheServerObjects) {
  // If masking changed nothing, the string would hold no password and the test would prove
  // nothing.
  ASSERT_NE(rt::dbc::mask_password(db_.connection_string()), db_.connection_string());
  container_.connections[0].connect_string = rt::dbc::mask_password(db_.connection_string());
  CAX ca({s_, sqs_, m_}, container_, {.connection = "cn1", .alias = "vsmall", .vname = "vsmall"});
  EXPECT_TRUE(ca.rezult) << ca.aerr();
  EXPECT_NE(ca.datasource(), sqs_.sh());
  ASSERT_NE(s_.area("vsmall"), nullptr);
  EXPECT_EQ(s_.area("vsmall")->reccount(), 3u);
  // No box at all: the connection was right at once, not after a failed attempt that was shown.
  EXPECT_TRUE(m_.shown().empty());
}

// A flag of the server (TINYINT(1)) that the view stores as logical reads as logical.
TEST_F(MariaDbCax, AFieldTheViewStoresAsLogicalIsLogical) {
  tst::OdbcLink link(db_.connection_string());
  link.exec("create table flags (id int primary key, ok tinyint(1))");
  link.exec("insert into flags values (1, 1), (2, 0)");
  rt::dbc::ViewEntry v;
  v.name = "vflags";
  v.sql = "select id, ok from flags order by id";
  v.remote = true;
  v.connection = "cn1";
  v.tables = "flags";
  v.fields = {{"id", true, true, "flags.id", "N(10,0)"}, {"ok", false, true, "flags.ok", "L"}};
  container_.views.push_back(v);
  CAX ca({s_, sqs_, m_}, container_, {.connection = "cn1", .alias = "vflags", .vname = "vflags"});
  ASSERT_TRUE(ca.rezult) << ca.aerr();
  rt::WorkArea* a = s_.area("vflags");
  ASSERT_NE(a, nullptr);
  // The position found is used below as an index into afields(), so a field that is missing must
  // stop the test first.
  auto ok = a->field_index("ok");
  ASSERT_TRUE(ok);
  EXPECT_EQ(a->afields()[*ok].type, 'L');
}

TEST_F(MariaDbCax, OnAnOpenViewCursorKeepsItsOrderAndWithNoselTheCallersArea) {
  auto vztru = Vztru::create({.definitions = &model()});
  ASSERT_TRUE(vztru) << vztru.error().message;
  // The catalogue has to know the tags of vsmall before an adapter with reind asks for them.
  ASSERT_TRUE(vztru->fill("vsmall"));
  CAX first({s_, sqs_, m_}, container_,
            {.connection = "cn1", .alias = "vsmall", .vname = "vsmall", .reind = true}, &*vztru);
  ASSERT_TRUE(first.rezult) << first.aerr();
  rt::WorkArea* a = s_.area("vsmall");
  // The alias was not open before, so these tags come from the rebuild, in the order of the
  // definitions above.
  ASSERT_EQ(a->tags(), (std::vector<std::string>{"NM", "ID"}));
  // Gives the second adapter an order to find and set again.
  ASSERT_TRUE(a->set_order("nm"));
  // Leaves the cursor open without an adapter, the state in which the second one has to attach it.
  first.cdetach();

  ASSERT_TRUE(s_.create_cursor("other", "x N(1)"));
  // Creating the cursor selected it, so this is the area that nosel must return to.
  ASSERT_EQ(s_.alias(), "OTHER");
  CAX second(
      {s_, sqs_, m_}, container_,
      {.connection = "cn1", .alias = "vsmall", .vname = "vsmall", .reind = true, .nosel = true},
      &*vztru);
  EXPECT_TRUE(second.rezult) << second.aerr();
  EXPECT_TRUE(second.used);
  EXPECT_EQ(second.od_, "NM");
  a = s_.area("vsmall");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->order(), "NM");
  EXPECT_EQ(s_.alias(), "OTHER");
  ASSERT_TRUE(a->go_top());
  // In the order nm the top row is a; in id order it would be c, so the order is in force and not
  // just named. Comparing one letter leaves any padding of the field out of it.
  EXPECT_EQ(a->value("name")->text().substr(0, 1), "a");
}

TEST_F(MariaDbCax, AViewOrConnectionNotInTheContainerIsShownAndFillsNothing) {
  CAX noview({s_, sqs_, m_}, container_, {.connection = "cn1", .alias = "x", .vname = "nosuch"});
  EXPECT_FALSE(noview.rezult);
  EXPECT_FALSE(s_.used("x"));
  // The connection cn1 is good, so the missing view is the single failure shown.
  ASSERT_EQ(m_.texts("msgbox").size(), 1u);
  EXPECT_NE(m_.texts("msgbox")[0].find("nosuch"), std::string::npos);

  m_.clear();
  CAX noconn({s_, sqs_, m_}, container_, {.connection = "cn9", .alias = "y", .vname = "vsmall"});
  // At least one, because afterinit() still runs after the failed connection and may show a
  // failure of its own; the first box is the one about the connection.
  ASSERT_GE(m_.texts("msgbox").size(), 1u);
  EXPECT_NE(m_.texts("msgbox")[0].find("cn9"), std::string::npos);
}

}  // namespace
}  // namespace sql
