// The row check of the grid text box on a server cursor of the test server: a row another
// session changed on the server since it was fetched is not written over.
#include <gtest/gtest.h>

#include "lib/messages/scripted_messages.h"
#include "runtime/remote/remote_cursor.h"
#include "runtime/value/blanks.h"
#include "testing/mariadb.h"
#include "ui/grid/page_frame_grid/pgfg_text_box.h"

namespace grid {
namespace {

using rt::Value;

// Every call of server() and server_cant() opens its own link, so they act as a second session
// beside conn_, the one the cursor reads through.
class MariaDbTextBox : public ::testing::Test {
 protected:
  void SetUp() override {
    server("CREATE TABLE art (id INT NOT NULL PRIMARY KEY, name VARCHAR(20), cant DECIMAL(10,2))");
    server("INSERT INTO art VALUES (1, 'surub', 2), (2, 'piulita', 5)");
    auto c = rt::odbc::Connection::open(db_.connection_string());
    ASSERT_TRUE(c) << c.error().message;
    conn_ = std::move(c).value();
    rt::remote::RemoteProperties p;
    p.tables = "art";
    p.key_fields = {"id"};
    p.updatable_fields = {"id", "name", "cant"};
    p.send_updates = true;
    p.buffering = rt::Buffering::OptimisticRow;
    auto cur = rt::remote::RemoteCursor::open(session_, *conn_, "vart",
                                              "select id, name, cant from art order by id", p);
    ASSERT_TRUE(cur) << cur.error().message;
    cursor_ = *cur;
    area_ = session_.area("vart");
    ASSERT_NE(area_, nullptr);
    box_.control_source = "vart.cant";
  }
  void server(const std::string& sql) { tst::OdbcLink(db_.connection_string()).exec(sql); }
  std::string server_cant(int id) {
    return tst::OdbcLink(db_.connection_string())
        .rows("select cant from art where id = " + std::to_string(id))[0][0];
  }
  std::string cant() {
    auto v = area_->value("cant");
    return v ? v->number().to_string() : "<error>";
  }

  tst::ScratchDatabase db_;
  std::unique_ptr<rt::odbc::Connection> conn_;
  rt::Session session_;
  std::shared_ptr<rt::remote::RemoteCursor> cursor_;
  rt::WorkArea* area_ = nullptr;
  lib::ScriptedMessages msgs_;
  // Holds a reference to session_ and a pointer to msgs_, so it is declared after both and
  // destroyed before them.
  PgfgTextBox box_{session_, &msgs_, nullptr};
  CellAround around_;
};

// Row 1 was read as 2, is edited here to 20 and set to 30 by the other session: the answer Yes
// still ends in a conflict and the 20 is dropped. Row 2 has no rival write, so its 50 is
// committed.
TEST_F(MariaDbTextBox, ARowChangedOnTheServerMeanwhileRevertsAndAnUntouchedOneCommits) {
  ASSERT_TRUE(area_->go(1));
  ASSERT_TRUE(area_->replace({{"cant", Value::numeric(rt::Decimal(20))}}));
  // Has to come after the fetch in SetUp; written earlier, 30 would be the value read and there
  // would be no conflict.
  server("UPDATE art SET cant = 30 WHERE id = 1");
  msgs_.answer(lib::kNuda_Da);
  EXPECT_FALSE(box_.rchanges(around_, true));
  EXPECT_EQ(msgs_.shown().back().title, "Conflict la: CANT");
  // The conflict is told once, whether the check before the commit or the refused commit finds it.
  EXPECT_EQ(msgs_.texts("msgbox").size(), 1u);
  EXPECT_FALSE(area_->has_changes());
  EXPECT_EQ(server_cant(1), "30.00") << "the other session's value stays";

  ASSERT_TRUE(area_->go(2));
  ASSERT_TRUE(area_->replace({{"cant", Value::numeric(rt::Decimal(50))}}));
  msgs_.answer(lib::kNuda_Da);
  EXPECT_TRUE(box_.rchanges(around_, true));
  // Read over a separate link, so it shows what reached the server and not what the cursor's
  // buffer holds.
  EXPECT_EQ(server_cant(2), "50.00");
  EXPECT_EQ(cant(), "50.00");
}

}  // namespace
}  // namespace grid
