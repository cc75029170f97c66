/*
 * Tests the small functions of the balance and the management report with tables of cases, then
 * runs the shared balance checks on local tables with the native engine. LocalBalance writes the
 * sample firm into a temporary folder and closes it; every source asked of its BackEnd then opens
 * those files shared in the session it is given. Two further tests work on this fixture directly:
 * one plants a second row for a stock key, the other runs the report layouts and looks for known
 * figures on the pages.
 */
#include "stockreports/stock_balance/stock_balance.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>

#include "output/report_runner.h"
#include "stockreports/kind_signs/kind_signs.h"
#include "stockreports/stock_balance/balance_checks.h"
#include "stockreports/stock_balance/balance_fixture.h"
#include "stockreports/stock_balance/balance_layouts.h"
#include "testing/temp_dir.h"

namespace stock {
namespace {

// Kinds match in lower case with outer blanks ignored, so " va " gives -1 while "VA" gives 0. A
// kind outside the entry and exit lists also gives 0 and so counts as neither.
TEST(Rudoc, SignOfEachKind) {
  struct Case {
    const char* kind;
    int sign;
  };
  const Case cases[] = {{"re", 1},  {"rer", 1}, {"ti", 1},  {"tsi", 1},   {"tri", 1},   {"tsb", 1},
                        {"va", -1}, {"co", -1}, {"to", -1}, {"tso", -1},  {"tro", -1},  {"tsk", -1},
                        {"vr", 0},  {"ts", 0},  {"tr", 0},  {"tp", 0},    {"cc", 0},    {"fc", 0},
                        {"rx", 0},  {"VA", 0},  {"Re", 0},  {" va ", -1}, {"  rer", 1}, {"", 0}};
  for (const Case& c : cases) EXPECT_EQ(rudoc(c.kind), c.sign) << "'" << c.kind << "'";
}

// The type chooses the map before the code is looked up: code 1 is an own place, yet "f" with 1
// finds no supplier and gives "[f1]". The type is trimmed in the bracketed form, so "s " with 61
// gives "[s61]".
TEST(BalanceReportFunctions, PlaceNamesAndLtip) {
  PlaceNames names;
  names.own = {{1, "DEPOZIT"}};
  names.suppliers = {{51, "FURNIZOR BETA"}};
  names.clients = {{41, "CLIENT ALFA"}};
  struct Case {
    const char* tl;
    int64_t lp;
    const char* name;
    const char* tip;
  };
  const Case cases[] = {{"", 1, "DEPOZIT", ""},
                        {"f", 51, "FURNIZOR BETA", "[CUSTO]"},
                        {"c", 41, "CLIENT ALFA", "[TERTI]"},
                        {"", 7, "[7]", ""},
                        {"f", 1, "[f1]", "[CUSTO]"},
                        {"s ", 61, "[s61]", ""}};
  for (const Case& c : cases) {
    EXPECT_EQ(names.name(c.tl, c.lp), c.name) << c.tl << c.lp;
    EXPECT_EQ(ltip(c.tl), c.tip) << c.tl;
  }
}

// For -3 with l = 6 and d = 1 the number becomes "-3.0", gets one blank in front and is filled up
// to six positions, "  -3.0". The third decimal is rounded: 1234.567 gives 1234.57. Counters 1 and
// 0 both give blanks, so the limit lies above 1 and not at it.
TEST(BalanceReportFunctions, Shtot) {
  struct Case {
    const char* n;
    int l, d;
    const char* cnt;
    const char* text;
  };
  const Case cases[] = {{"12.5", 10, 2, "2", "     12.50"},
                        {"-3", 6, 1, "5", "  -3.0"},
                        {"12.5", 10, 2, "1", "          "},
                        {"7", 4, 0, "0", "    "},
                        {"1234.567", 9, 2, "3", "  1234.57"}};
  for (const Case& c : cases)
    EXPECT_EQ(shtot(test::dec(c.n), c.l, c.d, test::dec(c.cnt)), c.text) << c.n;
}

TEST(BalanceReportFunctions, Fltval) {
  lib::ScriptedMessages m;
  rt::Session s;
  sql::Handles handles;
  sql::SQS sqs{handles, m, {"", ""}, false, sql::ServerKind::Native};
  sql::SqcmdEnv env{s, m, &sqs};
  // start() is not called here: the caption needs just the public fields, so no table has to
  // exist.
  StockBalance b({env, false, {}}, BalanceMode::det, m);
  b.place.lopa = " DEPOZIT ";
  b.grupa = "FIER  ";
  struct Case {
    bool totl, totg;
    const char* text;
  };
  // The flags decide, not the texts: place and group stay filled in through all four cases, and a
  // set totl or totg still leaves its part out. Each part is trimmed inside its angle brackets.
  for (const Case& c : {Case{true, true, ""}, Case{false, true, "<DEPOZIT>"},
                        Case{true, false, "<FIER>"}, Case{false, false, "<DEPOZIT><FIER>"}}) {
    b.totl = c.totl;
    b.totg = c.totg;
    EXPECT_EQ(b.fltval(), c.text);
  }
  EXPECT_EQ(StockBalance({env, false, {}}, BalanceMode::tot, m).repof(), "balstocc");
  EXPECT_EQ(StockBalance({env, false, {}}, BalanceMode::glob, m).repof(), "balstocg");
}

TEST(BalanceOptions, KeptInTheFirmsOptionFile) {
  tst::TempDir dir;
  lib::ScriptedMessages m;
  rt::Session s;
  sql::Handles handles;
  sql::SQS sqs{handles, m, {"", ""}, false, sql::ServerKind::Native};
  sql::SqcmdEnv env{s, m, &sqs};
  // The trailing slash matters, since the check below forms the file's path by plain
  // concatenation.
  const std::string ppath = dir.path().string() + "/";
  StockBalance first({env, false, {}}, BalanceMode::glob, m);
  ASSERT_TRUE(first.restore_options(ppath));  // no file yet: the defaults
  EXPECT_FALSE(first.bstg_fnumi || first.bstg_fstz);
  // Only one of the two options is changed, so the restored pair shows that each is stored under
  // its own name.
  first.bstg_fstz = true;
  ASSERT_TRUE(first.save_options(ppath));
  EXPECT_TRUE(std::filesystem::exists(ppath + "wbstg.mem"));
  StockBalance next({env, false, {}}, BalanceMode::glob, m);
  ASSERT_TRUE(next.restore_options(ppath));
  EXPECT_FALSE(next.bstg_fnumi);
  EXPECT_TRUE(next.bstg_fstz);
}

// 2 x 10 gives 20, and 20 x 19 gives 380, the amount times the rate in percent. The tax is
// therefore 380 / 100 = 3.8 and the value 23.8; with with_vat set the price already holds the tax
// and 20 comes back unchanged. Signs 1 and 0 give 0, as only exits have a sale value.
TEST(ManagementRows, Vvctva) {
  struct Case {
    int sign;
    const char* prva_cant;      // 2 x 10
    const char* prva_cant_tva;  // at 19 %
    bool with_vat;
    const char* value;
  };
  const Case cases[] = {{-1, "20", "380", false, "23.8"},
                        {-1, "20", "380", true, "20"},
                        {1, "20", "380", false, "0"},
                        {0, "20", "380", false, "0"}};
  for (const Case& c : cases)
    EXPECT_EQ(vvctva(c.sign, test::dec(c.prva_cant), test::dec(c.prva_cant_tva), c.with_vat),
              test::dec(c.value))
        << c.sign << c.with_vat;
}

// Exits are named by dest and entries by surs: "tso" from 1 to 2 gives MAGAZIN, "tsi" with the
// same codes gives DEPOZIT. Code 1 exists in several maps on purpose, so a lookup in the wrong map
// shows a wrong name. Names are cut at 24 characters, which leaves the blank after "MAI" in place,
// and a code or kind without a match gives an empty name.
TEST(ManagementRows, ExternByKind) {
  Counterparts c;
  c.scoco = {{3, "SECTIA A"}};
  c.cli = {{1, "CLIENT UNU"}};
  c.tdcli = {{41, "CLIENT DEALER"}};
  c.lopa = {{2, "MAGAZIN"}, {1, "DEPOZIT"}};
  c.lopae = {{1, "PUNCT IASI"}};
  c.fur = {{1, "FURNIZOR CU UN NUME MAI LUNG DE 24"}};
  struct Case {
    const char *fetr, *td;
    int64_t dest, surs;
    const char* name;
  };
  const Case cases[] = {{"co", "", 3, 0, "SECTIA A"},
                        {"va", "c", 1, 0, "CLIENT UNU"},
                        {"tso", "c", 41, 1, "CLIENT DEALER"},
                        {"tso", "", 2, 1, "MAGAZIN"},
                        {"tro", "", 1, 2, "DEPOZIT"},
                        {"to", "c", 1, 0, "CLIENT UNU"},
                        {"to", "", 1, 0, "PUNCT IASI"},
                        {"rer", "", 0, 1, "FURNIZOR CU UN NUME MAI "},
                        {"tsi", "", 2, 1, "DEPOZIT"},
                        {"ti", "f", 0, 1, "FURNIZOR CU UN NUME MAI "},
                        {"ti", "", 0, 1, "PUNCT IASI"},
                        {"tso", "f", 2, 1, ""},
                        {"va", "", 9, 0, ""},
                        {"tp", "", 1, 1, ""}};
  for (const Case& k : cases)
    EXPECT_EQ(extern_name(k.fetr, k.td, k.dest, k.surs, c), k.name) << k.fetr << "/" << k.td;
}

size_t cursor_rows_of(rt::Session& s) { return test::cursor_rows(s, "balsto"); }

// The firm as local tables: each session opens them, statements run in the local engine.
class LocalBalance : public tst::TempDirTest {
 protected:
  void SetUp() override {
    folder_ = dir().string();
    firm_.ia = ia_;
    rt::Session s;
    test::write_local(firm_, folder_, s);
    // The writing session lets go of the files before the sessions of the tests open them.
    s.close_all();
    be_.source = [this](rt::Session& s, lib::Messages& m) {
      for (const char* t : test::kTables) {
        // A session may ask for a source more than once, as the layout test does; tables it
        // already has open are kept.
        if (s.used(t)) continue;
        rt::UseOptions o;
        o.alias = t;
        o.in = 0;
        // Shared, because two sessions of one test can hold the same files open at once.
        o.mode = rt::dbf::OpenMode::Shared;
        EXPECT_TRUE(s.use(folder_ + "/" + sql::local_file_name(sql::test::table(t)), o)) << t;
      }
      envs_.push_back({s, m, &sqs_});
      return BalanceSource{envs_.back(), false, {ia_, false}};
    };
    // Works in a session of its own, so the work areas and record positions of the session under
    // test stay as they are. Closing it at the end releases the tables. As on the server, a
    // negative artnr deletes the whole place.
    be_.set_stock = [this](int artnr, int lp, const std::string& stoc) {
      rt::Session s;
      lib::ScriptedMessages m;
      BalanceSource src = be_.source(s, m);
      const std::string sql = artnr < 0 ? "delete from stoc where lp = " + std::to_string(lp)
                                        : "update stoc set stoc = " + stoc +
                                              " where artnr = " + std::to_string(artnr) +
                                              " and lp = " + std::to_string(lp);
      (void)sql::sqcmd(src.env, sql);
      s.close_all();
    };
  }
  bool ia_ = false;  // program variant "ia"
  std::string folder_;
  test::BalanceFirm firm_;
  lib::ScriptedMessages messages_;
  sql::Handles handles_;
  sql::SQS sqs_{handles_, messages_, {"", ""}, false, sql::ServerKind::Native};
  // Grows with every source, those of set_stock included; a deque does not move the earlier
  // environments when it does.
  std::deque<sql::SqcmdEnv> envs_;
  test::BackEnd be_;
};

class LocalBalanceIa : public LocalBalance {
 protected:
  // Setting the flag in the constructor body is early enough here: the base reads it first in
  // SetUp, which runs after construction.
  LocalBalanceIa() { ia_ = true; }
};

TEST_F(LocalBalanceIa, RunningSaleValueAndItsDifference) { test::check_ia_sale_values(be_); }

TEST_F(LocalBalance, DetailedOverTheWholeSpan) { test::check_detailed_whole_span(be_); }
TEST_F(LocalBalance, TotalisedPerArticle) { test::check_totalised(be_); }
TEST_F(LocalBalance, GlobalWithItsOptions) { test::check_global(be_); }
TEST_F(LocalBalance, PeriodsPlacesAndGroups) { test::check_periods(be_); }
TEST_F(LocalBalance, TwoSessionsKeepTheirRows) { test::check_two_sessions(be_); }
TEST_F(LocalBalance, ManagementReportPerPlace) { test::check_management_per_place(be_); }
TEST_F(LocalBalance, BuiltInSummaries) { test::check_summaries(be_); }
TEST_F(LocalBalance, ManagementReportForTheFirm) { test::check_management_global(be_); }
TEST_F(LocalBalance, ManagementReportTellsADifference) { test::check_management_off_by_one(be_); }

// A stock key held by two rows of different quantities fails the stock check; the balance
// goes on. (The server's stock table keeps one row per key.)
TEST_F(LocalBalance, StockCheckListsAKeyHeldTwice) {
  {
    rt::Session s;
    lib::ScriptedMessages m;
    (void)be_.source(s, m);  // opens the tables
    // The firm already holds article 100 in place 1 at 2.5 with quantity 9, so this row repeats
    // the key with quantity 8.
    ASSERT_TRUE(s.insert_into("stoc", {{"artnr", test::n("100")},
                                       {"lp", test::n("1")},
                                       {"prun", test::n("2.5")},
                                       {"stoc", test::n("8")}}));
    s.close_all();
  }
  rt::Session s;
  lib::ScriptedMessages m;
  StockBalance b(be_.source(s, m), BalanceMode::det, m);
  ASSERT_TRUE(b.start());
  std::vector<std::string> wrong;
  for (const BalanceRow& r : b.stock_errors())
    wrong.push_back(test::key_text(r.key) + " " + r.stoc.to_string(0));
  // Both rows of the key are listed, not just the second one.
  EXPECT_EQ(wrong, (std::vector<std::string>{"100/1@2.5000 9", "100/1@2.5000 8"}));
  EXPECT_FALSE(b.detail().empty());
  // Only the first computation, over the whole span, is checked.
  ASSERT_TRUE(b.set_dat1(test::day(10), s.settings()));
  ASSERT_TRUE(b.refresh());
  // A check repeated by refresh() would have appended the two rows again and given 4.
  EXPECT_EQ(b.stock_errors().size(), 2u);
}

// Every shipped layout prints its cursor: each row's figures reach the page.
TEST_F(LocalBalance, LayoutsPrintTheirRows) {
  rt::Session s;
  lib::ScriptedMessages m;
  // The bar after each text keeps a search from matching across two neighbouring texts.
  auto page_text = [](const output::Pages& p) {
    std::string all;
    for (const output::Page& page : p.pages)
      for (const output::PageText& t : page.texts) all += t.text + "|";
    return all;
  };
  for (BalanceMode mode : {BalanceMode::det, BalanceMode::tot, BalanceMode::glob}) {
    StockBalance b(be_.source(s, m), mode, m);
    ASSERT_TRUE(b.start());
    auto layout = output::ReportLayout::parse(balance_layout(b.repof()), b.repof());
    ASSERT_TRUE(layout) << b.repof() << ": " << layout.error().message;
    ASSERT_TRUE(s.select("balsto"));
    // The layouts can call functions that belong to the program. The hook answers fltval from the
    // balance and lopa with a fixed name, and returns nullopt for every other name to say it does
    // not handle it.
    output::ModuleFunctions f =
        [&b](const rt::ExternalCall& c) -> std::optional<rt::Result<rt::Value>> {
      if (c.name == "fltval") return rt::Value::character(b.fltval());
      if (c.name == "lopa") return rt::Value::character("DEPOZIT");
      return std::nullopt;
    };
    auto run = output::run_report(s, *layout, "", f);
    ASSERT_TRUE(run) << b.repof() << ": " << run.error().message;
    EXPECT_EQ(static_cast<size_t>(run->rows), cursor_rows_of(s));
    const std::string text = page_text(run->pages);
    EXPECT_NE(text.find("15.000"), std::string::npos) << b.repof() << " " << text;
  }
  for (bool global : {false, true}) {
    ManagementReport r(be_.source(s, m), global, {}, m);
    ASSERT_TRUE(r.start());
    // With the start at day 5, what came before is expected in the "Sold precedent" line looked
    // for below.
    r.dat1 = test::day(5);
    auto layout = output::ReportLayout::parse(balance_layout(r.repof()), r.repof());
    ASSERT_TRUE(layout) << layout.error().message;
    ASSERT_TRUE(s.select("totaldoc"));
    // range() limits the run to the chosen period, so the row count is compared with printed() and
    // not with the whole cursor.
    auto run = output::run_report(s, *layout, r.range());
    ASSERT_TRUE(run) << run.error().message;
    EXPECT_EQ(static_cast<size_t>(run->rows), r.printed().size());
    const std::string text = page_text(run->pages);
    EXPECT_NE(text.find(global ? "91.50" : "86.50"), std::string::npos) << text;
    EXPECT_NE(text.find("Sold precedent"), std::string::npos) << text;
  }
  // This layout is only parsed, since the fixture's firm is not of the variant "ia".
  auto ia = output::ReportLayout::parse(balance_layout("rapgstia"), "rapgstia");
  EXPECT_TRUE(ia) << ia.error().message;
}

}  // namespace
}  // namespace stock
