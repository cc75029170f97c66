/*
 * Exercises the hand-over flow on a small firm set up again for each test. document() books
 * receipts, transfers and hand-overs, program() gives a Ts2to with its proposals made, and the
 * checks read its fields, the work cursors, the written lines and the stock. The usual path is to
 * book, set `dest` and the period, then call select() and start(). The order matters: program()
 * proposes from the headers it finds, so a document booked after it plays another station. The
 * number before a document's date is its destination; its rows hold article, quantity and source
 * place, then optionally sale price and discount.
 */
#include "flows/handover/ts2to.h"

#include <gtest/gtest.h>

#include "flows/handover/test_handover_firm.h"

namespace flows {
namespace {

using rt::Decimal;
using rt::Value;
using test::dec;

class Ts2toTest : public ::testing::Test, public test::HandoverFirm {
 protected:
  // A fatal failure inside make() ends the set-up, and gtest then skips the test body.
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(make()); }
};

TEST_F(Ts2toTest, TheScreenControlsFollowTheState) {
  // The values stand in the order lopad, bene, button1, erori. Exactly one of the two place fields
  // is open in each state: the internal place while choosing, the beneficiary once selected.
  EXPECT_EQ(ts2to_controls(false), (Ts2toControls{true, false, "Select", false}));
  EXPECT_EQ(ts2to_controls(true), (Ts2toControls{false, true, "Start", true}));
}

TEST_F(Ts2toTest, ProposesThePlacesOfTheLastHeadersOrTheListsRows) {
  {
    auto t = program();
    // No transfer, no hand-over yet: the lists' current rows, the first number 1.
    EXPECT_EQ(t->lopad, "DEPOZIT");
    EXPECT_EQ(t->dest, Decimal(1));
    EXPECT_EQ(t->bene, "CLIENT CINCI");
    EXPECT_EQ(t->dest1, Decimal(5));
    EXPECT_EQ(t->nrdo, Decimal(1));
    EXPECT_EQ(t->famx, Decimal(0));
    EXPECT_EQ(t->fetr + t->fldo, "toBF");
    EXPECT_EQ(t->data.dtos(), "20270120");
    EXPECT_FALSE(t->sel);
  }
  document("re", 0, "20270102", {{10, "20", 1}});
  document("ts", 3, "20270103", {{10, "2", 1}});
  // This transfer to place 2 is later than the one to place 3, so place 2 is the one proposed.
  document("ts", 2, "20270105", {{10, "3", 1}});
  document("to", 6, "20270106", {{10, "1", 2}});
  auto t = program();
  EXPECT_EQ(t->lopad, "MAGAZIN");
  EXPECT_EQ(t->dest, Decimal(2));
  EXPECT_EQ(t->bene, "CLIENT SASE");
  EXPECT_EQ(t->dest1, Decimal(6));
  // The period covers headers of different kinds: it opens with the `re` of the 2nd and closes
  // with the `to` of the 6th, not with the first and last transfer.
  EXPECT_EQ(t->dat1.dtos(), "20270102");
  EXPECT_EQ(t->dat2.dtos(), "20270106");
  EXPECT_EQ(t->nrdo, Decimal(2));
}

TEST_F(Ts2toTest, AMissingSourceStockRowBlocksTheSelectionWithItsList) {
  document("re", 0, "20270102", {{10, "10", 1}});
  document("ts", 2, "20270103", {{10, "4", 1}});
  // The source's stock row disappears.
  rt::Scope at_source = rt::Scope::all();
  // Only the rows at place 1 go. Place 2 keeps the 4 it received, so just the outgoing half of the
  // transfer (tso) lacks its stock row and the list gets one line, not two.
  at_source.for_cond = "lp=1";
  ASSERT_TRUE(s().area("stoc")->delete_records(at_source));
  auto t = program();
  t->dest = 2;
  auto r = t->select();
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_EQ(*r, Ts2to::Selection::Errors);
  EXPECT_FALSE(t->sel);
  EXPECT_EQ(t->erori(), 1u);
  EXPECT_TRUE(shown(kTs2toInexistente));
  auto rows = trans::test::rows(s(), "erori");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["artnr"].number(), Decimal(10));
  EXPECT_EQ(rows[0]["lp"].number(), Decimal(1));
  EXPECT_EQ(rows[0]["fetr"].text(), "tso");
  EXPECT_EQ(rows[0]["nrdo"].number(), Decimal(1));
  EXPECT_EQ(rows[0]["data"].date().dtos(), "20270103");
}

