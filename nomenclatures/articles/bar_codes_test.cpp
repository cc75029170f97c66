// The extra bar codes on local tables: the uniqueness check, the list's rules and its save.
#include "nomenclatures/articles/bar_codes.h"

#include <gtest/gtest.h>

#include "nomenclatures/articles/bar_code_list.h"
#include "nomenclatures/articles/test_articles.h"

namespace nom {
namespace {

using namespace nom::test;

const std::string kKey(lib::kPressAKey);

// The switch is set before the base SetUp runs, so the base already works with the bar codes
// turned on. The `codbars` area is opened after it.
class LocalBarCodes : public LocalArticles {
 protected:
  void SetUp() override {
    profile_.codbarsdb = true;
    LocalArticles::SetUp();
    open_codbars();
  }
  // Every row of codbars, removed ones and deletion marks included: "artnr code [*]".
  std::vector<std::string> stored() {
    // Filter, deleted setting and order are lifted for the walk and put back afterwards. Without
    // that, negated and deletion-marked rows would stay hidden. With no order set the rows come in
    // record order, so appended rows stand last. The record pointer is not restored.
    std::vector<std::string> out;
    rt::WorkArea* a = session_.area("codbars");
    const std::string f = a->filter();
    const bool deleted = session_.settings().deleted;
    session_.settings().deleted = false;
    (void)a->set_filter("");
    const std::string order = a->order();
    (void)a->set_order("");
    for ((void)a->go_top(); !a->eof(); (void)a->skip(1))
      out.push_back(std::to_string(a->value("artnr")->number().to_int64()) + " " +
                    trimmed(*a->value("codbar")) + (a->deleted() ? " *" : ""));
    (void)a->set_order(order);
    (void)a->set_filter(f);
    session_.settings().deleted = deleted;
    return out;
  }
  // No server is given, so each operation takes its local branch.
  BarCodes codes() { return BarCodes({session_, messages_}); }
};

TEST_F(LocalBarCodes, CbcheckRefusesAnotherArticlesCodeWithTheTablesOwnText) {
  add_article(1, "SURUB");
  add_article(2, "PIULITA");
  main_code(1, "111");
  main_code(2, "222");
  code_row(2, "555");
  code_row(2, "5550");
  code_row(-3, "777");  // removed
  // Two texts tell the tables apart: 555 is refused by `codbars`, 111 by the article cursor. 11
  // passes although 111 begins with it.
  const std::vector<CheckCase> cases = {
      {"999", 0, true, ""},
      {"555", 1, false, "Codul deja exista la articolul [2]" + kKey},
      {"555   ", 0, false, "Codul deja exista la articolul [2]" + kKey},
      {"111", 2, false, "Codul exista in nomenclator la articolul [1]" + kKey},
      {"111", 0, false, "Codul exista in nomenclator la articolul [1]" + kKey},
      {"555", 2, true, ""},
      {"111", 1, true, ""},
      {"", 0, true, ""},
      {"    ", 0, true, ""},
      {"777", 0, true, ""},  // a removed code is free
      {"55", 0, true, ""},   // a code is compared whole
      {"11", 2, true, ""},
  };
  BarCodes b = codes();
  expect_checks(messages_, cases,
                [&](const char* code, long long anr) { return b.cbcheck(code, anr); });
  // Blanks pass without a lookup, while 222 reaches cbcheck() and is refused because it is article
  // 2's main code.
  EXPECT_TRUE(codes().qmcodbarv("  ", 1));
  EXPECT_FALSE(codes().qmcodbarv("222", 1));
}

TEST_F(LocalBarCodes, TheListAddsChangesMarksAndSavesWithTheCounts) {
  add_article(5, "SURUB");
  add_article(6, "PIULITA");
  main_code(5, "AAA");
  code_row(5, "CCC");
  code_row(5, "DDD");
  code_row(6, "ZZZ");
  current(5);
  record_.set("codbar", chr("AAA"));
  BarCodes b = codes();
  BarCodeList list(b, record_);
  list.dorefresh();
  // CCC and DDD only; the main code AAA lives in the article row and is not counted.
  ASSERT_EQ(list.nrcb(), 2);
  EXPECT_FALSE(list.changed());
  // The main code is not listed (local tables keep only the extra codes): Ins brings it.
  list.on_ins();
  EXPECT_EQ(trimmed(chr(list.rows()[2].codbar)), "AAA");
  EXPECT_TRUE(list.rows()[2].isnew);
  // Ins again: the main code is listed now, so the new row is empty.
  list.on_ins();
  EXPECT_EQ(list.rows()[3].codbar, std::string(17, ' '));
  // The rows are now CCC, DDD, AAA (new) and EEE (new).
  EXPECT_TRUE(list.t_valid(3, "EEE"));
  // Another article's code, then a code typed twice: refused, the cell as read again.
  EXPECT_FALSE(list.t_valid(0, "ZZZ"));
  EXPECT_EQ(list.rows()[0].codbar, padded_code("CCC"));
  // EEE is not in any table yet; it is refused because row 3 of the same list holds it.
  EXPECT_FALSE(list.t_valid(0, "EEE"));
  EXPECT_EQ(list.rows()[0].codbar, padded_code("CCC"));
  EXPECT_EQ(messages_.texts("ww"),
            (std::vector<std::string>{"Codul deja exista la articolul [6]" + kKey,
                                      std::string(kDuplicareCod) + kKey}));
  // Prepares one change of each kind: CCC becomes CC2, DDD is marked, and AAA and EEE are new.
  EXPECT_TRUE(list.t_valid(0, "CC2"));
  list.toggle_mark(1);
  EXPECT_TRUE(list.changed());
  // The two refusals were compared above; from here only the messages of the save count.
  messages_.clear();
  list.dosalv();
  // The save removes first, then adds, then changes, with a waiting message before each step.
  EXPECT_EQ(messages_.texts("ww"),
            (std::vector<std::string>{"Asteptati..", "1 coduri sterse pt cod articol [5]",
                                      "Asteptati..", "2 coduri adaugate pt cod articol [5]",
                                      "Asteptati..", "1 coduri actualizate pt cod articol [5]"}));
  // The counts are timed messages, which is why they carry no key ending.
  for (const auto& s : messages_.shown()) {
    if (s.text.find("coduri") != std::string::npos) {
      EXPECT_DOUBLE_EQ(s.seconds, 0.8);
    }
  }
  // In record order: CC2 has replaced CCC in place, DDD keeps its row with the number negated, and
  // AAA and EEE are appended after article 6's row.
  EXPECT_EQ(stored(), (std::vector<std::string>{"5 CC2", "-5 DDD", "6 ZZZ", "5 AAA", "5 EEE"}));
  EXPECT_FALSE(list.changed());
  EXPECT_EQ(list.nrcb(), 3);
  EXPECT_EQ(trimmed(record_.get("codbar")), "AAA");
}

TEST_F(LocalBarCodes, AnEmptyNewRowIsNotSavedAndMarkingTheMainCodeMovesIt) {
  add_article(5, "SURUB");
  code_row(5, "BBB");
  code_row(5, "CCC");
  current(5);
  record_.set("codbar", chr("BBB"));
  BarCodes b = codes();
  BarCodeList list(b, record_);
  list.dorefresh();
  list.on_ins();  // BBB is listed: an empty row
  // The list is ordered by code, so the main code BBB is row 0, CCC row 1 and the empty new row
  // comes last.
  list.position_on_main();
  ASSERT_EQ(list.current(), 0);
  list.toggle_mark(0);
  list.dosalv();
  // BBB is negated and nothing was appended for the empty row. CCC, the code that is left, becomes
  // the main code.
  EXPECT_EQ(stored(), (std::vector<std::string>{"-5 BBB", "5 CCC"}));
  EXPECT_EQ(trimmed(record_.get("codbar")), "CCC");
  // The last code marked: the main code is empty.
  list.position_on_main();
  // CCC is now the only row. Removing it leaves no code to move up, so the main code becomes
  // empty.
  list.toggle_mark(0);
  list.dosalv();
  EXPECT_EQ(trimmed(record_.get("codbar")), "");
  EXPECT_EQ(list.nrcb(), 0);
}

TEST_F(LocalBarCodes, ARemovedCodeIsGivenAgainAtOnceAndRemovedAgain) {
  add_article(5, "SURUB");
  add_article(6, "PIULITA");
  code_row(5, "XXX");
  current(5);
  BarCodes b = codes();
  BarCodeList list(b, record_);
  // Refreshes first, so that row 0 is the article's first live code in the table at that moment.
  auto remove_first = [&] {
    list.dorefresh();
    list.toggle_mark(0);
    list.dosalv();
  };
  // Types the code into the last row, the one Ins has just added. The ASSERT inside leaves only
  // this lambda, not the whole test.
  auto give = [&](const char* code) {
    list.dorefresh();
    list.on_ins();
    ASSERT_TRUE(list.t_valid(static_cast<int>(list.rows().size()) - 1, code));
    list.dosalv();
  };
  remove_first();
  give("XXX");  // to the same article, at once
  // Giving the code again appends a new row; the negated one is not revived.
  EXPECT_EQ(stored(), (std::vector<std::string>{"-5 XXX", "5 XXX"}));
  remove_first();  // a second negation would repeat the primary key of the first
  EXPECT_EQ(stored(), (std::vector<std::string>{"-5 XXX", "5 XXX *"}));
  give("XXX");
  // The third removal meets -5 XXX again, so this row too is marked deleted, which gives the
  // second "5 XXX *" below.
  remove_first();
  EXPECT_EQ(list.nrcb(), 0);
  // To another article.
  current(6);
  give("XXX");
  // Article 6 gets XXX because neither the negated row nor the deletion-marked rows count as
  // holders.
  EXPECT_EQ(list.nrcb(), 1);
  remove_first();
  // Article 6 had never removed XXX, so its row is negated to -6 and not marked deleted.
  EXPECT_EQ(stored(), (std::vector<std::string>{"-5 XXX", "5 XXX *", "5 XXX *", "-6 XXX"}));
  EXPECT_TRUE(messages_.texts("msgbox").empty());
}

TEST_F(LocalBarCodes, TwoStationsGivingOneCodeToTwoArticlesTheSecondSaveIsRefused) {
  add_article(5, "SURUB");
  add_article(6, "PIULITA");
  // A second session over the same folder plays the other station; it has its own work areas,
  // record and messages.
  rt::Session other;
  open(other, dp_);
  use_codbars(other, dp_);
  lib::ScriptedMessages other_messages;
  ArticleRecord other_record = ArticleRecord::blank(other.area("fmdc")->afields());
  current(5);
  other_record.set("artnr", num(6));
  BarCodes mine = codes();
  BarCodes theirs({other, other_messages});
  BarCodeList a(mine, record_), b(theirs, other_record);
  a.dorefresh();
  b.dorefresh();
  a.on_ins();
  b.on_ins();
  ASSERT_TRUE(a.t_valid(0, "XYZ"));
  // Neither list is saved yet, so both typed codes still look free.
  ASSERT_TRUE(b.t_valid(0, "XYZ"));
  a.dosalv();
  // Article 5 holds XYZ since the save before, so the check made during this save refuses it and
  // nothing is appended for article 6.
  b.dosalv();
  EXPECT_EQ(stored(), (std::vector<std::string>{"5 XYZ"}));
  EXPECT_EQ(other_messages.texts("ww"),
            (std::vector<std::string>{"Asteptati..", "Codul deja exista la articolul [5]" + kKey,
                                      "Asteptati.."}));
  EXPECT_EQ(b.nrcb(), 0);
}

TEST_F(LocalBarCodes, LeavingAChangedListAsksAndNuDropsTheChanges) {
  add_article(5, "SURUB");
  code_row(5, "BBB");
  current(5);
  BarCodes b = codes();
  BarCodeList list(b, record_);
  list.dorefresh();
  // Nothing was changed yet, so the list can be left without a question.
  list.deactivate();
  EXPECT_TRUE(messages_.texts("nuda").empty()) << "unchanged: nothing asked";
  list.toggle_mark(0);
  messages_.answer(lib::kNuda_Nu);
  // No drops the changes: the mark is gone from the row and the table still holds 5 BBB.
  list.deactivate();
  EXPECT_EQ(messages_.texts("nuda"), (std::vector<std::string>{std::string(kSaveCodes)}));
  EXPECT_EQ(messages_.texts("ww").back(), std::string(kCodesNotSaved) + kKey);
  EXPECT_FALSE(list.rows()[0].del);
  EXPECT_EQ(stored(), (std::vector<std::string>{"5 BBB"}));
  // Marked again because the answer before cleared the mark; this time yes saves it and the row is
  // negated.
  list.toggle_mark(0);
  messages_.answer(lib::kNuda_Da);
  list.deactivate();
  EXPECT_EQ(stored(), (std::vector<std::string>{"-5 BBB"}));
}

TEST_F(LocalBarCodes, TheColoursOfTheRowsAndOfTheBox) {
  const Rgb normal{0, 0, 0};
  add_article(5, "SURUB");
  code_row(5, "AAA");
  code_row(5, "BBB");
  code_row(5, "CCC");
  current(5);
  record_.set("codbar", chr("AAA"));
  BarCodes b = codes();
  BarCodeList list(b, record_);
  list.dorefresh();
  // Row 0 is both the main code and marked, which shows that the main code's colour wins over the
  // mark's.
  list.toggle_mark(0);  // the main code's row marked: still green, the first match
  list.toggle_mark(1);
  ASSERT_TRUE(list.t_valid(2, "CC2"));
  list.on_ins();
  // In row order: AAA the main code, BBB marked, CCC changed to CC2, and the row Ins added.
  const std::vector<Rgb> want = {kMainCode, kMarked, kChangedCode, kNewRow};
  for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(list.colour(list.rows()[i], normal), want[i]);
  // The box is coloured by the number of codes: none, exactly one, or several.
  EXPECT_EQ(BarCodeList::box_colour(0, normal), kNoCode);
  EXPECT_EQ(BarCodeList::box_colour(1, normal), normal);
  EXPECT_EQ(BarCodeList::box_colour(2, normal), kSeveralCodes);
}

TEST_F(LocalBarCodes, TheBoxWithNoCodeChecksAndWritesAtOnceInUpdateMode) {
  add_article(5, "SURUB");
  add_article(6, "PIULITA");
  main_code(6, "666");
  current(5);
  BarCodes b = codes();
  BarCodeList list(b, record_);
  // Update mode: a refused code puts the old value back.
  record_.set("codbar", chr("666"));
  // 666 is article 6's main code. The old value passed in, here empty, goes back into the record.
  EXPECT_FALSE(list.box_valid("", true));
  EXPECT_EQ(trimmed(record_.get("codbar")), "");
  record_.set("codbar", chr("555"));
  // 555 is free, so in update mode it is written to `codbars` at once, without dosalv().
  EXPECT_TRUE(list.box_valid("", true));
  EXPECT_EQ(stored(), (std::vector<std::string>{"5 555"}));
  EXPECT_EQ(list.nrcb(), 1);
  // With a code listed the box is a plain lookup box.
  record_.set("codbar", chr("666"));
  // 666 was refused above but passes now, because the list holds a code and the box no longer
  // checks.
  EXPECT_TRUE(list.box_valid("555", true));
  // New mode: checked against every article, nothing written.
  BarCodeList fresh(b, record_);
  record_.set("codbar", chr("555"));
  // 555 belongs to article 5, which is still the current one, and is refused all the same. The
  // record gets back the old value 111.
  EXPECT_FALSE(fresh.box_valid("111", false));
  EXPECT_EQ(trimmed(record_.get("codbar")), "111");
  record_.set("codbar", chr("777"));
  EXPECT_TRUE(fresh.box_valid("111", false));
  // 777 was accepted but not written, since the second argument is false.
  EXPECT_EQ(stored(), (std::vector<std::string>{"5 555"}));
}

TEST_F(LocalBarCodes, CompactionIsRefusedOnLocalTables) {
  code_row(9, "999");
  // Level and switch would allow it, so only the absence of a server ends the call, before any
  // question.
  EXPECT_EQ(codes().compact(1, true), 0);
  EXPECT_TRUE(messages_.shown().empty());
}

}  // namespace
}  // namespace nom
