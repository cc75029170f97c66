// The update side of remote cursors against the test server: two sessions editing the same
// row, where types, all-or-nothing commits and the per-row report.
#include "runtime/odbc/update_sender.h"

#include <gtest/gtest.h>

#include "runtime/odbc/diagnostics.h"
#include "runtime/odbc/pass_through.h"
#include "testing/mariadb.h"

namespace rt::odbc {
namespace {

Decimal dec(std::string_view s) { return *Decimal::parse(s); }

class MariaDbUpdateSender : public ::testing::Test {
 protected:
  void SetUp() override {
    link_ = std::make_unique<tst::OdbcLink>(db_.connection_string());
    link_->exec(
        "CREATE TABLE art (id INT PRIMARY KEY, name VARCHAR(20), qty DECIMAL(14,4), note "
        "VARCHAR(20)) ENGINE=InnoDB");
    link_->exec("INSERT INTO art VALUES (1, 'one', 1.5, 'n1'), (2, 'two', 2.5, 'n2')");
  }
  std::unique_ptr<Connection> session() {
    auto c = Connection::open(db_.connection_string());
    if (!c) ADD_FAILURE() << c.error().message;
    return c ? std::move(c).value() : nullptr;
  }
  // The cursor's rows as fetched: fields id, den (server "name"), qty, note.
  std::vector<std::vector<Value>> fetch(Connection& c) {
    auto r = sqlexec(c, "SELECT id, name AS den, qty, note FROM art ORDER BY id");
    if (!r) ADD_FAILURE() << r.error().message;
    return r ? r->result_sets.at(0).rows : std::vector<std::vector<Value>>{};
  }
  UpdateTarget target(WhereType where = WhereType::KeyAndModified) {
    return {.table = db_.name() + ".art",
            .fields = {"id", "den", "qty", "note"},
            .key_fields = {"id"},
            .updatable_fields = {"id", "den", "qty"},
            .update_names = {{"den", "art.name"}},
            .where_type = where,
            .send_updates = true};
  }
  static ChangedRow edit(const std::vector<Value>& old, size_t field, Value v, long long recno) {
    ChangedRow r{RowChange::Update, recno, old, old};
    r.new_values[field] = std::move(v);
    return r;
  }
  std::vector<std::vector<std::string>> server() {
    return link_->rows("SELECT id, name, qty, note FROM art ORDER BY id");
  }

