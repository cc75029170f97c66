/*
 * Checks the pricing of a receipt on local tables, from the bare price functions up to whole runs.
 * Most tests write a primary receipt, call start_receipt to pick it and build traut, then edit
 * rows or hand an Rp2 program to the runner and compare the tables as text rows. The services are
 * rebuilt from the fixture's fields at each services() call, so a test sets `details`,
 * `thermometer` or `schpretaut` before asking for them. Runs that are refused or broken off are
 * also checked for what they leave behind: lines, headers, stock and the network mark.
 */
#include "flows/rp2/rp2.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "flows/rp2/test_rp2_firm.h"

namespace flows::rp2 {
namespace {

using test::dec;

// The ties show the rounding: 7.99 over a cost of 8 is -0.125%, which becomes -0.13, and a cost of
// 1 with a margin of 0.005 is 1.00005, which becomes 1.0001, with -1 giving the mirror image
// -1.0001.
TEST(Rp2Prices, EachFunctionRoundsHalfAwayFromZeroAndACostOfZeroGivesNoMargin) {
  struct Case {
    const char* fn;
    const char* a;
    const char* b;
    const char* want;
  } cases[] = {
      {"PFTVA_", "14.28", "19", "12.0000"}, {"PADAOS", "12", "10", "20.00"},
      {"PFTVA", "10", "25", "12.5000"},     {"PCTVA", "12.5", "19", "14.8750"},
      {"PFTVA_", "15", "19", "12.6050"},    {"PADAOS", "12", "11", "9.09"},
      {"PADAOS", "12", "12.5", "-4.00"},    {"PADAOS", "7.99", "8", "-0.13"},
      {"PADAOS", "5", "0", "0.00"},         {"PFTVA", "1", "0.005", "1.0001"},
      {"PFTVA", "-1", "0.005", "-1.0001"},  {"PFTVA_", "0", "19", "0.0000"},
  };
  const std::map<std::string, std::function<rt::Decimal(const rt::Decimal&, const rt::Decimal&)>>
      fns = {{"PADAOS", PADAOS}, {"PFTVA_", PFTVA_}, {"PCTVA", PCTVA}, {"PFTVA", PFTVA}};
  for (const Case& c : cases) {
    const rt::Decimal got = fns.at(c.fn)(dec(c.a), dec(c.b));
    const std::string want = c.want;
    // The number of decimals is read off the expected text: "20.00" has five characters with the
    // point at index 2, so 5 - 2 - 1 = 2.
    const int decimals = static_cast<int>(want.size() - want.find('.') - 1);
    EXPECT_EQ(got.to_string(decimals), want) << c.fn << "(" << c.a << ", " << c.b << ")";
    // The value is compared as well as the text, because printing at a fixed number of decimals
    // could hide digits that the function failed to round away.
    EXPECT_EQ(got, dec(c.want)) << c.fn << "(" << c.a << ", " << c.b << ") exactly";
  }
}

// The last folder is kept and the one before it replaced, with or without a closing slash on the
// input; the result ends in a slash in all the cases.
TEST(Rp2Archive, TheArchiveFolderTakesThePlaceOfTheFirmsFolder) {
  for (auto [dpath, want] : {std::pair{"/x/firma/date/", "/x/_ARHIVA/date/"},
                             {"/x/firma/date", "/x/_ARHIVA/date/"},
                             {"/srv/tarvel/_demo/date/", "/srv/tarvel/_ARHIVA/date/"}})
    EXPECT_EQ(Rp2Check::archive_path(dpath), want) << dpath;
}

// A detail window that runs the given edits while it is shown.
class ScriptedDetails : public Rp2Details {
 public:
  // The title is recorded before the edits run, so it is kept even when an edit fails. An empty
  // `edit` acts as a window closed without changes.
  void show(Rp2& program, const std::string& title) override {
    titles.push_back(title);
    if (edit) edit(program);
  }
  std::function<void(Rp2&)> edit;
  std::vector<std::string> titles;
};

class Rp2Test : public test::Rp2Firm {
 protected:
  std::vector<std::string> traut() { return test::traut_rows(session); }
  // Reads the mark afresh from the data folder and gives its text, empty when it is free. The
  // check is an EXPECT because a function that returns a value can't use ASSERT.
  std::string mark() {
    EXPECT_TRUE(status.read(dpath));
    return status.last().stare;
  }
};

TEST_F(Rp2Test, SelCopiesTheSourceLinesInLineOrderWithTheirMarginsAndJoinsKeepingUnmatchedLines) {
  primary(5, test::kPrimary5);
  // Another document's line is not taken.
  ASSERT_NO_FATAL_FAILURE(line("rp", "fa", 6, {.no = 1, .artnr = 20}));
  // The pick also reports the source through set_source, which the fixture stores in `source`.
  ASSERT_NO_FATAL_FAILURE(start_receipt(5));
  EXPECT_EQ(source, (Link{"rp", "fa", 5}));
  EXPECT_EQ(traut(), test::kSel5);
}

// The cases run in order over one traut, so each starts from the row the previous one left. A
// margin of 25 over the cost 10 gives 12.5 without VAT and 12.5 x 1.19 = 14.875 with it; a price
// of 15 gives 12.6050 and a margin of 26.05. The 14.2800 after the new price stays untouched by
// both.
TEST_F(Rp2Test, TheDetailRulesRecomputeThePricesAndOnlyLevelOneChangesQuantitiesOrDeletes) {
  primary(5, {{.no = 1, .cant = "3"}});
  ASSERT_NO_FATAL_FAILURE(start_receipt(5));
  struct Case {
    int level;
    const char* field;
    const char* value;
    bool ok;
    const char* want;  // the row after the edit
  } cases[] = {
      {2, "padaos", "25", true,
       "1 B10 [BAUTURI] [BERE BRUNA] 10.00 25.00 12.5000 19 14.8750 14.2800 [         3] "
       "[DEPOZIT]"},
      {2, "pctva", "15", true,
       "1 B10 [BAUTURI] [BERE BRUNA] 10.00 26.05 12.6050 19 15.0000 14.2800 [         3] "
       "[DEPOZIT]"},
      {2, "cant", "7", false, nullptr},
      {2, "pftva", "1", false, nullptr},
      {1, "cant", "7", true, nullptr},
  };
  for (const Case& c : cases) {
    const auto before = traut();
    Rp2Rows rows(session, "traut", c.level);
    // Rp2Rows edits the current row, so the row has to be chosen before each edit.
    ASSERT_TRUE(session.area("traut")->go(1));
    EXPECT_EQ(rows.set(c.field, dec(c.value)).is_ok(), c.ok) << c.level << " " << c.field;
    if (c.want) {
      EXPECT_EQ(traut()[0], c.want) << c.field;
    }
    // A refused edit must leave the whole table as it was, not just the field it named.
    if (!c.ok) {
      EXPECT_EQ(traut(), before) << c.field;
    }
  }
  // The 7 comes from the level 1 case: the same edit at level 2 was refused earlier and changed
  // nothing.
  EXPECT_EQ(trans::test::rows(session, "traut")[0]["cant"].number(), rt::Decimal(7));
  Rp2Rows level2(session, "traut", 2);
  EXPECT_FALSE(level2.toggle_delete().is_ok());
  EXPECT_FALSE(trans::test::rows(session, "traut")[0]["*deleted"].logical());
  Rp2Rows level1(session, "traut", 1);
  ASSERT_TRUE(level1.toggle_delete());
  EXPECT_TRUE(trans::test::rows(session, "traut")[0]["*deleted"].logical());
}

TEST_F(Rp2Test, TheCheckListsEarlierReceiptsWithStockBySmallestMarginAndATypedPriceGoesToEveryRow) {
  ASSERT_NO_FATAL_FAILURE(earlier());
  const Rp2Services s = services();
  Rp2Check check(s, dec("10"), dec("14.28"), dec("19"));
  ASSERT_TRUE(check.refresh());
  // Reads the cursor in the session, not the check's rows(), so it shows whether a typed price
  // reached the table the window displays.
  auto listed = [&] { return test::check_rows(session); };
  EXPECT_EQ(listed(), test::kCheck1428);
  ASSERT_TRUE(check.pctva_typed(dec("15")));
  EXPECT_EQ(listed(), (std::vector<std::string>{
                          "20261201 NI 50 12.50 7.56 16.00 0.84 15.00 2 FURNIZOR TREI",
                          "20261201 NI 50 11.00 -0.69 13.00 14.59 15.00 5 FURNIZOR TREI"}));
  EXPECT_EQ(check.pctva(), dec("15"));
  // A margin of 10 over the first row's cost: 12.5 x 1.1 = 13.75 without VAT, 16.3625 with it.
  ASSERT_TRUE(check.padaos_typed(0, dec("10")));
  // pctva keeps four decimals while the listed rows show two. The second row's margin follows from
  // the same price: 13.75 over 11 is 25.00.
  EXPECT_EQ(check.pctva(), dec("16.3625"));
  EXPECT_EQ(listed()[0], "20261201 NI 50 12.50 7.56 16.00 10.00 16.36 2 FURNIZOR TREI");
  EXPECT_EQ(listed()[1], "20261201 NI 50 11.00 -0.69 13.00 25.00 16.36 5 FURNIZOR TREI");
  // The refresh runs the query with the window's price.
  ASSERT_TRUE(check.refresh());
  // A refresh that still used the price given to the constructor would show 9.09 and 14.28 here.
  EXPECT_EQ(listed()[1], "20261201 NI 50 11.00 -0.69 13.00 25.00 16.36 5 FURNIZOR TREI");
}

// With bravon the earlier receipts are those of the archive folder.
TEST_F(Rp2Test, WithBravonTheCheckReadsTheArchiveFolder) {
  // The data folder gets its own earlier receipts too, so the test can tell from which folder the
  // lines were read.
  ASSERT_NO_FATAL_FAILURE(earlier());
  const std::string apath = Rp2Check::archive_path(dpath);
  ASSERT_EQ(apath, (dir.path() / "_ARHIVA" / "date").string() + "/");
  std::filesystem::create_directories(apath);
  ASSERT_NO_FATAL_FAILURE(trans::test::make_document_tables(apath, test::rp2_profile()));
  {
    // The archive is filled through a session of its own, leaving the tables open in the fixture's
    // session alone; close_all ends its use before the check opens the same files.
    rt::Session a;
    ASSERT_NO_FATAL_FAILURE(trans::test::open_document_tables(a, apath));
    ASSERT_TRUE(
        a.insert_into("fisdoc", {{"fetr", test::chr("re")},
                                 {"fldo", test::chr("NI")},
                                 {"nrdo", rt::Value::numeric(40)},
                                 {"surs", rt::Value::numeric(4)},
                                 {"data", rt::Value::date(*rt::Date::from_dtos("20251103"))}}));
    // The line of the archive at cost 11, whose stock row the data folder holds.
    ASSERT_TRUE(a.insert_into("tran", {{"fetr", test::chr("re")},
                                       {"fldo", test::chr("NI")},
                                       {"nrdo", rt::Value::numeric(40)},
                                       {"no", rt::Value::numeric(1)},
                                       {"artnr", rt::Value::numeric(10)},
                                       {"cant", test::num("7")},
                                       {"prun", test::num("11")},
                                       {"prvp", test::num("13")},
                                       {"prva", test::num("13")},
                                       {"tva", rt::Value::numeric(19)},
                                       {"tl", test::chr("  ")},
                                       {"lp", rt::Value::numeric(1)},
                                       {"lot", test::chr("")}}));
    a.close_all();
  }
  Rp2Services s = services();
  s.bravon = true;
  Rp2Check check(s, dec("10"), dec("14.28"), dec("19"));
  ASSERT_TRUE(check.refresh());
  // The date, number and supplier come from the archive's header. The stock of 5 comes from the
  // data folder's row with cost 11 and price 13, not from the archived line's quantity of 7. None
  // of the data folder's NI 50 lines appear.
  EXPECT_EQ(
      test::check_rows(session),
      (std::vector<std::string>{"20251103 NI 40 11.00 -0.69 13.00 9.09 14.28 5 FURNIZOR PATRU"}));
  // The archive's tables are closed again.
  EXPECT_FALSE(session.used("rp2atran"));
  EXPECT_FALSE(session.used("rp2afisdoc"));
}

TEST_F(Rp2Test, TheReceiptTakesTheReviewedLinesValidatedAndLinkedUnderThePrimaryReceipt) {
  // The line numbers jump from 2 to 4, so the written receipt shows whether it kept the numbers of
  // the primary receipt or counted its own.
  primary(5, {{.no = 1, .cant = "3", .prun = "10", .prvp = "14.28"},
              {.no = 2, .artnr = 20, .cant = "2", .prun = "1", .prvp = "2"},
              {.no = 4, .artnr = 20, .cant = "1.5", .prun = "1.2", .prvp = "2"}});
  ScriptedDetails d;
  // Plays the user's review: the first row gets the price 15 and the second is marked deleted.
  d.edit = [this](Rp2&) {
    Rp2Rows rows(session, "traut", 1);
    ASSERT_TRUE(session.area("traut")->go(1));
    ASSERT_TRUE(rows.set("pctva", dec("15")));
    ASSERT_TRUE(session.area("traut")->go(2));
    ASSERT_TRUE(rows.toggle_delete());
  };
  details = &d;
  ASSERT_NO_FATAL_FAILURE(start_receipt(5));
  Rp2 program(services());
  trans::AutoDocContext& ctx = runner->context();
  // The word in capitals shows that case doesn't matter. The action is called directly, so the
  // edits are already in traut when the runner starts the writing.
  ASSERT_TRUE(program.action("DETALII", ctx).ok);
  EXPECT_EQ(
      d.titles,
      (std::vector<std::string>{fmt::format("DETALII FA-{} FURNIZOR TREI", receipt_number())}));
  // `cantit` is right-aligned in ten characters with three decimals. Afterwards traut must be back
  // on its first row, though the edits left it on the second.
  EXPECT_EQ(trans::test::rows(session, "traut")[2]["cantit"].text(), "     1.500");
  EXPECT_EQ(session.area("traut")->recno(), 1);
  const trans::AutoResult r = runner->uaction(program);
  ASSERT_TRUE(r.ok) << r.message;
  // The deleted row wrote no line; the others keep the primary receipt's numbers and costs.
  EXPECT_EQ(lines_of("re", "FA"),
            (std::vector<std::string>{"1 10 3.000 10.00 15.0000", "4 20 1.500 1.20 2.0000"}));
  auto receipt = header_of("re", "FA", receipt_number());
  ASSERT_TRUE(receipt);
  EXPECT_TRUE((*receipt)["vali"].logical());
  auto primary_header = header_of("rp", "fa", 5);
  ASSERT_TRUE(primary_header);
  // Both headers must carry the primary receipt's key; that shared key is what makes them one
  // chain.
  for (auto* h : {&*receipt, &*primary_header}) {
    EXPECT_EQ(lib::trimmed((*h)["ft"].text()) + lib::trimmed((*h)["fd"].text()) +
                  (*h)["nd"].number().to_string(),
              "rpfa5");
  }
  // The stock came in at the reviewed sale price.
  rt::Decimal at15;
  // The sale price is part of the local stock key, so the 3 pieces lie in a row at price 15, apart
  // from any stock at the proposed 14.28.
  for (auto& row : live("stoc"))
    if (row["artnr"].number() == rt::Decimal(10) && row["prvp"].number() == dec("15"))
      at15 += row["stoc"].number();
  EXPECT_EQ(at15, rt::Decimal(3));
  EXPECT_EQ(mark(), "");

  // The chain now holds the receipt: a second receipt from it is refused and writes nothing.
  const size_t lines_before = live("tran").size();
  // start_receipt clears the page key and reads the chain again, which now reaches the receipt's
  // level, so addfsd1 refuses it.
  ASSERT_NO_FATAL_FAILURE(start_receipt(5));
  const int second = receipt_number();
  Rp2 again(services());
  EXPECT_FALSE(runner->uaction(again).ok);
  EXPECT_TRUE(shown(Dflow::kUsedSource));
  EXPECT_EQ(live("tran").size(), lines_before);
  // The refused run leaves no header under the second number either, and the mark must be free
  // again.
  EXPECT_FALSE(header_of("re", "FA", second));
  EXPECT_EQ(mark(), "");
}

// The first line would be accepted on its own. Because the second is refused, the whole run is
// undone, so the stock the first line brought in must be back at zero and no header may remain.
TEST_F(Rp2Test, ARefusedStockStepWritesNoLineAndTheRunIsTakenBack) {
  // Article 99 is not in the nomenclature: its stock step refuses it.
  primary(5, {{.no = 1, .cant = "3"}, {.no = 2, .artnr = 99, .cant = "1"}});
  ASSERT_NO_FATAL_FAILURE(start_receipt(5));
  Rp2 program(services());
  const trans::AutoResult r = runner->uaction(program);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.message.find("1 pozitii nu s-au adaugat"), std::string::npos) << r.message;
  EXPECT_TRUE(shown("Cod 99 nedefinit!"));
  EXPECT_TRUE(lines_of("re", "FA").empty());
  for (auto& row : live("stoc")) EXPECT_TRUE(row["stoc"].number().is_zero());
  EXPECT_FALSE(header_of("re", "FA", receipt_number()));
  EXPECT_EQ(mark(), "");
}

// The run without the price change comes first, so the older stock is still at 13 and 1.5 when the
// second run must move it.
TEST_F(Rp2Test, TheAutomaticPriceChangeRevaluesTheOlderStockOncePerWrittenLineOnlyWhenOn) {
  // Stock of both articles at older sale prices; the receipt without the price change leaves
  // them there, the one with it moves each to its line's price.
  ASSERT_NO_FATAL_FAILURE(stock_row({.artnr = 10, .prun = "9", .prvp = "13"}, "4"));
  ASSERT_NO_FATAL_FAILURE(stock_row({.artnr = 20, .prun = "1", .prvp = "1.5"}, "2"));
  for (bool on : {false, true}) {
    SCOPED_TRACE(on ? "schpretaut on" : "schpretaut off");
    schpretaut = on;
    const int nrdo = on ? 6 : 5;
    primary(nrdo, {{.no = 1, .artnr = 10, .prun = "10", .prvp = "14.28"},
                   {.no = 2, .artnr = 20, .prun = "1", .prvp = "2"}});
    ASSERT_NO_FATAL_FAILURE(start_receipt(nrdo));
    Rp2 program(services());
    const trans::AutoResult r = runner->uaction(program);
    ASSERT_TRUE(r.ok) << r.message;
    // The revaluation's documents carry the receipt's number. With the change on, one line of a
    // kind starting with "tsk" is counted for each of the two written lines, under a single "ts"
    // header.
    int pairs = 0, headers = 0;
    for (auto& l : live("tran"))
      if (l["fetr"].text().starts_with("tsk") && l["nrdo"].number() == state.doc.nrdo) ++pairs;
    for (auto& h : live("fisdoc"))
      if (lib::trimmed(h["fetr"].text()) == "ts" && h["nrdo"].number() == state.doc.nrdo) ++headers;
    EXPECT_EQ(pairs, on ? 2 : 0);
    EXPECT_EQ(headers, on ? 1 : 0);
  }
}

// A thermometer that fails after the first line.
class FailingThermometer : public Thermometer {
 public:
  // Keeps the caption and the number of steps, which prove that the writing had begun before it
  // failed.
  void start(std::string_view caption, int steps) override {
    log.push_back(fmt::format("{} {}", caption, steps));
  }
  void advance(int done) override {
    // Throwing once the first line is done leaves the second unwritten, a stop in the middle of
    // the loop.
    if (done == 1) throw std::runtime_error("oprit");
  }
  void complete() override {}
  std::vector<std::string> log;
};

TEST_F(Rp2Test, AWritingThatStopsHalfwayLeavesTheMarkFreeForAnotherStation) {
  primary(5, {{.no = 1}, {.no = 2}});
  FailingThermometer t;
  thermometer = &t;
  ASSERT_NO_FATAL_FAILURE(start_receipt(5));
  Rp2 program(services());
  // The exception has to pass through the runner to the caller, and the mark must still be
  // released on the way out.
  EXPECT_THROW(runner->uaction(program), std::runtime_error);
  EXPECT_EQ(t.log, (std::vector<std::string>{std::string(kRp2Title) + " 2"}));
  rt::Session other_session;
  lib::ScriptedMessages other_messages;
  // A second station with its own session and name. Reading an empty mark is not enough: it must
  // also manage to set its own, which the last write frees again.
  data::NetworkStatus other(other_session, other_messages, data::StationId{"PC2#ion", 0});
  ASSERT_TRUE(other.read(dpath));
  EXPECT_EQ(other.last().stare, "");
  EXPECT_TRUE(other.write(dpath, "ADAUGARE DOCUMENT NOU"));
  EXPECT_TRUE(other.write(dpath, ""));
}

TEST_F(Rp2Test, UnknownWordsDoNothingAndEveryActionKeepsTheSelectedArea) {
  primary(5, {{.no = 1}});
  ASSERT_NO_FATAL_FAILURE(start_receipt(5));
  // An area other than traut is selected, so an action that moved to traut without coming back
  // would be noticed.
  ASSERT_TRUE(session.select("fur"));
  const int selected = session.selected();
  Rp2 program(services());
  // "Detalii" is a known word, but `details` is null in this test: it must succeed without a
  // window and also restore the area.
  for (const char* word : {"dcompr", "MKDCOMPR", "xyz", "Detalii"}) {
    EXPECT_TRUE(program.action(word, runner->context()).ok) << word;
    EXPECT_EQ(session.selected(), selected) << word;
  }
  EXPECT_TRUE(lines_of("re", "FA").empty());
}

}  // namespace
}  // namespace flows::rp2
