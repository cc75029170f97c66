/*
 * Builds small tables of candidate lots, runs coutrplc over them and compares the quantity and
 * step mark left on each row, along with the reported shortages. A fixture fills the rows the way
 * a build would, and another helper makes the run settings, so a test states just its lots, its
 * request and what differs from the defaults. The hand-written tests pin exact splits, receipt
 * starts, one-line runs, forced lots and kept orderings. Two seeded random tests then check rack
 * totals and the split against results worked out independently. coutrplc changes the rows in
 * place, so a test that needs the earlier state copies it before the run.
 */
#include "flows/autoissue/coutrplc.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

#include "flows/autoissue/cout_rules.h"

namespace flows {
namespace {

// The text must be a well-formed number, since the parse result is dereferenced at once.
rt::Decimal dec(const char* s) { return *rt::Decimal::parse(s); }
rt::Decimal dec(int n) { return rt::Decimal(n); }

// A line's lots, in issue order.
struct LotSpec {
  const char* place;
  int stock;
  // With "c " a lot at the otherwise usable place A1101 counts as invalid in the edge cases: the
  // phases pass over it and it leaves with no step mark.
  const char* tl = "  ";
};

// Lines accumulate in one table in the order they are added, so the rows of a line lie together
// and within a line the record order starts out equal to the issue order.
struct Firm {
  PlaceRules rules{.lppalet = true};
  std::vector<CoutRow> rows;

