/*
 * Runs the discount recalculation end to end on tables in a temporary folder and checks both what
 * it reports and what it leaves stored. The fixture writes a small firm first and opens the
 * program over the same folder only at the first call of run(), so a test can still change the
 * tables in between. Tests then set the period or the rate, call start(), config() or listare()
 * with callbacks in place of the windows, and compare result rows, messages and client discounts.
 * The discounts are read back through a separate session, independent of the one under test.
 */
#include "nomenclatures/discounts/disc_cal.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "nomenclatures/discounts/test_discount_firm.h"
#include "runtime/value/ascii.h"
#include "runtime/value/blanks.h"
#include "testing/temp_dir.h"

namespace nom {
namespace {

using test::day;
using test::dec;

// Clients and sales of February 2024 around the grid (0, 0), (1000, 2), (5000, 5):
//   1 ALFA    sales on both ends of the period, with and without a header discount: 3001 lei
//   2 BETA    no sales, no discount: neither listed nor written
//   3 GAMA    locked at 7, sales of 6000: listed with 5, keeps 7
//   4 DELTA   3, its only sale the day before the period: the discount of no sales
//   5 EPSILON 4, a sale header in the period without lines: not recalculated
//   6 ZETA    a receipt and a client order, no sale
// A receipt under ALFA's invoice number and a client order on 15 March are no sales; the
// order is the latest document.
class DiscCalTest : public tst::TempDirTest {
 protected:
  // The documents bear on open() as well as on start(): the order of 15 March 2024 makes February
  // the proposed period, so moving its date changes the period that the tests rely on without
  // setting it.
  void SetUp() override {
    firm.grid({{0, "0"}, {1000, "2"}, {5000, "5"}});
    firm.client(1, "ALFA SRL");
    firm.client(2, "BETA SRL");
    firm.client(3, "GAMA SRL", "7", true);
    firm.client(4, "DELTA SRL", "3");
    firm.client(5, "EPSILON SRL", "4");
    firm.client(6, "ZETA SRL");
    // 2000.0100 + 1111.1100 = 3111.12, less 10%: 2800.008; with 200.50: 3000.508 -> 3001.
    firm.sale("FA", 1, day(2024, 2, 1), 1, "10", {{"1000.0050", "2"}, {"1111.11", "1"}});
    firm.sale("FA", 2, day(2024, 2, 29), 1, "0", {{"200.50", "1"}});
    firm.sale("FA", 3, day(2024, 2, 10), 3, "0", {{"3000", "2"}});
    firm.sale("FA", 4, day(2024, 1, 31), 4, "0", {{"5000", "1"}});
    firm.sale("FA", 5, day(2024, 2, 15), 5, "0", {});
    // Shares fldo and nrdo with ALFA's first sale and differs only in fetr; if lines were matched
    // without fetr, the 99999 could lift ALFA past the 5000 threshold.
    firm.document("re", "FA", 1, day(2024, 2, 10), 1, "0", {{"99999", "1"}});
    firm.document("cc", "CD", 1, day(2024, 3, 15), 6, "0", {{"99999", "1"}});
  }

  // Builds and opens the program at the first call and returns the same instance afterwards, so
  // settings made through run().cal last for the whole test. A failed open() is recorded as a test
  // failure, but the instance is still returned.
  test::DiscCalRun& run() {
    if (!run_) {
      run_ = std::make_unique<test::DiscCalRun>(dir().string());
      const rt::Status opened = run_->cal.open();
      EXPECT_TRUE(opened) << opened.error().message;
    }
    return *run_;
  }

