// The commits on both back ends: local tables shared by two sessions (refusals, the
// confirmation question, commit on validation), and remote cursors of two connections on
// the test server (stale rows refused and reverted, forced commits, requery of views).
#include "data/table_opening/commits.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "lib/messages/scripted_messages.h"
#include "runtime/expr/test_resolver.h"
#include "runtime/remote/remote_cursor.h"
#include "runtime/value/ascii.h"
#include "testing/mariadb.h"
#include "testing/temp_dir.h"

namespace data {
namespace {

using rt::Value;

Value txt(std::string s) { return Value::character(std::move(s)); }

// The session's variables: what the views' parameters read and the commits set.
struct Vars : CommitVars {
  rt::test::MapResolver resolver;
  Value get(std::string_view name) const override {
    auto it = resolver.vars.find(rt::ascii_lower(name));
    return it == resolver.vars.end() ? Value() : it->second;
  }
  void set(std::string_view name, Value value) override {
    resolver.vars[rt::ascii_lower(name)] = std::move(value);
  }
};

std::string trimmed(const rt::Result<Value>& v) {
  if (!v) return "<" + v.error().message + ">";
  std::string t = v->text();
  return t.substr(0, t.find_last_not_of(' ') + 1);
}

// ---- local tables

class LocalCommits : public tst::TempDirTest {
 protected:
  void SetUp() override {
    {
      rt::Session maker;
      auto a = maker.create_table(file("art.dbf"), {{"id", 'N', 5}, {"name", 'C', 20}});
      ASSERT_TRUE(a);
      for (int i = 1; i <= 3; ++i) {
        ASSERT_TRUE((*a)->append_blank());
        ASSERT_TRUE(
            (*a)->replace({{"id", Value::numeric(i)}, {"name", txt(fmt::format("art{}", i))}}));
      }
    }
    for (rt::Session* s : {&mine_, &other_}) {
      s->settings().multilocks = true;
      rt::UseOptions o;
      o.mode = rt::dbf::OpenMode::Shared;
      ASSERT_TRUE(s->use(file("art.dbf"), o));
    }
    ASSERT_TRUE(art().set_buffering(rt::Buffering::OptimisticTable));
  }
  rt::WorkArea& art() { return *mine_.area("art"); }
  // Row `recno`'s name as the other station reads it from the file.
  std::string on_disk(int32_t recno) {
    rt::WorkArea& o = *other_.area("art");
    EXPECT_TRUE(o.go(recno));
    return trimmed(o.value("name"));
  }
  void edit(int32_t recno, const std::string& name) {
    ASSERT_TRUE(art().go(recno));
    ASSERT_TRUE(art().replace({{"name", txt(name)}}));
  }
  void other_writes(int32_t recno, const std::string& name) {
    rt::WorkArea& o = *other_.area("art");
    ASSERT_TRUE(o.go(recno));
    ASSERT_TRUE(o.replace({{"name", txt(name)}}));
  }

  rt::Session mine_;
  rt::Session other_;
  lib::ScriptedMessages msgs_;
  Vars vars_;
};

TEST_F(LocalCommits, OnTheLocalBackEndEveryOperationSucceedsAtOnceAndChangesNothing) {
  Commits c(mine_, msgs_, vars_, false);
  edit(1, "mine");
  edit(2, "mine2");
  EXPECT_TRUE(c.tblu());
  EXPECT_TRUE(c.tblu("art"));
  EXPECT_TRUE(c.tblu("art", 2, false, "x"));
  EXPECT_TRUE(c.tblu2("art"));
  EXPECT_TRUE(c.tbu5("art"));
  double seconds = -1;
  EXPECT_EQ(c.rqry("art", "x", "", &seconds), 1);
  EXPECT_EQ(seconds, 0);
  EXPECT_EQ(c.rqry(), 1);
  EXPECT_TRUE(c.sl("art", Value::numeric(5), "x"));
  EXPECT_TRUE(c.tblu("not_open"));

  EXPECT_TRUE(msgs_.shown().empty());
  EXPECT_TRUE(art().has_changes());
  EXPECT_EQ(on_disk(1), "art1");
  EXPECT_EQ(on_disk(2), "art2");
}

TEST_F(LocalCommits, ARefusedRowIsRevertedAloneAndShownOnce) {
  struct Row {
    int nrows;
    std::string row2_on_disk;
    bool row2_buffered;
  };
  const Row rows[] = {
      {0, "art2", true},    // the current row only
      {1, "art2", true},    // stops at the refused first row
      {2, "mine2", false},  // goes on: the second row commits
  };
  Commits c(mine_, msgs_, vars_, true);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.nrows);
    art().tablerevert(true);
    other_writes(2, "art2");
    msgs_.clear();
    edit(2, "mine2");
    edit(1, "mine1");
    other_writes(1, fmt::format("theirs{}", r.nrows));

