/*
 * Checks both forms of creaview. The tests on a temporary folder call the path form and read the
 * container back to compare views, fields and bytes. The tests named MariaDb create tables in a
 * scratch database, so that real column descriptions pass through query_columns into the stored
 * view, and one of them opens the result through FirmViews. A shared table model and column list
 * describe fisdoc from the catalogue's side and from the server's.
 */
#include "data/sql/views/creaview.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "data/sql/connection/handles.h"
#include "data/sql/views/firm_views.h"
#include "data/sql/views/schemafrom.h"
#include "lib/messages/scripted_messages.h"
#include "runtime/dbc/container.h"
#include "runtime/expr/test_resolver.h"
#include "testing/mariadb.h"
#include "testing/temp_dir.h"

namespace sql {
namespace {

using rt::odbc::Column;

// Held in a static because Vztru::create is given its address. The two l(1) fields of fisdoc,
// tampon and vali, are the ones expected to turn logical.
const std::vector<TableDef>& model() {
  static const std::vector<TableDef> defs = {
      {.name = "fisdoc", .fields = {{"fetr c(2), nrdo n(7.0), tampon l(1), data d(8), vali l(1)"}}},
      {.name = "arhi", .fields = {{"luna n(2.0)"}}},
  };
  return defs;
}

// Differs from the model in two ways the test relies on: NRDO is in upper case and must be stored
// as nrdo, and suma is unknown to the catalogue, so its N(14,4) can come only from here.
std::vector<Column> fisdoc_columns() {
  return {{.name = "fetr", .type = rt::Type::Character, .width = 2},
          {.name = "NRDO", .type = rt::Type::Numeric, .width = 7},
          {.name = "tampon", .type = rt::Type::Integer},
          {.name = "data", .type = rt::Type::Date},
          {.name = "vali", .type = rt::Type::Integer},
          {.name = "suma", .type = rt::Type::Numeric, .width = 14, .decimals = 4}};
}

std::string bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// No container exists at dbc() until a test or creaview creates one, which lets the tests cover
// both the missing and the existing file.
class Creaview : public tst::TempDirTest {
 protected:
  std::string dbc() const { return file("vz.dbc"); }
  rt::dbc::Catalogue read() const {
    // A failed read is reported and answered with an empty catalogue, so the caller's next null
    // check stops the test.
    auto c = rt::dbc::read(dbc());
    EXPECT_TRUE(c) << (c ? "" : c.error().message);
    return c ? *c : rt::dbc::Catalogue{};
  }
};

// The container starts with a connection, a view and a table, so creaview takes the put_view path
// and all three must still be there afterwards. No columns are given, so the new view holds just
// activ and blocat, the space after the comma trimmed away.
TEST_F(Creaview, AddsTheRemoteViewBesideWhatTheContainerHolds) {
  rt::dbc::Catalogue start;
  rt::dbc::ConnectionEntry cn;
  cn.name = "cn1";
  cn.connect_string = "DSN=firma";
  start.connections.push_back(cn);
  rt::dbc::ViewEntry stoc;
  stoc.name = "stoc";
  stoc.sql = "SELECT * FROM stoc";
  stoc.remote = true;
  stoc.connection = "cn1";
  start.views.push_back(stoc);
  rt::dbc::TableEntry local;
  local.name = "arhi";
  local.path = "arhi.dbf";
  local.fields = {"luna"};
  start.tables.push_back(local);
  ASSERT_TRUE(rt::dbc::create(dbc(), start));

  auto made = creaview(dbc(), {.view = "vmsc",
                               .connection = "cn2",
                               .sql = "SELECT * FROM mscanners WHERE ?dcualldata",
                               .logicals = "activ, blocat"});
  ASSERT_TRUE(made) << made.error().message;
  EXPECT_TRUE(*made);

  const rt::dbc::Catalogue c = read();
  ASSERT_NE(c.view("stoc"), nullptr);
  ASSERT_NE(c.connection("cn1"), nullptr);
  ASSERT_NE(c.table("arhi"), nullptr);
  EXPECT_EQ(c.table("arhi")->fields, std::vector<std::string>{"luna"});
  const rt::dbc::ViewEntry* v = c.view("VMSC");
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->sql, "SELECT * FROM mscanners WHERE ?dcualldata");
  EXPECT_TRUE(v->remote);
  EXPECT_EQ(v->connection, "cn2");
  ASSERT_EQ(v->fields.size(), 2u);
  EXPECT_EQ(v->fields[0].name, "activ");
  EXPECT_EQ(v->fields[0].data_type, "L");
  EXPECT_EQ(v->fields[1].name, "blocat");
  EXPECT_EQ(v->fields[1].data_type, "L");
}

TEST_F(Creaview, TypesEveryColumnAndTheCatalogueLogicalsAndChangesNothingTheSecondTime) {
  auto cat = Vztru::create({.definitions = &model()});
  ASSERT_TRUE(cat) << cat.error().message;
  // The file is missing, so this call goes through create. FISDOC starts with a capital and so
  // names the catalogue table, whose L fields override the Integer type of tampon and vali.
  auto made = creaview(dbc(),
                       {.view = "fisdoc",
                        .sql = "SELECT * FROM fisdoc",
                        .logicals = "FISDOC",
                        .columns = fisdoc_columns()},
                       &*cat);
  ASSERT_TRUE(made) << made.error().message;
  EXPECT_TRUE(*made);
  const rt::dbc::Catalogue c = read();
  const rt::dbc::ViewEntry* v = c.view("fisdoc");
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->connection, "cn1");
  std::vector<std::pair<std::string, std::string>> got;
  for (const auto& f : v->fields) got.emplace_back(f.name, f.data_type);
  const std::vector<std::pair<std::string, std::string>> want = {
      {"fetr", "C(2)"}, {"nrdo", "N(7,0)"}, {"tampon", "L"},
      {"data", "D"},    {"vali", "L"},      {"suma", "N(14,4)"}};
  EXPECT_EQ(got, want);