  // The lots of line `hostrn` asking `request`, with the article's pallet and box sizes.
  void line(int32_t hostrn, rt::Decimal request, rt::Decimal palet, rt::Decimal cutie,
            const std::vector<LotSpec>& lots) {
    // Numbers the lots from 1. The same number becomes the unit cost, so a receipt point with cost
    // 2 can match just the second lot of a line.
    int g = 0;
    for (const LotSpec& l : lots) {
      CoutRow c;
      c.hostrn = hostrn;
      c.tl = l.tl;
      c.artnr = hostrn * 10;
      c.prun = dec(g + 1);
      c.stoc = dec(l.stock);
      // Every row carries the whole request of its line, not a share of it: makei reads it from
      // the first row in issue order.
      c.tcant = request;
      c.palet = palet;
      c.cutie = cutie;
      c.g_c = c.g_c1 = ++g;
      c.t_c = static_cast<int>(lots.size());
      // Nothing else here sets the rack, place name, validity or whole pallet and box counts that
      // the allocation reads, so they come from these two calls or stay at their defaults.
      place_attributes(c, l.place, rules);
      REPL_FAZAX(c, rules);
      rows.push_back(c);
    }
  }
  // "cant operat" of every row of line `hostrn`, in issue order.
  std::vector<std::string> split(int32_t hostrn) const {
    // A row that no phase took has an empty mark, so its text ends in a space, as in "0 ". In
    // "2001" the first digit is the phase and the other three the visit number within it.
    std::vector<std::string> out;
    for (const CoutRow& c : rows)
      if (c.hostrn == hostrn) out.push_back(fmt::format("{} {}", c.cant.to_string(), c.operat));
    return out;
  }
};

// Copies the two ordering flags from the settings, as if the build had just been made with them. A
// test in which build and settings disagree has to replace the orderings afterwards.
AllocationRun run_of(AllocationSettings s = {}) {
  AllocationRun r;
  r.settings = s;
  r.orderings = {s.buc_faza3, s.faza2_lnivel};
  r.lines = 1;
  return r;
}

// At 230 phase 0 takes all 200 of A1301 on its first visit. The 30 left are no longer of a class
// phase 0 allows, so it stops; phase 2 then finds 30 covered by the 42 of A1101.
TEST(Coutrplc, TheWorkedExampleTakesTwoPalletsThenTheRemainderFromALowLevel) {
  Firm f;
  f.line(1, dec(230), dec(100), dec(10), {{"A1301", 200}, {"A1101", 42}, {"A2205", 100}});
  const AllocationResult r = coutrplc(f.rows, run_of());
  EXPECT_EQ(f.split(1), (std::vector<std::string>{"200 0001", "30 2001", "0 "}));
  EXPECT_TRUE(r.shortages.empty());
  // Rack A1 counts 2 whole pallets from the 200 and none from the 42, and both its rows show the
  // rack's 2. Its key part is 99 / 3 = 33.000 against 99 / 2 = 49.500 for rack A2, so A1 sorts
  // first in phase 0.
  EXPECT_EQ(f.rows[0].rpl, 2);
  EXPECT_EQ(f.rows[1].rpl, 2);
  EXPECT_EQ(f.rows[2].rpl, 1);
}

// Filled by position in the table below, so the order of the fields matters. A case that leaves
// out the last one expects no shortage.
struct Case {
  const char* name;
  rt::Decimal request, palet, cutie;
  std::vector<LotSpec> lots;
  AllocationSettings settings;
  std::vector<std::string> split;
  rt::Decimal shortage = rt::Decimal(0);
};

TEST(Coutrplc, EdgeCases) {
  // Lets phases 0 and 1 take lots whose own stock is of a class above 1; with the default they are
  // passed over until phase 2.
  AllocationSettings off1;
  off1.stnofaza1 = false;
  // In the case of 50 over lots of 27 and 25, phase 1 takes two whole boxes, 20, from the first
  // lot and stops at 30. Phase 2 skips that lot because it is marked, and takes all 25 of the
  // second. The last 5 find no room there, so leftover adds them to the first lot, which still had
  // 7: it ends at 25 with its mark 1001 unchanged and there is no shortage.
  const std::vector<Case> cases = {
      {"exactly one pallet from the whole-pallet lot",
       dec(100),
       dec(100),
       dec(10),
       {{"A1301", 100}, {"A1302", 300}},
       {},
       {"100 0001", "0 "}},
      {"above the total stock: boxes, then the last visit's stock, the rest short on the last lot",
       dec(200),
       dec(100),
       dec(10),
       {{"A1301", 55}, {"A1302", 30}},
       off1,
       {"55 0002", "145 0001"},
       dec(115)},
      {"all lots invalid: the request on the last lot, beyond its stock as the shortage",
       dec(30),
       dec(100),
       dec(10),
       {{"XYZ", 10}, {"A1101", 20, "c "}},
       {},
       {"0 ", "30 "},
       dec(10)},
      {"no pallet or box size: phase 2 only, the remainder or the stock",
       dec(25),
       dec(0),
       dec(0),
       {{"A1101", 10}, {"A1102", 10}, {"A1103", 10}},
       {},
       {"10 2001", "10 2002", "5 2003"}},
      {"1.5 pallets: a 0.2-pallet lot passed over in phases 0 and 1, used in phase 2",
       dec(150),
       dec(100),
       dec(10),
       {{"A1301", 20}, {"A1302", 100}, {"A1303", 30}},
       {},
       {"20 2001", "100 0001", "30 2002"}},
      {"a lot below one box is marked with 0",
       dec(30),
       dec(100),
       dec(10),
       {{"A1101", 5}, {"A1102", 41}},
       off1,
       {"0 2001", "30 2002"}},
      {"the last visit of phase 2 would take 30 from a lot of 25 while the first keeps 7 pieces",
       dec(50),
       dec(100),
       dec(10),
       {{"A1101", 27}, {"A1102", 25}},
       off1,
       {"25 1001", "25 2002"}},
      {"a request of 0 gives nothing", dec(0), dec(100), dec(10), {{"A1101", 27}}, {}, {"0 "}},
      {"a negative request gives nothing", dec(-5), dec(0), dec(0), {{"A1101", 27}}, {}, {"0 "}},
  };
  // In the case of 200 over lots of 55 and 30, phase 0 empties both and 115 remain. Neither lot
  // has room, so the last in issue order ends at 30 + 115 = 145 and the same 115 is reported.
  // Requests of 0 or less return before any row is written.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Firm f;
    f.line(1, c.request, c.palet, c.cutie, c.lots);
    const AllocationResult r = coutrplc(f.rows, run_of(c.settings));
    EXPECT_EQ(f.split(1), c.split);
    const rt::Decimal shortage = r.shortages.empty() ? dec(0) : r.shortages.front().quantity;
    EXPECT_EQ(shortage.to_string(), c.shortage.to_string());
  }
}

// Cost 2 and the trimmed place name match the second lot, so the visits run second, third, first.
// They take 10, 10 and the last 5, and the marks number the visits, not the lots.
TEST(Coutrplc, AReceiptSourceStartsAtTheReceiptLotAndWrapsRound) {
  Firm f;
  f.line(1, dec(25), dec(0), dec(0), {{"A1101", 10}, {"A1102", 10}, {"A1103", 10}});
  // Both cost and place must match; the blanks around the name show that it is compared trimmed.
  const ReceiptPoints points = {{1, {dec(2), " A1102 "}}};
  AllocationRun run = run_of();
  run.receipt = &points;
  (void)coutrplc(f.rows, run);
  EXPECT_EQ(f.split(1), (std::vector<std::string>{"5 2003", "10 2001", "10 2002"}));
}

TEST(Coutrplc, OneLineRunChangesOnlyThatLineAndRecountsEveryRack) {
  Firm f;
  f.line(1, dec(15), dec(0), dec(0), {{"A1101", 10}, {"A1102", 10}});
  f.line(2, dec(12), dec(0), dec(5), {{"B1101", 10}, {"B1102", 10}});
  (void)coutrplc(f.rows, run_of());
  const auto before = f.split(1);
  for (CoutRow& c : f.rows) {
    c.rpl = 77;
    if (c.hostrn == 1) c.tcant = dec(3);
    if (c.hostrn == 2) {
      c.tcant = dec(20);
      // The phases pass over a row that already has a mark, and leftover counts the given quantity
      // against the stock, so a line must have both cleared before it is split again.
      c.cant = dec(0);
      c.operat.clear();
    }
  }
  AllocationRun run = run_of();
  run.hrn = 2;
  std::vector<std::string> shown;
  run.progress = [&shown](std::string_view t) { shown.emplace_back(t); };
  run.lines = 2;
  (void)coutrplc(f.rows, run);
  EXPECT_EQ(f.split(1), before);
  EXPECT_EQ(f.split(2), (std::vector<std::string>{"10 2001", "10 2002"}));
  for (const CoutRow& c : f.rows) EXPECT_EQ(c.rpl, 0) << c.lopa;
  EXPECT_EQ(shown, (std::vector<std::string>{"Prelucrare rand  [ 2/2 ]", ""}));
}

// The rack totals are counted per stretch of records of one line; a line whose rows lie in
// several stretches, between other lines' rows and detached rows, must still get the totals of
// all its rows, and a one-line run must still find all of that line's rows.
TEST(Coutrplc, RackTotalsOfLinesSpreadOverTheRecords) {
  std::mt19937 gen(20270102);
  // Gives 0 to n - 1, so n must be above 0.
  auto pick = [&gen](int n) { return static_cast<int>(gen() % static_cast<unsigned>(n)); };
  const char* racks[] = {"A1", "A2", "B1", "", "C"};
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE(round);
    std::vector<CoutRow> rows(static_cast<size_t>(1 + pick(40)));
    for (CoutRow& c : rows) {
      c.hostrn = pick(6) == 0 ? -1 : 1 + pick(pick(2) == 0 ? 2 : 5);
      c.raft = racks[pick(5)];
      c.xpl = pick(4);
      c.xct = pick(30);
      c.rpl = pick(3) == 0 ? 0 : 99;  // whatever an earlier run left
      c.rct = pick(3) == 0 ? 0 : 99;
    }
    // Sums by line and rack without regard to stretches. The one-letter and empty rack names are
    // keys of their own here, as they are in the padded 16-bit form.
    std::map<std::pair<int32_t, std::string>, std::pair<int64_t, int64_t>> expect;
    for (const CoutRow& c : rows) {
      auto& [pl, ct] = expect[{c.hostrn, c.raft}];
      pl += c.xpl;
      ct += c.xct;
    }
    const std::vector<CoutRow> before = rows;
    RXREFRESH(rows);
    for (size_t i = 0; i < rows.size(); ++i) {
      const CoutRow& c = rows[i];
      // Detached rows belong to no line, so whatever totals they had must survive the refresh.
      if (c.hostrn <= 0) {
        EXPECT_EQ(c.rpl, before[i].rpl);
        EXPECT_EQ(c.rct, before[i].rct);
        continue;
      }
      const auto& [pl, ct] = expect[{c.hostrn, c.raft}];
      EXPECT_EQ(c.rpl, pl) << i;
      EXPECT_EQ(c.rct, ct) << i;
    }
    // A one-line run gives that line's request over all its rows and touches no other row.
    std::vector<CoutRow> one = before;
    for (CoutRow& c : one) {
      c.stoc = dec(1);
      // At most 40 rows with 1 in stock can never cover 1000, so the rest lands on the line's last
      // lot and the quantities still add up to 1000. A row missed while gathering the line would
      // not change that sum, but a write to another line's row shows in the comparison below.
      c.tcant = dec(1000);
      c.lpvalid = true;
      c.g_c = static_cast<int>(&c - one.data()) + 1;
    }
    const std::vector<CoutRow> untouched = one;
    AllocationRun run = run_of();
    run.hrn = 1;
    (void)coutrplc(one, run);
    rt::Decimal sum(0);
    for (size_t i = 0; i < one.size(); ++i) {
      if (one[i].hostrn == 1)
        sum = sum + one[i].cant;
      else
        EXPECT_EQ(one[i].cant, untouched[i].cant);
    }
    const bool has_line =
        std::any_of(one.begin(), one.end(), [](const CoutRow& c) { return c.hostrn == 1; });
    EXPECT_EQ(sum, has_line ? dec(1000) : dec(0));
  }
}