TEST_F(Ts2toTest, GroupsBySourcePriceSalePriceAndDiscountAndWritesLinesWithoutDiscount) {
  document("re", 0, "20270102", {{10, "30", 1}, {20, "10", 1}});
  // Two transfers of the same group, one differing in sale price, one in discount; one to
  // another place and one outside the period.
  document("ts", 2, "20270103", {{10, "2", 1}, {10, "1", 1, "6"}, {20, "4", 1}});
  document("ts", 2, "20270104", {{10, "3", 1}, {10, "1", 1, "5", "10"}});
  document("ts", 3, "20270104", {{10, "7", 1}});
  document("ts", 2, "20270110", {{20, "1", 1}});
  auto t = program();
  t->dest = 2;
  t->dat1 = *rt::Date::from_dtos("20270103");
  // The transfer of the 10th falls outside the period, but its quantity is still in the stock:
  // article 20 is held as 4 + 1 = 5 while its group takes only 4.
  t->dat2 = *rt::Date::from_dtos("20270105");
  auto r = t->select();
  ASSERT_TRUE(r) << r.error().message;
  ASSERT_EQ(*r, Ts2to::Selection::Selected);
  EXPECT_TRUE(t->sel);
  struct G {
    int artnr;
    const char *prva, *redu, *sum_cant, *stoc;
  };
  // Article 10 at price 5 without discount joins the 2 of the 3rd and the 3 of the 4th into 5; the
  // other price and the discount stand apart. All three groups show the same stock row, 2 + 1 + 3
  // + 1 = 7, to which the transfer to place 3 adds nothing.
  std::vector<G> want = {{10, "5", "0", "5", "7"},
                         {10, "5", "10", "1", "7"},
                         {10, "6", "0", "1", "7"},
                         {20, "5", "0", "4", "5"}};
  ASSERT_EQ(t->avize().size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    const Aviz& a = t->avize()[i];
    EXPECT_EQ(a.artnr, Decimal(want[i].artnr)) << i;
    EXPECT_EQ(a.prva, dec(want[i].prva)) << i;
    EXPECT_EQ(a.redu, dec(want[i].redu)) << i;
    EXPECT_EQ(a.sum_cant, dec(want[i].sum_cant)) << i;
    EXPECT_EQ(a.stoc, dec(want[i].stoc)) << i;
  }
  EXPECT_EQ(trans::test::rows(s(), "avize").size(), want.size());
  // The groups of article 10 together take 5 + 1 + 1 = 7 of the 7 held. A need equal to the stock
  // is no shortfall.
  EXPECT_EQ(t->eerr(), 0);

  const Decimal before = stock_at(10, 2);
  // Without a shortfall there is no list to show and no question, so an empty callback will do.
  auto w = t->start({});
  ASSERT_TRUE(w) << w.error().message;
  EXPECT_EQ(w->written, 4);
  EXPECT_EQ(w->refused, 0);
  EXPECT_EQ(w->nrdo, Decimal(1));
  auto lines = handover_lines();
  ASSERT_EQ(lines.size(), 4u);
  for (auto& l : lines) {
    EXPECT_EQ(l["fldo"].text(), "BF");
    EXPECT_EQ(l["nrdo"].number(), Decimal(1));
    // The line takes the goods from internal place 2, not from place 1 where the transfer began.
    EXPECT_EQ(l["lp"].number(), Decimal(2));
    EXPECT_EQ(l["tl"].text(), "  ");
    // The discount of 10 keeps its group a separate line, but the line itself carries none.
    EXPECT_EQ(l["redu"].number(), Decimal(0));
    EXPECT_EQ(l["tva"].number(), l["artnr"].number() == Decimal(10) ? Decimal(9) : Decimal(0));
  }
  EXPECT_EQ(stock_at(10, 2), before - Decimal(7));
  // Of the 5 held, 4 are handed over; the 1 that came on the 10th stays.
  EXPECT_EQ(stock_at(20, 2), Decimal(1));
  int headers = 0;
  for (auto& h : firm.live("fisdoc")) {
    if (lib::trimmed(h["fetr"].text()) != "to") continue;
    ++headers;
    // All four lines share one header, whose destination is the beneficiary 5 that program()
    // proposed.
    EXPECT_EQ(h["dest"].number(), Decimal(5));
    EXPECT_EQ(h["nrdo"].number(), Decimal(1));
    EXPECT_EQ(h["data"].date().dtos(), "20270120");
  }
  EXPECT_EQ(headers, 1);
  EXPECT_TRUE(firm.differences().empty());
  // The next proposal, and the choosing state again.
  EXPECT_FALSE(t->sel);
  EXPECT_EQ(t->famx, Decimal(1));
  EXPECT_EQ(t->nrdo, Decimal(2));
}

