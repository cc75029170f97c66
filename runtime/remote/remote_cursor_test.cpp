// Remote cursors on the test server: progressive fetch, REQUERY with new parameter values,
// TABLEUPDATE sending updates, inserts and deletes, conflicts between two sessions, forced
// commits, SendUpdates off, and rows whose text the code page cannot hold exactly.
#include "runtime/remote/remote_cursor.h"

#include <gtest/gtest.h>

#include "runtime/expr/test_resolver.h"
#include "runtime/odbc/diagnostics.h"
#include "runtime/odbc/pass_through.h"
#include "testing/mariadb.h"

namespace rt::remote {
namespace {

Decimal dec(std::string_view s) { return *Decimal::parse(s); }
Value num(std::string_view s) { return Value::numeric(dec(s)); }
Value txt(std::string s) { return Value::character(std::move(s)); }

// One data session with its own connection and variables, as a second user has.
struct User {
  explicit User(const std::string& connection_string) {
    auto c = odbc::Connection::open(connection_string);
    if (!c) throw std::runtime_error(c.error().message);
    conn = std::move(c).value();
    session.settings().multilocks = true;
    session.set_outer(&vars);
  }
  std::string error() const { return session.errors().empty() ? "" : session.errors()[0].message; }
  std::unique_ptr<odbc::Connection> conn;
  test::MapResolver vars;
  Session session;
};

RemoteProperties updatable(Buffering b = Buffering::OptimisticTable) {
  RemoteProperties p;
  p.tables = "art";
  p.key_fields = {"id"};
  p.updatable_fields = {"id", "name", "price"};
  p.send_updates = true;
  p.buffering = b;
  return p;
}

class MariaDbRemoteCursor : public ::testing::Test {
 protected:
  void SetUp() override {
    server(
        "CREATE TABLE art (id INT NOT NULL PRIMARY KEY, name VARCHAR(30), "
        "price DECIMAL(14,4))");
  }
  void server(const std::string& sql) { tst::OdbcLink(db_.connection_string()).exec(sql); }
  std::vector<std::vector<std::string>> rows(const std::string& sql) {
    return tst::OdbcLink(db_.connection_string()).rows(sql);
  }
  void fill(int n) {
    std::string sql = "INSERT INTO art VALUES ";
    for (int i = 1; i <= n; ++i)
      sql += fmt::format("{}({}, 'art{}', {}.5)", i > 1 ? ", " : "", i, i, i);
    server(sql);
  }
  std::shared_ptr<RemoteCursor> open(User& u, RemoteProperties p = updatable(),
                                     std::string sql =
                                         "select id, name, price from art "
                                         "order by id") {
    auto c = RemoteCursor::open(u.session, *u.conn, "vart", std::move(sql), std::move(p));
    if (!c) {
      ADD_FAILURE() << c.error().message;
      return nullptr;
    }
    return std::move(c).value();
  }
  static Status go_id(User& u, int id) {
    WorkArea* a = u.session.area("vart");
    return a->locate(fmt::format("id = {}", id));
  }