  // The base class is constructed before this initialiser runs, so dir() can already be used here.
  // Destruction goes the other way: run_ goes first, then firm, then the base with its folder.
  test::DiscountFirm firm{dir().string()};
  std::unique_ptr<test::DiscCalRun> run_;
};

TEST_F(DiscCalTest, OpeningCreatesTheGridAndJournalAndProposesTheMonthBeforeTheLatestDocument) {
  // Must come before the first run(), since open() is what creates the missing table again; SetUp
  // has already written a grid of three rows.
  std::filesystem::remove(dir() / "grila_d.dbf");
  run();
  EXPECT_TRUE(std::filesystem::exists(dir() / "grila_d.dbf"));
  EXPECT_TRUE(std::filesystem::exists(dir() / "jurn_rad.dbf"));
  EXPECT_TRUE(run().session.used("jurn_rad")) << "the journal is kept open";
  EXPECT_EQ(run().cal.dat1, day(2024, 2, 1));
  EXPECT_EQ(run().cal.dat2, day(2024, 2, 29));
  EXPECT_EQ(run().cal.thresholds().size(), 1u) << "a new grid: the row of zeros";
  EXPECT_EQ(run().messages.texts("ww").front(), kStabilirePerioada);
  EXPECT_EQ(run().messages.status_line(), "") << "the status line is cleared";
  // The "va" lines of all periods are counted: 2 + 1 for ALFA, 1 for GAMA, 1 for DELTA's January
  // sale and 0 for EPSILON. The receipt and the order add none.
  EXPECT_EQ(run().cal.sale_lines().lines(), 5u);
}

// The day within the latest month plays no part: both 1 January and 31 May lead to the full
// preceding month, across the year's end and into a shorter month. An empty date gives an empty
// period.
TEST_F(DiscCalTest, ThePeriodIsTheWholeMonthBeforeTheLatestDate) {
  struct Case {
    rt::Date latest, dat1, dat2;
  };
  const Case cases[] = {
      {day(2024, 3, 15), day(2024, 2, 1), day(2024, 2, 29)},  // leap year
      {day(2023, 3, 15), day(2023, 2, 1), day(2023, 2, 28)},
      {day(2024, 1, 1), day(2023, 12, 1), day(2023, 12, 31)},
      {day(2024, 5, 31), day(2024, 4, 1), day(2024, 4, 30)},
      {rt::Date(), rt::Date(), rt::Date()},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.latest.dtos());
    const auto [d1, d2] = proposed_period(k.latest);
    EXPECT_EQ(d1, k.dat1);
    EXPECT_EQ(d2, k.dat2);
  }
}

TEST_F(DiscCalTest, StartListsTheChangesSortedByNameAndWritesTheUnlockedOnes) {
  std::vector<DiscRow> shown;
  run().cal.curs = 0;
  // The callback stands for the window that shows the list. It runs inside start(), while the
  // result table is the selected work area, so what holds before the discounts are written can be
  // checked only here.
  const rt::Status st = run().cal.start([&](const std::string& alias) {
    EXPECT_EQ(run().session.alias(), rt::ascii_upper(alias));
    EXPECT_EQ(run().cal.last_result().size(), run().session.area(alias)->reccount());
    shown = run().cal.last_result();
    // Nothing is written before the list closes.
    EXPECT_EQ(firm.discounts()[1], dec("0"));
  });
  ASSERT_TRUE(st) << st.error().message;
  EXPECT_EQ(run().cal.curs, dec("1")) << "rate 0 becomes 1";
  // BETA and ZETA have 0 before and after, and EPSILON is not recalculated, which leaves three of
  // the six clients.
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(rt::trim_right_blanks(shown[0].client), "ALFA SRL");
  EXPECT_EQ(shown[0].ftva_lei, dec("3001"));
  EXPECT_EQ(shown[0].ftva_val, dec("3001"));
  EXPECT_EQ(shown[0].disc_1, dec("0"));
  EXPECT_EQ(shown[0].disc_2, dec("2"));
  EXPECT_EQ(rt::trim_right_blanks(shown[1].client), "DELTA SRL");
  EXPECT_EQ(shown[1].ftva_lei, dec("0"));
  // DELTA is listed although it has no sales, because its stored 3 falls to 0.
  EXPECT_EQ(shown[1].disc_2, dec("0"));
  EXPECT_EQ(rt::trim_right_blanks(shown[2].client), "GAMA SRL");
  EXPECT_EQ(shown[2].ftva_lei, dec("6000"));
  EXPECT_EQ(shown[2].disc_2, dec("5"));
  EXPECT_TRUE(shown[2].blocat);

  // The list and the table differ for GAMA alone: the list proposes 5 while the locked client
  // keeps 7. EPSILON keeps 4 because it was left out of the calculation.
  const std::map<int, rt::Decimal> expected = {{1, dec("2")}, {2, dec("0")}, {3, dec("7")},
                                               {4, dec("0")}, {5, dec("4")}, {6, dec("0")}};
  EXPECT_EQ(firm.discounts(), expected);
  // The first text comes from open(), the other three from start(), in the order of its steps.
  const std::vector<std::string> said = {std::string(kStabilirePerioada),
                                         std::string(kCalculVanzari), std::string(kCalculProcente),
                                         std::string(kInscriereProcente)};
  EXPECT_EQ(run().messages.texts("ww"), said);
  EXPECT_EQ(run().messages.status_line(), "") << "the status line is cleared";
}

// Only the comparison with the thresholds uses the currency: ftva_lei stays 3001 while ftva_val
// becomes 1200. GAMA drops from 5 to 2 because 2400 no longer exceeds 5000.
TEST_F(DiscCalTest, TheRateTurnsTheSalesIntoTheCurrencyOfTheThresholds) {
  run().cal.curs = dec("2.5");
  // An empty callback is accepted: the calculation runs through without showing a list.
  ASSERT_TRUE(run().cal.start({}));
  // 3001 / 2.5 = 1200.4 -> 1200 -> 2; 6000 / 2.5 = 2400 -> 2.
  const auto& r = run().cal.last_result();
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].ftva_lei, dec("3001"));
  EXPECT_EQ(r[0].ftva_val, dec("1200"));
  EXPECT_EQ(r[2].ftva_val, dec("2400"));
  EXPECT_EQ(r[2].disc_2, dec("2"));
}