  // Comparing bytes also catches a change elsewhere in the container than in this view.
  const std::string before = bytes(dbc());
  // Name case, connection, query and logicals all differ, yet they pass the checks (fetr is a real
  // column), so the call gets as far as finding fisdoc and returns false.
  auto again = creaview(dbc(),
                        {.view = "FISDOC",
                         .connection = "cn9",
                         .sql = "SELECT 1",
                         .logicals = "fetr",
                         .columns = fisdoc_columns()},
                        &*cat);
  ASSERT_TRUE(again) << again.error().message;
  EXPECT_FALSE(*again);
  EXPECT_EQ(bytes(dbc()), before);
  const rt::dbc::Catalogue after = read();
  ASSERT_NE(after.view("fisdoc"), nullptr);
  EXPECT_EQ(after.view("fisdoc")->sql, "SELECT * FROM fisdoc");
}

TEST_F(Creaview, RefusesNamesThatAreNotNamesAndWritesNothing) {
  auto cat = Vztru::create({.definitions = &model()});
  ASSERT_TRUE(cat) << cat.error().message;
  // The rows reach different checks: "b c" fails as the second list item, NOPE at the catalogue
  // lookup because of its capital, gone only when compared with the columns, and "a b" as a column
  // name.
  struct Row {
    ViewSpec spec;
    int error;
  } rows[] = {
      {{.view = "v1;drop", .sql = "SELECT 1"}, rt::err::kSyntax},
      {{.view = "", .sql = "SELECT 1"}, rt::err::kSyntax},
      {{.view = "v1", .connection = "cn1 x", .sql = "SELECT 1"}, rt::err::kSyntax},
      {{.view = "v1", .sql = "SELECT 1", .logicals = "a,b c"}, rt::err::kSyntax},
      {{.view = "v1", .sql = "SELECT 1", .logicals = "NOPE"}, rt::err::kFileNotFound},
      {{.view = "v1",
        .sql = "SELECT * FROM fisdoc",
        .logicals = "tampon,gone",
        .columns = fisdoc_columns()},
       rt::err::kFieldNotFound},
      {{.view = "v1",
        .sql = "SELECT 1 AS `a b`",
        .columns = {{.name = "a b", .type = rt::Type::Integer}}},
       rt::err::kSyntax},
  };
  for (const Row& r : rows) {
    auto made = creaview(dbc(), r.spec, &*cat);
    ASSERT_FALSE(made) << r.spec.view << " " << r.spec.logicals;
    EXPECT_EQ(made.error().number, r.error) << made.error().message;
    EXPECT_FALSE(std::filesystem::exists(dbc())) << r.spec.view;
  }
}