// The request is not reduced by the forced 4: the second lot gets the full 8. The forced lot still
// uses up a visit, hence mark 2002.
TEST(Coutrplc, ForcedLotsKeepTheirQuantityAndArePassedOver) {
  Firm f;
  f.line(1, dec(8), dec(0), dec(0), {{"A1101", 10}, {"A1102", 10}});
  f.rows[0].forced = true;
  f.rows[0].cant = dec(4);
  f.rows[0].operat = "2001";
  (void)coutrplc(f.rows, run_of());
  EXPECT_EQ(f.split(1), (std::vector<std::string>{"4 2001", "8 2002"}));
}

// A lot forced by the user without a step of its own (typed after the split) keeps its
// quantity too, and what the stock cannot cover never lands on a forced lot.
TEST(Coutrplc, ForcedLotsWithoutAStepAreNeitherTakenNorGivenTheRest) {
  struct Case {
    const char* request;
    std::vector<std::string> split;
  };
  const Case cases[] = {
      {"8", {"3 ", "8 2002", "0 "}},
      {"15", {"3 ", "10 2002", "5 "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    Firm f;
    f.line(1, dec(c.request), dec(0), dec(0), {{"A1101", 10}, {"A1102", 10}, {"A1103", 3}});
    f.rows[0].forced = true;
    f.rows[0].cant = dec(3);
    // With no stock the third lot cannot be taken by a phase, yet it is the last one not forced.
    // For a request of 15 the second lot gives 10 and the remaining 5 go here, beyond its stock
    // and without a mark.
    f.rows[2].stoc = dec(0);
    f.rows[2].forced = false;
    (void)coutrplc(f.rows, run_of());
    EXPECT_EQ(f.split(1), c.split);
  }
  // With every lot forced there is no row to put the rest on, so the request comes back whole as
  // the shortage and the forced 2 stays as it was.
  Firm all;
  all.line(1, dec(5), dec(0), dec(0), {{"A1101", 10}});
  all.rows[0].forced = true;
  all.rows[0].cant = dec(2);
  const AllocationResult r = coutrplc(all.rows, run_of());
  EXPECT_EQ(all.split(1), (std::vector<std::string>{"2 "}));
  ASSERT_EQ(r.shortages.size(), 1u);
  EXPECT_EQ(r.shortages[0].quantity, dec(5));
}

TEST(Coutrplc, ARefreshKeepsTheOrderingsOfTheBuild) {
  // Phase 2 with faza2_lnivel puts the low level first; without it, the rack with more boxes.
  auto split_with = [](PhaseOrderings o) {
    Firm f;
    f.line(1, dec(10), dec(0), dec(5), {{"A3301", 10}, {"B1101", 10}, {"A3302", 10}});
    AllocationRun run = run_of();
    run.orderings = o;
    // Set to the opposite of the build's flag, so a split that followed the settings instead of
    // the orderings would fail both expectations.
    run.settings.faza2_lnivel = !o.faza2_lnivel;
    (void)coutrplc(f.rows, run);
    return f.split(1);
  };
  EXPECT_EQ(split_with({false, true}), (std::vector<std::string>{"0 ", "10 2001", "0 "}));
  EXPECT_EQ(split_with({false, false}), (std::vector<std::string>{"10 2001", "0 ", "0 "}));
}

// Seeded random lines: lots, stocks, sizes, place names, issue order and settings.
TEST(CoutrplcProperty, EveryRequestIsSplitWithinStockSaveTheReportedShortage) {
  std::mt19937 gen(20270101);
  auto pick = [&gen](int n) { return static_cast<int>(gen() % static_cast<unsigned>(n)); };
  const char* names[] = {"A1301", "A1101", "A2205", "B2101", "B3402", "C1DARABSZ",
                         "X",     "A1",    "a3301", "B2102", "Q0000"};
  const char* pallets[] = {"0", "50", "100", "480"};
  const char* boxes[] = {"0", "5", "10", "2.5", "12"};
  int short_lines = 0, plain_lines = 0;
  std::set<char> phases;
  for (int round = 0; round < 400; ++round) {
    SCOPED_TRACE(round);
    Firm f;
    f.rules.lppalet = pick(2) == 0;
    f.rules.tpalet_hnivel = pick(2) == 0;
    AllocationSettings s;
    s.stnofaza0 = pick(2) == 0;
    s.stnofaza1 = pick(2) == 0;
    s.faza2_lnivel = pick(2) == 0;
    s.buc_faza3 = pick(2) == 0;
    s.buc_faza3c = pick(4) != 0;
    ReceiptPoints points;
    const bool plain = pick(5) == 0;  // one place name, no sizes
    const int lines = 1 + pick(6);
    for (int32_t h = 1; h <= lines; ++h) {
      std::vector<LotSpec> lots;
      const int n = 1 + pick(8);
      for (int i = 0; i < n; ++i)
        lots.push_back({plain ? "A1101" : names[pick(11)], pick(4) == 0 ? pick(20) : pick(300),
                        pick(8) == 0 ? "c " : "  "});
      // Runs from -20 to 679, with a half added at times, so requests of 0 or less and fractions
      // occur too.
      const rt::Decimal request = dec(pick(700) - 20) + (pick(3) == 0 ? dec("0.5") : dec(0));
      f.line(h, request, plain ? dec(0) : dec(pallets[pick(4)]),
             plain ? dec(0) : dec(boxes[pick(5)]), lots);
      // Issue order reversed (last in, first out) in half of the lines.
      if (pick(2) == 0) {
        // Turns 1, 2, 3 into 3, 2, 1: the last lot in issue order is then the first record.
        for (CoutRow& c : f.rows)
          if (c.hostrn == h) c.g_c = n + 1 - c.g_c;
      }
      // The cost always belongs to some lot but the place is drawn on its own, so a point may
      // match no row; the walk then starts at the first lot.
      if (pick(3) == 0) points[h] = {dec(1 + pick(n)), names[pick(11)]};
    }
    AllocationRun run = run_of(s);
    run.receipt = &points;
    run.lines = lines;
    const std::vector<CoutRow> before = f.rows;
    const AllocationResult r = coutrplc(f.rows, run);
    std::map<int32_t, rt::Decimal> shortages;
    for (const LineShortage& l : r.shortages) shortages[l.hostrn] = l.quantity;
    short_lines += static_cast<int>(r.shortages.size());
    for (const CoutRow& c : f.rows)
      if (!c.operat.empty()) phases.insert(c.operat[0]);
    for (int32_t h = 1; h <= lines; ++h) {
      SCOPED_TRACE(h);
      rt::Decimal sum(0), capacity(0), request(0);
      const CoutRow* last = nullptr;
      for (const CoutRow& c : f.rows) {
        if (c.hostrn != h) continue;
        request = c.tcant;
        sum = sum + c.cant;
        // Finds the last lot by issue number, not by position, because half of the lines are
        // reversed.
        if (!last || c.g_c > last->g_c) last = &c;
        if (c.lpvalid && c.stoc > dec(0)) capacity = capacity + c.stoc;
        EXPECT_GE(c.cant, dec(0));
      }
      // leftover fills the last lot up to its stock even when it is invalid, so that stock counts
      // towards what the line can cover. Other invalid lots give nothing.
      if (!last->lpvalid) capacity = capacity + last->stoc;
      const rt::Decimal shortage = shortages.contains(h) ? shortages[h] : dec(0);
      if (request > dec(0)) {
        // Holds for short lines as well, because the shortage is also written on the last lot.
        // With 100 asked and 80 covered, the rows still add up to 100 and 20 is reported.
        EXPECT_EQ(sum, request);
        const rt::Decimal expect = request > capacity ? request - capacity : dec(0);
        EXPECT_EQ(shortage, expect) << request.to_string() << " over " << capacity.to_string();
      } else {
        EXPECT_EQ(sum, dec(0));
      }
      for (const CoutRow& c : f.rows) {
        if (c.hostrn != h) continue;
        if (&c == last) {
          const rt::Decimal over = c.cant > c.stoc ? c.cant - c.stoc : dec(0);
          // The excess over stock on the last lot and the reported shortage must be the same
          // number; no other lot may exceed its stock.
          EXPECT_EQ(over, shortage);
        } else {
          EXPECT_LE(c.cant, c.stoc) << c.lopa;
        }
      }
      // One place name and no sizes: the plain walk in issue order.
      if (plain && request > dec(0) && !points.contains(h)) {
        std::vector<const CoutRow*> issue;
        for (const CoutRow& c : before)
          if (c.hostrn == h) issue.push_back(&c);
        std::sort(issue.begin(), issue.end(),
                  [](const CoutRow* a, const CoutRow* b) { return a->g_c < b->g_c; });
        // Ties between equal keys go by record order; with the lots in issue order the
        // records are in it too.
        bool in_record_order = true;
        for (size_t i = 1; i < issue.size(); ++i) in_record_order &= issue[i - 1] < issue[i];
        if (!in_record_order) continue;
        ++plain_lines;
        rt::Decimal left = request;
        for (const CoutRow* c : issue) {
          const rt::Decimal take =
              c->lpvalid && c->stoc > dec(0) ? std::min(left, c->stoc) : dec(0);
          left = left - take;
          // The allocation sorts indexes and never moves rows, so a position in the copy names the
          // same lot in the result.
          const auto& got = f.rows[static_cast<size_t>(c - before.data())];
          if (c == issue.back()) {
            // The last lot gets its own take plus whatever is still open, even if it is invalid or
            // too small.
            EXPECT_EQ(got.cant, take + left);
          } else {
            EXPECT_EQ(got.cant, take) << c->lopa;
          }
        }
      }
    }
  }
  // The seeds reach every phase, shortages and the plain walk.
  EXPECT_EQ(phases, (std::set<char>{'0', '1', '2', '3'}));
  EXPECT_GT(short_lines, 20);
  EXPECT_GT(plain_lines, 20);
}

}  // namespace
}  // namespace flows
