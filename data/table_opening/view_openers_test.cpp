#include "data/table_opening/view_openers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "data/sql/data_model/server_ddl.h"
#include "data/sql/data_model/table_fields.h"
#include "data/sql/data_model/table_groups.h"
#include "data/sql/data_model/test_profiles.h"
#include "data/table_opening/commits.h"
#include "lib/messages/scripted_messages.h"
#include "runtime/dbc/container.h"
#include "runtime/expr/test_resolver.h"
#include "testing/mariadb.h"
#include "testing/shared_testdata.h"
#include "testing/temp_dir.h"

namespace data {
namespace {

using rt::Value;

sql::Profile server_profile() {
  sql::Profile p;
  p.server = true;
  return p;
}

// The tags of a table of the data model as the view cursors get them.
std::vector<rt::cdx::TagSpec> model_tags(std::string_view table) {
  return sql::test::model_tags(table, server_profile());
}

class MariaDbViewOpeners : public tst::TempDirTest {
 protected:
  void SetUp() override {
    session_.set_outer(&vars_);
    for (const char* t : {"tran", "VALUTA"}) {
      const sql::TableDef* def = sql::find_any_table(t);
      ASSERT_NE(def, nullptr) << t;
      auto ddl = sql::create_table_sql(*def, server_profile(), macros_);
      ASSERT_TRUE(ddl) << ddl.error().message;
      link_.exec(*ddl);
      auto vt = sql::view_table(*def, server_profile(), macros_);
      ASSERT_TRUE(vt) << vt.error().message;
      auto made = views_.create_view(*vt);
      ASSERT_TRUE(made) << made.error().message;
      tables_[t] = std::move(vt).value();
    }
    // Two documents of three and two lines, and three currencies.
    for (int nrdo : {101, 102})
      for (int line = 0; line < (nrdo == 101 ? 3 : 2); ++line)
        insert("tran", {{"fetr", "'in'"},
                        {"fldo", "'01'"},
                        {"nrdo", std::to_string(nrdo)},
                        {"artnr", std::to_string(1000 + line)},
                        {"cant", "1"}});
    for (const char* vta : {"'EUR'", "'USD'", "'GBP'"})
      insert("VALUTA", {{"vta", vta}, {"curs", "4.9"}, {"roun", "0.01"}});

    folders_.set(FolderRole::dpath, dir().string() + "/");
    openers_.set_views(&view_openers_);
    vars_.vars["fetr"] = Value::character("in");
    vars_.vars["fldo"] = Value::character("01");
    vars_.vars["nrdo"] = Value::numeric(rt::Decimal(101));
  }

  // A row with every column given: the named values, blanks or zeros for the rest.
  void insert(const std::string& table, const std::map<std::string, std::string>& values) {
    std::string cols, vals;
    for (const lib::DB_FIELD& f : tables_[table].fields) {
      if (f.autoinc) continue;
      auto it = values.find(rt::ascii_lower(f.name));
      std::string v = it != values.end()                   ? it->second
                      : (f.ftype == 'C' || f.ftype == 'M') ? "''"
                      : f.ftype == 'D'                     ? "'2026-01-01'"
                                                           : "0";
      cols += (cols.empty() ? "" : ",") + std::string("`") + f.name + "`";
      vals += (vals.empty() ? "" : ",") + v;
    }
    link_.exec("INSERT INTO `" + table + "` (" + cols + ") VALUES (" + vals + ")");
  }

  size_t count(std::string_view alias) {
    rt::WorkArea* a = session_.area(alias);
    return a ? a->table().record_count() : 0;
  }