TEST(MariaDbCreaview, TheServerDescribesTheColumnsOfAMissingViewOnly) {
  tst::ScratchDatabase db;
  tst::OdbcLink link(db.connection_string());
  link.exec(
      "CREATE TABLE fisdoc (fetr CHAR(2), nrdo DECIMAL(7,0), tampon TINYINT(1), data DATE, "
      "suma DECIMAL(14,4), nota TEXT, flag BIT(1))");
  link.exec("INSERT INTO fisdoc VALUES ('re', 1, 1, '2026-01-02', 1.5, 'x', 1)");
  auto cn = rt::odbc::Connection::open(db.connection_string());
  ASSERT_TRUE(cn) << cn.error().message;
  tst::TempDir dir;
  const std::string dbc = dir.file("vz.dbc");
  auto made = creaview(**cn, dbc,
                       {.view = "fisdoc",
                        .sql = "SELECT * FROM fisdoc WHERE ?dcualldata or (nrdo=?m.nrdo)",
                        .logicals = "tampon"});
  ASSERT_TRUE(made) << made.error().message;
  EXPECT_TRUE(*made);
  auto schema = schemafrom_view(dir.path().string(), "vz", "fisdoc");
  ASSERT_TRUE(schema) << schema.error().message;
  // The widths follow the server's description, not the declaration: DECIMAL(7,0) comes back as
  // N(8,0) and DECIMAL(14,4) as N(16,4). BIT(1) becomes L without being listed.
  EXPECT_EQ(*schema, "fetr C(2),nrdo N(8,0),tampon L,data D,suma N(16,4),nota M,flag L");

  // With the table gone, running its query would fail, so the success below shows that an existing
  // view is answered from the container alone.
  link.exec("DROP TABLE fisdoc");
  auto again = creaview(**cn, dbc, {.view = "FISDOC", .sql = "SELECT * FROM fisdoc"});
  ASSERT_TRUE(again) << again.error().message;
  EXPECT_FALSE(*again);

  // A name the container lacks does need the query, whose failure must leave no view behind.
  auto bad = creaview(**cn, dbc, {.view = "gone", .sql = "SELECT * FROM fisdoc"});
  EXPECT_FALSE(bad);
  auto cat = rt::dbc::read(dbc);
  ASSERT_TRUE(cat);
  EXPECT_EQ(cat->view("gone"), nullptr);
}

// activ and nivel have the same server type and only activ is listed, so a difference between them
// in the opened cursor can come only from the stored L.
TEST(MariaDbCreaview, TheMarkedFlagsOfAViewOpenAsLogicalFields) {
  tst::ScratchDatabase db;
  tst::OdbcLink link(db.connection_string());
  link.exec("CREATE TABLE mscanners (cod CHAR(4), activ TINYINT(1), nivel TINYINT(1))");
  link.exec("INSERT INTO mscanners VALUES ('s1', 1, 3)");
  tst::TempDir dir;
  Handles handles;
  lib::ScriptedMessages messages;
  // FirmViews keeps references to the session and the SQS, so both are declared before it and
  // outlive it; vars likewise precedes the session that uses it as outer resolver.
  rt::test::MapResolver vars;
  rt::Session session;
  session.set_outer(&vars);
  SQS sqs{handles, messages, {db.connection_string(), db.name()}, true};
  ASSERT_NE(sqs.connection(), nullptr);
  FirmViews views{session, sqs, dir.file("vz.dbc")};
  auto made = creaview(*sqs.connection(), views.dbc_path(),
                       {.view = "vmsc", .sql = "SELECT * FROM mscanners", .logicals = "activ"});
  ASSERT_TRUE(made) << made.error().message;

  auto cursor = views.open("vmsc", "vmsc", {});
  ASSERT_TRUE(cursor) << cursor.error().message;
  rt::WorkArea* a = session.area("vmsc");
  ASSERT_NE(a, nullptr);
  const auto fields = a->afields();
  auto activ = a->field_index("activ");
  auto nivel = a->field_index("nivel");
  ASSERT_TRUE(activ && nivel);
  EXPECT_EQ(fields[*activ].type, 'L');
  EXPECT_NE(fields[*nivel].type, 'L') << "an unmarked flag stays a number";
}

}  // namespace
}  // namespace sql