TEST_F(DiscCalTest, APeriodThatEndsBeforeItStartsGivesEveryClientTheDiscountOfNoSales) {
  // run() opens the program before the assignment takes place, so the period proposed by open()
  // cannot overwrite these dates.
  run().cal.dat1 = day(2024, 2, 29);
  run().cal.dat2 = day(2024, 2, 1);
  ASSERT_TRUE(run().cal.start({}));
  std::vector<std::string> names;
  for (const DiscRow& r : run().cal.last_result()) {
    names.emplace_back(rt::trim_right_blanks(r.client));
    EXPECT_TRUE(r.ftva_lei.is_zero());
    EXPECT_TRUE(r.disc_2.is_zero());
  }
  // These are the clients whose stored discount is not zero: 3, 4 and 7. ALFA goes from 0 to 0 and
  // is not listed. EPSILON now is, since its header no longer falls within the period and so does
  // not exempt it.
  EXPECT_EQ(names, (std::vector<std::string>{"DELTA SRL", "EPSILON SRL", "GAMA SRL"}));
  // GAMA is listed with 0 but, being locked, keeps its 7.
  const std::map<int, rt::Decimal> expected = {{1, dec("0")}, {2, dec("0")}, {3, dec("7")},
                                               {4, dec("0")}, {5, dec("0")}, {6, dec("0")}};
  EXPECT_EQ(firm.discounts(), expected);
}

TEST_F(DiscCalTest, EveryStartRecomputesFromTheStoredClients) {
  ASSERT_TRUE(run().cal.start({}));
  ASSERT_TRUE(run().cal.start({}));
  // ALFA now holds its 2, which stays; DELTA holds 0 and drops out.
  const auto& r = run().cal.last_result();
  // An unchanged discount does not by itself take a client off the list: ALFA stays with 2 and 2,
  // whereas DELTA goes with 0 and 0. GAMA still differs, 7 stored against 5 calculated.
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].disc_1, dec("2"));
  EXPECT_EQ(r[0].disc_2, dec("2"));
  EXPECT_EQ(rt::trim_right_blanks(r[1].client), "GAMA SRL");
}

