/*
 * Runs ServerTable against a MariaDB scratch database and checks both the log lines and what the
 * server then holds. The fixture builds the catalogue with a server profile, while local() makes
 * and fills the table that c2sq copies from. Each test takes a ServerTable for one catalogue
 * entry, runs it once or through successive instances, and reads the result back over a separate
 * link. The cases cover a new table, line numbering on InnoDB, a move from MyISAM, the alignment
 * of an existing table and a table without a primary tag.
 */
#include "data/sql/structure_update/c2sq.h"

#include <gtest/gtest.h>

#include "data/sql/catalogue/vztru.h"
#include "data/sql/data_model/local_table.h"
#include "data/sql/data_model/table_groups.h"
#include "data/sql/data_model/test_profiles.h"
#include "lib/messages/scripted_messages.h"
#include "runtime/expr/test_resolver.h"
#include "testing/mariadb.h"
#include "testing/temp_dir.h"

namespace sql {
namespace {

using rt::Value;

Profile server_profile() {
  Profile p;
  p.server = true;
  return p;
}

// Wrapping the log and the line in CR LF makes the first and last lines match too and demands a
// whole line. A plain search for "-ix [No]" would also accept "-ix [No] FAIL" with its error.
bool has_line(const std::string& log, const std::string& line) {
  return ("\r\n" + log + "\r\n").find("\r\n" + line + "\r\n") != std::string::npos;
}

class MariaDbC2sq : public tst::TempDirTest {
 protected:
  void SetUp() override {
    session_.set_outer(&vars_);
    auto v = Vztru::create({.profile = server_profile(),
                            .macros = test::macros_for(server_profile()),
                            .server = ServerLink{"vz", db_.name(), db_.connection_string()}});
    ASSERT_TRUE(v) << v.error().message;
    vztru_.emplace(std::move(v).value());
    views_.set_logicals(catalogue_logicals(*vztru_));
  }

  // The local table as the firm has it on local tables, open as _<table>, with rows.
  void local(const char* table, const std::vector<rt::NameValues>& rows) {
    const TableDef* def = find_any_table(table);
    ASSERT_NE(def, nullptr);
    // The default profile differs from server_profile(), so the local table is built separately
    // from the server catalogue's definition.
    const Profile local_profile;
    ASSERT_TRUE(create_local_table(session_, *def, local_profile, test::macros_for(local_profile),
                                   dir().string()));
    rt::UseOptions o;
    o.alias = "_" + std::string(def->name);
    o.in = 0;
    auto a = session_.use((dir() / local_file_name(*def)).string(), o);
    ASSERT_TRUE(a) << a.error().message;
    for (const rt::NameValues& r : rows) {
      ASSERT_TRUE((*a)->append_blank());
      ASSERT_TRUE((*a)->replace(r));
    }
  }

  // The returned object refers to the catalogue, sqs_ and views_ of the fixture, so it must not
  // outlive the test.
  ServerTable table(const char* key) {
    const VZ_ACTSTRU* t = vztru_->get(key);
    EXPECT_NE(t, nullptr) << key;
    return ServerTable(*t, env_, sqs_, views_);
  }

  std::vector<std::vector<std::string>> rows(const std::string& sql) { return link_.rows(sql); }

