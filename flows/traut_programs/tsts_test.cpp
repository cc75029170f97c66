/*
 * Runs TstsProgram and TstsBrowse against the test firm of TrautFirm, with the windows replaced by
 * a recorder. A test usually puts goods in stock with a receipt, starts a transfer document, fills
 * the table of proposed rows, then sends one action word or runs a whole batch. It then reads back
 * the written lines, the stock, the document headers and what the windows were asked to show.
 * Programs are made anew for each call, so what one call leaves for the next travels through the
 * shared memory object, the firm's tables and the runner's context.
 */
#include "flows/traut_programs/tsts.h"

#include <gtest/gtest.h>

#include "flows/traut_programs/test_traut_firm.h"

namespace flows {
namespace {

using rt::Decimal;
using rt::Value;
using test::dec;

// The windows as the tests see them: the lists shown and the browse titles.
class Seen : public TstsWindows {
 public:
  // The second argument is dropped, so the tests compare only the title and the record numbers.
  void list(std::string_view title, std::string_view, const std::vector<int32_t>& recnos) override {
    lists.emplace_back(std::string(title), recnos);
  }
  void browse(TstsBrowse& b) override {
    // The title is taken before the callback runs, so it is the one the browse opened with,
    // whatever the callback then changes.
    titles.push_back(b.title());
    if (during) during(b);
  }
  void refresh(const std::string& d) override { deterr.push_back(d); }
  void total_line(const std::string& t) override { totals.push_back(t); }
  void number_check(std::string_view host) override { checks.emplace_back(host); }
  std::vector<std::pair<std::string, std::vector<int32_t>>> lists;
  std::vector<std::string> titles, deterr, totals, checks;
  // Plays the user while a browse is open; when it is empty the browse returns at once.
  std::function<void(TstsBrowse&)> during;
};

// A proposed transfer row: article, quantity, stock, source receipt.
rt::NameValues proposed(int artnr, const char* cant, const char* stoc = "10", int nd1 = 1) {
  // The row leaves from lp, place 1. The receiving place follows the document's destination: the
  // client test below starts with 7 and gets 7 in its tsi line although prun stays 2 here. ft1,
  // fd1 and nd1 together name the receipt the goods came from.
  return {{"artnr", Value::numeric(artnr)},    {"tl", Value::character("  ")},
          {"lp", Value::numeric(1)},           {"prun", Value::numeric(2)},
          {"cant", Value::numeric(dec(cant))}, {"prva", Value::numeric(5)},
          {"tva", Value::numeric(19)},         {"stoc", Value::numeric(dec(stoc))},
          {"ft1", Value::character("re")},     {"fd1", Value::character("NI")},
          {"nd1", Value::numeric(nd1)}};
}

// Holds one recorder and one memory object per test, so that two calls in the same test see each
// other's results and two tests do not.
class TstsTest : public ::testing::Test, public test::TrautFirm {
 protected:
  // A fatal assertion inside make() only leaves make(); this wrapper carries it on, so that no
  // test body runs on a half-made firm.
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(make()); }
  TstsProgram program() { return TstsProgram(TstsDeps{&chain, &seen, memory, "traut"}); }
  // Goes through the runner, as a whole batch does, while act() hands a single word straight to
  // the program with the runner's context.
  trans::AutoResult run() {
    TstsProgram p = program();
    return runner->uaction(p);
  }
  trans::AutoResult act(std::string_view word) {
    TstsProgram p = program();
    return p.action(word, runner->context());
  }
  Seen seen;
  std::shared_ptr<TstsMemory> memory = std::make_shared<TstsMemory>();
};

// The blanks around the text so far are trimmed and one blank goes before the new item, which is
// why an empty start gives a leading blank. 123456 has six digits, so five asterisks stand in its
// place.
TEST(TstsCerr, AddsOneItemWithTheCountInAtMostFiveDigits) {
  EXPECT_EQ(cerr_item(" art.nedef[2] ", "stneg", 3), "art.nedef[2] stneg=3");
  EXPECT_EQ(cerr_item("", "sterse", 12), " sterse=12");
  EXPECT_EQ(cerr_item("x", "pret1", 123456), "x pret1=*****");
}

// Two calls are needed: the title of the second browse depends on what the check in the first call
// left in memory.
TEST_F(TstsTest, ACheckThatFindsNothingLeavesBlanksAndTheExitTitle) {
  receipt({10});
  start("ts", "BT", 2);
  traut({proposed(10, "3")});
  ASSERT_TRUE(act("detalii").ok);
  ASSERT_TRUE(act("detalii").ok);
  ASSERT_EQ(seen.titles.size(), 2u);
  EXPECT_EQ(seen.titles[1], "iesire > [ESC]");
  // The summary has a fixed width of 42, blanks included, whether or not something was found.
  EXPECT_EQ(memory->deterr, std::string(42, ' '));
  // Nothing listed, nothing waited for after a check.
  EXPECT_TRUE(seen.lists.empty());
}

// Each row brings one case: row 1 has no article, row 2 wants 12 of a stock of 10, row 3 has a
// changed price and row 4 carries err. The first summary counts the first three; sterse appears
// only after the second browse has marked row 4 deleted.
TEST_F(TstsTest, ACheckThatFindsSomethingSummarisesItAndTheBrowseGoesToTheErrors) {
  receipt({10});
  start("ts", "BT", 2);
  auto changed = proposed(20, "2");
  changed.push_back({"schpret", Value::logical(true)});
  auto in_error = proposed(10, "4", "10");
  in_error.push_back({"err", Value::logical(true)});
  traut({proposed(0, "1"), proposed(10, "12", "10"), changed, in_error});
  ASSERT_TRUE(act("detalii").ok);
  EXPECT_EQ(memory->deterr.size(), 42u);
  EXPECT_EQ(lib::trimmed(memory->deterr), "art.nedef[1] stneg=1 pret1=1");
  EXPECT_EQ(seen.deterr.back(), memory->deterr);
  // The next browse marks the row in error deleted and starts on the first row in error.
  int32_t current = 0;
  bool bound = false;
  // The position and the key binding are read while the browse is open, as the browse object is
  // only handed over for the length of that call.
  seen.during = [&](TstsBrowse& b) {
    current = b.current();
    bound = b.ctrl_k();
  };
  ASSERT_TRUE(act("detalii").ok);
  EXPECT_EQ(seen.titles.back(), "[CTRL+K] >eroare | [CTRL+SUS/JOS] | [CTRL+H]erori > [ESC]");
  EXPECT_TRUE(bound);
  // Rows 1 to 3 are counted in the summary, yet the browse starts on 4, the only row this test
  // gave err.
  EXPECT_EQ(current, 4);
  EXPECT_TRUE(row(4)["*deleted"].logical());
  EXPECT_EQ(lib::trimmed(memory->deterr), "art.nedef[1] stneg=1 sterse=1 pret1=1");
  EXPECT_TRUE(shown("Exista 1 pozitii sterse"));
  EXPECT_TRUE(shown("Exista 1 preturi schimbate"));
}

// The stock is 5, so 6 is refused and 5, the limit itself, is accepted. Accepting clears both the
// deletion and the error, and leaves the row marked as changed from its first quantity of 3.
TEST_F(TstsTest, AQuantityAboveTheStockTakesTheRowOutAndOneWithinTakesItBack) {
  traut({proposed(10, "3", "5"), proposed(20, "1", "5")});
  TstsBrowse b(s(), *memory);
  ASSERT_TRUE(b.open());
  ASSERT_TRUE(b.cantv(1, dec("6")));
  EXPECT_TRUE(row(1)["*deleted"].logical());
  EXPECT_TRUE(row(1)["err"].logical());
  ASSERT_TRUE(b.cantv(1, dec("5")));
  auto r = row(1);
  EXPECT_FALSE(r["*deleted"].logical());
  EXPECT_FALSE(r["err"].logical());
  EXPECT_EQ(r["chnged"].number(), Decimal(1));
  EXPECT_EQ(r["cant"].number(), Decimal(5));
  // Ctrl+H shows only the rows in error or changed, and back.
  ASSERT_TRUE(b.toggle());
  // Row 1 is no longer in error but still counts as changed, so it stays in the narrowed list; row
  // 2 was never touched.
  EXPECT_EQ(*b.rows(), (std::vector<int32_t>{1}));
  ASSERT_TRUE(b.toggle());
  EXPECT_EQ(*b.rows(), (std::vector<int32_t>{1, 2}));
  ASSERT_TRUE(b.last());
  EXPECT_EQ(b.current(), 2);
  ASSERT_TRUE(b.first());
  EXPECT_EQ(b.current(), 1);
}

// Covers two batches into one transfer: the first creates it from one receipt, the second adds
// goods from another and must extend the lines, the note and the links without losing the first
// ones.
TEST_F(TstsTest, AFirstBatchWritesTheAcceptedRowsAndLinksTheSource) {
  const int re = receipt({10, 20});
  start("ts", "BT", 2);
  // The number is kept now because the document state is replaced before the second batch, which
  // must go on with the same number.
  const int ts = static_cast<int>(firm.state.doc.nrdo.round(0).to_int64());
  // Row 2 has quantity 0, row 3 is deleted: neither is written, row 2 stays.
  traut({proposed(10, "3", "10", re), proposed(20, "0"), proposed(20, "4")});
  delete_row(3);
  auto r = run();
  ASSERT_TRUE(r.ok) << r.message;
  auto out = lines("tso");
  auto in = lines("tsi");
  ASSERT_EQ(out.size(), 1u);
  ASSERT_EQ(in.size(), 1u);
  EXPECT_EQ(out[0]["artnr"].number(), Decimal(10));
  // One accepted row gives two lines: the tso half at the place the goods leave and the tsi half
  // at the place that receives them.
  EXPECT_EQ(out[0]["lp"].number(), Decimal(1));
  EXPECT_EQ(in[0]["lp"].number(), Decimal(2));
  EXPECT_EQ(in[0]["tl"].text(), "  ");
  EXPECT_EQ(in[0]["cant"].number(), Decimal(3));
  EXPECT_FALSE(row(2)["*deleted"].logical());
  // The receipt put 10 of each article at place 1. Moving 3 of article 10 leaves 7 there and gives
  // 3 to place 2, while article 20 keeps its 10.
  EXPECT_EQ(stock_at(10, 1), Decimal(7));
  EXPECT_EQ(stock_at(10, 2), Decimal(3));
  EXPECT_EQ(stock_at(20, 1), Decimal(10));
  // The transfer is its chain's key; the receipt links to it; the note names the receipt.
  auto head = header("ts", "BT", ts);
  ASSERT_TRUE(head);
  EXPECT_EQ(head->link, key("ts", "BT", ts));
  EXPECT_EQ(lib::trimmed(head->nota), "cf.NI-" + std::to_string(re));
  EXPECT_EQ(firm.state.doc.nota, " cf.NI-" + std::to_string(re));
  EXPECT_EQ(header("re", "NI", re)->link, key("ts", "BT", ts));
  EXPECT_TRUE(memory->generaltnota);
  EXPECT_EQ(seen.totals, (std::vector<std::string>{std::string(43, ' ')}));
  EXPECT_EQ(seen.checks, (std::vector<std::string>{"tsts_"}));

  // A further batch from a second receipt is cumulated into the same transfer.
  const int re2 = receipt({20});
  // The document is filled by hand instead of through start(), so that it keeps the number of the
  // first batch. With first false, cumuldoc set and the note taken from the stored header, the
  // batch continues the transfer.
  firm.state.doc = trans::Document{};
  firm.state.doc.fetr = "ts";
  firm.state.doc.fldo = "BT";
  firm.state.doc.nrdo = ts;
  firm.state.doc.data = *rt::Date::from_dtos("20270104");
  firm.state.doc.dest = 2;
  firm.state.doc.first = false;
  firm.state.doc.nota = head->nota;
  firm.state.setfex("ts");
  // The stock given is 20 because both receipts brought in 10 of article 20 and the first batch
  // moved none of it.
  traut({proposed(20, "2", "20", re2)});
  runner->context().cumuldoc = true;
  r = run();
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(lines("tso").size(), 2u);
  head = header("ts", "BT", ts);
  // The second receipt adds only its number after a comma; the prefix is not repeated.
  EXPECT_EQ(lib::trimmed(head->nota), "cf.NI-" + std::to_string(re) + ", " + std::to_string(re2));
  EXPECT_EQ(head->link, key("ts", "BT", ts));
  EXPECT_EQ(header("re", "NI", re2)->link, key("ts", "BT", ts));
  EXPECT_TRUE(firm.differences().empty());
}

// A row without an article stops the whole batch, so row 1 is not written either. The lists come
// in the order of the checks, not of the rows: row 2 is listed first, for its missing article,
// then row 1 for wanting 12 of 10.
TEST_F(TstsTest, RowsWithoutAnArticleBlockWithTheirListsAndMessage) {
  receipt({10});
  start("ts", "BT", 2);
  traut({proposed(10, "12", "10"), proposed(0, "1")});
  auto r = run();
  EXPECT_FALSE(r.ok);
  ASSERT_EQ(seen.lists.size(), 2u);
  EXPECT_EQ(seen.lists[0], (std::pair<std::string, std::vector<int32_t>>{
                               "Pozitii cu cod articol nedefinit", {2}}));
  EXPECT_EQ(seen.lists[1],
            (std::pair<std::string, std::vector<int32_t>>{"Pozitii cu stoc va fi negativ", {1}}));
  EXPECT_TRUE(shown("Exista erori, nu se genereaza documente.."));
  EXPECT_TRUE(shown(trans::kNuSaInregistrat));
  EXPECT_TRUE(lines("tso").empty());
  EXPECT_TRUE(lines("tsi").empty());
  EXPECT_EQ(stock_at(10, 1), Decimal(10));
}

// The batch still succeeds, unlike with a missing article: rows 1 and 3 are written in full and
// only row 2 is left out, in both halves.
TEST_F(TstsTest, ARefusedStockStepSkipsOnlyThatRow) {
  receipt({10, 20});
  start("ts", "BT", 2);
  // Article 99 is not in the nomenclature: its stock step is refused.
  traut({proposed(10, "1"), proposed(99, "1"), proposed(20, "2")});
  auto r = run();
  ASSERT_TRUE(r.ok) << r.message;
  auto out = lines("tso");
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0]["artnr"].number(), Decimal(10));
  EXPECT_EQ(out[1]["artnr"].number(), Decimal(20));
  EXPECT_EQ(lines("tsi").size(), 2u);
  // Only the beginning of the message is compared: one row of the three was not written.
  EXPECT_TRUE(shown_prefix("Pozitii neinregistrate: 1 din 3"));
  EXPECT_TRUE(firm.differences().empty());
}

// The place type is padded to two characters, so both the line and the stock are looked up under
// "c " with the blank.
TEST_F(TstsTest, AClientDestinationGivesTheReceivingHalfPlaceTypeC) {
  receipt({10});
  start("ts", "BT", 7);
  firm.state.doc.tsc2 = true;
  traut({proposed(10, "2")});
  auto r = run();
  ASSERT_TRUE(r.ok) << r.message;
  auto in = lines("tsi");
  ASSERT_EQ(in.size(), 1u);
  EXPECT_EQ(in[0]["tl"].text(), "c ");
  EXPECT_EQ(in[0]["lp"].number(), Decimal(7));
  EXPECT_EQ(stock_at(10, 7, "c "), Decimal(2));
}

TEST_F(TstsTest, TheEngineWordsThatAreNotItsOwnWriteNothing) {
  receipt({10});
  start("ts", "BT", 2);
  traut({proposed(10, "2")});
  for (const char* word : {"sel", "addfsd1", "dcompr", "other"}) {
    // Names the word in a failure message, which the loop would otherwise hide.
    SCOPED_TRACE(word);
    EXPECT_TRUE(act(word).ok);
  }
  EXPECT_TRUE(lines("tso").empty());
}

}  // namespace
}  // namespace flows
