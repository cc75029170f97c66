// The last numbers of a kind from the headers, the proposed number and the number written
// back, on local tables.
#include "transactions/document_writer/numbering.h"

#include <gtest/gtest.h>

#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"
#include "transactions/document_writer/test_documents.h"

namespace trans {
namespace {

using rt::Value;

// One `fisdoc` row to insert; a blank `tipd` stands for the kind's row with a blank range type.
struct Header {
  const char* fetr;
  const char* fldo;
  int nrdo;
  const char* tipd = " ";
  bool deleted = false;
};

struct Range {
  const char* cdetr;
  const char* cdotr;
  const char* tipd;
  int nr1, nr2;
};

// Each test gets its own directory with fresh tables, so rows of one test do not reach another. A
// test lays down kind rows and headers, sets the key in entry with kind(), then calls Numbering
// and looks at the state or at the kind table.
class NumberingTest : public ::testing::Test {
 protected:
  // The wrapper stops SetUp when a helper fails fatally; after a plain call SetUp would go on and
  // open tables that were not made.
  void SetUp() override {
    const std::string dp = dir.path().string();
    ASSERT_NO_FATAL_FAILURE(test::make_document_tables(dp));
    ASSERT_NO_FATAL_FAILURE(test::open_document_tables(session, dp));
  }
  void ranges(std::initializer_list<Range> rs) {
    for (const Range& r : rs) test::kind_row(session, r.cdetr, r.cdotr, r.tipd, r.nr1, r.nr2);
  }
  void headers(std::initializer_list<Header> hs) {
    for (const Header& h : hs) {
      ASSERT_TRUE(session.insert_into("fisdoc", {{"fetr", Value::character(h.fetr)},
                                                 {"fldo", Value::character(h.fldo)},
                                                 {"nrdo", Value::numeric(h.nrdo)},
                                                 {"tipd", Value::character(h.tipd)}}));
      // The call names no row, so it must directly follow the insert it is meant for.
      if (h.deleted) {
        ASSERT_TRUE(session.area("fisdoc")->delete_records());
      }
    }
  }
  // trmx of the row of kind, form and range type.
  std::string trmx(const char* cdetr, const char* cdotr, const char* tipd = "") {
    auto rs = numbering.rows(cdetr);
    EXPECT_TRUE(rs) << rs.error().message;
    for (const KindRange& r : *rs) {
      // rows() gives its fields trimmed, so a row stored with range type " " is found by the
      // default "".
      if (r.cdotr == cdotr && r.tipd == tipd) return r.trmx.to_string(0);
    }
    return "<no row>";
  }
  void kind(const char* fetr, const char* fldo, const char* tipd = " ") {
    state.doc.fetr = fetr;
    state.doc.fldo = fldo;
    state.doc.tipd = tipd;
  }