  tst::ScratchDatabase db_;
  tst::OdbcLink link_{db_.connection_string()};
  sql::MacroLookup macros_ = sql::test::macros_for(server_profile());
  std::map<std::string, sql::ViewTable> tables_;
  sql::Handles handles_;
  lib::ScriptedMessages messages_;
  rt::test::MapResolver vars_;
  rt::Session session_;
  sql::SQS sqs_{handles_, messages_, {db_.connection_string(), db_.name()}, true};
  sql::FirmViews views_{session_, sqs_, file("vz.dbc")};
  ViewOpeners view_openers_{session_, views_,
                            ViewCatalogue{[](std::string_view t) -> std::optional<bool> {
                                            const sql::TableDef* def = sql::find_any_table(t);
                                            if (!def) return std::nullopt;
                                            return def->small;
                                          },
                                          model_tags}};
  FolderRoles folders_;
  TableOpeners openers_{session_, folders_, messages_};
};

TEST_F(MariaDbViewOpeners, ALineTableFetchesOnlyTheLinesOfTheCurrentDocument) {
  auto r = openers_.dcu("tran", "tran", "ffn");
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_EQ(r->text(), "u");
  EXPECT_EQ(count("TRAN"), 3u);
  rt::WorkArea* a = session_.area("tran");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->order(), "FFN");
  EXPECT_FALSE(sendupd(session_, "tran").value());
  auto dflag = a->field_index("dflag");
  ASSERT_TRUE(dflag);
  EXPECT_EQ(a->afields()[*dflag].type, 'L') << "a flag of the server reads as logical";

  // The same alias again: reused; with /rqry it reads the variables of now.
  vars_.vars["nrdo"] = Value::numeric(rt::Decimal(102));
  auto again = openers_.dcu("tran", "tran", "ffn");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->text(), "sFFN");
  EXPECT_EQ(count("TRAN"), 3u);
  auto requeried = openers_.dcu("tran", "tran", "ffn", "/rqry");
  ASSERT_TRUE(requeried) << requeried.error().message;
  EXPECT_EQ(count("TRAN"), 2u);
  EXPECT_EQ(session_.area("tran")->order(), "FFN");

  // All rows when asked for.
  ASSERT_TRUE(session_.close("tran"));
  auto all = openers_.dcu("tran", "tran", "", "/yesdata");
  ASSERT_TRUE(all);
  EXPECT_EQ(count("TRAN"), 5u);
}

TEST_F(MariaDbViewOpeners, ASmallTableOpensWholeAndSendsItsUpdates) {
  auto r = openers_.dcu("valuta", "valuta", "valuta");
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_EQ(count("VALUTA"), 3u);
  EXPECT_TRUE(sendupd(session_, "valuta").value());
  EXPECT_EQ(cspbuf(session_, "valuta").value(), 5);

  rt::WorkArea* a = session_.area("valuta");
  ASSERT_TRUE(a->seek(Value::character("USD")).value());
  ASSERT_TRUE(a->replace({{"curs", Value::numeric(rt::Decimal::parse("4.5").value())}}));
  EXPECT_EQ(link_.rows("SELECT curs FROM VALUTA WHERE vta='USD'")[0][0], "4.9000");
  auto done = a->tableupdate(1);
  ASSERT_TRUE(done && *done) << (session_.errors().empty() ? "" : session_.errors()[0].message);
  EXPECT_EQ(link_.rows("SELECT curs FROM VALUTA WHERE vta='USD'")[0][0], "4.5000");
}

// Commits are optimistic: a row another station changed since it was read is refused, even
// when that station changed another field, and only a forced commit writes over it.
TEST_F(MariaDbViewOpeners, ARowAnotherStationChangedSinceItWasReadIsRefusedUnlessForced) {
  ASSERT_TRUE(openers_.dcu("valuta", "valuta", "valuta"));
  rt::WorkArea* a = session_.area("valuta");
  ASSERT_TRUE(a->seek(Value::character("USD")).value());
  link_.exec("UPDATE VALUTA SET roun = 0.05 WHERE vta = 'USD'");
  ASSERT_TRUE(a->replace({{"curs", Value::numeric(rt::Decimal::parse("4.5").value())}}));
  auto refused = a->tableupdate(1);
  ASSERT_TRUE(refused);
  EXPECT_FALSE(*refused);
  EXPECT_EQ(link_.rows("SELECT curs, roun FROM VALUTA WHERE vta='USD'")[0],
            (std::vector<std::string>{"4.9000", "0.0500"}));
  auto forced = a->tableupdate(1, true);
  ASSERT_TRUE(forced && *forced);
  EXPECT_EQ(link_.rows("SELECT curs FROM VALUTA WHERE vta='USD'")[0][0], "4.5000");
}

