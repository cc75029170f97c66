// Document totals exact to the cent from saved lines on local tables.
#include "transactions/document_writer/totals.h"

#include <gtest/gtest.h>

#include "testing/temp_dir.h"
#include "transactions/document_writer/test_documents.h"

namespace trans {
namespace {

using rt::Value;

// Parsed from text because a binary literal cannot hold 10.005 exactly. The result is dereferenced
// unchecked, so pass only valid numbers.
rt::Decimal dec(const char* s) { return *rt::Decimal::parse(s); }

// One row for tran, with the members named after its columns. Amounts are text so that they reach
// the table as exact decimals through dec.
struct SavedLine {
  const char* fetr;
  const char* fldo;
  int nrdo, no;
  const char* cant;
  const char* prva;
  const char* prun;
  const char* redu;
  int tva;
};

// Runs Totals against real table files in a temporary folder, with no server link, so the cases go
// through local_lines.
class TotalsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string dp = dir.path().string();
    // An ASSERT inside a helper leaves only that helper; this wrapper makes SetUp stop as well.
    ASSERT_NO_FATAL_FAILURE(test::make_document_tables(dp));
    const auto p = test::local_profile();
    ASSERT_TRUE(sql::create_local_table(session, sql::test::table("tran_rx"), p,
                                        sql::test::macros_for(p), dp));
    // The session is emptied before the tables are opened shared under the aliases that
    // local_lines looks up.
    session.close_all();
    ASSERT_NO_FATAL_FAILURE(test::open_document_tables(session, dp));
    rt::UseOptions o;
    // local_lines finds the external receipt's lines by this alias, so it has to equal the table
    // name.
    o.alias = "tran_rx";
    o.in = 0;
    o.mode = rt::dbf::OpenMode::Shared;
    ASSERT_TRUE(session.use(test::table_path(dp, "tran_rx"), o));
    // The removed line keeps its record with the kind in capitals, and the key for "va" must not
    // reach it: counted, it would add 10000 to the net. FA 2 and the tsi half likewise show that
    // number and kind both limit the walk.
    for (const SavedLine& l : std::initializer_list<SavedLine>{
             // sale FA 1: rounding per line matters (30.015 and 4.499955)
             {"va", "FA", 1, 1, "3", "10.005", "8", "0", 19},
             {"va", "FA", 1, 2, "1.5", "3.3333", "2", "10", 9},
             {"VA", "FA", 1, 3, "100", "100", "1", "0", 19},  // a removed line
             {"va", "FA", 2, 1, "7", "7", "1", "0", 19},      // another document
             // the same lines on a form whose prices include VAT
             {"va", "BO", 1, 1, "3", "10.005", "8", "0", 19},
             {"va", "BO", 1, 2, "1.5", "3.3333", "2", "10", 9},
             // no cost
             {"va", "AV", 4, 1, "2", "5", "0", "0", 19},
             // a receipt valued at cost
             {"re", "AA", 3, 1, "2", "9", "4.125", "0", 19},
             // a transfer: the issuing half only
             {"tso", "BF", 5, 1, "4", "9", "1.115", "0", 9},
             {"tsi", "BF", 5, 1, "4", "9", "1.115", "0", 9},
         }) {
      ASSERT_TRUE(session.insert_into("tran", {{"fetr", Value::character(l.fetr)},
                                               {"fldo", Value::character(l.fldo)},
                                               {"nrdo", Value::numeric(l.nrdo)},
                                               {"no", Value::integer(l.no)},
                                               {"cant", Value::numeric(dec(l.cant))},
                                               {"prva", Value::numeric(dec(l.prva))},
                                               {"prun", Value::numeric(dec(l.prun))},
                                               {"redu", Value::numeric(dec(l.redu))},
                                               {"tva", Value::numeric(l.tva)}}));
    }
    // The amounts show rounding per line: 2.4691356 gives 2.47 and 0.015 gives 0.02, together
    // 2.49, while rounding only the sum 2.4841356 would give 2.48.
    for (auto [no, cant, pret] : {std::tuple{1, "2", "1.2345678"}, std::tuple{2, "3", "0.005"}}) {
      ASSERT_TRUE(session.insert_into("tran_rx", {{"fetr", Value::character("rx")},
                                                  {"fldo", Value::character("AA")},
                                                  {"nrdo", Value::numeric(6)},
                                                  {"no", Value::integer(no)},
                                                  {"cant", Value::numeric(dec(cant))},
                                                  {"pret", Value::numeric(dec(pret))}}));
    }
  }

