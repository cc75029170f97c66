// The report totals of a document print: each equals the hand sum of its lines, per VAT rate
// and to the cent, with a receipt line's own rate, a location "fc" line's VAT correction and
// the document discount; and a report that calls vars() once per line gets the same sums.
#include "printing/reports/print_vars.h"

#include <gtest/gtest.h>

#include "output/report_layout.h"
#include "output/report_runner.h"
#include "runtime/session/session.h"

namespace printing {
namespace {

// Dereferences the parse result unchecked, so it is meant for well-formed literals only.
rt::Decimal d(const char* s) { return *rt::Decimal::parse(s); }

// kind, location, quantity, cost, price, discount, VAT, receipt VAT
const LineValues kLines[] = {
    {"va", "", d("3"), d("10"), d("20"), d("10"), d("21"), d("0")},
    {"va", "", d("2"), d("5"), d("12.50"), d("0"), d("11"), d("0")},
    {"va", "", d("1.5"), d("4"), d("7"), d("0"), d("0"), d("0")},
    {"va", "fc", d("1"), d("40"), d("50"), d("0"), d("21"), d("0")},
    {"re", "", d("4"), d("2"), d("3"), d("0"), d("21"), d("11")},
};

PrintVars::Settings settings(bool tvam = false) {
  return {.disc = d("5"), .tvam = tvam, .standard_rate = d("21")};
}

TEST(LineFunctions, EachLineValueAsWorkedByHand) {
  struct Case {
    int line;
    const char *prvar, *ftva, *vtva, *ctva, *ccor;
  } cases[] = {{0, "18", "54", "11.34", "65.34", "0"},
               {1, "12.50", "25", "2.75", "27.75", "0"},
               {2, "7", "10.50", "0", "10.50", "0"},
               {3, "50", "50", "2.10", "52.10", "8.40"},  // VAT less the cost's VAT
               {4, "3", "12", "1.32", "13.32", "0"}};     // the receipt rate, 11
  for (const Case& c : cases) {
    const LineValues& l = kLines[c.line];
    EXPECT_EQ(LineFunctions::PRVAR(l, false), d(c.prvar)) << c.line;
    EXPECT_EQ(LineFunctions::FTVA(l, false), d(c.ftva)) << c.line;
    EXPECT_EQ(LineFunctions::VTVA(l, false), d(c.vtva)) << c.line;
    EXPECT_EQ(LineFunctions::CTVA(l, false), d(c.ctva)) << c.line;
    EXPECT_EQ(LineFunctions::CCOR(l, false), d(c.ccor)) << c.line;
    // Prices with VAT included: nothing of the sale values, and no correction.
    EXPECT_EQ(LineFunctions::FTVA(l, true), d("0")) << c.line;
    EXPECT_EQ(LineFunctions::CTVA(l, true), d("0")) << c.line;
    EXPECT_EQ(LineFunctions::CCOR(l, true), d("0")) << c.line;
  }
}

// Shared by the direct test and the report test, so both ways of feeding lines are held to the
// same sums.
void expect_totals(const PrintVars& v) {
  // The discount totals keep their extra decimals because nothing is rounded: 5 percent of 151.50
  // is 7.575 and of 17.51 is 0.8755. The cost with VAT is 94 + 16.68 = 110.68, where the VAT
  // includes the receipt line's 0.88 at rate 11.
  struct Want {
    const char *name, *value;
  } want[] = {{"sftve", "151.50"},  {"svtve", "17.51"},   {"sctve", "169.01"}, {"sdftve", "7.575"},
              {"sdvtve", "0.8755"}, {"sftv1", "143.925"}, {"prft", "94"},      {"prct", "110.68"},
              {"ftv", "57.50"},     {"vtv", "0.83"},      {"ct0", "10.50"},    {"ctk", "117.44"},
              {"ctk3", "41.07"}};
  for (const Want& w : want) EXPECT_EQ(v.total(w.name), d(w.value)) << w.name;
  // Five lines but three entries. This is an ASSERT because at() below throws when a rate is
  // missing.
  ASSERT_EQ(v.per_rate().size(), 3u);
  struct Rate {
    int rate;
    const char *ftva, *vtva, *ctva;
  } rates[] = {
      {21, "104", "13.44", "117.44"}, {11, "37", "4.07", "41.07"}, {0, "10.50", "0", "10.50"}};
  for (const Rate& r : rates) {
    const RateTotals& t = v.per_rate().at(rt::Decimal(r.rate));
    EXPECT_EQ(t.ftva, d(r.ftva)) << r.rate;
    EXPECT_EQ(t.vtva, d(r.vtva)) << r.rate;
    EXPECT_EQ(t.ctva, d(r.ctva)) << r.rate;
  }
}

TEST(PrintVars, TotalsEqualTheHandSumsPerVatRate) {
  PrintVars v(settings());
  for (const LineValues& l : kLines) v.vars(l);
  expect_totals(v);
  EXPECT_EQ(totals_table().size(), 13u);

  v.reset();
  // The name still resolves after reset(), with the sum back at 0, while the rate entries are gone
  // altogether.
  EXPECT_EQ(v.total("sctve"), d("0"));
  EXPECT_TRUE(v.per_rate().empty());

  // With prices including VAT only the cost values add up.
  PrintVars inc(settings(true));
  for (const LineValues& l : kLines) inc.vars(l);
  EXPECT_EQ(inc.total("sftve"), d("0"));
  EXPECT_EQ(inc.total("sctve"), d("0"));
  EXPECT_EQ(inc.total("prft"), d("94"));
  // Margin is sale less cost, and with tvam the sale value is 0, which leaves 0 - 94.
  EXPECT_EQ(inc.total("ftv"), d("-94"));
}

// Covers the path the direct test skips: call() reading the fields of the current row by name, and
// bind() and value() supplying the totals to the summary band.
TEST(PrintVars, AReportCallingVarsPerLineGetsTheSameTotals) {
  rt::Session session;
  // The column names must be the ones current_line() asks for; a misspelt one would be read as
  // blank and not reported. `fetr` is wider than "re", so a value padded to the width depends on
  // the trimming in receipt_line().
  ASSERT_TRUE(session.create_cursor(
      "lin",
      "fetr C(3), tl C(2), cant N(10,3), prun N(14,4), prva N(14,4), redu N(5,1), "
      "tva N(2), tvai N(2)"));
  for (const LineValues& l : kLines) {
    ASSERT_TRUE(session.insert_into("lin", {{"fetr", rt::Value::character(l.fetr)},
                                            {"tl", rt::Value::character(l.tl)},
                                            {"cant", rt::Value::numeric(l.cant)},
                                            {"prun", rt::Value::numeric(l.prun)},
                                            {"prva", rt::Value::numeric(l.prva)},
                                            {"redu", rt::Value::numeric(l.redu)},
                                            {"tva", rt::Value::numeric(l.tva)},
                                            {"tvai", rt::Value::numeric(l.tvai)}}));
  }
  ASSERT_TRUE(session.select("lin"));
  PrintVars v(settings());
  // sctve, vars() and ctva() are not part of the cursor and are answered by `v` through this link.
  session.set_outer(&v);
  auto layout = output::ReportLayout::parse(R"X(<report platform="WINDOWS">
  <band type="detail" height="1000">
    <field x="0" y="0" w="5000" h="900" expr="vars()+str(ctva(),10,2)"/>
  </band>
  <band type="summary" height="1000">
    <field x="0" y="0" w="9000" h="900" expr="str(sctve,10,2)+str(ct0,10,2)"/>
  </band>
</report>)X",
                                            "totals");
  ASSERT_TRUE(layout) << layout.error().message;
  auto run = output::run_report(session, *layout, "");
  ASSERT_TRUE(run) << run.error().message;
  EXPECT_EQ(run->rows, 5);
  // Also shows that vars() ran once for each row: a field evaluated twice would double the sums.
  expect_totals(v);
  // `v` is declared after the session and so destroyed before it; the link is cut while both
  // exist.
  session.set_outer(nullptr);
}

}  // namespace
}  // namespace printing