  tst::ScratchDatabase db_;
  User one_{db_.connection_string()};
};

TEST_F(MariaDbRemoteCursor, RowsArriveInPagesOfTheFetchSize) {
  fill(250);
  RemoteProperties p = updatable();
  p.fetch_size = 100;
  auto c = open(one_, p);
  ASSERT_TRUE(c);
  WorkArea* a = one_.session.area("vart");
  EXPECT_EQ(c->fetched(), 100u);
  EXPECT_EQ(a->reccount(), 100u);
  EXPECT_FALSE(c->complete());
  EXPECT_EQ(*c->fetch_more(), 100u);
  // A commit and another query on the same connection between pages leave the rest to come.
  ASSERT_TRUE(a->go(150));
  ASSERT_TRUE(a->replace({{"name", txt("between")}}));
  ASSERT_TRUE(*a->tableupdate(1)) << one_.error();
  auto other = RemoteCursor::open(one_.session, *one_.conn, "other", "select id from art");
  ASSERT_TRUE(other) << other.error().message;
  EXPECT_EQ(rows("select name from art where id = 150")[0][0], "between");
  EXPECT_EQ(*c->fetch_more(30), 30u);
  EXPECT_EQ(c->fetched(), 230u);
  ASSERT_TRUE(a->go(230));
  EXPECT_EQ(a->value("id")->as_int(), 230);
  EXPECT_EQ(*c->fetch_all(), 20u);
  EXPECT_TRUE(c->complete());
  EXPECT_EQ(*c->fetch_more(), 0u);
  ASSERT_TRUE(a->go_bottom());
  EXPECT_EQ(a->value("id")->as_int(), 250);
  EXPECT_EQ(a->value("name")->text(), "art250" + std::string(24, ' '));

  p.fetch_size = 0;
  auto all = open(one_, p);
  EXPECT_EQ(all->fetched(), 250u);
  EXPECT_TRUE(all->complete());
}

TEST_F(MariaDbRemoteCursor, RequeryReadsTheParametersAgainAndWaitsForPendingChanges) {
  fill(6);
  one_.vars.vars["maxid"] = Value::integer(2);
  auto c = open(one_, updatable(), "select id, name, price from art where id <= ?m.maxid");
  ASSERT_TRUE(c);
  WorkArea* a = one_.session.area("vart");
  EXPECT_EQ(a->reccount(), 2u);
  one_.vars.vars["maxid"] = Value::integer(5);
  ASSERT_EQ(c->requery(), 1) << one_.error();
  EXPECT_EQ(a->reccount(), 5u);
  EXPECT_EQ(a->recno(), 1);

  ASSERT_TRUE(a->replace({{"name", txt("edited")}}));
  one_.vars.vars["maxid"] = Value::integer(1);
  EXPECT_EQ(c->requery(), 0);
  ASSERT_FALSE(one_.session.errors().empty());
  EXPECT_EQ(one_.session.errors()[0].number, err::kPendingChanges);
  EXPECT_EQ(a->reccount(), 5u);
  EXPECT_EQ(a->tablerevert(true), 1);
  EXPECT_EQ(c->requery(), 1);
  EXPECT_EQ(a->reccount(), 1u);
}

// A requery builds the cursor's tags once over the new first page; rows fetched after it go
// into them as any others. The tags, their order, the
// current order and its key range are the cursor's as before.
TEST_F(MariaDbRemoteCursor, RequeryKeepsTheCursorsTagsOrderAndKeyRangeOverTheNewRows) {
  fill(6);
  one_.vars.vars["maxid"] = Value::integer(3);
  RemoteProperties p = updatable();
  p.fetch_size = 2;
  auto c = open(one_, p, "select id, name, price from art where id <= ?m.maxid order by id");
  ASSERT_TRUE(c);
  ASSERT_EQ(*c->fetch_all(), 1u);
  WorkArea* a = one_.session.area("vart");
  cdx::TagSpec nm, idc;
  nm.expression = "upper(name)";
  nm.tag = "nm";
  nm.descending = true;
  idc.expression = "str(id, 3)";
  idc.tag = "idc";
  idc.condition = "price > 2";
  ASSERT_TRUE(a->index_on(nm));
  ASSERT_TRUE(a->index_on(idc));
  ASSERT_TRUE(a->set_key_range(txt("  2"), txt("  5")));
  const auto before = a->tag_descriptions();
  ASSERT_TRUE(before);
  const auto ids = [a] {
    std::vector<int64_t> out;
    for (Status s = a->go_top(); s && !a->eof(); s = a->skip(1))
      out.push_back(a->value("id")->as_int());
    return out;
  };
  EXPECT_EQ(ids(), (std::vector<int64_t>{2, 3}));

  one_.vars.vars["maxid"] = Value::integer(6);
  ASSERT_EQ(c->requery(), 1) << one_.error();
  EXPECT_EQ(c->fetched(), 2u);
  EXPECT_EQ(a->order(), "IDC");
  EXPECT_TRUE(a->has_key_range());
  EXPECT_EQ(ids(), (std::vector<int64_t>{2}));
  ASSERT_EQ(*c->fetch_all(), 4u);
  EXPECT_EQ(ids(), (std::vector<int64_t>{2, 3, 4, 5}));
  const auto after = a->tag_descriptions();
  ASSERT_TRUE(after);
  ASSERT_EQ(after->size(), before->size());
  for (size_t i = 0; i < after->size(); ++i) {
    const cdx::TagDescription &x = (*before)[i], &y = (*after)[i];
    EXPECT_EQ(std::tie(x.name, x.key, x.condition, x.descending, x.structural),
              std::tie(y.name, y.key, y.condition, y.descending, y.structural));
  }
  ASSERT_TRUE(a->set_order("nm"));
  EXPECT_EQ(ids(), (std::vector<int64_t>{6, 5, 4, 3, 2, 1}));
}

// Every tag comes back built over the new rows, whichever index file holds it, a unique one
// with one row per key and a descending one from its top; an empty result leaves them empty
// and in place for the next one.
TEST_F(MariaDbRemoteCursor, RequeryBuildsEveryTagOverTheNewRowsInWhateverFileItIs) {
  fill(6);
  server("UPDATE art SET name = 'same' WHERE id IN (2, 3)");
  one_.vars.vars["maxid"] = Value::integer(2);
  RemoteProperties p = updatable();
  p.fetch_size = 0;
  auto c = open(one_, p, "select id, name, price from art where id <= ?m.maxid order by id");
  ASSERT_TRUE(c);
  WorkArea* a = one_.session.area("vart");
  // Key, tag, file, condition, unique, candidate, descending.
  ASSERT_TRUE(a->index_on({"name", "names", "", "", true, false, false}));
  ASSERT_TRUE(a->index_on({"id", "down", "extra", "", false, false, true}));
  ASSERT_EQ(a->index_files().size(), 2u);
  const auto ids = [a](const char* tag) {
    std::vector<int64_t> out;
    EXPECT_TRUE(a->set_order(tag));
    for (Status s = a->go_top(); s && !a->eof(); s = a->skip(1))
      out.push_back(a->value("id")->as_int());
    return out;
  };
  const struct {
    int maxid;
    std::vector<int64_t> by_name, downwards;
  } cases[] = {
      {5, {1, 4, 5, 2}, {5, 4, 3, 2, 1}},
      {0, {}, {}},
      {3, {1, 2}, {3, 2, 1}},
  };
  for (const auto& k : cases) {
    one_.vars.vars["maxid"] = Value::integer(k.maxid);
    ASSERT_EQ(c->requery(), 1) << one_.error();
    EXPECT_EQ(a->order(), "DOWN") << k.maxid;
    EXPECT_EQ(a->recno(), k.downwards.empty() ? 1 : k.maxid) << k.maxid;
    EXPECT_EQ(a->eof(), k.downwards.empty()) << k.maxid;
    EXPECT_EQ(ids("names"), k.by_name) << k.maxid;
    EXPECT_EQ(ids("down"), k.downwards) << k.maxid;
    auto found = a->seek(Value::integer(k.maxid));
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, !k.downwards.empty()) << k.maxid;
  }
  const auto tags = a->tag_descriptions();
  ASSERT_TRUE(tags);
  EXPECT_EQ(tags->size(), 2u);
}

// The areas related to a requeried cursor stand on its new first row, as after any move.
TEST_F(MariaDbRemoteCursor, RequeryLeavesTheRelatedAreasOnTheNewFirstRow) {
  fill(6);
  auto names = RemoteCursor::open(one_.session, *one_.conn, "names", "select id, name from art");
  ASSERT_TRUE(names) << names.error().message;
  WorkArea* child = one_.session.area("names");
  cdx::TagSpec by_id;
  by_id.expression = "id";
  by_id.tag = "id";
  ASSERT_TRUE(child->index_on(by_id));
  one_.vars.vars["minid"] = Value::integer(2);
  auto c =
      open(one_, updatable(), "select id, name, price from art where id >= ?m.minid order by id");
  ASSERT_TRUE(c);
  WorkArea* a = one_.session.area("vart");
  ASSERT_TRUE(a->set_relation("id", "names"));
  for (const int minid : {4, 9, 1}) {
    ASSERT_TRUE(a->go_bottom());
    ASSERT_EQ(child->value("id")->as_int(), 6);
    one_.vars.vars["minid"] = Value::integer(minid);
    ASSERT_EQ(c->requery(), 1) << one_.error();
    // Without rows the cursor stands past its end and the related area with it.
    EXPECT_EQ(child->eof(), minid > 6) << minid;
    if (minid <= 6) {
      EXPECT_EQ(child->value("id")->as_int(), minid) << minid;
    }
    one_.vars.vars["minid"] = Value::integer(2);
    ASSERT_EQ(c->requery(), 1) << one_.error();
  }
}

TEST_F(MariaDbRemoteCursor, RequeryReportsColumnsChangedOnTheServerAsAChangedDefinition) {
  fill(2);
  auto c = open(one_, updatable(), "select * from art");
  ASSERT_TRUE(c);
  server("ALTER TABLE art ADD COLUMN note VARCHAR(10)");
  EXPECT_EQ(c->requery(), 0);
  ASSERT_FALSE(one_.session.errors().empty());
  EXPECT_EQ(one_.session.errors()[0].number, err::kViewDefinitionChanged) << one_.error();
  EXPECT_EQ(one_.session.area("vart")->reccount(), 2u);
}

// The server drops the cursor's idle link (a restart, a timeout): the next requery makes the
// link again and reads the rows; inside a manual transaction the loss stands.
TEST_F(MariaDbRemoteCursor, RequeryMakesALinkTheServerDroppedAgainOutsideATransaction) {
  fill(3);
  auto c = open(one_, updatable(), "select id, name, price from art order by id");
  ASSERT_TRUE(c);
  const auto kill_link = [&] {
    auto id = rt::odbc::sqlexec(*one_.conn, "select connection_id()");
    ASSERT_TRUE(id) << id.error().message;
    server(fmt::format("KILL CONNECTION {}", id->result_sets[0].rows[0][0].number().to_int64()));
  };
  ASSERT_NO_FATAL_FAILURE(kill_link());
  server("INSERT INTO art VALUES (4, 'art4', 4.5)");
  ASSERT_EQ(c->requery(), 1) << one_.error();
  EXPECT_EQ(one_.session.area("vart")->reccount(), 4u);
  EXPECT_TRUE(one_.conn->connected());

  ASSERT_TRUE(one_.conn->set_transactions(odbc::TransactionMode::Manual));
  ASSERT_NO_FATAL_FAILURE(kill_link());
  EXPECT_EQ(c->requery(), 0);
  EXPECT_FALSE(one_.conn->connected());
  EXPECT_EQ(one_.session.area("vart")->reccount(), 4u);
}

TEST_F(MariaDbRemoteCursor, TableupdateSendsUpdatesInsertsAndDeletes) {
  fill(3);
  auto c = open(one_);
  ASSERT_TRUE(c);
  WorkArea* a = one_.session.area("vart");
  ASSERT_TRUE(go_id(one_, 1));
  ASSERT_TRUE(a->replace({{"price", num("-1234567890.1234")}, {"name", txt("\xBA\xFE\xE3")}}));
  ASSERT_TRUE(go_id(one_, 2));
  ASSERT_TRUE(a->delete_records());
  ASSERT_TRUE(a->append_blank());
  ASSERT_TRUE(
      a->replace({{"id", Value::integer(9)}, {"name", txt("nou")}, {"price", num("0.0001")}}));
  EXPECT_TRUE(rows("select count(*) from art where id = 9")[0][0] == "0");

  auto done = a->tableupdate(1);
  ASSERT_TRUE(done);
  EXPECT_TRUE(*done) << one_.error();
  EXPECT_FALSE(a->has_changes());
  EXPECT_EQ(
      rows("select id, name, price from art order by id"),
      (std::vector<std::vector<std::string>>{{"1", "\xC5\x9F\xC5\xA3\xC4\x83", "-1234567890.1234"},
                                             {"3", "art3", "3.5000"},
                                             {"9", "nou", "0.0001"}}));
  // What went to the server reads back the same into a new cursor.
  ASSERT_EQ(c->requery(), 1);
  ASSERT_TRUE(go_id(one_, 1));
  EXPECT_TRUE(a->value("price")->identical(num("-1234567890.1234")));
  EXPECT_EQ(a->value("name")->text(), "\xBA\xFE\xE3" + std::string(27, ' '));
}

TEST_F(MariaDbRemoteCursor, ARowTheServerRefusesStaysBufferedWithTheDriversError) {
  fill(2);
  auto c = open(one_);
  ASSERT_TRUE(c);
  WorkArea* a = one_.session.area("vart");
  ASSERT_TRUE(a->append_blank());
  ASSERT_TRUE(a->replace({{"id", Value::integer(2)}, {"name", txt("twin")}}));
  ASSERT_FALSE(*a->tableupdate(1));
  ASSERT_FALSE(one_.session.errors().empty());
  const Error& e = one_.session.errors()[0];
  EXPECT_EQ(e.number, err::kOdbc);
  auto info = odbc::odbc_info(e);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->native, 1062);
  EXPECT_TRUE(a->has_changes());
  EXPECT_EQ(rows("select count(*) from art")[0][0], "2");
  EXPECT_EQ(a->tablerevert(true), 1);
  EXPECT_EQ(a->reccount(), 2u);
}

