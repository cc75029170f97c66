/*
 * Runs the centraliser's figures, the closing of a period and the copying of tables against a real
 * test server. A fixture fills a fresh firm with a handful of documents whose totals can be worked
 * out by hand, and the tests read them back through a movement source or look at the stored flags
 * and closed date by SQL. A second fixture builds on the first, adds enough lines to pass the
 * copying limit and compares the copies' figures with the same expected totals. The figures must
 * be loaded before a recalculation, because the recalculation takes its period from them.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "data/sql/connection/sqs.h"
#include "data/sql/routines/test_server_firm.h"
#include "lib/messages/scripted_messages.h"
#include "stockreports/movement_totals/centraliser_clone.h"
#include "stockreports/movement_totals/movement_totals.h"
#include "stockreports/movement_totals/period_close.h"
#include "testing/temp_dir.h"

namespace stock {
namespace {

rt::Date day(int y, int m, int d) { return *rt::Date::from_ymd(y, m, d); }
rt::Decimal dec(const char* s) { return *rt::Decimal::parse(s); }

// The firm's database on the test server: stock of 40 x 2.50 now and 20 x 2.50 at the start, a
// receipt of 30, a sale of 10, a removed sale and a transfer whose receiving half is in
// tran_tsi, all of January 2026.
class MariaDbCentraliser : public ::testing::Test {
 protected:
  void SetUp() override {
    // Only the columns the centraliser reads; the others take their blanks.
    firm_.exec("set sql_mode = ''");
    firm_.exec("insert into stoc (artnr, lp, prun, stoc) values (1, 1, 2.50, 40)");
    firm_.exec("insert into kstoc (artnr, lp, prun, stoc) values (1, 1, 2.50, 20)");
    // The zero date stands for "no closed period" and is read back as an empty date. The blank
    // sql_mode set above lets the server accept it.
    firm_.exec("insert into intrfac (idata) values ('0000-00-00')");
    firm_.header("re", "NR", 1, "2026-01-05");
    line("re", "NR", 1, "30");
    firm_.header("va", "FA", 1, "2026-01-10");
    line("va", "FA", 1, "10");
    firm_.header("VA", "FA", 2, "2026-01-12");
    line("VA", "FA", 2, "99");
    firm_.header("ts", "TR", 1, "2026-01-20");
    line("ts", "TR", 1, "4");
    // The same 4 x 2.50 goes into tran as issued and into tran_tsi as received, so the transfer
    // adds 10 to both sides and its difference is 0.
    line("ts", "TR", 1, "4", "tran_tsi");
  }

  // Adds a line of article 1 at 2.50, numbered by a counter that runs through both tables, so no
  // two lines of a test share a number.
  void line(const char* fetr, const char* fldo, int nrdo, const char* cant,
            const std::string& table = "tran") {
    sql::test::Line l;
    l.fetr = fetr;
    l.fldo = fldo;
    l.nrdo = nrdo;
    l.no = ++no_;
    l.artnr = 1;
    l.cant = cant;
    l.prun = "2.50";
    std::string s = sql::test::ServerFirm::line_sql(l, false);
    // The statement is built for tran and redirected by replacing the ten characters "into tran ".
    // The closing blank makes the match end at the table's name; if the text were absent, replace
    // would throw.
    s.replace(s.find("into tran "), 10, "into " + table + " ");
    firm_.exec(s);
  }
  // One character per header in date order: receipt, sale, removed sale, transfer. "1100"
  // therefore means that the first two are closed.
  std::string vali() {
    std::string out;
    for (const auto& r : firm_.rows("select vali from fisdoc order by data")) out += r[0];
    return out;
  }
  std::string idata() { return firm_.one("select cast(idata as char) from intrfac"); }

  sql::test::ServerFirm firm_{sql::test::server_profile(), false, false};
  int no_ = 0;
};

// Entries are 75 + 10 = 85 and issues 25 + 10 = 35, so the net turnover is 50. The computed
// initial value 100 - 50 equals the stored 50, which makes the range coherent.
TEST_F(MariaDbCentraliser, TheFiguresComeFromTheServerWithTheReceivingHalves) {
  auto src = server_movements(firm_.connection());
  auto f = centraliser_env(*src);
  ASSERT_TRUE(f) << f.error().message;
  EXPECT_EQ(f->st, dec("100"));
  EXPECT_EQ(f->kst, dec("50"));
  EXPECT_EQ(f->dat1i, day(2026, 1, 5));
  EXPECT_EQ(f->dat2i, day(2026, 1, 20));
  EXPECT_TRUE(f->idata.is_empty());
  ASSERT_TRUE(recalc(*src, *f));
  using B = CentraliserBucket;
  EXPECT_EQ(f->moved[B::re], dec("75"));
  EXPECT_EQ(f->moved[B::va], dec("25"));
  EXPECT_EQ(f->moved[B::tsout], dec("10"));
  EXPECT_EQ(f->moved[B::tsin], dec("10"));
  EXPECT_EQ(tstatus(*f), "date coerente");
  // Starting on 6 January leaves out the receipt of the 5th. The period no longer equals the full
  // range, so the title stops judging coherence.
  f->dat1 = f->dat1.plus_days(1);
  ASSERT_TRUE(recalc(*src, *f));
  EXPECT_EQ(tstatus(*f), "statistica");
}

TEST_F(MariaDbCentraliser, CloseAndReopenWriteTheFlagsAndTheClosedDateTogether) {
  PeriodCloseTarget t;
  t.server = &firm_.connection();
  // Another station changes a header's note while the close is starting: only the flags are
  // written, so the note stays.
  t.before_write = [this](int n) {
    if (n == 1) firm_.exec("update fisdoc set nota = 'ALTA' where fetr = 're'");
    return rt::Status();
  };
  ASSERT_TRUE(change_period(t, PeriodAction::close, day(2026, 1, 10)));
  EXPECT_EQ(vali(), "1100");
  EXPECT_EQ(idata(), "2026-01-10");
  EXPECT_EQ(firm_.one("select nota from fisdoc where fetr = 're'"), "ALTA");
  auto f = centraliser_env(*server_movements(firm_.connection()));
  ASSERT_TRUE(f);
  EXPECT_EQ(f->idata, day(2026, 1, 10));
  // The hook is emptied so that the reopening runs without the other station's edit.
  t.before_write = {};
  ASSERT_TRUE(change_period(t, PeriodAction::open, day(2026, 1, 10)));
  EXPECT_EQ(vali(), "0000");
  EXPECT_EQ(idata(), "0000-00-00");
}

// The hook lets the first write pass and refuses the second. The header flags written by then must
// be rolled back along with the closed date.
TEST_F(MariaDbCentraliser, AFailureBetweenTheHeadersAndTheFirmHeaderLeavesNothing) {
  PeriodCloseTarget t;
  t.server = &firm_.connection();
  t.before_write = [](int n) {
    return n == 2 ? rt::Status(rt::Error(rt::err::kRecordInUse, "scriere refuzata")) : rt::Status();
  };
  const rt::Status s = change_period(t, PeriodAction::close, day(2026, 1, 31));
  ASSERT_FALSE(s);
  EXPECT_EQ(s.error().message, std::string(kCloseFailed) + "scriere refuzata");
  EXPECT_EQ(vali(), "0000");
  EXPECT_EQ(idata(), "0000-00-00");
  // The connection is back in automatic commits: a later statement is not held open.
  EXPECT_EQ(firm_.connection().transactions(), rt::odbc::TransactionMode::Automatic);
}

}  // namespace
}  // namespace stock

namespace stock {
namespace {

// A SQL sum over no rows is NULL, so both the emptied kstoc and a period without documents check
// that the source turns it into 0.
TEST_F(MariaDbCentraliser, AnEmptyInitialStockAndNoLinesInThePeriodGiveZero) {
  firm_.exec("delete from kstoc");
  auto src = server_movements(firm_.connection());
  auto f = centraliser_env(*src);
  ASSERT_TRUE(f) << f.error().message;
  EXPECT_EQ(f->kst, dec("0"));
  f->dat1 = f->dat2 = day(2025, 1, 1);
  ASSERT_TRUE(recalc(*src, *f));
  EXPECT_EQ(f->moved.in(), dec("0"));
}

}  // namespace
}  // namespace stock

namespace stock {
namespace {

// The closed date has no row to go into here, so the close must fail as a whole: no header may
// stay flagged without a date that covers it.
TEST_F(MariaDbCentraliser, WithoutTheFirmHeaderTheCloseWritesNothing) {
  firm_.exec("delete from intrfac");
  PeriodCloseTarget t;
  t.server = &firm_.connection();
  const rt::Status s = change_period(t, PeriodAction::close, day(2026, 1, 31));
  ASSERT_FALSE(s);
  EXPECT_EQ(s.error().message, std::string(kCloseFailed) + std::string(kNoFirmHeader));
  EXPECT_EQ(vali(), "0000");
}

}  // namespace
}  // namespace stock

namespace stock {
namespace {

namespace fs = std::filesystem;

// The fixture's firm grown past 100000 lines (of no value, so the figures stay), with the test
// server's export folder for the copies.
class MariaDbCentraliserClone : public MariaDbCentraliser {
 protected:
  // The base set-up comes first because the added lines hang on its sale FA 1. A failed ASSERT
  // here keeps the test body from running.
  void SetUp() override {
    MariaDbCentraliser::SetUp();
    // Numbers start at 101, clear of those the fixture has given out. With price and quantity 0
    // the lines raise the count but move no value.
    firm_.exec(
        "insert into tran (fetr, fldo, nrdo, no, artnr, tl, lp, prun, prva, sold, tva, lot, "
        "cant) select 'va', 'FA', 1, seq + 100, 1, '', 1, 0, 0, 0, 19, '', 0 "
        "from seq_1_to_100000");
    const char* files = std::getenv("TARVEL_TEST_FILES");
    ASSERT_NE(files, nullptr) << "needs the test server's export folder";
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The test's name and the process id make the folder unique, so runs sharing the export folder
    // do not delete each other's files.
    const fs::path mine = fs::path(files) / (std::string("centraliser-") + info->name() + "-" +
                                             std::to_string(getpid()));
    fs::remove_all(mine);
    fs::create_directories(mine);
    files_ = mine.string() + "/";
    work_ = dir_.path().string() + "/";
    auto v = sql::Vztru::create({.profile = sql::test::server_profile(),
                                 .macros = sql::test::macros_for(sql::test::server_profile())});
    ASSERT_TRUE(v) << v.error().message;
    vz_ = std::make_unique<sql::Vztru>(std::move(*v));
    for (const char* t : {"stoc", "tran", "tran_tsi", "fisdoc", "kstoc"})
      ASSERT_TRUE(vz_->fill(t)) << t;
  }

  // The export folder fills two of the fields, while the working folder receives the .dbf copies
  // and the log.
  rt::Status clone(const std::string& mode) {
    CentraliserClone c{env_, *vz_, mode, work_, files_, files_, work_ + "total_log.txt"};
    return clone_centraliser_tables(c);
  }

  tst::TempDir dir_;
  std::string files_, work_;
  sql::Handles handles_;
  lib::ScriptedMessages messages_;
  // Members are built in the order declared: sqs_ needs handles_ and messages_, and env_ needs
  // session_, messages_ and sqs_. Keep that order when adding one.
  sql::SQS sqs_{handles_, messages_, {firm_.db().connection_string(), firm_.db().name()}};
  rt::Session session_;
  sql::SqcmdEnv env_{session_, messages_, &sqs_};
  std::unique_ptr<sql::Vztru> vz_;
};

TEST_F(MariaDbCentraliserClone, AboveTheLimitWithTheModeCsvTheTablesAreCopied) {
  auto lines = server_lines(firm_.connection());
  ASSERT_TRUE(lines);
  // The 100000 added lines plus the fixture's four in tran. The receiving half in tran_tsi is not
  // counted.
  EXPECT_EQ(*lines, 100004);
  EXPECT_TRUE(clone_wanted(*lines, "csv"));
  EXPECT_TRUE(clone_wanted(*lines, "CSV"));
  EXPECT_FALSE(clone_wanted(*lines, "dbf"));
  // The limit itself does not trigger copying; the count has to be above it.
  EXPECT_FALSE(clone_wanted(kCloneAbove, "csv"));
}

TEST_F(MariaDbCentraliserClone, TheCopiesGiveTheServersFigures) {
  // In lower case one batch through the clone list, otherwise table by table.
  for (const char* mode : {"csv", "CSV"}) {
    SCOPED_TRACE(mode);
    // Clears the copies and exports of the previous mode, so the second round cannot pass by
    // reading what the first one left.
    for (const char* t : {"stoc", "tran", "tran_tsi", "fisdoc", "kstoc"})
      fs::remove(work_ + t + ".dbf");
    for (const auto& e : fs::directory_iterator(files_)) fs::remove(e.path());
    session_.close_all();
    const rt::Status s = clone(mode);
    ASSERT_TRUE(s) << s.error().message;
    // Stock and lines now come from the copies, while the connection is still needed for the
    // closed date.
    auto src = cloned_movements(work_, firm_.connection());
    auto f = centraliser_env(*src);
    ASSERT_TRUE(f) << f.error().message;
    EXPECT_EQ(f->st, dec("100"));
    EXPECT_EQ(f->kst, dec("50"));
    ASSERT_TRUE(recalc(*src, *f));
    EXPECT_EQ(f->moved[CentraliserBucket::re], dec("75"));
    EXPECT_EQ(f->moved[CentraliserBucket::tsin], dec("10"));
    EXPECT_EQ(tstatus(*f), "date coerente");
  }
  std::ifstream in(work_ + "total_log.txt");
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find(" -> "), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("   tt=\t"), std::string::npos) << text.str();
  EXPECT_NE(text.str().find(" sec\n  -<\n\n"), std::string::npos) << text.str();
}

}  // namespace
}  // namespace stock