TEST_F(MariaDbViewOpeners, AnotherAliasSharesTheFetchedRowsAndSupdIsKept) {
  ASSERT_TRUE(openers_.dcu("tran", "tran", "", "/supd", 3));
  EXPECT_TRUE(sendupd(session_, "tran").value());
  EXPECT_EQ(cspbuf(session_, "tran").value(), 3);
  // A line added on the server meanwhile is not in the second alias: nothing was asked again.
  insert("tran", {{"fetr", "'in'"}, {"fldo", "'01'"}, {"nrdo", "101"}, {"artnr", "7"}});
  auto a = openers_.dcu("tran", "tran2", "ffn");
  ASSERT_TRUE(a) << a.error().message;
  EXPECT_EQ(a->text(), "a");
  EXPECT_EQ(count("TRAN2"), 3u);
  EXPECT_EQ(session_.area("tran2")->order(), "FFN");
  // Reused without /supd: it still sends updates.
  auto s = openers_.dcu("tran", "tran", "");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->letter, 's');
  EXPECT_TRUE(sendupd(session_, "tran").value());

  // drqry keeps the sending and the buffering.
  auto d = drqry(openers_, session_, "tran");
  ASSERT_TRUE(d) << d.error().message;
  EXPECT_EQ(count("TRAN"), 4u);
  EXPECT_TRUE(sendupd(session_, "tran").value());
  EXPECT_EQ(cspbuf(session_, "tran").value(), 3);
}

// The commits' variables over the session's variables of the fixture.
struct FixtureVars : CommitVars {
  explicit FixtureVars(rt::test::MapResolver& r) : resolver(r) {}
  rt::test::MapResolver& resolver;
  Value get(std::string_view name) const override {
    auto it = resolver.vars.find(rt::ascii_lower(name));
    return it == resolver.vars.end() ? Value() : it->second;
  }
  void set(std::string_view name, Value value) override {
    resolver.vars[rt::ascii_lower(name)] = std::move(value);
  }
};

// A grid refreshing its view with drqry while it holds an edited row: the change is committed
// by force (and shown) before the requery, which then reads the other station's rows too.
TEST_F(MariaDbViewOpeners, RqryOfAReusedAliasSettlesItsPendingChangesFirst) {
  FixtureVars vars(vars_);
  Commits commits(session_, messages_, vars, true);
  view_openers_.set_settle([&](std::string_view alias) { return commits.settle(alias); });
  ASSERT_TRUE(openers_.dcu("valuta", "valuta", "valuta"));
  rt::WorkArea* a = session_.area("valuta");
  ASSERT_TRUE(a->seek(Value::character("USD")).value());
  ASSERT_TRUE(a->replace({{"curs", Value::numeric(rt::Decimal::parse("4.5").value())}}));
  link_.exec("UPDATE VALUTA SET roun = 0.05 WHERE vta = 'USD'");
  insert("VALUTA", {{"vta", "'RON'"}, {"curs", "1"}, {"roun", "0.01"}});

  auto d = drqry(openers_, session_, "valuta");
  ASSERT_TRUE(d) << d.error().message;
  EXPECT_EQ(d->letter, 's');
  EXPECT_EQ(link_.rows("SELECT curs FROM VALUTA WHERE vta='USD'")[0][0], "4.5000");
  EXPECT_EQ(count("VALUTA"), 4u);
  EXPECT_FALSE(session_.area("valuta")->has_changes());
  EXPECT_EQ(messages_.texts("msgbox"), (std::vector<std::string>{"CURS"}));
}