    EXPECT_FALSE(c.tblu("art", r.nrows));
    ASSERT_EQ(msgs_.texts("msgbox").size(), 1u);
    EXPECT_EQ(msgs_.shown()[0].title, "art revert 1 records");
    EXPECT_EQ(msgs_.texts("msgbox")[0].substr(0, 11), "Eroare 1585");
    EXPECT_EQ(on_disk(1), fmt::format("theirs{}", r.nrows));
    EXPECT_EQ(on_disk(2), r.row2_on_disk);
    // The refused row shows the file again; the pointer stays on it.
    EXPECT_EQ(art().recno(), 1);
    EXPECT_EQ(trimmed(art().value("name")), fmt::format("theirs{}", r.nrows));
    EXPECT_EQ(*art().getfldstate("name"), 1);
    EXPECT_EQ(art().getnextmodified(0), r.row2_buffered ? 2 : 0);
  }
}

TEST_F(LocalCommits, TheForcedCommitWritesOverTheOtherStation) {
  Commits c(mine_, msgs_, vars_, true);
  edit(1, "mine");
  other_writes(1, "theirs");
  EXPECT_TRUE(c.tblu2("art"));
  EXPECT_EQ(on_disk(1), "mine");
  EXPECT_FALSE(art().has_changes());
  EXPECT_TRUE(msgs_.shown().empty());
}

TEST_F(LocalCommits, Tbu5AsksAndHonoursTheAnswer) {
  struct Row {
    int answer;
    bool result;
    std::string row1_on_disk;
  };
  const Row rows[] = {{lib::kNo, false, "art1"}, {lib::kYes, true, "mine"}};
  Commits c(mine_, msgs_, vars_, true);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.answer);
    msgs_.clear();
    edit(1, "mine");
    edit(3, "mine3");
    msgs_.answer(r.answer);
    EXPECT_EQ(c.tbu5("art"), r.result);
    EXPECT_EQ(msgs_.texts("msgbox1"),
              std::vector<std::string>{"S-au facut 2 modificari, confirmati?"});
    EXPECT_EQ(on_disk(1), r.row1_on_disk);
    EXPECT_EQ(art().has_changes(), !r.result);
  }
  msgs_.clear();
  EXPECT_TRUE(c.tbu5("art"));
  EXPECT_TRUE(msgs_.shown().empty());
}

TEST_F(LocalCommits, AValidationRoutineAsksForTheCommitOfTheCurrentRow) {
  Commits c(mine_, msgs_, vars_, true);
  c.tblupdate();  // no control asked: nothing happens
  edit(2, "quiet");
  EXPECT_TRUE(c.validate_cell("art", [] { return true; }));
  EXPECT_EQ(on_disk(2), "art2");
  EXPECT_TRUE(art().has_changes());

  EXPECT_FALSE(c.validate_cell("art", [&] {
    EXPECT_TRUE(art().replace({{"name", txt("asked")}}));
    c.tblupdate();
    return false;
  }));
  EXPECT_EQ(on_disk(2), "asked");
  EXPECT_FALSE(art().has_changes());

  // An inner control's flag is its own.
  Commits::ValidationScope outer(c);
  {
    Commits::ValidationScope inner(c);
    c.tblupdate();
    EXPECT_TRUE(inner.raised());
  }
  EXPECT_FALSE(outer.raised());
}

// A cursor adapter that settles its own changes, recording what it was asked.
struct FakeAdapter : SettlingCursor {
  explicit FakeAdapter(rt::WorkArea& area) : area(area) {}
  bool tbuffchanges(bool nomess) override {
    calls.push_back(nomess ? "tbuffchanges quiet" : "tbuffchanges");
    area.tablerevert(true);
    return true;
  }
  bool refresh() override {
    calls.push_back("refresh");
    return true;
  }
  bool refill() override {
    calls.push_back("refill");
    return true;
  }
  rt::WorkArea& area;
  std::vector<std::string> calls;
};