TEST_F(MariaDbRemoteCursor, RowBufferingSendsARowWhenThePointerLeavesIt) {
  fill(2);
  auto c = open(one_, updatable(Buffering::OptimisticRow));
  ASSERT_TRUE(c);
  WorkArea* a = one_.session.area("vart");
  ASSERT_TRUE(a->replace({{"name", txt("moved")}}));
  EXPECT_EQ(rows("select name from art where id = 1")[0][0], "art1");
  ASSERT_TRUE(a->skip());
  EXPECT_EQ(rows("select name from art where id = 1")[0][0], "moved");
}

TEST_F(MariaDbRemoteCursor, TheSecondCommitOfARowChangedInTwoSessionsIsAConflict) {
  fill(2);
  User two(db_.connection_string());
  auto c1 = open(one_);
  auto c2 = open(two);
  ASSERT_TRUE(c1 && c2);
  WorkArea* a1 = one_.session.area("vart");
  WorkArea* a2 = two.session.area("vart");
  ASSERT_TRUE(a1->replace({{"price", num("10.0001")}}));
  ASSERT_TRUE(a2->replace({{"price", num("20.0002")}}));
  ASSERT_TRUE(*a1->tableupdate(1)) << one_.error();

  auto second = a2->tableupdate(1);
  ASSERT_TRUE(second);
  EXPECT_FALSE(*second);
  ASSERT_FALSE(two.session.errors().empty());
  EXPECT_EQ(two.session.errors()[0].number, err::kUpdateConflict);
  EXPECT_TRUE(a2->has_changes());
  EXPECT_EQ(rows("select price from art where id = 1")[0][0], "10.0001");

  // Forced, the second user's value is written over the first one's.
  ASSERT_TRUE(*a2->tableupdate(1, true)) << two.error();
  EXPECT_FALSE(a2->has_changes());
  EXPECT_EQ(rows("select price from art where id = 1")[0][0], "20.0002");
}