TEST_F(Ts2toTest, TwoSourcesOfOneStockRowAskWhenTheirSumExceedsIt) {
  document("re", 0, "20270102", {{10, "5", 1}, {10, "5", 3}});
  // Both sources hold the article at the same price, so their goods meet in one stock row at place
  // 2 while still forming two groups.
  document("ts", 2, "20270103", {{10, "5", 1}, {10, "5", 3}});
  // Part of the place's stock leaves: 8 stay for 5 + 5 to hand over.
  document("ts", 1, "20270104", {{10, "2", 2}});
  auto t = program();
  t->dest = 2;
  t->dat2 = *rt::Date::from_dtos("20270103");
  auto r = t->select();
  ASSERT_TRUE(r) << r.error().message;
  ASSERT_EQ(*r, Ts2to::Selection::Selected);
  ASSERT_EQ(t->avize().size(), 2u);
  for (const Aviz& a : t->avize()) {
    EXPECT_EQ(a.sum_cant, Decimal(5));  // each passes alone
    EXPECT_EQ(a.stoc, Decimal(8));
    EXPECT_EQ(a.nec_tot, Decimal(10));
  }
  // Groups are counted, not stock rows: the single short row, 10 needed against 8 held, gives 2.
  EXPECT_EQ(t->eerr(), 2);

  int listed = 0;
  // The answer has to be queued before start(), which asks its question during the call.
  firm.messages.answer(lib::kNuda_Nu);
  auto no = t->start([&] { ++listed; });
  ASSERT_TRUE(no) << no.error().message;
  EXPECT_EQ(listed, 1);
  EXPECT_EQ(no->written, 0);
  EXPECT_TRUE(shown("Exista 2 erori, apasati o tasta pt a lista.."));
  EXPECT_TRUE(shown(kTs2toNuSauCreat));
  EXPECT_FALSE(t->sel);
  EXPECT_TRUE(handover_lines().empty());

  // The refusal dropped the selection, so it is made again before the second start.
  ASSERT_TRUE(t->select());
  firm.messages.answer(lib::kNuda_Da);
  auto yes = t->start([&] { ++listed; });
  ASSERT_TRUE(yes) << yes.error().message;
  EXPECT_EQ(yes->written, 2);
  // Agreeing writes both groups in full: 8 - 10 = -2.
  EXPECT_EQ(stock_at(10, 2), Decimal(-2));
}

TEST_F(Ts2toTest, ALineTheStockStepRefusesIsSkippedAndSaid) {
  document("re", 0, "20270102", {{10, "5", 1}, {20, "5", 1}});
  document("ts", 2, "20270103", {{10, "1", 1}, {20, "2", 1}});
  auto t = program();
  t->dest = 2;
  ASSERT_TRUE(t->select());
  ASSERT_EQ(t->avize().size(), 2u);
  // Article 20 leaves the nomenclature before the start.
  ASSERT_TRUE(s().select("fmdc"));
  ASSERT_TRUE(s().area("fmdc")->set_order("artnr"));
  auto found = s().area("fmdc")->seek(Value::numeric(20));
  ASSERT_TRUE(found && *found);
  // Without a scope the deletion takes the record the seek stands on, so article 10 stays
  // available.
  ASSERT_TRUE(s().area("fmdc")->delete_records());
  // From here on rows marked deleted are hidden from look-ups; otherwise the marked article could
  // still be found.
  s().settings().deleted = true;
  auto w = t->start({});
  ASSERT_TRUE(w) << w.error().message;
  EXPECT_EQ(w->written, 1);
  EXPECT_EQ(w->refused, 1);
  EXPECT_TRUE(shown_prefix("Pozitii neinregistrate: 1 din 2"));
  auto lines = handover_lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["artnr"].number(), Decimal(10));
  // A refused line must leave the stock untouched: the 2 transferred are still there.
  EXPECT_EQ(stock_at(20, 2), Decimal(2));
}