TEST_F(LocalCommits, AnAdapterSettlesItsOwnChangesAndIsFilledAgainAfterADefinitionChange) {
  art().set_source({101, "select * from art"});
  FakeAdapter adapter(art());
  Commits c(mine_, msgs_, vars_, true);
  c.set_adapter_lookup([&](std::string_view alias) -> SettlingCursor* {
    return rt::ascii_iequal(alias, "art") ? &adapter : nullptr;
  });
  vars_.set("vdefchanged", Value::logical(false));
  edit(1, "mine");
  EXPECT_EQ(c.rqry("art", "", "1"), 1);
  EXPECT_EQ(adapter.calls, (std::vector<std::string>{"tbuffchanges quiet", "refresh"}));
  EXPECT_TRUE(msgs_.shown().empty());

  adapter.calls.clear();
  vars_.set("vdefchanged", Value::logical(true));
  EXPECT_EQ(c.rqry("art", "", "1"), 1);
  EXPECT_EQ(adapter.calls, (std::vector<std::string>{"refresh", "refill"}));
  EXPECT_FALSE(vars_.get("vdefchanged").logical());
  EXPECT_EQ(msgs_.texts("ww"), std::vector<std::string>{"..."});
}

TEST_F(LocalCommits, TheTimingBoxIsTitledWithTheCallerAndItsCaller) {
  art().set_source({101, "select * from art"});
  FakeAdapter adapter(art());
  lib::CallChain chain;
  Commits c(mine_, msgs_, vars_, true, &chain);
  c.set_adapter_lookup([&](std::string_view) -> SettlingCursor* { return &adapter; });
  lib::CallChain::Frame outer(chain, "frmgw1.refresh");
  lib::CallChain::Frame inner(chain, "drqry");
  double seconds = -1;
  EXPECT_EQ(c.rqry("art, art", "log", "", &seconds), 2);
  ASSERT_EQ(msgs_.texts("msgbox").size(), 1u);
  const auto box = std::find_if(msgs_.shown().begin(), msgs_.shown().end(),
                                [](const auto& m) { return m.kind == "msgbox"; });
  EXPECT_EQ(box->title, "frmgw1.refresh > drqry");
  // A name listed twice is timed once.
  EXPECT_EQ(box->text.find('\n'), std::string::npos) << box->text;
  EXPECT_EQ(box->text.substr(0, 5), "art:\t");
  EXPECT_GE(seconds, 0);
  EXPECT_EQ(msgs_.texts("ww"), std::vector<std::string>{"Asteptati.."});
  EXPECT_EQ(msgs_.status_line(), "");
}

// ---- the test server

// One station: its connection, variables, data session, messages and commits.
struct Station {
  explicit Station(const std::string& cs) {
    auto c = rt::odbc::Connection::open(cs);
    if (!c) throw std::runtime_error(c.error().message);
    conn = std::move(c).value();
    session.settings().multilocks = true;
    session.set_outer(&vars.resolver);
    vars.set("dcualldata", Value::logical(false));
    vars.set("vdefchanged", Value::logical(false));
  }
  std::unique_ptr<rt::odbc::Connection> conn;
  Vars vars;
  rt::Session session;
  lib::ScriptedMessages msgs;
  Commits commits{session, msgs, vars, true};
  std::vector<std::shared_ptr<rt::remote::RemoteCursor>> views;

  rt::WorkArea& open(const std::string& alias,
                     std::string sql = "select id, name, price from art order by id") {
    rt::remote::RemoteProperties p;
    p.tables = "art";
    p.key_fields = {"id"};
    p.updatable_fields = {"id", "name", "price"};
    p.send_updates = true;
    p.buffering = rt::Buffering::OptimisticTable;
    auto v = rt::remote::RemoteCursor::open(session, *conn, alias, std::move(sql), p);
    if (!v) throw std::runtime_error(v.error().message);
    views.push_back(*v);
    return *session.area(alias);
  }
  void edit(const std::string& alias, int id, const std::string& name) {
    rt::WorkArea& a = *session.area(alias);
    ASSERT_TRUE(a.locate(fmt::format("id = {}", id)));
    ASSERT_TRUE(a.found());
    ASSERT_TRUE(a.replace({{"name", txt(name)}}));
  }
  std::string name_of(const std::string& alias, int id) {
    rt::WorkArea& a = *session.area(alias);
    if (!a.locate(fmt::format("id = {}", id)) || !a.found()) return "<none>";
    return trimmed(a.value("name"));
  }
};