  // The order of the members matters: they are built from top to bottom and destroyed in reverse.
  // db_ supplies the connection string to link_ and sqs_, and session_, messages_ and sqs_ must
  // exist before views_ and env_ refer to them.
  tst::ScratchDatabase db_;
  tst::OdbcLink link_{db_.connection_string()};
  Handles handles_;
  lib::ScriptedMessages messages_;
  rt::test::MapResolver vars_;
  rt::Session session_;
  SQS sqs_{handles_, messages_, {db_.connection_string(), db_.name()}, true};
  FirmViews views_{session_, sqs_, file("vz.dbc")};
  CommandEnv env_{session_, messages_, file("vz.dbc")};
  std::optional<Vztru> vztru_;
};

// The line number no is left out, because the server or the copy has to assign it.
rt::NameValues line(const char* kind, int nrdo, int artnr) {
  return {{"fetr", Value::character(kind)},
          {"fldo", Value::character("01")},
          {"nrdo", Value::numeric(rt::Decimal(nrdo))},
          {"artnr", Value::numeric(rt::Decimal(artnr))},
          {"cant", Value::numeric(rt::Decimal(2))}};
}

// The heading shows 4, the local record count before filtering, but only 3 rows arrive: the tsi
// line is skipped. The kind ies is cut to two letters and reaches the server as ie.
TEST_F(MariaDbC2sq, ALineTableIsCreatedWithItsKeysAndLosesTheReceivingTransferHalves) {
  local("tran", {line("in", 7, 1), line("in", 7, 2), line("tsi", 8, 3), line("ies", 9, 4)});
  ServerTable t = table("TRAN");
  t.c2sq(C2sqRun{}, 12);
  const std::string& log = t.clog();
  EXPECT_EQ(log.substr(0, log.find("\r\n")), "  -> 12.TRAN [4]:  crea table .") << log;
  for (const char* tag : {"alp", "fetr", "ffn"})
    EXPECT_NE(log.find(fmt::format(":   +ix [{}] .", tag)), std::string::npos) << tag << log;
  EXPECT_NE(log.find(": 3 records added ("), std::string::npos) << log;
  EXPECT_TRUE(log.ends_with("\r\n     -<")) << log;
  // add_keys left the auto-increment column out of this list, although it is part of the server's
  // primary key; the view's keys, checked below, do include it.
  EXPECT_EQ(t.cpkeys(), "fetr,fldo,nrdo");

  EXPECT_EQ(rows("select fetr, nrdo, artnr, cant from tran order by nrdo, artnr"),
            (std::vector<std::vector<std::string>>{
                {"in", "7", "1", "2.000"}, {"in", "7", "2", "2.000"}, {"ie", "9", "4", "2.000"}}));
  // One row is counted for each column of the primary key, so 4 stands for fetr, fldo, nrdo and
  // no.
  EXPECT_EQ(rows("select count(*) from information_schema.statistics where "
                 "table_schema=database() and table_name='tran' and index_name='PRIMARY'")[0][0],
            "4");
  // The view keeps its settings: no updates sent until an opener asks, key fields only.
  auto v = views_.view("tran");
  ASSERT_TRUE(v) << v.error().message;
  EXPECT_FALSE(v->send_updates);
  EXPECT_EQ(v->where_type, rt::dbc::WhereType::Key);
  std::vector<std::string> keys;
  for (const auto& f : v->fields)
    if (f.key) keys.push_back(f.name);
  EXPECT_EQ(keys, (std::vector<std::string>{"fetr", "fldo", "nrdo", "no"}));
}

std::string engine_of(tst::OdbcLink& link, const char* table) {
  return link.rows(std::string("select engine from information_schema.tables where "
                               "table_schema=database() and table_name='") +
                   table + "'")[0][0];
}

// The receiving halves are on InnoDB, their line number still counted within the document:
// the copy numbers the rows it sends, and lines of two documents share numbers.
TEST_F(MariaDbC2sq, TheReceivingHalvesNumberTheirLinesWithinTheDocument) {
  // Document 7 has two lines and document 8 one. Counting within the document gives 8 the number
  // 1; counting across the table would give it 3.
  local("tran_tsi", {line("ts", 7, 1), line("ts", 7, 2), line("ts", 8, 3)});
  ServerTable t = table("TRAN_TSI");
  t.c2sq(C2sqRun{}, 1);
  EXPECT_TRUE(has_line(t.clog(), "-ix [No]")) << t.clog();
  EXPECT_EQ(engine_of(link_, "tran_tsi"), "InnoDB");
  EXPECT_EQ(rows("select nrdo, no from tran_tsi order by nrdo, no"),
            (std::vector<std::vector<std::string>>{{"7", "1"}, {"7", "2"}, {"8", "1"}}));
}

// A firm whose receiving halves are still on MyISAM (line numbers with no key of their own)
// gets the table moved to InnoDB by the structure update, its rows as they were; a second copy
// numbers after the lines already there.
TEST_F(MariaDbC2sq, AnExistingMyisamTableOfReceivingHalvesMovesToInnodb) {
  // NO is only the last column of the primary key here, so the move to InnoDB succeeds only if a
  // key beginning with it is added as well.
  link_.exec(
      "create table tran_tsi (fetr char(3) binary not null, fldo char(2) binary not null, "
      "nrdo decimal(7,0) not null, artnr decimal(8,0) not null, cant decimal(11,3) not null, "
      "NO int(4) not null auto_increment, primary key (fetr, fldo, nrdo, NO)) engine=MyISAM");
  link_.exec(
      "insert into tran_tsi (fetr, fldo, nrdo, artnr, cant) values ('ts', '01', 7, 1, 2), "
      "('ts', '01', 7, 2, 2), ('ts', '01', 8, 3, 2)");
  local("tran_tsi", {line("ts", 7, 4), line("ts", 9, 5)});
  ServerTable t = table("TRAN_TSI");
  t.c2sq(C2sqRun{}, 1);
  EXPECT_TRUE(has_line(t.clog(), "     engine InnoDB .")) << t.clog();
  EXPECT_EQ(engine_of(link_, "tran_tsi"), "InnoDB");
  EXPECT_EQ(
      rows("select nrdo, artnr, no from tran_tsi order by nrdo, no"),
      (std::vector<std::vector<std::string>>{
          {"7", "1", "1"}, {"7", "2", "2"}, {"7", "4", "3"}, {"8", "3", "1"}, {"9", "5", "1"}}));
}

TEST_F(MariaDbC2sq, AnExistingTableIsAlignedAndItsViewKept) {
  local("VALUTA", {{{"vta", Value::character("EUR")}}, {{"vta", Value::character("USD")}}});
  ServerTable first = table("VALUTA");
  // With dois off, the table and its view are made but no row is sent, so the 2 records logged by
  // the next run come from that run alone.
  first.c2sq(C2sqRun{.dois = false}, 2);
  EXPECT_EQ(rows("select count(*) from valuta")[0][0], "0");
  EXPECT_TRUE(views_.has_view("VALUTA"));

  ServerTable again = table("VALUTA");
  again.c2sq(C2sqRun{}, 2);
  EXPECT_TRUE(has_line(again.clog(), "->  2.VALUTA")) << again.clog();
  EXPECT_TRUE(has_line(again.clog(), "     stru ok.")) << again.clog();
  EXPECT_NE(again.clog().find(": 2 records added"), std::string::npos) << again.clog();

  // A column the server lacks is added after the user agrees.
  link_.exec("alter table valuta drop column roun");
  // The answer is queued before the call, because the question comes up while sactstru1 is
  // running.
  messages_.answer(lib::kNuda_Da);
  ServerTable third = table("VALUTA");
  EXPECT_TRUE(third.sactstru1(2));
  EXPECT_TRUE(has_line(third.clog(), "           actstru ok.")) << third.clog();
  EXPECT_EQ(rows("select count(*) from information_schema.columns where table_schema=database() "
                 "and table_name='valuta' and column_name='roun'")[0][0],
            "1");
}

// The only tag is not a primary one, so add_keys leaves pkeys_ empty and pkeys_ok_ false, and
// chkdbc adds rn. The column comes last in the table and in the view, where it is the key.
TEST_F(MariaDbC2sq, ATableWithoutAPrimaryTagGetsARowNumberAsItsKey) {
  static const std::vector<TableDef> defs = {
      {.name = "jurnal", .fields = {{"text C(20.0)"}}, .tags = {{.name = "text", .expr = "text"}}}};
  auto v = Vztru::create({.profile = server_profile(),
                          .server = ServerLink{"vz", db_.name(), db_.connection_string()},
                          .nofill = true,
                          .definitions = &defs});
  ASSERT_TRUE(v);
  ASSERT_TRUE(v->fill("jurnal"));
  ServerTable t(*v->get("JURNAL"), env_, sqs_, views_);
  t.c2sq(C2sqRun{.dois = false}, 3);
  EXPECT_EQ(rows("select lower(column_name) from information_schema.columns where "
                 "table_schema=database() and table_name='jurnal' order by ordinal_position"),
            (std::vector<std::vector<std::string>>{{"text"}, {"rn"}}));
  auto view = views_.view("jurnal");
  ASSERT_TRUE(view);
  ASSERT_FALSE(view->fields.empty());
  EXPECT_EQ(view->fields.back().name, "rn");
  EXPECT_TRUE(view->fields.back().key);
}

}  // namespace
}  // namespace sql