  tst::TempDir dir;
  rt::Session session;
  State state;
  // Declared after session and state because it takes references to both and members are built in
  // order of declaration. Only form BO with a blank range type has VAT in its prices.
  Totals totals{session, state, TotalsSettings{.doctvm = {"BO "}}};
};

// For FA 1 the lines are worth 30.02 and 4.50, net 34.52, with VAT 5.70 + 0.41 = 6.11. On BO the
// same 34.52 already holds the VAT: 4.79 + 0.37 = 5.16, leaving 29.36. The cost is 24 + 3 = 27 in
// both, so admediu is 7.52 / 27 = 27.85% and 2.36 / 27 = 8.74%. The transfer counts its tso line
// once, 4 x 1.115 = 4.46.
TEST_F(TotalsTest, ExactToTheCentOnFixtureDocuments) {
  struct Case {
    const char* what;
    const char* fetr;
    const char* fldo;
    int nrdo;
    const char* disc;
    const char *vtftva, *vttva, *vtfac, *vtbco, *admediu;
  } cases[] = {
      {"line discounts", "va", "FA", 1, "0", "34.52", "6.11", "40.63", "27.00", "27.85"},
      {"header discount", "va", "FA", 1, "5", "32.79", "5.80", "38.59", "27.00", "21.44"},
      {"VAT included", "va", "BO", 1, "0", "29.36", "5.16", "34.52", "27.00", "8.74"},
      {"no cost", "va", "AV", 4, "0", "10.00", "1.90", "11.90", "0", "0"},
      {"receipt at cost", "re", "AA", 3, "0", "8.25", "1.57", "9.82", "8.25", "0"},
      {"transfer", "ts", "BF", 5, "0", "4.46", "0.40", "4.86", "4.46", "0"},
      {"external receipt", "rx", "AA", 6, "0", "2.49", "0", "2.49", "0", "0"},
      {"no lines", "va", "FA", 9, "0", "0", "0", "0", "0", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh document for each case, so that no total or discount of the case before can make a
    // check pass.
    state.doc = Document{};
    state.doc.fetr = c.fetr;
    state.doc.fldo = c.fldo;
    state.doc.nrdo = c.nrdo;
    state.doc.disc = dec(c.disc);
    ASSERT_TRUE(totals.calcvt());
    EXPECT_EQ(state.doc.vtftva, dec(c.vtftva));
    EXPECT_EQ(state.doc.vttva, dec(c.vttva));
    EXPECT_EQ(state.doc.vtfac, dec(c.vtfac));
    EXPECT_EQ(state.get("v_fac")->number(), dec(c.vtfac));
    EXPECT_EQ(state.doc.vtbco, dec(c.vtbco));
    EXPECT_EQ(state.doc.admediu, dec(c.admediu));
  }
}

TEST_F(TotalsTest, OrderLinesAreFoundByTheirKindAndValuedAtTheirPrice) {
  // Order lines live in ctran under the same three-letter kind field as tran, and an order is
  // valued at the line price prva whether it is a client's or a supplier's.
  const std::string dp = dir.path().string();
  const auto p = test::local_profile();
  {
    // The table is made in a session of its own, which ends with this block, before the fixture's
    // session opens the file.
    rt::Session s;
    ASSERT_TRUE(
        sql::create_local_table(s, sql::test::table("ctran"), p, sql::test::macros_for(p), dp));
  }
  rt::UseOptions o;
  o.alias = "ctran";
  o.in = 0;
  o.mode = rt::dbf::OpenMode::Shared;
  ASSERT_TRUE(session.use(test::table_path(dp, "ctran"), o));
  // The three orders share form and number, so a lookup that ignored the kind would give three
  // times the net, 114.36. prun is not filled: valuing ac at cost, as its absence from sale_kind
  // would otherwise lead to, would give 0.
  for (const char* kind : {"cc", "cf", "ac"}) {
    for (auto [no, cant, prva, redu, tva] :
         {std::tuple{1, "3", "10.005", "0", 19}, std::tuple{2, "2", "4.5", "10", 9}}) {
      ASSERT_TRUE(session.insert_into("ctran", {{"fetr", Value::character(kind)},
                                                {"fldo", Value::character("CD")},
                                                {"nrdo", Value::numeric(7)},
                                                {"no", Value::integer(no)},
                                                {"cant", Value::numeric(dec(cant))},
                                                {"prva", Value::numeric(dec(prva))},
                                                {"redu", Value::numeric(dec(redu))},
                                                {"tva", Value::numeric(tva)}}));
    }
  }
  for (const char* kind : {"cc", "cf", "ac"}) {
    SCOPED_TRACE(kind);
    state.doc = Document{};
    state.doc.fetr = kind;
    state.doc.fldo = "CD";
    state.doc.nrdo = 7;
    ASSERT_TRUE(totals.calcvt());
    // 30.015 -> 30.02 (VAT 5.70); 9 less 10% = 8.10 (VAT 0.73)
    EXPECT_EQ(state.doc.vtftva, dec("38.12"));
    // 30.02 at 19% is 5.7038, kept as 5.70, and 8.10 at 9% is 0.729, kept as 0.73.
    EXPECT_EQ(state.doc.vttva, dec("6.43"));
    EXPECT_EQ(state.doc.vtfac, dec("44.55"));
  }
}

TEST_F(TotalsTest, HalfAwayFromZeroOnNegativeLines) {
  // -1 x 0.125 at VAT 20 rounds to -0.13 with VAT -0.03 (not -0.12 / -0.02); 0.005 to 0.01.
  const auto t = sum_lines({{dec("-1"), dec("0.125"), dec("0"), dec("20"), dec("0")},
                            {dec("1"), dec("0.005"), dec("0"), dec("0"), dec("0")}},
                           false, dec("0"));
  // -0.13 + 0.01. Rounding half to even would also end at -0.12 (-0.12 + 0.00), so it is the VAT
  // below that tells the two apart: -0.12 at 20% would give -0.02.
  EXPECT_EQ(t.vtftva, dec("-0.12"));
  EXPECT_EQ(t.vttva, dec("-0.03"));
}

TEST_F(TotalsTest, CountsThroughTheirInterfaces) {
  state.doc.fetr = "va";
  for (auto [variant, fldo, want] :
       {std::tuple{"a", "MN", true}, std::tuple{"a", "RF", true}, std::tuple{"a", "FA", false},
        std::tuple{"av", "MN", false}, std::tuple{"", "MN", false}}) {
    // settings() returns a reference, so the change acts on the fixture's Totals at once.
    totals.settings().variant = variant;
    state.doc.fldo = fldo;
    EXPECT_EQ(totals.nrbonuri(), want) << variant << " " << fldo;
  }
  // vr is a sale kind too, yet the receipt count is for va alone.
  state.doc.fetr = "vr";
  state.doc.fldo = "MN";
  totals.settings().variant = "a";
  EXPECT_FALSE(totals.nrbonuri());
  // No count function is set yet, which gives 0 and not a failed call.
  EXPECT_EQ(totals.EFNRPO("FA", "", true), 0);
  // The two answers differ so that the check proves addmem is passed on.
  totals.settings().efnrpo = [](std::string_view, std::string_view, bool addmem) {
    return addmem ? 8 : 7;
  };
  EXPECT_EQ(totals.EFNRPO("FA", "", true), 8);
  // Counts the confirmations, since the returned true alone would not show whether
  // confirm_and_insert was called.
  struct Tax : GreenTax {
    bool open = true;
    int inserted = 0;
    bool summary_open() const override { return open; }
    bool confirm_and_insert() override {
      ++inserted;
      return true;
    }
  } tax;
  EXPECT_TRUE(totals.punetaxa(tax));
  EXPECT_EQ(tax.inserted, 0);  // local tables add nothing
  tax.open = false;
  EXPECT_FALSE(totals.punetaxa(tax));
}

}  // namespace
}  // namespace trans
