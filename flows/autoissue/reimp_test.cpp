/*
 * Runs the receipt import against a local firm, from its checks and detail window to the lines,
 * stock and sale prices it leaves. Each test imports rows into traut, adjusts them or their
 * deletion marks, sets up a document where one is needed, and queues the answers to the questions
 * before starting the program. The window and the progress display are replaced by recorders, so
 * the tests can compare the captions shown and the order of the progress steps as well as the
 * tables.
 */
#include "flows/autoissue/reimp.h"

#include <gtest/gtest.h>

#include "flows/autoissue/test_reimp_firm.h"
#include "lib/values/value_helpers.h"

namespace flows {
namespace {

// Stands in for the detail window: it keeps each caption and, while the window would be open, runs
// the test's callback in place of the user's edits.
class Windows : public ReimpWindows {
 public:
  void show(Reimp& program, const std::string& caption) override {
    (void)program;
    captions.push_back(caption);
    // Calling an empty std::function throws, so tests that set no callback skip it.
    if (during) during();
  }
  std::vector<std::string> captions;
  std::function<void()> during;
};

// Writes each progress call as text into one log, so that start, steps and completion can be
// checked together with their order.
class Thermo : public Thermometer {
 public:
  void start(std::string_view caption, int steps) override {
    log.push_back(fmt::format("start {} {}", caption, steps));
  }
  void advance(int done) override { log.push_back(fmt::format("{}", done)); }
  void complete() override { log.push_back("complete"); }
  std::vector<std::string> log;
};

class ReimpTest : public test::ReimpFirm {
 protected:
  Reimp program() {
    ReimpServices s{session, shown};
    // The services keep plain pointers to the fixture's recorders, so the returned program must
    // not outlive the fixture.
    s.windows = &windows;
    s.thermometer = &thermo;
    s.prices.pvar = "i";
    s.prices.prvre = true;
    return Reimp(s);
  }
  void mark_deleted(int32_t recno, bool on = true) {
    rt::WorkArea* w = session.area("traut");
    ASSERT_TRUE(w->go(recno));
    // Both calls act on the current record, hence the go above; passing false takes the deletion
    // mark off again.
    ASSERT_TRUE(on ? w->delete_records() : w->recall());
  }
  rt::Decimal article_price(int artnr) {
    for (auto& row : trans::test::rows(session, "fmdc"))
      if (row["artnr"].number() == rt::Decimal(artnr)) return row["prva"].number();
    // -1 means the article is not in the table, which keeps it apart from an article whose price
    // is still 0.
    return rt::Decimal(-1);
  }
  Windows windows;
  Thermo thermo;
};

TEST_F(ReimpTest, DeletedRowsAreNotPostedAndTheLinesKeepTheirNcrtWithGaps) {
  import({{.ncrt = 1, .artnr = 10, .cant = "4", .pftva = "2.5", .pvftva = "3.75"},
          {.ncrt = 2, .artnr = 20},
          {.ncrt = 4,
           .artnr = 30,
           .cant = "2",
           .lp = 2,
           .ir_lp = 2,
           .fmlp = 2,
           .lopa = "MAGAZIN",
           .pvftva = "8" }});
  mark_deleted(2);
  document(100);
  shown.answer(2);  // Da to the deleted rows
  Reimp p = program();
  const trans::AutoResult r = run(p);
  ASSERT_TRUE(r.ok) << r.message;
  // Each text holds the line number, article, quantity, place and purchase price. The third row
  // keeps its 4 although only two lines are written.
  EXPECT_EQ(lines_of(100), (std::vector<std::string>{"1 10 4.000 1 2.50", "4 30 2.000 2 2.00"}));
  EXPECT_EQ(shown.texts("nuda"),
            (std::vector<std::string>{"Exista 1 pozitii marcate la stergere \r\nContinuati?"}));
  // The stock of each line's place, and the article's first sale price from pvftva.
  EXPECT_EQ(stock_rows(), (std::vector<std::string>{"10 1 2.50 4.000", "30 2 2.00 2.000"}));
  EXPECT_EQ(article_price(10), *rt::Decimal::parse("3.75"));
  EXPECT_EQ(article_price(30), rt::Decimal(8));
  // Article 20 belongs to the deleted row, so its price is left untouched.
  EXPECT_EQ(article_price(20), rt::Decimal(0));
  // The steps are announced for the 2 live rows, not for the 3 imported.
  EXPECT_EQ(thermo.log,
            (std::vector<std::string>{"start Import receptie 2", "1", "2", "complete"}));
  bool said = false;
  for (const auto& m : shown.shown())
    said = said || (m.kind == "ww" && m.text == "2 pozitii adaugate." && m.seconds == 1.5);
  EXPECT_TRUE(said);
}

TEST_F(ReimpTest, RowsAddedToAReceiptThatHasLinesContinueItsNumbers) {
  import({{.ncrt = 1, .artnr = 10}, {.ncrt = 3, .artnr = 20 }});
  document(101);
  Reimp p = program();
  ASSERT_TRUE(run(p).ok);
  // The second import names rows 1 and 5 again; written in table order, numbered in ncrt order.
  import({{.ncrt = 5, .artnr = 30}, {.ncrt = 1, .artnr = 20 }});
  // Tells the run that the receipt already has lines; the highest number so far is 3.
  state.doc.first = false;
  ASSERT_TRUE(run(p).ok);
  EXPECT_EQ(lines_of(101), (std::vector<std::string>{"1 10 1.000 1 2.00", "3 20 1.000 1 2.00",
                                                     "5 30 1.000 1 2.00", "4 20 1.000 1 2.00"}));
}

TEST_F(ReimpTest, ARowTheStockStepRefusesIsNotCounted) {
  import({{.ncrt = 1, .artnr = 10}, {.ncrt = 2, .artnr = 99}, {.ncrt = 3, .artnr = 20 }});
  document(102);
  Reimp p = program();
  ASSERT_TRUE(run(p).ok);
  EXPECT_EQ(lines_of(102), (std::vector<std::string>{"1 10 1.000 1 2.00", "3 20 1.000 1 2.00"}));
  const auto ww = shown.texts("ww");
  EXPECT_NE(std::find(ww.begin(), ww.end(), "2 pozitii adaugate."), ww.end());
  bool refused = false;
  for (const auto& t : ww) refused = refused || t.starts_with("1 pozitii nu s-au adaugat");
  EXPECT_TRUE(refused);
  EXPECT_EQ(thermo.log.back(), "complete");
  // Entry 0 of the log is the start, so entry 3 is the third step: progress counts rows handled,
  // while the message counts the 2 lines written.
  EXPECT_EQ(thermo.log[3], "3");  // the refused row advances it too
}

// DETALIIOK over the rows as imported (rows without an article come deleted), with the answers
// given to its questions.
TEST_F(ReimpTest, TheChecksBeforePosting) {
  struct Case {
    const char* name;
    std::vector<test::ImportRow> rows;
    std::vector<int32_t> recall;  // rows taken out of the deleted ones
    std::vector<int32_t> remove;  // rows marked deleted
    // Replies are used up in the order of the questions: 1 is Nu and stops the check, 2 is Da and
    // lets it continue.
    std::vector<int> answers;
    bool passed;
    std::vector<std::string> said;  // ww -1 and nuda texts, in order
  };
  // A live row with a missing article or an invalid place fails the check with a message and no
  // question. Deleted rows and several matches are questions, asked in that order. The match count
  // includes deleted rows: with cn 2 and 3 and the second row deleted, the text still says 2.
  const Case cases[] = {
      {"clean", {{.ncrt = 1}, {.ncrt = 2, .artnr = 20}}, {}, {}, {}, true, {}},
      {"no article recalled",
       {{.ncrt = 1}, {.ncrt = 2, .artnr = std::nullopt}, {.ncrt = 3, .artnr = std::nullopt}},
       {2, 3},
       {},
       {},
       false,
       {"ww Exista 2 pozitii cu cod articol gresit"}},
      {"a deleted row without article is no fault",
       {{.ncrt = 1}, {.ncrt = 2, .artnr = std::nullopt}},
       {},
       {},
       {2},
       true,
       {"nuda Exista 1 pozitii marcate la stergere \r\nContinuati?"}},
      {"unknown place",
       {{.ncrt = 1}, {.ncrt = 2, .lp = 3, .lopa = "!nu exista"}},
       {},
       {},
       {},
       false,
       {"ww Exista 1 pozitii cu loc-pastr invalid"}},
      {"deleted, Nu",
       {{.ncrt = 1}, {.ncrt = 2}},
       {},
       {2},
       {1},
       false,
       {"nuda Exista 1 pozitii marcate la stergere \r\nContinuati?"}},
      {"several matches, deleted ones counted",
       {{.ncrt = 1, .cn = 2}, {.ncrt = 2, .cn = 3}},
       {},
       {2},
       {2, 1},
       false,
       {"nuda Exista 1 pozitii marcate la stergere \r\nContinuati?",
        "nuda Exista 2 pozitii cu codbar multiplu \r\nContinuati?"}},
      {"several matches, Da",
       {{.ncrt = 1, .cn = 2}},
       {},
       {},
       {2},
       true,
       {"nuda Exista 1 pozitii cu codbar multiplu \r\nContinuati?"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    import(c.rows);
    for (int32_t r : c.recall) mark_deleted(r, false);
    for (int32_t r : c.remove) mark_deleted(r);
    // Drops the messages shown up to now, so that the first one read below belongs to this check.
    shown.clear();
    for (int a : c.answers) shown.answer(a);
    Reimp p = program();
    EXPECT_EQ(p.DETALIIOK(), c.passed);
    std::vector<std::string> said;
    for (const auto& m : shown.shown()) {
      if (m.kind == "nuda") said.push_back("nuda " + m.text);
      // Only the status messages that wait for a key are compared, with that ending cut off;
      // passing notices such as the opening one are left out.
      if (m.kind == "ww" && m.text.ends_with(lib::kPressAKey)) {
        said.push_back("ww " + m.text.substr(0, m.text.size() - lib::kPressAKey.size()));
      }
    }
    EXPECT_EQ(said, c.said);
    // This has to be an ASSERT, since front() on an empty list is undefined.
    ASSERT_FALSE(shown.shown().empty());
    EXPECT_EQ(shown.shown().front().text, "Verificare date..");
  }
}

TEST_F(ReimpTest, ARefusedCheckWritesNothing) {
  import({{.ncrt = 1}, {.ncrt = 2, .lp = 3, .lopa = "EXTERN" }});
  document(103);
  Reimp p = program();
  EXPECT_FALSE(run(p).ok);
  EXPECT_TRUE(lines_of(103).empty());
  EXPECT_TRUE(stock_rows().empty());
}

TEST_F(ReimpTest, TheEngineStepsOfTheHeaderPassAndLeaveOkAsItWas) {
  import({{.ncrt = 1 }});
  document(104);
  Reimp p = program();
  // Starting from both values shows that a step neither sets nor clears ctx.ok; the step's own
  // result is a separate flag and is true in each case.
  for (bool ok : {true, false}) {
    for (const char* act : {"addfsd1", "addfsd2", "altceva"}) {
      trans::AutoDocContext ctx(session, shown, state, lines);
      ctx.ok = ok;
      EXPECT_TRUE(p.action(act, ctx).ok) << act;
      EXPECT_EQ(ctx.ok, ok) << act;
    }
  }
  EXPECT_TRUE(lines_of(104).empty());
}

TEST_F(ReimpTest, DetailsShowTheWindowThenTheQuantityTextFollowsAndTheTableIsOnTop) {
  import({{.ncrt = 1, .cant = "1"}, {.ncrt = 2, .cant = "2" }});
  document(105);
  // Acts as the user changing the second row's quantity from 2 to 12.5 while the window is open,
  // leaving the table on record 2.
  windows.during = [this] {
    rt::WorkArea* w = session.area("traut");
    ASSERT_TRUE(w->go(2));
    ASSERT_TRUE(w->replace({{"cant", rt::Value::numeric(*rt::Decimal::parse("12.5"))}}));
  };
  Reimp p = program();
  trans::AutoDocContext ctx(session, shown, state, lines);
  EXPECT_TRUE(p.action("detalii", ctx).ok);
  EXPECT_EQ(windows.captions, (std::vector<std::string>{"DETALII NR-105 FURNIZOR SRL"}));
  rt::WorkArea* w = session.area("traut");
  // The callback left the pointer on record 2, so record 1 proves that the step moved it back. It
  // is read before the loop below goes through the rows.
  EXPECT_EQ(w->recno(), 1);
  std::vector<std::string> cantit;
  for (auto& row : trans::test::rows(session, "traut")) cantit.push_back(row["cantit"].text());
  // The text is right-aligned to ten characters with three decimals. The second row shows 12.500
  // rather than 2.000, so it is filled after the window closes.
  EXPECT_EQ(cantit, (std::vector<std::string>{"     1.000", "    12.500"}));
}

}  // namespace
}  // namespace flows