  tst::ScratchDatabase db_;
  std::unique_ptr<tst::OdbcLink> link_;
};

TEST_F(MariaDbUpdateSender, SecondSessionEditingTheSameRowGetsAConflictUnlessForcedOrKeyOnly) {
  struct Case {
    WhereType where;
    bool force;
    bool conflict;
    std::string qty_after;
  } cases[] = {
      {WhereType::KeyAndModified, false, true, "10.0000"},
      {WhereType::KeyAndModified, true, false, "20.0000"},
      {WhereType::KeyOnly, false, false, "20.0000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.where) * 10 + c.force);
    link_->exec("UPDATE art SET qty = 1.5 WHERE id = 1");
    auto a = session();
    auto b = session();
    auto rows_a = fetch(*a);
    auto rows_b = fetch(*b);

    auto sa = UpdateSender::make(*a, target(c.where));
    ASSERT_TRUE(sa) << sa.error().message;
    auto first = sa->send({edit(rows_a[0], 2, Value::numeric(dec("10")), 1)});
    ASSERT_TRUE(first.ok()) << first.rows.at(0).status.error().message;

    auto sb = UpdateSender::make(*b, target(c.where));
    auto second = sb->send({edit(rows_b[0], 2, Value::numeric(dec("20")), 1)},
                           SendMode::ContinueAll, c.force);
    ASSERT_EQ(second.rows.size(), 1u);
    EXPECT_EQ(second.ok(), !c.conflict);
    if (c.conflict) {
      const Error& e = second.rows[0].status.error();
      EXPECT_EQ(e.number, err::kUpdateConflict);
      EXPECT_NE(e.message.find("id=1"), std::string::npos) << e.message;
    }
    EXPECT_EQ(server()[0][2], c.qty_after);
  }
}

TEST_F(MariaDbUpdateSender, ChangesToDifferentFieldsInTwoSessionsBothStay) {
  auto a = session();
  auto b = session();
  auto rows_a = fetch(*a);
  auto rows_b = fetch(*b);
  ASSERT_TRUE(UpdateSender::make(*a, target())
                  ->send({edit(rows_a[0], 2, Value::numeric(dec("7")), 1)})
                  .ok());
  auto r =
      UpdateSender::make(*b, target())->send({edit(rows_b[0], 1, Value::character("unu   "), 1)});
  EXPECT_TRUE(r.ok());
  // The cursor pads C fields; the server gets the text without the blanks.
  EXPECT_EQ(server()[0], (std::vector<std::string>{"1", "unu", "7.0000", "n1"}));
}

TEST_F(MariaDbUpdateSender, OnlyUpdatableFieldsAreWritten) {
  auto c = session();
  auto rows = fetch(*c);
  ChangedRow r = edit(rows[1], 3, Value::character("changed"), 2);  // note is not updatable
  r.new_values[1] = Value::character("doi \xBA");                   // doi ş
  ASSERT_TRUE(UpdateSender::make(*c, target())->send({r}).ok());
  EXPECT_EQ(server()[1], (std::vector<std::string>{"2", "doi ş", "2.5000", "n2"}));
}

TEST_F(MariaDbUpdateSender, FailedRowRollsBackTheWholeCommit) {
  auto c = session();
  auto rows = fetch(*c);
  std::vector<Value> fresh = {Value::integer(3), Value::character("three"),
                              Value::numeric(dec("3.25")), Value::character("")};
  std::vector<Value> duplicate = {Value::integer(1), Value::character("dup"),
                                  Value::numeric(dec("0")), Value::character("")};
  std::vector<ChangedRow> changes = {
      edit(rows[0], 2, Value::numeric(dec("99")), 1),
      {RowChange::Delete, 2, rows[1], {}},
      {RowChange::Insert, -1, {}, fresh},
      {RowChange::Insert, -2, {}, duplicate},
  };
  auto before = server();
  auto report = UpdateSender::make(*c, target())->send(changes);
  EXPECT_FALSE(report.ok());
  EXPECT_FALSE(report.committed);
  ASSERT_EQ(report.rows.size(), 4u);
  EXPECT_EQ(report.rows[3].recno, -2);
  EXPECT_EQ(odbc_info(report.rows[3].status.error())->native, 1062);
  EXPECT_EQ(server(), before);
  EXPECT_EQ(c->transactions(), TransactionMode::Automatic);

  changes.pop_back();
  report = UpdateSender::make(*c, target())->send(changes);
  EXPECT_TRUE(report.ok());
  EXPECT_TRUE(report.committed);
  EXPECT_EQ(server(), (std::vector<std::vector<std::string>>{{"1", "one", "99.0000", "n1"},
                                                             {"3", "three", "3.2500", ""}}));
}

TEST_F(MariaDbUpdateSender, RowsAreReportedOneByOneWhenNotAtomic) {
  auto c = session();
  auto rows = fetch(*c);
  link_->exec("DELETE FROM art WHERE id = 1");  // another user removed the first row
  auto report = UpdateSender::make(*c, target())
                    ->send({edit(rows[0], 2, Value::numeric(dec("5")), 1),
                            edit(rows[1], 2, Value::numeric(dec("6")), 2)},
                           SendMode::ContinueAll, false, false);
  ASSERT_EQ(report.rows.size(), 2u);
  EXPECT_EQ(report.rows[0].status.error().number, err::kUpdateConflict);
  EXPECT_TRUE(report.rows[1].status);
  EXPECT_EQ(server(), (std::vector<std::vector<std::string>>{{"2", "two", "6.0000", "n2"}}));

  auto stop = UpdateSender::make(*c, target())
                  ->send({edit(rows[0], 2, Value::numeric(dec("5")), 1),
                          edit(rows[1], 2, Value::numeric(dec("7")), 2)},
                         SendMode::StopAtFirstFailure, false, false);
  EXPECT_EQ(stop.rows.size(), 1u);
}

TEST_F(MariaDbUpdateSender, NothingIsSentWithSendUpdatesOff) {
  auto c = session();
  auto rows = fetch(*c);
  UpdateTarget t = target();
  t.send_updates = false;
  auto before = server();
  auto report = UpdateSender::make(*c, t)->send(
      {edit(rows[0], 2, Value::numeric(dec("5")), 1), {RowChange::Delete, 2, rows[1], {}}});
  EXPECT_TRUE(report.ok());
  EXPECT_EQ(server(), before);
}

TEST_F(MariaDbUpdateSender, UnknownKeyFieldIsRefused) {
  auto c = session();
  UpdateTarget t = target();
  t.key_fields = {"nosuch"};
  auto s = UpdateSender::make(*c, t);
  ASSERT_FALSE(s);
  EXPECT_EQ(s.error().number, err::kFieldNotFound);
  EXPECT_NE(s.error().message.find("nosuch"), std::string::npos);
}

}  // namespace
}  // namespace rt::odbc