  // Declaration order counts here: members are destroyed in reverse, so the directory outlives the
  // session with its open tables, and `numbering`, built on references to session, messages and
  // state, has to come after them.
  tst::TempDir dir;
  rt::Session session;
  lib::ScriptedMessages messages;
  State state;
  Numbering numbering{session, messages, state};
};

TEST_F(NumberingTest, LastNumbersPerKindFormAndRangeType) {
  ranges({{"va", "FA", " ", 1, 999},
          {"va", "FA", "b", 1000, 1999},
          {"va", "FA", "c", 2000, 2999},
          {"va", "AV", " ", 0, 0},
          {"vr", "FA", " ", 1, 999},
          {"tr", "BF", " ", 0, 0},
          {"re", "AA", " ", 100, 199},
          {"re", "BB", " ", 0, 0}});
  // For the blank va/FA row only 5, 9 and the return's 12 remain: 500, 50 and 60 are each higher
  // but drop out for a different reason, so a broken rule shows as one of those numbers.
  headers({{"va", "FA", 5},
           {"va", "FA", 9},
           {"vr", "FA", 12},
           {"va", "FA", 500, "i"},  // outside every range
           {"VA", "FA", 50},        // a deleted document keeps its kind in capitals
           {"va", "FA", 60, " ", true},
           {"va", "FA", 1003, "b"},
           {"va", "AV", 7},
           {"va", "AV", 8, "i"},
           {"vr", "AV", 40},  // a sale return's delivery note is not the sale's
           {"to", "BF", 7},
           {"ts", "BF", 9},
           {"tr", "BF", 3},
           {"ts", "AV", 90},
           {"re", "AB", 44}});
  // The `re` rows cover forms without headers: AA starts at 100 and gets 100 - 1 = 99, while BB
  // starts at 0 and gets 0, not -1. Header re/AB/44 belongs to neither form, just as ts/AV/90
  // stays out of tr/BF.
  struct Case {
    const char* kind;
    const char* form;
    const char* tipd;
    const char* trmx;
  } cases[] = {
      {"va", "FA", "", "12"},     // sales and returns of the range type together
      {"va", "FA", "b", "1003"},  // another range type counts alone
      {"va", "FA", "c", "1999"},  // an empty range: its first number - 1
      {"va", "AV", "", "7"},      // other forms by kind and form only
      {"tr", "BF", "", "9"},      // to, ts and tr of one form count together
      {"re", "AA", "", "99"},    {"re", "BB", "", "0"},
  };
  // inrmx() works on the current kind only, hence one run per kind. The form stays "FA" although
  // tr and re have no such row, since every row of the kind is recomputed whatever form is in
  // entry.
  for (const char* k : {"va", "tr", "re"}) {
    kind(k, "FA");
    ASSERT_TRUE(numbering.inrmx());
  }
  for (const Case& c : cases) {
    EXPECT_EQ(trmx(c.kind, c.form, c.tipd), c.trmx) << c.kind << " " << c.form << " " << c.tipd;
  }
  EXPECT_EQ(messages.texts("ww").front(), kCautareNrMaxim);
}

// One inrmx() fills both va rows, 4 for the blank range type and 1010 for "b", so the second
// proposal needs no new run: 1010 + 1 = 1011, then 4 + 1 = 5.
TEST_F(NumberingTest, ProposedNumberFollowsTheLastAndCalcOnlyKeepsTheWindow) {
  ranges({{"va", "FA", " ", 1, 999}, {"va", "FA", "b", 1000, 1999}});
  headers({{"va", "FA", 4}, {"va", "FA", 1010, "b"}});
  int refreshed = 0;
  numbering.set_refresh([&] { ++refreshed; });
  kind("va", "FA", "b");
  ASSERT_TRUE(numbering.inrmx());
  // Set to false so that a "calconly" run marking the document new would be noticed.
  state.doc.first = false;
  auto calc = numbering.inrdo("calconly");
  ASSERT_TRUE(calc && *calc);
  EXPECT_EQ(state.doc.nrdo, rt::Decimal(1011));
  EXPECT_FALSE(state.doc.first);
  EXPECT_EQ(refreshed, 0);
  kind("va", "FA", " ");
  auto shown = numbering.inrdo();
  ASSERT_TRUE(shown && *shown);
  EXPECT_EQ(state.doc.nrdo, rt::Decimal(5));
  EXPECT_TRUE(state.doc.first);
  EXPECT_EQ(refreshed, 1);
}

// The kind has a row for FA but the form in entry is AV. That is a normal result holding false,
// not an error, and the 77 already in `nrdo` stays.
TEST_F(NumberingTest, NoKindRowIsSaidAndNothingProposed) {
  ranges({{"va", "FA", " ", 1, 999}});
  kind("va", "AV");
  state.doc.nrdo = 77;
  auto r = numbering.inrdo();
  ASSERT_TRUE(r);
  EXPECT_FALSE(*r);
  EXPECT_EQ(state.doc.nrdo, rt::Decimal(77));
  // rfind(text, 0) == 0 tests for a prefix, so the message may carry more after the fixed text.
  EXPECT_EQ(messages.texts("ww").back().rfind(kNrMaximNecitit, 0), 0u);
}

TEST_F(NumberingTest, TheLastNumberIsWrittenBackButNeverLowered) {
  ranges({{"re", "AA", " ", 0, 0}});
  kind("re", "AA");
  state.doc.nrdo = 20;
  ASSERT_TRUE(numbering.actnrmx());
  EXPECT_EQ(trmx("re", "AA"), "20");
  // 3 is below the stored 20, so the row must stay as it is; otherwise the next proposal would be
  // 4.
  state.doc.nrdo = 3;  // a gap filled by hand
  ASSERT_TRUE(numbering.actnrmx());
  EXPECT_EQ(trmx("re", "AA"), "20");
}

// enrdo() needs neither a kind row nor a current kind, only headers. The key is compared with its
// case: 7 is taken under "RE" but free under "re", and the deleted header leaves 6 free.
TEST_F(NumberingTest, TakenNumbersByTheDocumentKey) {
  headers({{"re", "AA", 5}, {"re", "AA", 6, " ", true}, {"RE", "AA", 7}});
  struct Case {
    const char* fetr;
    int nrdo;
    bool taken;
  } cases[] = {{"re", 5, true}, {"re", 6, false}, {"re", 7, false},
               {"RE", 7, true}, {"re", 8, false}, {"rp", 5, false}};
  for (const Case& c : cases) {
    auto t = numbering.enrdo(c.fetr, "AA", c.nrdo);
    ASSERT_TRUE(t) << t.error().message;
    EXPECT_EQ(*t, c.taken) << c.fetr << " " << c.nrdo;
  }
}

// Range type "i" keeps 13 and 14 out of the highest number, which is 12, yet headers hold both.
// The search therefore starts at 13 and steps on to 15. No inrmx() is called first because
// next_free() recomputes the highest number itself.
TEST_F(NumberingTest, NextFreePassesOverNumbersTakenOutsideTheRanges) {
  ranges({{"re", "AA", " ", 0, 0}});
  headers({{"re", "AA", 12}, {"re", "AA", 13, "i"}, {"re", "AA", 14, "i"}});
  kind("re", "AA");
  state.doc.nrdo = 1;
  auto off = numbering.nrdonext(false);
  ASSERT_TRUE(off);
  EXPECT_FALSE(*off);
  EXPECT_EQ(state.doc.nrdo, rt::Decimal(1));
  auto on = numbering.nrdonext(true);
  ASSERT_TRUE(on);
  EXPECT_TRUE(*on);
  EXPECT_EQ(state.doc.nrdo, rt::Decimal(15));
}

// The `open` step here leaves the state alone, so `first` turning false for number 5 is the work
// of nrdov() itself.
TEST_F(NumberingTest, NrdovOpensAnExistingDocumentAndStartsANewOne) {
  headers({{"re", "AA", 5}});
  int opened = 0, totals = 0;
  bool check = true;
  Numbering::NrdovSteps steps{[&]() -> rt::Result<bool> { return check; },
                              [&]() -> rt::Result<bool> {
                                ++opened;
                                return true;
                              },
                              [&]() -> rt::Status {
                                ++totals;
                                return {};
                              }};
  // The third case asks for number 5, which exists, but the check refuses it: nothing is opened or
  // totalled and `first` keeps the true it was given.
  struct Case {
    int nrdo;
    bool check;
    bool accepted, first;
    int opened;
  } cases[] = {{5, true, true, false, 1}, {6, true, true, true, 0}, {5, false, false, true, 0}};
  // The steps hold `check` and the counters by reference, so they are set anew for each case
  // before nrdov() runs. Totals are expected exactly as often as openings.
  for (const Case& c : cases) {
    kind("re", "AA");
    state.doc.nrdo = c.nrdo;
    state.doc.first = true;
    check = c.check;
    opened = totals = 0;
    auto r = numbering.nrdov(steps);
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, c.accepted) << c.nrdo;
    EXPECT_EQ(state.doc.first, c.first) << c.nrdo;
    EXPECT_EQ(opened, c.opened) << c.nrdo;
    EXPECT_EQ(totals, c.opened) << c.nrdo;
  }
}

// No inrmx() comes before dotrv(), which recomputes the last numbers itself. The to/BF header 30
// would make the proposal 31 if it counted for ts.
TEST_F(NumberingTest, DotrvStartsTheKindAndEndsWithTheFlowPages) {
  ranges({{"ts", "BF", " ", 0, 0}});
  headers({{"to", "BF", 30}});
  struct Frames : FlowFrames {
    int memvini = 0;
    void MEMVINI1() override { ++memvini; }
  } frames;
  kind("ts", "BF");
  // Leftovers of an earlier document: dotrv() has to blank the field and mark the document new.
  state.doc.bene = "VECHI";
  state.doc.first = false;
  auto r = numbering.dotrv(&frames);
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_TRUE(*r);
  EXPECT_TRUE(state.flags.fets);
  EXPECT_EQ(state.doc.bene, "");
  EXPECT_TRUE(state.doc.first);
  EXPECT_EQ(state.doc.nrdo, rt::Decimal(1));  // only tr counts to's numbers
  EXPECT_EQ(frames.memvini, 1);
  // Without a row for the form dotrv() gives false and does not reach MEMVINI1, so the count stays
  // at 1.
  kind("ts", "XX");
  auto missing = numbering.dotrv(&frames);
  ASSERT_TRUE(missing);
  EXPECT_FALSE(*missing);
  EXPECT_EQ(frames.memvini, 1);
}

// re/BB exists and is kept, giving 7 + 1 = 8. re/ZZ does not, so the first row's form AA is taken,
// with 0 + 1 = 1. va has no rows: form and number stay as they were.
TEST_F(NumberingTest, DetrvKeepsTheKindsFormOrTakesItsFirst) {
  ranges({{"re", "AA", " ", 0, 0}, {"re", "BB", " ", 0, 0}});
  headers({{"re", "BB", 7}});
  struct Case {
    const char* fetr;
    const char* fldo;
    bool started;
    const char* form;
    int nrdo;
  } cases[] = {
      {"re", "BB", true, "BB", 8}, {"re", "ZZ", true, "AA", 1}, {"va", "FA", false, "FA", 0}};
  // `nrdo` goes back to 0 each time, so the 0 expected for va cannot be a number left by the case
  // before.
  for (const Case& c : cases) {
    kind(c.fetr, c.fldo);
    state.doc.nrdo = 0;
    auto r = numbering.detrv();
    ASSERT_TRUE(r) << r.error().message;
    EXPECT_EQ(*r, c.started) << c.fetr << c.fldo;
    EXPECT_EQ(state.doc.fldo, c.form) << c.fetr << c.fldo;
    EXPECT_EQ(state.doc.nrdo, rt::Decimal(c.nrdo)) << c.fetr << c.fldo;
  }
}

}  // namespace
}  // namespace trans