TEST_F(MariaDbRemoteCursor, KeyOnlyWritesOverAChangeOfAnotherField) {
  fill(1);
  RemoteProperties p = updatable();
  p.where_type = odbc::WhereType::KeyOnly;
  auto c = open(one_, p);
  ASSERT_TRUE(c);
  server("UPDATE art SET price = 99 WHERE id = 1");
  WorkArea* a = one_.session.area("vart");
  ASSERT_TRUE(a->replace({{"price", num("1.2345")}}));
  ASSERT_TRUE(*a->tableupdate(1)) << one_.error();
  EXPECT_EQ(rows("select price from art")[0][0], "1.2345");
}

TEST_F(MariaDbRemoteCursor, KeyAndUpdatableRefusesARowWhoseOtherFieldChanged) {
  fill(2);
  RemoteProperties p = updatable();
  p.where_type = odbc::WhereType::KeyAndUpdatable;
  auto c = open(one_, p);
  ASSERT_TRUE(c);
  server("UPDATE art SET price = 99 WHERE id = 1");
  server("UPDATE art SET price = 98 WHERE id = 2");
  WorkArea* a = one_.session.area("vart");
  ASSERT_TRUE(a->replace({{"name", txt("mine")}}));
  EXPECT_FALSE(*a->tableupdate(1));
  EXPECT_EQ(one_.session.errors().at(0).number, err::kUpdateConflict);
  ASSERT_TRUE(go_id(one_, 2));
  ASSERT_TRUE(a->delete_records());
  std::vector<int32_t> failed;
  EXPECT_FALSE(*a->tableupdate(2, false, &failed));
  EXPECT_EQ(failed, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(rows("select name from art order by id"),
            (std::vector<std::vector<std::string>>{{"art1"}, {"art2"}}));
  // Forced, the key alone finds the rows.
  ASSERT_TRUE(*a->tableupdate(1, true)) << one_.error();
  EXPECT_EQ(rows("select name from art"), (std::vector<std::vector<std::string>>{{"mine"}}));
}

TEST_F(MariaDbRemoteCursor, WithSendUpdatesOffNothingReachesTheServer) {
  fill(2);
  RemoteProperties p = updatable();
  p.send_updates = false;
  auto c = open(one_, p);
  ASSERT_TRUE(c);
  WorkArea* a = one_.session.area("vart");
  ASSERT_TRUE(a->replace({{"name", txt("local")}}));
  ASSERT_TRUE(a->append_blank());
  ASSERT_TRUE(a->replace({{"id", Value::integer(7)}}));
  ASSERT_TRUE(go_id(one_, 2));
  ASSERT_TRUE(a->delete_records());
  ASSERT_TRUE(*a->tableupdate(1)) << one_.error();
  EXPECT_EQ(rows("select id, name from art order by id"),
            (std::vector<std::vector<std::string>>{{"1", "art1"}, {"2", "art2"}}));
  ASSERT_TRUE(go_id(one_, 1));
  EXPECT_EQ(a->value("name")->text(), "local" + std::string(25, ' '));
  EXPECT_EQ(a->reccount(), 3u);

  // Switched on, the next edit of a row read again goes out.
  ASSERT_TRUE(c->set_properties(updatable()));
  ASSERT_EQ(c->requery(), 1);
  ASSERT_TRUE(a->replace({{"name", txt("sent")}}));
  ASSERT_TRUE(*a->tableupdate(1)) << one_.error();
  EXPECT_EQ(rows("select name from art where id = 1")[0][0], "sent");
}

TEST_F(MariaDbRemoteCursor, UpdatesGoToTheServerColumnsTheFieldsCameFrom) {
  server("CREATE TABLE furn (id INT PRIMARY KEY, denumire_lunga VARCHAR(20), name VARCHAR(20))");
  server("INSERT INTO furn VALUES (1, 'a', 'b')");
  RemoteProperties p;
  p.tables = "furn";
  p.key_fields = {"id"};
  // A cut field name writes its column; an alias of the select list is named by UpdateNameList.
  p.updatable_fields = {"denumire_l", "nume"};
  p.update_names = {{"nume", "furn.name"}};
  p.send_updates = true;
  p.buffering = Buffering::OptimisticTable;
  auto c = open(one_, p, "select id, denumire_lunga, name as nume from furn");
  ASSERT_TRUE(c);
  WorkArea* a = one_.session.area("vart");
  ASSERT_TRUE(a->replace({{"denumire_l", txt("lung")}, {"nume", txt("scurt")}}));
  ASSERT_TRUE(*a->tableupdate(1)) << one_.error();
  EXPECT_EQ(rows("select denumire_lunga, name from furn"),
            (std::vector<std::vector<std::string>>{{"lung", "scurt"}}));
}

TEST_F(MariaDbRemoteCursor, PropertiesNameOnlyFieldsOfTheCursor) {
  fill(1);
  RemoteProperties p = updatable();
  p.key_fields = {"nosuch"};
  auto c = RemoteCursor::open(one_.session, *one_.conn, "vart", "select * from art", p);
  ASSERT_FALSE(c);
  EXPECT_EQ(c.error().number, err::kFieldNotFound);
}

// Comma-below s and t (the correct Romanian letters) read into the Windows-1250 cursor as
// the cedilla letters; the row still commits, as a key and as a compared old value.
TEST_F(MariaDbRemoteCursor, ARowWithCommaBelowLettersCommitsItsEdit) {
  server("CREATE TABLE loc (cod VARCHAR(10) NOT NULL PRIMARY KEY, name VARCHAR(30), q INT)");
  const std::string ias = "Ia\xC8\x99i";  // Iași
  const std::string tara =
      "\xC8\x9B"
      "ar\xC4\x83 \xC8\x98"
      "T";  // țară ȘT
  server("INSERT INTO loc VALUES ('" + ias + "', '" + tara + "', 1), ('" + ias + "2', '" + tara +
         "', 2)");
  RemoteProperties p;
  p.tables = "loc";
  p.key_fields = {"cod"};
  p.updatable_fields = {"cod", "name", "q"};
  p.send_updates = true;
  p.buffering = Buffering::OptimisticTable;
  auto c = open(one_, p, "select cod, name, q from loc order by q");
  ASSERT_TRUE(c);
  WorkArea* a = one_.session.area("vart");
  EXPECT_EQ(a->value("name")->text(),
            "\xFE"
            "ar\xE3 \xAAT" +
                std::string(23, ' '));
  // name is compared as it was read (KeyAndModified), cod is the key; q alone changes too.
  ASSERT_TRUE(a->replace({{"name", txt("nou")}}));
  ASSERT_TRUE(a->skip());
  ASSERT_TRUE(a->replace({{"q", Value::integer(5)}}));
  ASSERT_TRUE(*a->tableupdate(1)) << one_.error();
  EXPECT_EQ(rows("select cod, name, q from loc order by cod"),
            (std::vector<std::vector<std::string>>{{ias, "nou", "1"}, {ias + "2", tara, "5"}}));
  // Once written, the row compares with what the cursor holds.
  ASSERT_TRUE(a->go_top());
  ASSERT_TRUE(a->replace({{"name", txt("again")}}));
  ASSERT_TRUE(a->skip());
  ASSERT_TRUE(a->delete_records());
  ASSERT_TRUE(*a->tableupdate(1)) << one_.error();
  EXPECT_EQ(rows("select cod, name from loc"),
            (std::vector<std::vector<std::string>>{{ias, "again"}}));
}

}  // namespace
}  // namespace rt::remote
