/*
 * Runs the whole structure update against a scratch MariaDB database and a temporary data folder,
 * then reads the outcome back through a separate ODBC link. The fixture builds a server catalogue
 * and can fill local tables as a firm without a server would have them. The one test runs the
 * update twice: first with every switch on, checking tables, rows, log and container, then with
 * the database kept and the row copy off. The second half therefore relies on what the first left
 * behind.
 */
#include "data/sql/actstru_w.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "data/sql/local_table.h"
#include "data/sql/table_groups.h"
#include "data/sql/test_profiles.h"
#include "runtime/dbc/container.h"
#include "runtime/expr/test_resolver.h"
#include "testing/mariadb.h"
#include "testing/temp_dir.h"
#include "ui/messages/scripted_messages.h"

namespace sql {
namespace {

using rt::Value;

// Binary reading keeps "\r\n" intact, so the log file can be compared byte for byte with the
// returned log.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class MariaDbActstruW : public tst::TempDirTest {
 protected:
  void SetUp() override {
    // The resolver is set before any table work, and actstru_w passes this session's outer
    // resolver on to the session of each table.
    session_.set_outer(&vars_);
    std::filesystem::create_directories(dir() / "data");
    std::filesystem::create_directories(dir() / "firm");
    Profile p;
    p.server = true;
    auto v = Vztru::create({.profile = p,
                            .macros = test::macros_for(p),
                            .server = ServerLink{"vz", db_.name(), db_.connection_string()}});
    ASSERT_TRUE(v) << v.error().message;
    vztru_.emplace(std::move(v).value());
  }

  // A table of the fixture folder as the firm had it on local tables.
  void fixture(const char* table, const std::vector<rt::NameValues>& rows) {
    const TableDef* def = find_any_table(table);
    ASSERT_NE(def, nullptr);
    // A default profile stands for local tables, in contrast to the server profile in SetUp, so
    // the file has the structure it had before the move to the server.
    const Profile local;
    ASSERT_TRUE(create_local_table(session_, *def, local, test::macros_for(local), dpath()));
    rt::UseOptions o;
    o.alias = "fx";
    o.in = 0;
    auto a = session_.use(dpath() + local_file_name(*def), o);
    ASSERT_TRUE(a) << a.error().message;
    for (const rt::NameValues& r : rows) {
      ASSERT_TRUE((*a)->append_blank());
      ASSERT_TRUE((*a)->replace(r));
    }
    // Closed again so that the update can open the file itself in its own sessions.
    ASSERT_TRUE(session_.close("fx"));
  }

  // The trailing separator is required, as actstru_w appends file names directly to this path.
  std::string dpath() const { return (dir() / "data").string() + "/"; }
  std::string cell(const std::string& sql) {
    auto rows = link_.rows(sql);
    // The marker tells a missing row from a cell that is an empty text.
    return rows.empty() || rows[0].empty() ? "<none>" : rows[0][0];
  }