// An order the view's cursor lacks fails the open, newly or under a second alias, and leaves
// no alias behind that the next call would take as already open; the caller's area is
// selected again.
TEST_F(MariaDbViewOpeners, AFailedOpenLeavesNoViewCursorBehind) {
  ASSERT_TRUE(openers_.dcu("valuta", "valuta", "valuta"));
  const int caller = session_.selected();
  for (const char* al : {"tran", "valuta2"}) {
    SCOPED_TRACE(al);
    const char* db = std::string_view(al) == "tran" ? "tran" : "valuta";
    auto r = openers_.dcu(db, al, "nosuchtag");
    EXPECT_FALSE(r);
    EXPECT_EQ(session_.area(al), nullptr);
    EXPECT_EQ(session_.selected(), caller);
    auto again = openers_.dcu(db, al, "");
    ASSERT_TRUE(again) << again.error().message;
    EXPECT_NE(again->letter, 's');
    ASSERT_TRUE(session_.select(caller));
  }
}

// The view's columns changed on the server since the first alias read it: the second alias
// cannot share its rows, and the failed open leaves no half-filled cursor behind.
TEST_F(MariaDbViewOpeners, AnOpenAgainThatCannotShareTheRowsLeavesNoAliasBehind) {
  ASSERT_TRUE(openers_.dcu("tran", "tran"));
  const int caller = session_.selected();
  link_.exec("ALTER TABLE tran ADD COLUMN extra INT");
  auto r = openers_.dcu("tran", "tran2");
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().number, rt::err::kViewDefinitionChanged);
  EXPECT_EQ(session_.area("tran2"), nullptr);
  EXPECT_EQ(session_.selected(), caller);
}

// Every field of a new view is updatable but the ones marked not updatable; a key field is
// updatable even when marked so; each names its server column.
TEST_F(MariaDbViewOpeners, ANewViewUpdatesEveryFieldButTheFixedOnesAndAlwaysItsKeys) {
  auto fixed = [](const char* name, bool noupdate) {
    lib::DB_FIELD f = lib::DB_FIELD::of(name, 'N', 5, 0);
    f.noupdate = noupdate;
    return f;
  };
  ASSERT_TRUE(views_.create_view(
      {"fixt", {fixed("id", true), fixed("flag", true), fixed("qty", false)}, {"id"}}));
  auto v = views_.view("fixt");
  ASSERT_TRUE(v) << v.error().message;
  struct Row {
    std::string name;
    bool key, updatable;
    std::string update_name;
  };
  std::vector<Row> got;
  for (const auto& f : v->fields) got.push_back({f.name, f.key, f.updatable, f.update_name});
  const std::vector<Row> want{{"id", true, true, "fixt.id"},
                              {"flag", false, false, "fixt.flag"},
                              {"qty", false, true, "fixt.qty"}};
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(want[i].name);
    EXPECT_EQ(got[i].name, want[i].name);
    EXPECT_EQ(got[i].key, want[i].key);
    EXPECT_EQ(got[i].updatable, want[i].updatable);
    EXPECT_EQ(got[i].update_name, want[i].update_name);
  }
}

TEST_F(MariaDbViewOpeners, KindsFollowTheViewsAndTheCatalogue) {
  auto vt = sql::ViewTable{"extra", {lib::DB_FIELD::of("id", 'N', 5, 0)}, {"id"}};
  link_.exec("CREATE TABLE extra (id decimal(5,0) not null primary key)");
  link_.exec("INSERT INTO extra VALUES (1),(2)");
  ASSERT_TRUE(views_.create_view(vt));
  // A second view of the line table, named as an alias.
  auto cat = rt::dbc::read(file("vz.dbc"));
  ASSERT_TRUE(cat);
  rt::dbc::ViewEntry tranv = *cat->view("tran");
  tranv.name = "tranv";
  cat->views.push_back(tranv);
  cat->objects.clear();
  ASSERT_TRUE(rt::dbc::create(file("vz.dbc"), *cat));
  struct Row {
    const char* db;
    const char* al;
    int kind;
  } rows[] = {
      {"tran", "tran", 1}, {"tran", "x", 1},      {"fisdoc", "fisdoc", 0},
      {"extra", "e", 2},   {"fisdoc", "tran", 3}, {"nothing", "nothing", 0},
  };
  for (const Row& r : rows) EXPECT_EQ(view_openers_.kind(r.db, r.al), r.kind) << r.db << r.al;

  // Kind 2 keeps the caller's dcualldata: the condition of an unknown table is false.
  vars_.vars["dcualldata"] = Value::logical(true);
  ASSERT_TRUE(openers_.dcu("extra", "extra", ""));
  EXPECT_EQ(count("EXTRA"), 2u);
  EXPECT_FALSE(sendupd(session_, "extra").value());
  // Kind 3: the view named as the alias.
  vars_.vars["dcualldata"] = Value::logical(false);
  auto k3 = openers_.dcu("tran", "tranv", "ffn");
  ASSERT_TRUE(k3) << k3.error().message;
  EXPECT_EQ(count("TRANV"), 3u);
}