// The order is set in the program's own session, because start() works on that same open client
// table and has to leave it as found.
TEST_F(DiscCalTest, TheClientTablesOrderIsPutBack) {
  ASSERT_TRUE(run().session.area("cli")->set_order("denu"));
  ASSERT_TRUE(run().cal.start({}));
  // Compared without regard to case, so the spelling in which the work area returns the name does
  // not matter.
  EXPECT_TRUE(rt::ascii_iequal(run().session.area("cli")->order(), "denu"));
}

// Uses a firm of its own instead of the fixture, since the fixture's clients would produce
// changes. The sales of 900 do not exceed 1000, so the only client goes from 0 to 0 and is not
// listed despite having sales.
TEST(DiscCalEmptyTest, WithoutChangesNothingIsShownNorWritten) {
  tst::TempDir dir;
  test::DiscountFirm firm(dir.path().string());
  firm.grid({{0, "0"}, {1000, "2"}});
  firm.client(2, "BETA SRL");
  firm.sale("FA", 1, day(2024, 2, 1), 2, "0", {{"900", "1"}});
  test::DiscCalRun run(dir.path().string());
  ASSERT_TRUE(run.cal.open());
  bool shown = false;
  // Having nothing to list counts as success: the status is good, the callback is not called and
  // the user gets a message instead.
  ASSERT_TRUE(run.cal.start([&](const std::string&) { shown = true; }));
  EXPECT_FALSE(shown);
  EXPECT_TRUE(run.cal.last_result().empty());
  EXPECT_EQ(run.messages.texts("ww").back(),
            std::string(kNuSauOperat) + std::string(lib::kPressAKey));
  EXPECT_EQ(firm.discounts(), (std::map<int, rt::Decimal>{{2, dec("0")}}));
  // Listare after such a Start has nothing to print either.
  bool listed = false;
  ASSERT_TRUE(run.cal.listare("/rap/", [&](const output::LisCaller&) { listed = true; }));
  EXPECT_FALSE(listed);
}

TEST_F(DiscCalTest, ListareBeforeAnyStartPrintsNothing) {
  bool listed = false;
  ASSERT_TRUE(run().cal.listare("/rap/", [&](const output::LisCaller&) { listed = true; }));
  EXPECT_FALSE(listed);
  EXPECT_EQ(run().messages.texts("ww").back(),
            std::string(kNuSauOperat) + std::string(lib::kPressAKey));
}

TEST_F(DiscCalTest, ListareHandsTheLastResultToTheListingDialog) {
  ASSERT_TRUE(run().cal.start({}));
  output::LisCaller got;
  uint32_t rows = 0;
  // The row count is taken inside the callback, where the result table is known to be open and
  // selected; the caller's data is copied out and checked afterwards.
  ASSERT_TRUE(run().cal.listare("/rap/", [&](const output::LisCaller& c) {
    got = c;
    rows = run().session.area(c.alias)->reccount();
    EXPECT_EQ(run().session.alias(), "VA_FTVA2");
  }));
  EXPECT_EQ(got.repof, "dis_cal");
  EXPECT_EQ(got.rpath, "/rap/");
  EXPECT_EQ(got.lla, 1) << "the screen proposed";
  EXPECT_EQ(got.range, "");
  EXPECT_EQ(got.msg, "");
  EXPECT_EQ(rows, 3u);
}

