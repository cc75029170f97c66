/*
 * Runs the delivery-condition lookup against a real server table, from adding a row to reading it
 * back. The fixture fills the table and opens an updatable, table-buffered cursor on it in the
 * session; the form finds that cursor by its alias "clivr". The test then checks both ends, the
 * server's rows and the local cursor's.
 */
#include <gtest/gtest.h>

#include "data/sql/routines/test_server_firm.h"
#include "lib/messages/scripted_messages.h"
#include "lib/values/text_helpers.h"
#include "runtime/remote/remote_cursor.h"
#include "ui/base/forms/test_app.h"
#include "ui/grid/grid_widget/grid_model.h"
#include "ui/transactions/header_pages/delivery_lookups.h"

namespace ui {
namespace {

// The delivery conditions of a firm on the test server, read into an updatable cursor.
class MariaDbDeliveryLookup : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::test::app();
    firm_.exec("insert into clivr (clivr) values ('CIF'), ('FOB')");
    rt::remote::RemoteProperties p;
    p.tables = "clivr";
    // The edited column is also the key by which the cursor finds its rows on the server.
    p.key_fields = {"clivr"};
    p.updatable_fields = {"clivr"};
    p.send_updates = true;
    p.buffering = rt::Buffering::OptimisticTable;
    auto c = rt::remote::RemoteCursor::open(session_, firm_.connection(), "clivr",
                                            "select clivr from clivr order by clivr", p);
    ASSERT_TRUE(c) << c.error().message;
    cursor_ = std::move(c).value();
    env_.messages = &msgs_;
    env_.user_level = 1;
  }

  // Members are destroyed in reverse order, so the firm goes last, after the cursor and session
  // that use its connection.
  sql::test::ServerFirm firm_;
  rt::Session session_;
  std::shared_ptr<rt::remote::RemoteCursor> cursor_;
  lib::ScriptedMessages msgs_;
  FormEnv env_;
  grid::HostRegistry hosts_;
};

TEST_F(MariaDbDeliveryLookup, AnAddedRowIsCommittedOnCloseAndTheListReadAgain) {
  DeliveryLookup f(env_, session_, hosts_, DeliveryList::conditions);
  f.resize(400, 250);
  ASSERT_TRUE(ui::test::show_active(f));
  f.add_row();
  rt::WorkArea* a = session_.area("clivr");
  ASSERT_NE(a, nullptr);
  // add_row() leaves the record pointer on the new row, so its recno leads to the grid row to type
  // into.
  const int row = f.model()->row_of(a->recno());
  ASSERT_GE(row, 0);
  ASSERT_TRUE(f.model()->set_value(row, 0, rt::Value::character("DAP")));
  ASSERT_TRUE(f.cmdclose());
  EXPECT_TRUE(msgs_.texts("warn").empty());
  EXPECT_EQ(firm_.one("select group_concat(trim(clivr) order by clivr separator ',') from clivr"),
            "CIF,DAP,FOB");
  // Read again from the server: the rows in the query's order.
  ASSERT_TRUE(a->go_top());
  std::vector<std::string> rows;
  for (; !a->eof(); (void)a->skip()) rows.push_back(lib::trimmed(a->value("clivr")->text()));
  EXPECT_EQ(rows, (std::vector<std::string>{"CIF", "DAP", "FOB"}));
}

}  // namespace
}  // namespace ui