TEST_F(MariaDbViewOpeners, AReadOnlyUserNeverSendsUpdates) {
  TableOpeners readonly(session_, folders_, messages_, "_guest");
  readonly.set_views(&view_openers_);
  ASSERT_TRUE(readonly.dcu("valuta", "valuta", ""));
  EXPECT_EQ(count("VALUTA"), 3u);
  EXPECT_FALSE(sendupd(session_, "valuta").value());
}

// Views written into a container made by another program leave its other objects (tables,
// fields, indexes, relations, with their properties) as they were.
TEST_F(MariaDbViewOpeners, AViewWrittenIntoAPeerContainerKeepsItsOtherObjects) {
  TST_NEED_SHARED("peer-dbf/sampledb");
  const auto peer = tst::shared_testdata() / "peer-dbf/sampledb";
  for (const auto& [from, to] : {std::pair{".DBC", ".dbc"}, {".DCT", ".dct"}, {".DCX", ".dcx"}})
    std::filesystem::copy_file(peer / (std::string("SAMPLE-DB-TEST") + from),
                               file(std::string("peer") + to));
  auto before = rt::dbc::read(file("peer.dbc"));
  ASSERT_TRUE(before) << before.error().message;
  ASSERT_FALSE(before->relations.empty());
  sql::FirmViews views{session_, sqs_, file("peer.dbc")};
  auto made = views.create_view(tables_["tran"]);
  ASSERT_TRUE(made) << made.error().message;
  EXPECT_TRUE(*made);
  ASSERT_TRUE(views.set_update_mode("tran", true, true));
  auto after = rt::dbc::read(file("peer.dbc"));
  ASSERT_TRUE(after) << after.error().message;
  EXPECT_EQ(after->relations.size(), before->relations.size());
  for (const rt::dbc::Object& o : before->objects) {
    bool kept = false;
    for (const rt::dbc::Object& n : after->objects)
      kept = kept || (n.type == o.type && n.name == o.name &&
                      n.properties.encode() == o.properties.encode());
    EXPECT_TRUE(kept) << o.type << " " << o.name;
  }
  auto v = views.view("tran");
  ASSERT_TRUE(v) << v.error().message;
  EXPECT_TRUE(v->send_updates);
  EXPECT_EQ(v->where_type, rt::dbc::WhereType::Key);
}

TEST_F(MariaDbViewOpeners, AnExistingViewIsKept) {
  auto again = views_.create_view(tables_["tran"]);
  ASSERT_TRUE(again);
  EXPECT_FALSE(*again);
  auto v = views_.view("tran");
  ASSERT_TRUE(v);
  EXPECT_EQ(v->tables, "tran");
  std::vector<std::string> keys;
  for (const auto& f : v->fields)
    if (f.key) keys.push_back(f.name);
  EXPECT_EQ(keys, (std::vector<std::string>{"fetr", "fldo", "nrdo", "no"}));
  std::map<std::string, std::string> types;
  for (const auto& f : v->fields) types[f.name] = f.data_type;
  EXPECT_EQ(types["fetr"], "C(2)");
  EXPECT_EQ(types["cant"], "N(11,3)");
  EXPECT_EQ(types["dflag"], "L");
  EXPECT_EQ(types["no"], "I");
}

}  // namespace
}  // namespace data
