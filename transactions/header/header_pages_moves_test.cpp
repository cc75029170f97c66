/*
 * Tests the counterpart check boxes by running counterpart_changed with callbacks that log
 * themselves. The Recorder supplies a fixed partner for each choice and notes the order of the
 * steps, while the document shows what was written. The remaining tests check the lookup names and
 * the two document conditions row by row.
 */
#include "transactions/header/header_pages_moves.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace trans {
namespace {

// The steps, recorded in the order they run, each with what the state held at that moment.
struct Recorder {
  // Not owned; the State must outlive the Recorder. The callbacks capture the Recorder itself, so
  // it must in turn outlive the steps it makes.
  State* state;
  std::vector<std::string> steps;
  CounterpartSteps make(bool avdflow = false) {
    CounterpartSteps s;
    s.avdflow = avdflow;
    s.current = [this](bool ticked) {
      steps.push_back(std::string("current:") + (ticked ? "1" : "0"));
      Partner p;
      p.name = ticked ? "PARTENER" : "LOC";
      // The code 40 and the client code 41 differ, so a mix-up of dest and ccod is visible.
      p.code = ticked ? 40 : 3;
      p.ccod = ticked ? 41 : 0;
      p.tred = ticked ? "A" : "";
      return p;
    };
    s.frame_flag = [this](bool v) {
      const Document& d = state->doc;
      // Logging td shows whether the partner was already written when the frame flag ran: blanks
      // before tscv, "c " or "f " after the fill.
      steps.push_back(std::string("flag:") + (v ? "1" : "0") + " td=" + d.td);
    };
    s.refresh = [this] { steps.push_back("refresh"); };
    s.flow_bar = [this](bool shown) {
      steps.push_back(std::string("flow:") + (shown ? "1" : "0"));
    };
    return s;
  }
};

TEST(HeaderPagesMoves, EachPageRunsItsStepsInItsOwnOrder) {
  struct Case {
    CounterpartPage page;
    const char* fetr;
    bool avdflow;
    std::vector<std::string> steps;
  } cases[] = {
      // the transfer's frame flag follows before the destination is filled
      {CounterpartPage::ts, "ts", false, {"flag:1 td=  ", "current:1", "refresh"}},
      // the hand-over fills the destination first, then the frame and the flow bar
      {CounterpartPage::to, "to", true, {"current:1", "flag:1 td=c ", "refresh", "flow:1"}},
      {CounterpartPage::to, "to", false, {"current:1", "flag:1 td=c ", "refresh", "flow:0"}},
      {CounterpartPage::ti, "ti", false, {"current:1", "flag:1 td=f ", "refresh"}},
  };
  for (const Case& c : cases) {
    State state;
    state.doc.fetr = c.fetr;
    Recorder r{&state, {}};
    counterpart_changed(state, c.page, true, r.make(c.avdflow));
    // Comparing the whole list catches a missing, extra or misplaced step. The hand-over row
    // without avdflow still expects "flow:0", whereas transfer and receipt expect no flow step.
    EXPECT_EQ(r.steps, c.steps) << c.fetr;
  }
}

// Ticks and clears the box on each page and checks all the fields a partner can reach, including
// those that must stay untouched. On the receipt page ccod stays 0 and tred empty although the
// ticked partner carries 41 and "A", because tsfv does not copy them.
TEST(HeaderPagesMoves, TheChoiceWritesTheCounterpartOfTheTable) {
  struct Case {
    CounterpartPage page;
    const char* fetr;
    bool ticked;
    const char* td;
    const char* lopad;
    const char* lopae;
    int dest, surs, ccod;
    const char* tred;
  } cases[] = {
      {CounterpartPage::ts, "ts", true, "c ", "PARTENER", "", 40, 0, 41, "A"},
      {CounterpartPage::ts, "ts", false, "  ", "LOC", "", 3, 0, 0, ""},
      {CounterpartPage::to, "to", true, "c ", "", "PARTENER", 40, 0, 41, "A"},
      {CounterpartPage::to, "to", false, "  ", "", "LOC", 3, 0, 0, ""},
      {CounterpartPage::ti, "ti", true, "f ", "", "PARTENER", 0, 40, 0, ""},
      {CounterpartPage::ti, "ti", false, "  ", "", "LOC", 0, 3, 0, ""},
  };
  for (const Case& c : cases) {
    // A fresh State for each row keeps one page's values from hiding in the next row's
    // expectations.
    State state;
    state.doc.fetr = c.fetr;
    Recorder r{&state, {}};
    counterpart_changed(state, c.page, c.ticked, r.make());
    const Document& d = state.doc;
    const std::string at = std::string(c.fetr) + (c.ticked ? " ticked" : " clear");
    EXPECT_EQ(d.td, c.td) << at;
    EXPECT_EQ(d.lopad, c.lopad) << at;
    EXPECT_EQ(d.lopae, c.lopae) << at;
    EXPECT_EQ(d.dest, rt::Decimal(c.dest)) << at;
    EXPECT_EQ(d.surs, rt::Decimal(c.surs)) << at;
    EXPECT_EQ(d.ccod, rt::Decimal(c.ccod)) << at;
    EXPECT_EQ(d.tred, c.tred) << at;
    // Each page has its own flag, so the one to compare is chosen by page.
    const bool flag = c.page == CounterpartPage::ts   ? d.tsc2
                      : c.page == CounterpartPage::to ? d.tsc1
                                                      : d.tsf;
    EXPECT_EQ(flag, c.ticked) << at;
  }
}

// The hand-over and the receipt share one lookup when clear, since both then choose an external
// place; their ticked lookups differ.
TEST(HeaderPagesMoves, LookupFollowsTheChoice) {
  EXPECT_EQ(counterpart_lookup(CounterpartPage::ts, true), "frmgkclxD");
  EXPECT_EQ(counterpart_lookup(CounterpartPage::ts, false), "frmgklp");
  EXPECT_EQ(counterpart_lookup(CounterpartPage::to, true), "frmgkclx");
  EXPECT_EQ(counterpart_lookup(CounterpartPage::to, false), "frmgkle");
  EXPECT_EQ(counterpart_lookup(CounterpartPage::ti, true), "frmgkfux");
  EXPECT_EQ(counterpart_lookup(CounterpartPage::ti, false), "frmgkle");
}

// The first row meets all three conditions and each later row breaks exactly one: the flag, the
// block, then the kind.
TEST(HeaderPagesMoves, BlockedClientStrikesOnlyAHandOverToThatClient) {
  struct Case {
    const char* fetr;
    bool tsc1, blocat, struck;
  } cases[] = {{"to", true, true, true},
               {"to", false, true, false},
               {"to", true, false, false},
               {"ts", true, true, false}};
  for (const Case& c : cases) {
    Document d;
    d.fetr = c.fetr;
    d.tsc1 = c.tsc1;
    d.cli_blocat = c.blocat;
    EXPECT_EQ(destination_struck(d), c.struck) << c.fetr << c.tsc1 << c.blocat;
  }
}

// Only the kind is set, as tsf_usable depends on nothing else in the document.
TEST(HeaderPagesMoves, SupplierSourceOnlyForTheInternalReceipt) {
  for (auto [k, yes] : {std::pair{"ti", true}, {"to", false}, {"ts", false}, {"co", false}}) {
    Document d;
    d.fetr = k;
    EXPECT_EQ(tsf_usable(d), yes) << k;
  }
}

}  // namespace
}  // namespace trans
