// sendupd of a browse window over a server cursor of the test server: the cursor then sends
// its changes to the named table, keyed by the table's primary key from the catalogue.
#include <gtest/gtest.h>

#include "data/sql/catalogue/vztru.h"
#include "lib/messages/scripted_messages.h"
#include "runtime/remote/remote_cursor.h"
#include "testing/mariadb.h"
#include "ui/base/forms/test_app.h"
#include "ui/grid/grid_form/grid_server.h"
#include "ui/grid/windows/browse_window.h"

namespace grid {
namespace {

// The list is static because the catalogue is given its address and not a temporary. The primary
// tag on id is what makes id the key field that sendupd is expected to find.
const std::vector<sql::TableDef>& model() {
  static const std::vector<sql::TableDef> defs = {
      {.name = "art",
       .alias = "ar",
       .fields = {{"id n(5.0), name c(20), cant n(10.2)"}},
       .tags = {{.name = "id", .expr = "id", .primary = true}}},
  };
  return defs;
}

// SetUp builds the chain from the server table through the connection to the cursor vart and the
// catalogue, and the tests then open a window on top of it.
class MariaDbBrowse : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::test::app();
    server("CREATE TABLE art (id INT NOT NULL PRIMARY KEY, name VARCHAR(20), cant DECIMAL(10,2))");
    server("INSERT INTO art VALUES (1, 'surub', 2), (2, 'piulita', 5)");
    auto c = rt::odbc::Connection::open(db_.connection_string());
    ASSERT_TRUE(c) << c.error().message;
    conn_ = std::move(c).value();
    rt::remote::RemoteProperties p;
    // With table buffering an edit stays in the cursor until tableupdate() is called, which lets
    // the test set up the sending before anything is sent.
    p.buffering = rt::Buffering::OptimisticTable;
    auto cur = rt::remote::RemoteCursor::open(session_, *conn_, "vart",
                                              "select id, name, cant from art order by id", p);
    ASSERT_TRUE(cur) << cur.error().message;
    cursor_ = *cur;
    auto v = sql::Vztru::create({.definitions = &model()});
    ASSERT_TRUE(v) << v.error().message;
    vztru_.emplace(std::move(v).value());
    // The catalogue of the firm's profile does not list the table: it is added by name.
    const rt::Status filled = vztru_->fill("art");
    ASSERT_TRUE(filled) << filled.error().message;
    // The address points into the optional, so it may be taken only once vztru_ has been filled.
    services_.vztru = &*vztru_;
    env_.messages = &msgs_;
  }
  // Each statement runs over a link of its own, apart from the connection the cursor uses.
  void server(const std::string& sql) { tst::OdbcLink(db_.connection_string()).exec(sql); }

  // Members are destroyed in reverse order, so the cursor and session go before the connection,
  // and the database goes last.
  tst::ScratchDatabase db_;
  std::unique_ptr<rt::odbc::Connection> conn_;
  rt::Session session_;
  std::shared_ptr<rt::remote::RemoteCursor> cursor_;
  std::optional<sql::Vztru> vztru_;
  ServerServices services_;
  lib::ScriptedMessages msgs_;
  ui::FormEnv env_;
  HostRegistry hosts_;
};

TEST_F(MariaDbBrowse, SendupdMakesTheCursorSendItsChangesToTheTable) {
  Wbr1 w(env_, session_, hosts_, "vart");
  // The services are set before sendupd(), which needs the catalogue to look up the table's key.
  w.server_services = &services_;
  ASSERT_TRUE(w.init("(name,cant)|<cant>"));
  const rt::Status sent_props = w.sendupd("art", "cant");
  ASSERT_TRUE(sent_props) << sent_props.error().message;
  const rt::remote::RemoteProperties& p = cursor_->properties();
  EXPECT_TRUE(p.send_updates);
  EXPECT_EQ(p.tables, "art");
  // Only cant may be changed. The key id is not in this list but still gets a server name below,
  // since it is needed to find the row.
  EXPECT_EQ(p.updatable_fields, std::vector<std::string>{"cant"});
  EXPECT_EQ(p.key_fields, std::vector<std::string>{"id"});
  EXPECT_EQ(p.update_names.at("cant"), "art.cant");
  EXPECT_EQ(p.update_names.at("id"), "art.id");

  rt::WorkArea* area = session_.area("vart");
  // The query orders by id, so record 2 is the row with id 2, whose cant goes from 5 to 8.
  ASSERT_TRUE(area->go(2));
  ASSERT_TRUE(area->replace({{"cant", rt::Value::numeric(rt::Decimal(8))}}));
  auto sent = area->tableupdate(1);
  ASSERT_TRUE(sent && *sent);
  // Reading over a separate link shows what reached the server, not what the cursor holds;
  // DECIMAL(10,2) gives 8 back as 8.00.
  EXPECT_EQ(tst::OdbcLink(db_.connection_string()).rows("select cant from art where id = 2")[0][0],
            "8.00");

  // A table the catalogue does not hold changes nothing.
  EXPECT_FALSE(w.sendupd("nuexista", "cant"));
  EXPECT_EQ(cursor_->properties().tables, "art");
}

TEST_F(MariaDbBrowse, SendupdRefusesALocalCursor) {
  ASSERT_TRUE(session_.create_cursor("loc", "id N(3)"));
  Wbr1 w(env_, session_, hosts_, "loc");
  w.server_services = &services_;
  ASSERT_TRUE(w.init());
  // The table is in the catalogue and the services are set as in the other test, so the refusal
  // comes from the cursor being a local one.
  const rt::Status s = w.sendupd("art", "id");
  ASSERT_FALSE(s);
  EXPECT_EQ(s.error().number, rt::err::kNotATable);
}

}  // namespace
}  // namespace grid
