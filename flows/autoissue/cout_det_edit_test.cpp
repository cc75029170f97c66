#include "flows/autoissue/cout_det_edit.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "flows/autoissue/test_cout_det_firm.h"

namespace flows {
namespace {

using test::dec;
using test::DetailFirm;

using test::kLines;
using test::kStock;

// The rule of every edit and the limits of the forced lots, for every line.
std::optional<std::string> broken(DetailFirm& d, CoutDetEdit& e) {
  // The editor's own rule comes first; the loop below adds the limits of the forced lots, which
  // that rule does not cover. Forced lots of 9 and 6 with a share of -3 would still add up to a
  // request of 12.
  if (auto fault = e.invariant_fault()) return fault;
  for (int32_t line = 1; line <= 2; ++line) {
    const rt::Decimal r = d.line_value(line, "cant");
    rt::Decimal forced;
    for (const CoutRow& c : d.lots(line))
      if (c.forced) forced += c.cant;
    // A second pass is needed because the limit of one forced lot depends on the sum of them all.
    for (const CoutRow& c : d.lots(line)) {
      if (!c.forced) continue;
      if (c.cant > d.facts.lots[c.stkey])
        return fmt::format("line {}: forced {} holds {} over its stock {}", line, c.lot,
                           c.cant.to_string(), d.facts.lots[c.stkey].to_string());
      // What the other forced lots hold is the sum less this lot's own quantity. With a request of
      // 12 and forced lots of 4 and 8, the first may hold 12 - (12 - 8... that is, 12 - 8 = 4, so
      // 4 passes and 5 would fail.
      if (c.cant > r - (forced - c.cant))
        return fmt::format("line {}: forced {} holds {}, the request {} less the other forced {}",
                           line, c.lot, c.cant.to_string(), r.to_string(),
                           (forced - c.cant).to_string());
    }
  }
  return std::nullopt;
}

TEST(CoutDetEditProperty, EveryEditKeepsTheRequestAndTheForcedLimits) {
  for (const bool invariant : {true, false}) {
    for (const IssuePath path : {IssuePath::object, IssuePath::procedure}) {
      // Both rule settings, both paths and 12 seeds give 48 firms, each built afresh and taken
      // through 25 edits, so errors that need several edits in a row can show up.
      for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(fmt::format("tstoc_invariant {} path {} seed {}", invariant,
                                 path == IssuePath::object ? "class" : "procedure", seed));
        DetailFirm d;
        // A fatal assertion inside a helper only returns from that helper; this wrapper ends the
        // test as well, so no edit runs on a half-built firm.
        ASSERT_NO_FATAL_FAILURE(d.make(kStock, kLines));
        CoutDetEditSettings s;
        s.path = path;
        CoutDetEdit e = d.editor(s);
        if (!invariant) e.tcant_toggle();
        std::mt19937 gen(seed);
        // Plain modulo on the generator keeps a failing seed repeatable on every platform: the
        // output of mt19937 is fixed by the standard, while that of the library's distributions is
        // not.
        auto pick = [&gen](int n) { return static_cast<int>(gen() % static_cast<unsigned>(n)); };
        for (int step = 0; step < 25; ++step) {
          const int32_t line = 1 + pick(2);
          // Read again at each step, since the previous edit may have changed the quantities and
          // the forced boxes the choices below depend on.
          const std::vector<CoutRow> lots = d.lots(line);
          std::string what;
          try {
            switch (pick(4)) {
              case 0: {
                // 0 to 27 covers an emptied line, requests below the forced lots, which are
                // refused, and requests above the 23 in stock. The result is dropped because a
                // refusal is as valid an outcome as an accepted edit; only the state afterwards
                // counts.
                const rt::Decimal v(pick(28));
                what = "tcantv " + v.to_string();
                e.tcantwh(line);
                (void)e.tcantv({line, 0}, v);
                break;
              }
              case 1: {
                if (lots.empty()) break;
                const int32_t at = d.lot_recno(line, lots[pick(static_cast<int>(lots.size()))].lot);
                const rt::Decimal v(pick(12));
                // Filled in before the edit, so that the handler below can name the edit that
                // threw.
                what = fmt::format("cantv lot {} {}", at, v.to_string());
                e.cantwh(at);
                (void)e.cantv({line, at}, v);
                break;
              }
              case 2: {
                if (lots.empty()) break;
                const CoutRow& c = lots[pick(static_cast<int>(lots.size()))];
                what = fmt::format("forcedv {} {}", c.lot, !c.forced);
                (void)e.forcedv({line, d.lot_recno(line, c.lot)}, !c.forced);
                break;
              }
              default: {
                const bool yes = pick(2) == 0;
                what = fmt::format("stoccv {}", yes ? "Da" : "Nu");
                // The answer is set before the call because stoccv asks its question while it
                // runs.
                d.f.messages.answer(yes ? lib::kNuda_Da : lib::kNuda_Nu);
                (void)e.stoccv({line, 0});
                break;
              }
            }
          } catch (const CoutDetInvariantError& x) {
            FAIL() << "step " << step << " " << what << ": " << x.what();
          }
          const auto fault = broken(d, e);
          // The dereference in the message is evaluated only when the assertion fails, that is,
          // when there is a fault to print.
          ASSERT_FALSE(fault) << "step " << step << " " << what << ": " << *fault;
        }
      }
    }
  }
}

// The cases of the edits that matter, each on a fresh split of kStock and kLines.
TEST(CoutDetEdit, EdgeCases) {
  struct Case {
    const char* name;
    bool prvfix;
    // An assertion that fails in one of these functions returns from that function only; the loop
    // at the end still checks the rule and goes on to the next case.
    std::function<void(DetailFirm&, CoutDetEdit&)> run;
  };
  const Case cases[] = {
      {"a request below the forced lots is refused and keeps the focus", false,
       [](DetailFirm& d, CoutDetEdit& e) {
         const int32_t l1 = d.lot_recno(1, "L1");
         ASSERT_TRUE(e.forcedv({1, l1}, true));
         e.cantwh(l1);
         // Forcing L1 fixes it at the 10 it holds; the 6 typed now leaves a share of 6 for the
         // other lots. Forced first, because an unforced quantity would be overwritten by the
         // split.
         ASSERT_TRUE(e.cantv({1, l1}, dec("6")));
         e.tcantwh(1);
         // The share would be 5 - 6 = -1, so the request goes back to 12. The next try, 6, gives a
         // share of exactly 0, which is accepted and leaves the unforced lots empty.
         EXPECT_FALSE(e.tcantv({1, 0}, dec("5")));
         EXPECT_EQ(d.waited(), DetailFirm::until_key(kCantitatePreaMica));
         EXPECT_EQ(d.line_value(1, "cant"), dec("12"));
         EXPECT_EQ(d.view->focus_kept, 1);
         e.tcantwh(1);
         EXPECT_TRUE(e.tcantv({1, 0}, dec("6")));
         EXPECT_EQ(d.split(1), (std::vector<std::string>{"L1 6f", "L2 0", "L3 0"}));
       }},
      {"an unforced typed quantity is replaced by the split, a forced one stays", false,
       [](DetailFirm& d, CoutDetEdit& e) {
         const std::vector<std::string> before = d.split(1);
         const int32_t l2 = d.lot_recno(1, "L2");
         e.cantwh(l2);
         EXPECT_TRUE(e.cantv({1, l2}, dec("4")));
         EXPECT_EQ(d.split(1), before);
         // Not even above its stock of 5 or the request.
         e.cantwh(l2);
         // 13 passes both the stock of 5 and the request of 12, yet no message may appear: with
         // the invariant on, an unforced quantity is not checked, only replaced.
         EXPECT_TRUE(e.cantv({1, l2}, dec("13")));
         EXPECT_EQ(d.split(1), before);
         EXPECT_TRUE(d.f.messages.texts("ww").empty());
         ASSERT_TRUE(e.forcedv({1, l2}, true));
         e.cantwh(l2);
         EXPECT_TRUE(e.cantv({1, l2}, dec("4")));
         // The forced 4 leaves a share of 12 - 4 = 8, which fits into L1's stock of 10, so nothing
         // reaches L3.
         EXPECT_EQ(d.split(1), (std::vector<std::string>{"L1 8", "L2 4f", "L3 0"}));
         EXPECT_EQ(d.line_value(1, "cant"), dec("12"));
       }},
      {"a forced lot takes neither more than its stock nor more than the request left", false,
       [](DetailFirm& d, CoutDetEdit& e) {
         const int32_t l2 = d.lot_recno(1, "L2"), l3 = d.lot_recno(1, "L3");
         ASSERT_TRUE(e.forcedv({1, l2}, true));
         ASSERT_TRUE(e.forcedv({1, l3}, true));
         e.cantwh(l2);
         EXPECT_FALSE(e.cantv({1, l2}, dec("6")));  // stock 5
         e.cantwh(l3);
         // Both limits allow 8: it equals L3's stock, and L2 went back to its 2 after the refusal,
         // which leaves 12 - 2 = 10.
         ASSERT_TRUE(e.cantv({1, l3}, dec("8")));
         e.cantwh(l2);
         EXPECT_FALSE(e.cantv({1, l2}, dec("5")));  // 12 less 8 leaves 4
         EXPECT_EQ(d.waited(), DetailFirm::until_key(kCantitatePreaMare));
         e.cantwh(l2);
         EXPECT_TRUE(e.cantv({1, l2}, dec("4")));
         EXPECT_EQ(d.split(1), (std::vector<std::string>{"L1 0", "L2 4f", "L3 8f"}));
       }},
      {"following the lots, the article's stock limits the line and the request moves", false,
       [](DetailFirm& d, CoutDetEdit& e) {
         // Turns the invariant off, so a typed lot quantity now moves the line's request instead
         // of being split away.
         e.tcant_toggle();
         const int32_t m2 = d.lot_recno(2, "M2");
         // Read before the edit, because the request is expected to move by the difference between
         // the new and the old lot quantity.
         const rt::Decimal before = d.lots(2)[1].cant;
         e.cantwh(m2);
         EXPECT_FALSE(e.cantv({2, m2}, dec("7")));  // 4 + 7 above the stock of 10
         EXPECT_EQ(d.waited(), DetailFirm::until_key(kCantitatePreaMare));
         EXPECT_EQ(d.line_value(2, "cant"), dec("7"));
         EXPECT_FALSE(e.modified());
         e.cantwh(m2);
         // 4 + 6 = 10 equals the article's stock and is accepted. M2 held 3, so the request goes
         // from 7 to 7 + 6 - 3 = 10.
         EXPECT_TRUE(e.cantv({2, m2}, dec("6")));
         EXPECT_EQ(d.line_value(2, "cant"), dec("7") + dec("6") - before);
         EXPECT_TRUE(e.modified());
       }},
      {"a margin equal to the group's minimum is taken, one below refused", false,
       [](DetailFirm& d, CoutDetEdit& e) {
         d.facts.groups["10"] = dec("25");
         const int32_t l1 = d.lot_recno(1, "L1");
         e.adaoswh(l1);
         EXPECT_FALSE(e.ladaosv({1, l1}, dec("24.99")));
         EXPECT_EQ(d.waited(), DetailFirm::until_key(kAdaosPreaMicLot));
         EXPECT_EQ(d.line_value(1, "pftva"), dec("4"));
         EXPECT_EQ(d.lots(1)[0].adaos, dec("100"));
         e.adaoswh(l1);
         EXPECT_TRUE(e.ladaosv({1, l1}, dec("25")));
         // The lot's cost times its margin: 2 * 1.25 = 2.5. The new price applies to the whole
         // line, so L2, which costs 2.5, falls to a margin of 0.
         EXPECT_EQ(d.line_value(1, "pftva"), dec("2.5"));
         EXPECT_EQ(d.lots(1)[0].adaos, dec("25"));
         EXPECT_EQ(d.lots(1)[1].adaos, dec("0"));
       }},
      {"with fixed prices only a margin below 0 is refused", true,
       [](DetailFirm& d, CoutDetEdit& e) {
         // The group minimum is set to show that it is ignored here: a margin of 0 is below 25 and
         // still taken, and prices the line at L1's cost of 2.
         d.facts.groups["10"] = dec("25");
         const int32_t l1 = d.lot_recno(1, "L1");
         e.adaoswh(l1);
         EXPECT_FALSE(e.ladaosv({1, l1}, dec("-0.01")));
         e.adaoswh(l1);
         EXPECT_TRUE(e.ladaosv({1, l1}, dec("0")));
         EXPECT_EQ(d.line_value(1, "pftva"), dec("2"));
       }},
      {"a price change clears the acceptance of every lot of the article", false,
       [](DetailFirm& d, CoutDetEdit& e) {
         // A minimum of 500 puts the margins of all three lots below it, so the acceptance box may
         // be entered; the two answers serve the two boxes ticked below.
         d.facts.groups["10"] = dec("500");
         d.passwords.answers = {true, true};
         const int32_t l1 = d.lot_recno(1, "L1"), l3 = d.lot_recno(1, "L3");
         ASSERT_TRUE(e.pvokwh({1, l1}));
         ASSERT_TRUE(e.pvokv({1, l1}, true));
         ASSERT_TRUE(e.pvokv({1, l3}, true));
         EXPECT_TRUE(d.lots(1)[0].pvok && d.lots(1)[2].pvok);
         e.pftvav({1, 0}, dec("4.5"));
         for (const CoutRow& c : d.lots(1)) EXPECT_FALSE(c.pvok) << c.lot;
         // Each margin follows from the lot's own cost: 4.5 / 2 gives 125, 4.5 / 2.5 gives 80 and
         // 4.5 / 3 gives 50.
         EXPECT_EQ(d.lots(1)[0].adaos, dec("125"));
         EXPECT_EQ(d.lots(1)[1].adaos, dec("80"));
         EXPECT_EQ(d.lots(1)[2].adaos, dec("50"));
       }},
      {"the stock fix lowers a collapsed line and a lot, nothing on Nu", false,
       [](DetailFirm& d, CoutDetEdit& e) {
         e.tcantwh(1);
         ASSERT_TRUE(e.tcantv({1, 0}, dec("30")));  // 23 in stock: 7 beyond the last lot
         e.tcantwh(2);
         ASSERT_TRUE(e.tcantv({2, 0}, dec("12")));  // 10 in stock
         ASSERT_TRUE(d.f.session.area("traut")->go(2));
         ASSERT_TRUE(d.f.session.area("traut")->replace({{"det", rt::Value::logical(true)}}));
         // The requests typed above count as changes too; cleared here, the flag shows only what
         // the fix does.
         e.set_modified(false);
         d.f.messages.answer(lib::kNuda_Nu);
         EXPECT_FALSE(e.stoccv({1, 0}));
         EXPECT_EQ(d.line_value(1, "cant"), dec("30"));
         EXPECT_EQ(d.line_value(2, "cant"), dec("12"));
         EXPECT_FALSE(e.modified());
         d.f.messages.answer(lib::kNuda_Da);
         EXPECT_TRUE(e.stoccv({1, 0}));
         EXPECT_EQ(d.f.messages.texts("nuda").back(), std::string(kStocFix));
         EXPECT_EQ(d.line_value(2, "cant"), dec("10"));
         EXPECT_EQ(d.line_value(1, "cant"), dec("23"));
         for (const CoutRow& c : d.lots(1)) EXPECT_LE(c.cant, c.stoc) << c.lot;
         EXPECT_TRUE(e.modified());
       }},
      {"a discount outside 0 to 100 is refused and the old one stays", false,
       [](DetailFirm& d, CoutDetEdit& e) {
         e.reduwh(1, "redu1");
         EXPECT_TRUE(e.reduv(1, "redu1", dec("100")));
         e.reduwh(1, "redu1");
         ASSERT_TRUE(d.f.session.area("traut")->go(1));
         // Writes the refused value into the row first, as a bound cell would, so the test shows
         // that reduv really puts the kept 100 back rather than merely leaving the row alone.
         ASSERT_TRUE(d.f.session.area("traut")->replace({{"redu1", rt::Value::numeric(150)}}));
         EXPECT_FALSE(e.reduv(1, "redu1", dec("150")));
         EXPECT_EQ(d.waited(), DetailFirm::until_key(kReducereIncorecta));
         EXPECT_EQ(d.line_value(1, "redu1"), dec("100"));
         // Both discount columns share one kept value. Without this call the refusal below would
         // put redu1's 100 into redu.
         e.reduwh(1, "redu");
         EXPECT_FALSE(e.reduv(1, "redu", dec("-1")));
         EXPECT_EQ(d.line_value(1, "redu"), dec("0"));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DetailFirm d;
    ASSERT_NO_FATAL_FAILURE(d.make(kStock, kLines));
    CoutDetEditSettings s;
    s.prvfix = c.prvfix;
    CoutDetEdit e = d.editor(s);
    c.run(d, e);
    // Each call returns a new optional, so the message asks for the fault again; it is evaluated
    // only on failure.
    EXPECT_FALSE(e.invariant_fault()) << *e.invariant_fault();
  }
}

// Opening the price column, prices from other columns, the group margin and the acceptance box,
// with the operation passwords each asks.
TEST(CoutDetEdit, PricePasswords) {
  struct Case {
    const char* name;
    bool prvfix;
    bool admin;
    std::vector<bool> answers;
    std::function<void(DetailFirm&, CoutDetEdit&)> run;
    // The operation keys expected, in order. The whole list is compared, so an empty one proves
    // that the case asked for no password.
    std::vector<std::string> keys;
  };
  const Case cases[] = {
      {"a refused cngrdonly leaves the price column closed",
       false,
       false,
       {false},
       [](DetailFirm& d, CoutDetEdit& e) {
         EXPECT_FALSE(e.pftva_writable());
         EXPECT_FALSE(e.pftvacv());
         EXPECT_FALSE(e.pftva_writable());
         EXPECT_EQ(d.passwords.calls[0].m1, "Camp modificabil");
         EXPECT_EQ(d.passwords.calls[0].m2, "PFTVA");
       },
       {"cngrdonly"}},
      {"an opened price column closes after a typed price",
       false,
       false,
       {true},
       [](DetailFirm& d, CoutDetEdit& e) {
         EXPECT_TRUE(e.pftvacv());
         EXPECT_TRUE(e.pftva_writable());
         e.pftvav({1, 0}, dec("5"));
         EXPECT_FALSE(e.pftva_writable());
         EXPECT_EQ(d.line_value(1, "pftva"), dec("5"));
         EXPECT_TRUE(e.modified());
       },
       {"cngrdonly"}},
      {"an administrator's price column stays open",
       false,
       true,
       {},
       [](DetailFirm&, CoutDetEdit& e) {
         EXPECT_TRUE(e.pftva_writable());
         e.pftvav({1, 0}, dec("5"));
         EXPECT_TRUE(e.pftva_writable());
       },
       {}},
      {"with fixed prices the price header does nothing",
       true,
       false,
       {},
       [](DetailFirm&, CoutDetEdit& e) {
         EXPECT_TRUE(e.pftva_writable());
         EXPECT_FALSE(e.pftvacv());
         e.pftvav({1, 0}, dec("5"));
         EXPECT_TRUE(e.pftva_writable());
       },
       {}},
      {"a price from another column asks PV_DCLICK while the column is closed",
       false,
       false,
       {false, true},
       [](DetailFirm& d, CoutDetEdit& e) {
         // An unchanged price returns before the password is asked, so the two answers go to the
         // two clicks on 5 and the first logged call carries 5.
         EXPECT_FALSE(e.pv_dclick({1, 0}, dec("4")));  // the same price: nothing asked
         EXPECT_FALSE(e.pv_dclick({1, 0}, dec("5")));
         EXPECT_EQ(d.line_value(1, "pftva"), dec("4"));
         EXPECT_TRUE(e.pv_dclick({1, 0}, dec("5")));
         EXPECT_EQ(d.line_value(1, "pftva"), dec("5"));
         EXPECT_EQ(d.lots(1)[0].adaos, dec("150"));
         EXPECT_EQ(d.passwords.calls[0].m1, "schimba pftva");
         EXPECT_EQ(d.passwords.calls[0].m2, "5");
       },
       {"PV_DCLICK", "PV_DCLICK"}},
      {"an open price column takes another column's price without a password",
       false,
       true,
       {},
       [](DetailFirm& d, CoutDetEdit& e) {
         EXPECT_TRUE(e.pv_dclick({1, 0}, dec("5")));
         EXPECT_EQ(d.line_value(1, "pftva"), dec("5"));
       },
       {}},
      {"the group margin asks ADAGR_DCLICK and prices the line",
       false,
       false,
       {false, true},
       [](DetailFirm& d, CoutDetEdit& e) {
         d.facts.groups["10"] = dec("20");
         // The lot under the cell decides the price: L2 costs 2.5 and gives 2.5 * 1.2 = 3, where
         // L1 would give 2.4.
         const int32_t l2 = d.lot_recno(1, "L2");
         EXPECT_FALSE(e.adagr_dclick({1, l2}));
         EXPECT_EQ(d.line_value(1, "pftva"), dec("4"));
         EXPECT_TRUE(e.adagr_dclick({1, l2}));
         EXPECT_EQ(d.line_value(1, "pftva"), dec("3"));  // 2.5 + 20%
         EXPECT_EQ(d.lots(1)[1].adaos, dec("20"));
         EXPECT_EQ(d.passwords.calls[0].m1, "adaos implicit");
       },
       {"ADAGR_DCLICK", "ADAGR_DCLICK"}},
      {"with fixed prices the group margin needs no password",
       true,
       false,
       {},
       [](DetailFirm& d, CoutDetEdit& e) {
         d.facts.groups["10"] = dec("20");
         EXPECT_TRUE(e.adagr_dclick({1, d.lot_recno(1, "L2")}));
         EXPECT_EQ(d.line_value(1, "pftva"), dec("3"));
       },
       {}},
      {"acceptance without fixed prices: TRPB1V/1, the group margin for administrators",
       false,
       true,
       {true},
       [](DetailFirm& d, CoutDetEdit& e) {
         d.facts.groups["10"] = dec("150");
         const int32_t l2 = d.lot_recno(1, "L2");
         EXPECT_TRUE(e.pvokwh({1, l2}));
         EXPECT_TRUE(e.pvokv({1, l2}, true));
         EXPECT_TRUE(d.lots(1)[1].pvok);
         const data::PwCall& c = d.passwords.calls[0];
         EXPECT_EQ(c.m1, "Adaos prea mic[< 150]");
         EXPECT_EQ(c.m2, "60.00");
         EXPECT_TRUE(c.save);
         EXPECT_EQ(c.pfor, "Articol 10 rosu");
         EXPECT_EQ(c.type, "pozd");
       },
       {"TRPB1V/1"}},
      {"acceptance with fixed prices and a loss: TRPB1V/1",
       true,
       false,
       {true},
       [](DetailFirm& d, CoutDetEdit& e) {
         // 2.4 / 3 = 0.8, a margin of -20. The loss decides the key here, although the price is
         // also below the reference of 4.
         e.pftvav({1, 0}, dec("2.4"));  // L3 costs 3: -20%
         const int32_t l3 = d.lot_recno(1, "L3");
         EXPECT_TRUE(e.pvokv({1, l3}, true));
         EXPECT_EQ(d.passwords.calls[0].m1, "Adaos prea mic");
         EXPECT_EQ(d.passwords.calls[0].m2, "-20.00");
       },
       {"TRPB1V/1"}},
      {"acceptance with fixed prices below the reference: micsorare_prva",
       true,
       false,
       {true},
       [](DetailFirm& d, CoutDetEdit& e) {
         e.pftvav({1, 0}, dec("3.5"));  // reference 4
         const int32_t l1 = d.lot_recno(1, "L1");
         // L1 earns 75 at this price (3.5 / 2), so there is no loss; the box opens because 3.5 is
         // below the reference of 4, and another key is asked. The 75.00 % shown is the margin,
         // not the ratio to the reference.
         EXPECT_TRUE(e.pvokwh({1, l1}));
         EXPECT_TRUE(e.pvokv({1, l1}, true));
         const data::PwCall& c = d.passwords.calls[0];
         EXPECT_EQ(c.m1, "Micsorare pret_vanzare");
         EXPECT_EQ(c.m2, "75.00 %");
         EXPECT_EQ(c.op1, "3.5000");
       },
       {"micsorare_prva"}},
      {"a refused acceptance leaves the box clear",
       false,
       false,
       {false},
       [](DetailFirm& d, CoutDetEdit& e) {
         d.facts.groups["10"] = dec("150");
         const int32_t l1 = d.lot_recno(1, "L1");
         EXPECT_FALSE(e.pvokv({1, l1}, true));
         EXPECT_FALSE(d.lots(1)[0].pvok);
         EXPECT_EQ(d.waited(), DetailFirm::until_key(kParolaIncorecta));
       },
       {"TRPB1V/1"}},
      {"a margin high enough keeps the box closed",
       false,
       false,
       {},
       [](DetailFirm& d, CoutDetEdit& e) {
         d.facts.groups["10"] = dec("60");
         EXPECT_FALSE(e.pvokwh({1, d.lot_recno(1, "L2")}));  // 60 is not below 60
       },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DetailFirm d;
    ASSERT_NO_FATAL_FAILURE(d.make(kStock, kLines));
    // The answers are loaded before the editor runs and used up one for each password asked.
    d.passwords.answers.assign(c.answers.begin(), c.answers.end());
    CoutDetEditSettings s;
    s.prvfix = c.prvfix;
    s.admin = c.admin;
    CoutDetEdit e = d.editor(s);
    c.run(d, e);
    EXPECT_EQ(d.passwords.keys(), c.keys);
  }
}

TEST(CoutDetEdit, DoubleClicksRevealAndRefusedForcing) {
  DetailFirm d;
  ASSERT_NO_FATAL_FAILURE(d.make(kStock, kLines));
  CoutDetEditSettings s;
  s.path = IssuePath::procedure;
  CoutDetEdit e = d.editor(s);
  // The source quantity back into the request.
  e.tcantwh(1);
  ASSERT_TRUE(e.tcantv({1, 0}, dec("20")));
  EXPECT_TRUE(e.tcant_dclick({1, 0}));
  EXPECT_EQ(d.line_value(1, "cant"), dec("12"));
  // A double click on a forced lot empties it; on another lot it does nothing.
  const int32_t l1 = d.lot_recno(1, "L1"), l2 = d.lot_recno(1, "L2");
  EXPECT_FALSE(e.cant_dclick({1, l1}));
  ASSERT_TRUE(e.forcedv({1, l1}, true));
  EXPECT_TRUE(e.cant_dclick({1, l1}));
  // The emptied L1 stays forced at 0, so the whole 12 is shared by the others: L2 fills its 5 and
  // L3 takes 7.
  EXPECT_EQ(d.split(1), (std::vector<std::string>{"L1 0f", "L2 5", "L3 7"}));
  EXPECT_EQ(d.view->resplits.back(), 1);
  // The class path splits every line again after a request, the procedure path the line only.
  e.tcantwh(1);
  ASSERT_TRUE(e.tcantv({1, 0}, dec("12")));
  EXPECT_EQ(d.view->resplits.back(), 1);
  // A second editor can work on the same firm because editors keep no copy of the rows.
  CoutDetEdit object = d.editor();
  object.tcantwh(1);
  ASSERT_TRUE(object.tcantv({1, 0}, dec("12")));
  EXPECT_EQ(d.view->resplits.back(), 0);
  // A lot the allocation put beyond its stock cannot be forced.
  object.tcantwh(1);
  // L1 is still forced at 0, so the 30 fall on L2 and L3: 5 to L2 and the remaining 25 to L3, the
  // last lot, whose stock is 8.
  ASSERT_TRUE(object.tcantv({1, 0}, dec("30")));
  const int32_t l3 = d.lot_recno(1, "L3");
  EXPECT_FALSE(object.forcedv({1, l3}, true));
  EXPECT_EQ(d.waited(), DetailFirm::until_key(kCantitatePreaMare));
  EXPECT_FALSE(d.lots(1)[2].forced);
  (void)l2;
}

TEST(CoutDetEdit, TheClassPathRevealsALineLeftWithOneLot) {
  for (const IssuePath path : {IssuePath::object, IssuePath::procedure}) {
    DetailFirm d;
    ASSERT_NO_FATAL_FAILURE(d.make(kStock, kLines));
    d.view->only_with_quantity = true;
    CoutDetEditSettings s;
    s.path = path;
    CoutDetEdit e = d.editor(s);
    ASSERT_EQ(d.split(1), (std::vector<std::string>{"L1 10", "L2 2", "L3 0"}));
    const int32_t l2 = d.lot_recno(1, "L2");
    e.tcantwh(1);
    // Typed while standing on L2. The new split puts all 10 on L1, and L2, now at 0, would vanish
    // from a view showing only lots with a quantity; the class path reveals the line instead.
    ASSERT_TRUE(e.tcantv({1, l2}, dec("10")));
    EXPECT_EQ(d.view->revealed,
              path == IssuePath::object ? std::vector<int32_t>{1} : std::vector<int32_t>{});
  }
}

TEST(CoutDetEdit, DetailsFlagDetachesLotsWithoutStock) {
  for (const IssuePath path : {IssuePath::object, IssuePath::procedure}) {
    DetailFirm d;
    ASSERT_NO_FATAL_FAILURE(d.make(kStock, kLines));
    CoutDetEditSettings s;
    s.path = path;
    CoutDetEdit e = d.editor(s);
    // L1 holds 10 forced, L3 nothing; both lose their stock.
    const int32_t l1 = d.lot_recno(1, "L1"), l3 = d.lot_recno(1, "L3");
    // Forcing L1 at 10 leaves a share of 2, which is what L2 holds.
    ASSERT_TRUE(e.forcedv({1, l1}, true));
    d.facts.lots[d.lots(1)[0].stkey] = dec("0");
    d.facts.lots[d.lots(1)[2].stkey] = dec("0");
    e.detv({1, 0}, false);
    if (path == IssuePath::object) {
      // Both leave; the forced 10 go back to the share of the line.
      EXPECT_EQ(d.split(1), (std::vector<std::string>{"L2 2"}));
      // The rule compares the request with the share, not with the sum of the lots: 12 = 12 + 0
      // holds although L2 still shows 2. Detaching L1 without returning its 10 would leave a share
      // of 2 and break the rule.
      EXPECT_EQ(d.lots(1)[0].tcant, dec("12"));
    } else {
      // On the procedure path a lot without stock stays while it holds a quantity; only the empty
      // L3 leaves, and the rule reads 12 = 2 + 10.
      EXPECT_EQ(d.split(1), (std::vector<std::string>{"L1 10f", "L2 2"}));
    }
    EXPECT_EQ(d.line_value(1, "cant"), dec("12"));
    EXPECT_EQ(e.objstatus(), "");
    (void)l3;
  }
}

TEST(CoutDetEdit, PassiveLinesAndTheDeleteMark) {
  DetailFirm d;
  ASSERT_NO_FATAL_FAILURE(d.make(kStock, kLines));
  CoutDetEditSettings s;
  s.path = IssuePath::procedure;
  s.scanner_source = true;
  CoutDetEdit e = d.editor(s);
  // Makes the two lines differ before the header click, which shows that the click flips each
  // line's own state instead of giving all of them the same one.
  e.pasivv(2, true);
  // From line 1: line 1 turns passive and is deleted, line 2 turns active again.
  e.pasivcv(1);
  rt::WorkArea* w = d.f.session.area("traut");
  ASSERT_TRUE(w->go(1));
  EXPECT_TRUE(w->deleted());
  ASSERT_TRUE(w->go(2));
  EXPECT_FALSE(w->deleted());
  EXPECT_FALSE(w->value("pasiv")->logical());
  EXPECT_TRUE(d.view->switching.empty());
  // The class path takes the totals as if the mark were switched.
  CoutDetEdit object = d.editor();
  object.delete_mark(2);
  object.delete_mark(2);
  object.delete_mark(1);
  EXPECT_EQ(d.view->switching, (std::vector<std::string>{"2 true", "2 false", "1 false"}));
  ASSERT_TRUE(w->go(1));
  EXPECT_FALSE(w->deleted());
}

// Between two edits the stock may change under the split: the refresh keeps the rule.
TEST(CoutDetEdit, ARefreshOverChangedStockKeepsTheRule) {
  DetailFirm d;
  ASSERT_NO_FATAL_FAILURE(d.make(kStock, kLines));
  CoutDetEdit e = d.editor();
  const int32_t l1 = d.lot_recno(1, "L1");
  ASSERT_TRUE(e.forcedv({1, l1}, true));
  e.cantwh(l1);
  ASSERT_TRUE(e.cantv({1, l1}, dec("6")));
  // Another station takes all of L1 and receives a new lot L0.
  rt::WorkArea& stoc = *d.f.session.area("stoc");
  ASSERT_TRUE(stoc.go(1));
  ASSERT_TRUE(stoc.replace({{"stoc", rt::Value::numeric(0)}}));
  d.f.stock({10, "  ", 1, "1.5", "9", "L0", "20261231"});
  // Refreshes every line straight through the view, without an edit, so the rule must hold from
  // the refresh alone.
  ASSERT_TRUE(d.view->resplit(0));
  EXPECT_FALSE(e.invariant_fault()) << *e.invariant_fault();
  // A share of 12 equal to the request means that no forced quantity is left: the 6 held on L1,
  // now without stock, went back into the share, and the new lot carries the same share as the
  // others.
  for (const CoutRow& c : d.lots(1)) EXPECT_EQ(c.tcant.to_string(0), "12") << c.lot;
  EXPECT_EQ(d.line_value(1, "cant"), dec("12"));
}

}  // namespace
}  // namespace flows