  // Declaration order matters: members are built from top to bottom, and link_ and sqs_ read the
  // connection data of db_, while sqs_ also takes handles_ and messages_. The catalogue is
  // optional because SetUp can build it only after the profile is filled.
  tst::ScratchDatabase db_;
  tst::OdbcLink link_{db_.connection_string()};
  Handles handles_;
  ui::ScriptedMessages messages_;
  rt::test::MapResolver vars_;
  rt::Session session_;
  SQS sqs_{handles_, messages_, {db_.connection_string(), db_.name()}, true};
  std::optional<Vztru> vztru_;
};

rt::NameValues line(const char* kind, int nrdo, int artnr) {
  return {{"fetr", Value::character(kind)},
          {"fldo", Value::character("01")},
          {"nrdo", Value::numeric(rt::Decimal(nrdo))},
          {"artnr", Value::numeric(rt::Decimal(artnr))}};
}

TEST_F(MariaDbActstruW, AnEmptyDatabaseGetsEveryTableWithItsKeysAndTheFixtureRows) {
  // Of the four lines, the "tsi" one must end up in tran_tsi as "ts". The other three stay in
  // tran, where "ies" arrives as "ie".
  fixture("tran", {line("in", 1, 10), line("in", 1, 11), line("tsi", 2, 12), line("ies", 3, 13)});
  // The second row leaves curs unset, so a row with a blank number has to pass the copy too.
  fixture("VALUTA", {{{"vta", Value::character("EUR")}, {"curs", Value::numeric(rt::Decimal(5))}},
                     {{"vta", Value::character("USD")}}});
  const ActstruWEnv env{.session = session_,
                        .messages = messages_,
                        .sqs = &sqs_,
                        .catalogue = *vztru_,
                        .dpath = dpath(),
                        .ppath = (dir() / "firm").string() + "/"};
  const ActstruWResult r = actstru_w(env);
  EXPECT_EQ(r.chkdb, kChkdbCreated);

  // Every catalogue table on the server, the lines with their primary key.
  EXPECT_EQ(cell("select count(*) from information_schema.tables where table_schema=database()"),
            std::to_string(vztru_->count()));
  // The statistics view holds one row per column of an index, so 4 means a primary key over four
  // columns.
  EXPECT_EQ(cell("select count(*) from information_schema.statistics where "
                 "table_schema=database() and table_name='tran' and index_name='PRIMARY'"),
            "4");
  // The lines without the receiving transfer halves, which went to tran_tsi.
  EXPECT_EQ(link_.rows("select fetr, nrdo, artnr from tran order by nrdo, artnr"),
            (std::vector<std::vector<std::string>>{
                {"in", "1", "10"}, {"in", "1", "11"}, {"ie", "3", "13"}}));
  EXPECT_EQ(link_.rows("select fetr, nrdo, artnr, no from tran_tsi"),
            (std::vector<std::vector<std::string>>{{"ts", "2", "12", "1"}}));
  EXPECT_EQ(cell("select column_type from information_schema.columns where "
                 "table_schema=database() and table_name='tran_tsi' and column_name='no'"),
            "int(4)");
  EXPECT_EQ(cell("select group_concat(vta order by vta) from valuta"), "EUR,USD");

  // The log: one block per table, in catalogue order, also in the data folder's log file.
  size_t at = 0;
  // Each search starts at the previous hit, so a block that stands too early in the log is not
  // found and the order is proved as well. The number is padded to three places, as in "  ->
  // 13.TRAN [".
  int number = 0;
  for (const VZ_ACTSTRU& t : vztru_->items()) {
    const std::string head = fmt::format("  ->{:>3}.{} [", ++number, rt::ascii_upper(t.table));
    const size_t found = r.log.find(head, at);
    ASSERT_NE(found, std::string::npos) << head;
    at = found;
  }
  EXPECT_NE(r.log.find("  -> 13.TRAN [4]:  crea table ."), std::string::npos) << r.log;
  // Three, not four, because the transfer line is not among the rows copied to tran.
  EXPECT_NE(r.log.find(": 3 records added ("), std::string::npos);
  // Equality holds only for the first run in a fresh folder, since the file is appended to.
  EXPECT_EQ(read_file(dpath() + "actstru_w.log.txt"), r.log + "\r\n");

  // The container: a view of every table, and the named connection without its password.
  auto cat = rt::dbc::read(dpath() + "vz.dbc");
  ASSERT_TRUE(cat) << cat.error().message;
  for (const VZ_ACTSTRU& t : vztru_->items()) EXPECT_NE(cat->view(t.table), nullptr) << t.table;
  const rt::dbc::ConnectionEntry* cn = cat->connection("cn1");
  ASSERT_NE(cn, nullptr);
  const std::string cs = db_.connection_string();
  // Searched in upper case so that any spelling of the key is found; the position also fits the
  // original string, whose length is the same.
  const size_t pwd = rt::ascii_upper(cs).find("PWD=");
  ASSERT_NE(pwd, std::string::npos);
  // Skips the 4 characters of "PWD=" and stops before the next semicolon: with the key at 10 and
  // the semicolon at 17, 17 - 10 - 4 leaves 3 characters. Without a semicolon the count is huge
  // and substr stops at the end of the string.
  const std::string secret = cs.substr(pwd + 4, cs.find(';', pwd) - pwd - 4);
  EXPECT_EQ(cn->connect_string.find(secret), std::string::npos);

  // A second run keeps the database and finds every table as it should be.
  messages_.answer(ui::kNuda_Nu);
  // With dois off no rows are copied, so the count of 3 below shows that the rows of the first run
  // are still there.
  const ActstruWResult again = actstru_w(env, {.dois = false});
  EXPECT_EQ(again.chkdb, kChkdbKept);
  EXPECT_NE(again.log.find("->  2.LPK\r\n     stru ok."), std::string::npos) << again.log;
  EXPECT_EQ(cell("select count(*) from tran"), "3");
}

}  // namespace
}  // namespace sql
