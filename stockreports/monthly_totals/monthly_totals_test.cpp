/*
 * Checks the pure helpers on plain values first, then runs the totals over a small firm written as
 * local tables. The fixture's SetUp writes the tables and stores a callback in be_.source; that
 * callback opens them in whatever session a check brings and returns a source for MonthlyTotals.
 * The shared checks of monthly_checks.h run through this callback, and two more tests use it
 * directly, one to print the layouts and one to start on a firm without documents.
 */
#include "stockreports/monthly_totals/monthly_totals.h"

#include <gtest/gtest.h>

#include <deque>

#include "data/sql/connection/sqs.h"
#include "output/report_runner.h"
#include "stockreports/monthly_totals/monthly_checks.h"
#include "stockreports/monthly_totals/monthly_layouts.h"
#include "testing/temp_dir.h"

namespace stock {
namespace {

TEST(MonthPlacement, ColumnOfEachKind) {
  using S = MonthSource;
  using C = MonthColumn;
  struct Case {
    const char* kind;
    std::optional<MonthPlacement> want;
  };
  // The kinds with a summary of their own share some columns with others: tsi and tsb both land in
  // tsit, tsk joins tso. A trailing blank is accepted ("co "), but capitals are not ("VA" gives
  // nullopt).
  const Case cases[] = {{"re", MonthPlacement{S::moves, C::re}},
                        {"rer", MonthPlacement{S::moves, C::rer}},
                        {"va", MonthPlacement{S::moves, C::va}},
                        {"tsi", MonthPlacement{S::moves, C::tsit}},
                        {"tsb", MonthPlacement{S::moves, C::tsit}},
                        {"tri", MonthPlacement{S::moves, C::trit}},
                        {"ti", MonthPlacement{S::ti, C::ti}},
                        {"to", MonthPlacement{S::to, C::to}},
                        {"tso", MonthPlacement{S::tso, C::tso}},
                        {"tsk", MonthPlacement{S::tso, C::tso}},
                        {"tro", MonthPlacement{S::tro, C::tsot}},
                        {"co ", MonthPlacement{S::co, C::co}},
                        {"VA", std::nullopt},
                        {"vr", std::nullopt},
                        {"tp", std::nullopt},
                        {"cc", std::nullopt},
                        {"", std::nullopt}};
  for (const Case& k : cases) {
    const auto got = month_placement(k.kind);
    ASSERT_EQ(got.has_value(), k.want.has_value()) << k.kind;
    // The assertion above has made both sides agree, so an empty result here means nullopt was
    // wanted and there is nothing to dereference.
    if (!got) continue;
    EXPECT_EQ(got->source, k.want->source) << k.kind;
    EXPECT_EQ(got->column, k.want->column) << k.kind;
  }
}

TEST(MonthPlacement, ReturnableTransferMovesNoBalance) {
  MonthRow r;
  r.amount[static_cast<int>(MonthColumn::tsot)] = rt::Decimal(7);
  EXPECT_TRUE(r.firm_movement().is_zero());
  EXPECT_TRUE(r.place_movement().is_zero());
  // The 7 in tsot stays set, so these sums also show that it adds nothing: the firm gets 5, since
  // tso does not count for it, and the place gets 5 - 2 = 3.
  r.amount[static_cast<int>(MonthColumn::rer)] = rt::Decimal(5);
  r.amount[static_cast<int>(MonthColumn::tso)] = rt::Decimal(2);
  EXPECT_EQ(r.firm_movement(), rt::Decimal(5));  // a returnable receipt counts once
  EXPECT_EQ(r.place_movement(), rt::Decimal(3));
}

TEST(MonthBounds, KeyFirstAndLastDay) {
  auto ymd = [](int y, int m, int d) { return *rt::Date::from_ymd(y, m, d); };
  EXPECT_EQ(month_key(ymd(2026, 3, 17)), "202603");
  EXPECT_EQ(month_first(ymd(2026, 3, 17)), ymd(2026, 3, 1));
  EXPECT_EQ(month_last(ymd(2026, 3, 17)), ymd(2026, 3, 31));
  // 2024 is a leap year, so February must end on the 29th; the next case checks that a last day
  // stays itself and that December does not run into the next year.
  EXPECT_EQ(month_last(ymd(2024, 2, 3)), ymd(2024, 2, 29));
  EXPECT_EQ(month_last(ymd(2025, 12, 31)), ymd(2025, 12, 31));
}

TEST(MonthNames, PlaceAndPartnerByType) {
  MonthNames n;
  n.own = {{1, "Depozit central"}};
  n.fur = {{4, "Furnizor Sa"}};
  n.fur_dcod = {{7, "Furnizor Custodie"}};
  n.cli = {{2, "Client Unu"}};
  n.cli_dcod = {{3, "Client Consignatie"}};
  n.lopae = {{9, "Punct extern"}};
  n.scoco = {{5, "Sectia 1"}};
  EXPECT_EQ(n.place("", 1), "DEPOZIT CENTRAL");
  EXPECT_EQ(n.place("s", 4), "FURNIZOR SA");
  EXPECT_EQ(n.place("c", 3), "client consignatie");
  EXPECT_EQ(n.place("f", 7), "furnizor custodie");
  // The fallback shows the type in one position and the code right-aligned in six, so an empty
  // type leaves a blank in front of the padded code.
  EXPECT_EQ(n.place("", 8), "[      8]");
  EXPECT_EQ(n.place("x", 1), "[x     1]");
  // The source chooses the name table as much as the type does: client 2 of a "to" row is found in
  // cli, client 3 of a "tso" row in cli_dcod, and the empty type leads to lopae, own or scoco.
  EXPECT_EQ(n.partner(MonthSource::ti, "f", 4), "Furnizor Sa");
  EXPECT_EQ(n.partner(MonthSource::ti, "", 9), "Punct extern");
  EXPECT_EQ(n.partner(MonthSource::to, "c", 2), "Client Unu");
  EXPECT_EQ(n.partner(MonthSource::to, "", 9), "Punct extern");
  EXPECT_EQ(n.partner(MonthSource::tso, "c", 3), "Client Consignatie");
  EXPECT_EQ(n.partner(MonthSource::tro, "", 1), "Depozit central");
  EXPECT_EQ(n.partner(MonthSource::co, "", 5), "Sectia 1");
  EXPECT_EQ(n.partner(MonthSource::moves, "", 1), "");
}

// The firm as local tables, with a second place named DEPOZIT.
class LocalMonthly : public tst::TempDirTest {
 protected:
  // The writing session closes its tables before the test begins, because the callback opens the
  // same files again in another session.
  void SetUp() override {
    folder_ = dir().string();
    rt::Session s;
    test::write_local(test::monthly_firm(), folder_, s);
    ASSERT_TRUE(s.insert_into("lopa", {{"lp", test::n("3")}, {"lopa", test::c("DEPOZIT")}}));
    s.close_all();
    be_.source = [this](rt::Session& s, lib::Messages& m) {
      for (const char* t : test::kTables) {
        rt::UseOptions o;
        o.alias = t;
        o.in = 0;
        o.mode = rt::dbf::OpenMode::Shared;
        EXPECT_TRUE(s.use(folder_ + "/" + sql::local_file_name(sql::test::table(t)), o)) << t;
      }
      envs_.push_back({s, m, &sqs_});
      return BalanceSource{envs_.back(), false, {}};
    };
  }
  std::string folder_;
  lib::ScriptedMessages messages_;
  sql::Handles handles_;
  sql::SQS sqs_{handles_, messages_, {"", ""}, false, sql::ServerKind::Native};
  // Adding to the end of a deque leaves references to earlier elements valid, so an environment
  // handed out before stays usable when the callback runs again.
  std::deque<sql::SqcmdEnv> envs_;
  test::MonthlyBackEnd be_;
};

TEST_F(LocalMonthly, RowsFillersAndBalances) { test::check_monthly_rows(be_); }
TEST_F(LocalMonthly, PeriodAndGlobal) { test::check_monthly_scope(be_); }

TEST_F(LocalMonthly, LayoutsPrintTheChosenMonths) {
  rt::Session s;
  lib::ScriptedMessages m;
  MonthlyTotals t(be_.source(s, m), false, m);
  ASSERT_TRUE(t.start());
  t.global = false;
  // The same mid-month day serves for both ends: the setters turn the 17th into January 1 and
  // January 31, so the whole month is printed.
  t.set_dat1(*rt::Date::from_ymd(2026, 1, 17));
  t.set_dat2(*rt::Date::from_ymd(2026, 1, 17));
  for (const char* name : {"totallp", "totallp1"}) {
    auto layout = output::ReportLayout::parse(monthly_layout(name), name);
    ASSERT_TRUE(layout) << name << ": " << layout.error().message;
    // The report call takes no cursor name, so the cursor is selected again before each layout.
    ASSERT_TRUE(s.select(monthly_text::kCursor));
    auto run = output::run_report(s, *layout, t.range(), {});
    ASSERT_TRUE(run) << name << ": " << run.error().message;
    EXPECT_EQ(run->rows, 4) << name;
    std::string text;
    // The bar between the pieces keeps two neighbouring texts from joining into a false match.
    for (const output::Page& page : run->pages.pages)
      for (const output::PageText& x : page.texts) text += x.text + "|";
    EXPECT_NE(text.find("Luna 01.2026"), std::string::npos) << text;
    EXPECT_EQ(text.find("Luna 11.2025"), std::string::npos) << text;
    EXPECT_NE(text.find("CLIENT UNU SRL"), std::string::npos) << text;
  }
}

TEST_F(LocalMonthly, NoDocumentIsTold) {
  rt::Session s;
  lib::ScriptedMessages m;
  // The source is taken first, since the delete works on the tables opened by it, and the totals
  // are made only once fisdoc is empty.
  BalanceSource src = be_.source(s, m);
  (void)sql::sqcmd(src.env, "delete from fisdoc");
  MonthlyTotals t(src, false, m);
  EXPECT_FALSE(t.start());
  // A false start without an error is how an empty firm is told from a failed read.
  EXPECT_FALSE(t.error());
  EXPECT_TRUE(t.rows().empty());
  bool told = false;
  // The status line may have carried other messages during the start, so all of them are searched
  // for the wanted one.
  for (const std::string& w : m.texts("ww"))
    told = told || w == std::string(monthly_text::kNoData) + " Apasati o tasta...";
  EXPECT_TRUE(told);
}

}  // namespace
}  // namespace stock