class MariaDbCommits : public ::testing::Test {
 protected:
  void SetUp() override {
    server(
        "CREATE TABLE art (id INT NOT NULL PRIMARY KEY, name VARCHAR(30), "
        "price DECIMAL(14,4))");
    server("INSERT INTO art VALUES (1, 'art1', 1), (2, 'art2', 2), (3, 'art3', 3)");
  }
  void server(const std::string& sql) { tst::OdbcLink(db_.connection_string()).exec(sql); }
  std::string on_server(int id) {
    auto r = tst::OdbcLink(db_.connection_string())
                 .rows(fmt::format("select name from art where id = {}", id));
    return r.empty() ? "<none>" : r[0][0];
  }

  tst::ScratchDatabase db_;
  Station one_{db_.connection_string()};
  Station two_{db_.connection_string()};
};

TEST_F(MariaDbCommits, AStaleRowIsRefusedAndRevertedWhileTheOtherRowsCommit) {
  one_.open("vart");
  two_.open("vart");
  two_.edit("vart", 1, "two");
  ASSERT_TRUE(two_.commits.tblu("vart"));
  EXPECT_EQ(on_server(1), "two");

  one_.edit("vart", 1, "one");
  one_.edit("vart", 2, "one2");
  EXPECT_FALSE(one_.commits.tblu("vart", 2));
  ASSERT_EQ(one_.msgs.texts("msgbox").size(), 1u);
  EXPECT_EQ(one_.msgs.shown()[0].title, "vart revert 1 records");
  const std::string text = one_.msgs.texts("msgbox")[0];
  EXPECT_EQ(text.substr(0, 11), "Eroare 1585") << text;
  EXPECT_NE(text.find("(ID=1)"), std::string::npos) << text;
  EXPECT_EQ(on_server(1), "two");
  EXPECT_EQ(on_server(2), "one2");
  EXPECT_EQ(one_.name_of("vart", 1), "art1");
  EXPECT_FALSE(one_.session.area("vart")->has_changes());

  // The forced commit writes over the other station's change.
  one_.edit("vart", 1, "one");
  EXPECT_TRUE(one_.commits.tblu2("vart"));
  EXPECT_EQ(on_server(1), "one");
  EXPECT_EQ(one_.msgs.texts("msgbox").size(), 1u);

  // After the user's yes the confirmed commit is forced too; no keeps the row buffered.
  one_.edit("vart", 3, "one3");
  server("UPDATE art SET name = 'two3' WHERE id = 3");
  one_.msgs.answer(lib::kNo);
  EXPECT_FALSE(one_.commits.tbu5("vart"));
  EXPECT_EQ(on_server(3), "two3");
  one_.msgs.answer(lib::kYes);
  EXPECT_TRUE(one_.commits.tbu5("vart"));
  EXPECT_EQ(on_server(3), "one3");
  EXPECT_EQ(one_.msgs.texts("msgbox1"),
            std::vector<std::string>(2, "S-au facut 1 modificari, confirmati?"));
}

TEST_F(MariaDbCommits, TheCurrentRowCommitRevertsThatRowAndKeepsTheOthersBuffered) {
  one_.open("vart");
  one_.edit("vart", 3, "one3");
  one_.edit("vart", 1, "one");
  server("UPDATE art SET name = 'two' WHERE id = 1");
  EXPECT_FALSE(one_.commits.tblu());
  EXPECT_EQ(one_.msgs.shown().at(0).title, "VART revert 1 records");
  EXPECT_EQ(one_.session.area("vart")->getnextmodified(0), 3);
  EXPECT_EQ(on_server(3), "art3");
  ASSERT_TRUE(one_.commits.tblu("vart", 1, false, "x"));
  EXPECT_EQ(on_server(3), "one3");
  // The requery after the commit reads the other station's change.
  EXPECT_EQ(one_.name_of("vart", 1), "two");
}