TEST_F(Ts2toTest, APeriodWithoutTransfersIntoThePlaceSelectsNothing) {
  document("re", 0, "20270102", {{10, "5", 1}});
  // The only transfer goes to place 3, so place 2 has no lines. That is an outcome of its own,
  // neither an error nor a selection.
  document("ts", 3, "20270103", {{10, "1", 1}});
  auto t = program();
  t->dest = 2;
  auto r = t->select();
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_EQ(*r, Ts2to::Selection::Empty);
  EXPECT_FALSE(t->sel);
}

TEST_F(Ts2toTest, ATakenNumberIsRefusedWhenTypedAndWhenAnotherStationTookIt) {
  document("re", 0, "20270102", {{10, "9", 1}});
  document("ts", 2, "20270103", {{10, "4", 1}});
  document("to", 5, "20270104", {{10, "1", 2}});
  auto t = program();
  ASSERT_EQ(t->nrdo, Decimal(2));
  // A number below the next one, typed: refused when it exists, kept when free.
  t->nrdo = 1;
  // nrdov() judges the number already stored in `nrdo`. Hand-over 1 exists, so 2 comes back, which
  // here is both the number on entry and the next one.
  ASSERT_TRUE(t->nrdov(Decimal(2)));
  EXPECT_TRUE(shown(kTs2toDocumentExistent));
  EXPECT_EQ(t->nrdo, Decimal(2));
  t->nrdo = 7;
  ASSERT_TRUE(t->nrdov(Decimal(2)));
  EXPECT_EQ(t->nrdo, Decimal(7));
  t->nrdo = 2;
  ASSERT_TRUE(t->nrdov(Decimal(7)));

  t->dest = 2;
  t->dat2 = *rt::Date::from_dtos("20270103");
  ASSERT_TRUE(t->select());
  // Another station writes hand-over 2 meanwhile.
  document("to", 6, "20270105", {{10, "1", 2}});
  // The same text was already shown for the typed number; clearing it makes the check below prove
  // a new message.
  firm.messages.clear();
  auto w = t->start({});
  // A taken number is not an error of the call: the result is good, with 0 lines written.
  ASSERT_TRUE(w) << w.error().message;
  EXPECT_EQ(w->written, 0);
  EXPECT_TRUE(shown(kTs2toDocumentExistent));
  EXPECT_EQ(t->nrdo, Decimal(3));
  EXPECT_TRUE(t->sel);  // still selected: Start again writes number 3
  auto again = t->start({});
  ASSERT_TRUE(again) << again.error().message;
  EXPECT_EQ(again->written, 1);
  EXPECT_EQ(again->nrdo, Decimal(3));
  EXPECT_EQ(t->nrdo, Decimal(4));
}

TEST_F(Ts2toTest, RenuntaDropsTheSelectionFirstThenCloses) {
  document("re", 0, "20270102", {{10, "9", 1}});
  document("ts", 2, "20270103", {{10, "4", 1}});
  auto t = program();
  t->dest = 2;
  ASSERT_TRUE(t->select());
  ASSERT_TRUE(t->sel);
  // The first call only drops the selection and keeps the screen open; the second finds nothing
  // selected and lets it close.
  EXPECT_FALSE(t->renunta());
  EXPECT_FALSE(t->sel);
  EXPECT_TRUE(t->renunta());
  EXPECT_TRUE(handover_lines().empty());
}

}  // namespace
}  // namespace flows