TEST_F(DiscCalTest, AWrongPasswordShowsNoGridAndSaysNothing) {
  firm.set_password("browpw", data::upwhash("Grila7"));
  firm.set_password("genpw", data::upwhash("Admin9"));
  // Opening has already shown the message about the period; it is cleared so that the last check
  // sees only what config() says.
  run().messages.clear();
  bool edited = false;
  // A wrong word, an empty entry and the right password in the wrong case are all refused.
  for (const char* typed : {"Gresit", "", "grila7"}) {
    SCOPED_TRACE(typed);
    auto done =
        run().cal.config([&] { return config_password_ok(run().session, firm.vzini(), typed); },
                         [&] { edited = true; });
    // A refused password is not an error: the result holds a value, and that value is false.
    ASSERT_TRUE(done);
    EXPECT_FALSE(*done);
  }
  EXPECT_FALSE(edited);
  EXPECT_TRUE(run().messages.shown().empty());
}

// Either stored value is enough: browpw takes "Grila7" and genpw takes "Admin9", and each leads to
// the edit callback.
TEST_F(DiscCalTest, TheWindowsAndTheAdministratorPasswordsOpenTheGrid) {
  firm.set_password("browpw", data::upwhash("Grila7"));
  firm.set_password("genpw", data::upwhash("Admin9"));
  for (const char* typed : {"Grila7", "Admin9"}) {
    SCOPED_TRACE(typed);
    bool edited = false;
    auto done =
        run().cal.config([&] { return config_password_ok(run().session, firm.vzini(), typed); },
                         [&] { edited = true; });
    ASSERT_TRUE(done);
    EXPECT_TRUE(*done);
    EXPECT_TRUE(edited);
  }
}

TEST_F(DiscCalTest, AnOlderPlainWindowsPasswordIsAcceptedOnceAndKeptHashed) {
  firm.set_password("browpw", "vechi");
  EXPECT_TRUE(config_password_ok(run().session, firm.vzini(), "vechi"));
  EXPECT_TRUE(data::is_hashed(firm.stored_password("browpw")));
  // The same word must pass again, this time against the hash that the first call stored in place
  // of the plain text.
  EXPECT_TRUE(config_password_ok(run().session, firm.vzini(), "vechi"));
  EXPECT_FALSE(config_password_ok(run().session, firm.vzini(), "alt"));
}

TEST_F(DiscCalTest, RowsAddedAndMarkedInTheGridChangeTheNextStart) {
  firm.set_password("browpw", data::upwhash("Grila7"));
  auto done =
      run().cal.config([&] { return config_password_ok(run().session, firm.vzini(), "Grila7"); },
                       [&] {
                         // As the user does it: Ctrl+N and the two values typed; Ctrl+T on (5000,
                         // 5).
                         rt::WorkArea& g = *run().session.area("grila_d");
                         // The new row becomes record 4, after the three written by SetUp,
                         // although its threshold lies between those of records 2 and 3.
                         ASSERT_TRUE(g.append_blank());
                         ASSERT_TRUE(g.replace({{"pana_la", rt::Value::numeric(3000)},
                                                {"disc", rt::Value::numeric(dec("3.5"))}}));
                         // Appending leaves the pointer on the new row, so it has to move to
                         // record 3, the row (5000, 5), before the mark is set.
                         ASSERT_TRUE(g.go(3));
                         ASSERT_TRUE(g.delete_records());
                       });
  ASSERT_TRUE(done);
  ASSERT_TRUE(*done);
  EXPECT_EQ(run().session.area("grila_d")->reccount(), 3u) << "the marked row is packed away";
  ASSERT_EQ(run().cal.thresholds().size(), 3u);
  // config() has read the grid again after the edit: the thresholds are now 0, 1000 and 3000,
  // without the program being reopened.
  EXPECT_EQ(run().cal.thresholds()[2].pana_la, dec("3000"));
  ASSERT_TRUE(run().cal.start({}));
  // ALFA's 3001 exceeds 3000 now; GAMA's 6000 no longer reaches a 5.
  EXPECT_EQ(firm.discounts()[1], dec("3.5"));
  // Row 2 is GAMA, as the list is sorted by name; its 6000 now gets the 3.5 of the highest
  // remaining threshold.
  EXPECT_EQ(run().cal.last_result()[2].disc_2, dec("3.5"));
}

}  // namespace
}  // namespace nom