TEST_F(MariaDbCommits, RqrySettlesPendingChangesByForceAndReadsTheServerAgain) {
  one_.open("vart");
  one_.edit("vart", 1, "one");
  server("UPDATE art SET name = 'two' WHERE id = 1");
  server("INSERT INTO art VALUES (4, 'art4', 4)");
  EXPECT_EQ(one_.commits.rqry("vart"), 1);
  ASSERT_EQ(one_.msgs.texts("msgbox").size(), 1u);
  EXPECT_EQ(one_.msgs.shown()[1].title, "-schimbari neoperate in VART");
  EXPECT_EQ(one_.msgs.texts("msgbox")[0], "NAME");
  EXPECT_EQ(on_server(1), "one");
  EXPECT_EQ(one_.name_of("vart", 4), "art4");
  EXPECT_EQ(one_.msgs.status_line(), "");

  // Quietly: no question of the changes and no status text.
  one_.msgs.clear();
  one_.edit("vart", 2, "quiet");
  EXPECT_EQ(one_.commits.rqry("vart", "", "1"), 1);
  EXPECT_TRUE(one_.msgs.shown().empty());
  EXPECT_EQ(on_server(2), "quiet");
}

TEST_F(MariaDbCommits, RqryRevertsWhatEvenAForcedCommitCannotWrite) {
  one_.open("vart");
  one_.edit("vart", 2, "one2");
  server("DELETE FROM art WHERE id = 2");
  server("INSERT INTO art VALUES (5, 'art5', 5)");
  // The empty list is the selected alias.
  EXPECT_EQ(one_.commits.rqry(), 1);
  std::vector<std::string> titles;
  for (const auto& m : one_.msgs.shown())
    if (m.kind == "msgbox") titles.push_back(m.title);
  EXPECT_EQ(titles, (std::vector<std::string>{"-schimbari neoperate in VART",
                                              "VART: eroare la tableupdate()"}));
  EXPECT_FALSE(one_.session.area("vart")->has_changes());
  EXPECT_EQ(one_.name_of("vart", 2), "<none>");
  EXPECT_EQ(one_.name_of("vart", 5), "art5");
  EXPECT_EQ(on_server(2), "<none>");
}

TEST_F(MariaDbCommits, AViewWhoseDefinitionChangedIsNotCountedAndRaisesTheFlag) {
  one_.open("vart", "select * from art");
  server("ALTER TABLE art ADD COLUMN note VARCHAR(10)");
  EXPECT_EQ(one_.commits.rqry("vart", "", "1"), 0);
  EXPECT_TRUE(one_.vars.get("vdefchanged").logical());
  EXPECT_TRUE(one_.msgs.shown().empty());
}

TEST_F(MariaDbCommits, ASmallViewIsRequeriedWithAllItsRows) {
  const std::string sql = "select id, name, price from art where ?dcualldata or id = 1";
  one_.open("lopa", sql);  // lopa: a small table of the catalogue
  one_.open("vart", sql);
  one_.vars.set("dcualldata", Value::logical(false));
  double seconds = -1;
  EXPECT_EQ(one_.commits.rqry("lopa, vart, nothere", "log", "1", &seconds), 2);
  EXPECT_EQ(one_.session.area("lopa")->reccount(), 3u);
  EXPECT_EQ(one_.session.area("vart")->reccount(), 1u);
  EXPECT_FALSE(one_.vars.get("dcualldata").logical());
  EXPECT_GE(seconds, 0);
  ASSERT_EQ(one_.msgs.texts("msgbox").size(), 1u);
  const std::string log = one_.msgs.texts("msgbox")[0];
  EXPECT_EQ(log.substr(0, 6), "lopa:\t") << log;
  EXPECT_NE(log.find("sec\nvart:\t"), std::string::npos) << log;
  EXPECT_NE(log.find("nothere:\t"), std::string::npos) << log;
}

TEST_F(MariaDbCommits, SlRequeriesAPartnerViewForTheNewCode) {
  one_.vars.set("codi", Value::numeric(1));
  one_.open("cli", "select id, name, price from art where id = ?codi");
  one_.open("vart");
  EXPECT_TRUE(one_.commits.sl("cli", Value::numeric(2)));
  EXPECT_EQ(one_.session.alias(), "CLI");
  EXPECT_EQ(one_.vars.get("codi").as_int(), 2);
  EXPECT_EQ(one_.name_of("cli", 2), "art2");

  // Without a code or a request nothing is read again.
  ASSERT_TRUE(one_.session.select("vart"));
  one_.vars.set("codi", Value::numeric(3));
  EXPECT_TRUE(one_.commits.sl("cli"));
  EXPECT_EQ(one_.name_of("cli", 2), "art2");
  EXPECT_TRUE(one_.commits.sl("cli", Value::logical(false), "x"));
  EXPECT_EQ(one_.name_of("cli", 3), "art3");
}

}  // namespace
}  // namespace data
