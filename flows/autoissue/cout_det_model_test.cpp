/*
 * Checks the issue detail model by changing tables or settings, building a model over them and
 * comparing columns, cells, totals and the values written back. Most tests run on an in-memory
 * fixture; the last one runs on real work areas of a session. The model shows copies, so a table
 * edit made after it is built needs refresh() or a new model before it is seen. Models built from
 * one fixture share its tables, so det flags, margins and shown-lot positions written by one are
 * there for the next. Grid rows are looked up by line number and stock key, because their indices
 * move when lines collapse or lots are filtered.
 */
#include "flows/autoissue/cout_det_model.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "flows/autoissue/test_cout_det_rows.h"
#include "lib/values/text_helpers.h"
#include "runtime/session/session.h"

namespace flows {
namespace {

using cout_det_test::dec;
using cout_det_test::Fixture;
using cout_det_test::kCoutDetBlack;
using cout_det_test::row_of;

// The lot's index in lots().
int lot_of(const CoutDetModel& m, std::string_view stkey) {
  // Keys are trimmed before the comparison, so trailing blanks do not matter. The first match
  // wins, so a key must be unique over the lots of all lines.
  for (size_t i = 0; i < m.lots().size(); ++i)
    if (lib::trimmed(m.lots()[i].row.stkey) == stkey) return static_cast<int>(i);
  // g_c1() uses its argument as a vector index without a check, so callers may pass only keys that
  // are present.
  return -1;
}

// Most conditions are tested both ways, so a column that is shown regardless of the setting fails
// one of the pair. No refresh() is needed: the columns exist once the model is constructed.
TEST(CoutDetModel, ColumnsFollowThePathAndTheSettings) {
  using Set = std::function<void(CoutDetSettings&)>;
  struct Case {
    const char* what;
    Set set;
    const char* column;
    bool shown;
  };
  // Changes nothing, because the default path is already the procedure path.
  const Set proc = [](CoutDetSettings&) {};
  const Set obj = [](CoutDetSettings& s) { s.path = IssuePath::object; };
  const Case cases[] = {
      {"procedure: no pallets, dt_rec", proc, "dt_rec", true},
      {"procedure: no pallets, no tpalet", proc, "tpalet", false},
      {"pallets: tpalet", [](CoutDetSettings& s) { s.lppalet = true; }, "tpalet", true},
      {"pallets: no dt_rec", [](CoutDetSettings& s) { s.lppalet = true; }, "dt_rec", false},
      {"redutran on a sale: redu", [](CoutDetSettings& s) { s.redutran = true; }, "redu", true},
      {"redutran on no sale",
       [](CoutDetSettings& s) {
         // On the procedure path redutran is not enough, the document must also be a sale. The
         // class path case below has the same two values and still shows redu.
         s.redutran = true;
         s.sale = false;
       },
       "redu", false},
      {"class path redutran on no sale",
       [](CoutDetSettings& s) {
         s.path = IssuePath::object;
         s.redutran = true;
         s.sale = false;
       },
       "redu", true},
      {"islot: lot", [](CoutDetSettings& s) { s.islot = true; }, "lot", true},
      {"no islot", proc, "lot", false},
      {"prvfix: prvr", [](CoutDetSettings& s) { s.prvfix = true; }, "prvr", true},
      {"no prvfix", proc, "prvr", false},
      {"class path: prvr always", obj, "prvr", true},
      {"cout_redu1", [](CoutDetSettings& s) { s.cout_redu1 = true; }, "redu1", true},
      {"no cout_redu1", proc, "redu1", false},
      {"source re: prre", [](CoutDetSettings& s) { s.receipt = true; }, "prre", true},
      {"source re: lpre", [](CoutDetSettings& s) { s.receipt = true; }, "lpre", true},
      {"no source re", proc, "lpre", false},
      {"scanner: pasiv", [](CoutDetSettings& s) { s.scanner = true; }, "pasiv", true},
      {"no scanner", proc, "pasiv", false},
      {"pvofer column", [](CoutDetSettings& s) { s.has_pvofer = true; }, "pvofer", true},
      {"no pvofer", proc, "pvofer", false},
      {"class path: no tcant_", obj, "tcant_", false},
      {"class path: no codbar", obj, "codbar", false},
      {"class path: lpvalid always", obj, "lpvalid", true},
      {"procedure: lpvalid only with pallets", proc, "lpvalid", false},
      {"root: hostrn", [](CoutDetSettings& s) { s.user_level = 1; }, "hostrn", true},
      {"administrator: no hostrn", [](CoutDetSettings& s) { s.user_level = 2; }, "hostrn", false},
      {"root without pallets: no fz1", [](CoutDetSettings& s) { s.user_level = 1; }, "fz1", false},
      {"root with pallets: fz1",
       [](CoutDetSettings& s) {
         // fz1 needs both conditions: the case before this one is root without pallets and does
         // not get the column.
         s.user_level = 1;
         s.lppalet = true;
       },
       "fz1", true},
  };
  Fixture f;
  for (const Case& c : cases) {
    // Fresh settings for each case, so that one case's change does not reach the next.
    CoutDetSettings s;
    c.set(s);
    CoutDetModel m(f.rows, f.lookup, s);
    // The first column has position 0, so shown means >= 0 and not > 0.
    EXPECT_EQ(m.column(c.column) >= 0, c.shown) << c.what;
  }
}

TEST(CoutDetModel, ColumnOrderAndEditingDifferByPath) {
  Fixture f;
  auto names = [&](CoutDetSettings s) {
    CoutDetModel m(f.rows, f.lookup, s);
    std::string out;
    // Reads exactly twelve names without a bound check, so the settings passed in must give at
    // least twelve columns.
    for (int i = 0; i < 12; ++i) out += m.columns()[static_cast<size_t>(i)].name + " ";
    return out;
  };
  EXPECT_EQ(names({}),
            "det nr denumire caract pvnom pftva forced tcant cant stoc locpas pretgest ");
  CoutDetSettings obj;
  obj.path = IssuePath::object;
  obj.redutran = true;
  // Against the procedure order, prvr comes between pvnom and pftva, redu between tcant and cant,
  // and forced no longer follows pftva.
  EXPECT_EQ(names(obj), "det nr denumire caract pvnom prvr pftva tcant redu cant stoc locpas ");

  struct Case {
    IssuePath path;
    bool scanner, prvfix;
    int level;
    const char* column;
    bool editable;
  };
  // The three pftva cases belong together: read-only for level 3, and opened either by level 2 or
  // by fixed prices. The scanner opens denumire on the procedure path, while caract stays closed
  // on the class path even with a scanner.
  const Case cases[] = {
      {IssuePath::procedure, false, false, 3, "pftva", false},
      {IssuePath::procedure, false, false, 2, "pftva", true},
      {IssuePath::procedure, false, true, 3, "pftva", true},
      {IssuePath::procedure, true, false, 3, "denumire", true},
      {IssuePath::procedure, false, false, 3, "denumire", false},
      {IssuePath::object, true, false, 3, "caract", false},
      {IssuePath::procedure, false, false, 3, "stoc", false},
      {IssuePath::procedure, false, false, 3, "cant", true},
  };
  for (const Case& c : cases) {
    CoutDetSettings s;
    s.path = c.path;
    s.scanner = c.scanner;
    s.prvfix = c.prvfix;
    s.user_level = c.level;
    CoutDetModel m(f.rows, f.lookup, s);
    // The position is used as an index at once, so a case may name only a column that its settings
    // show; -1 would read outside the vector.
    EXPECT_EQ(m.columns()[static_cast<size_t>(m.column(c.column))].editable, c.editable)
        << c.column << " level " << c.level;
  }
  // User level 3 with the hidden-fields level left at 2 masks pretgest. showallhfields acts on the
  // next call of masked(), without a refresh, and cant is not a protected column at all.
  CoutDetModel m(f.rows, f.lookup, {});
  EXPECT_TRUE(m.masked(m.column("pretgest")));
  m.showallhfields = true;
  EXPECT_FALSE(m.masked(m.column("pretgest")));
  EXPECT_FALSE(m.masked(m.column("cant")));
}

// The edits come before f.model() because the grid is built from the tables as they are at that
// moment.
TEST(CoutDetModel, RowsAreCollapsedLinesOrLotLinesInTheOrderOfTheAllocation) {
  Fixture f;
  f.rows.traut[1].det = true;
  // C is not taken: it stands after the taken lots though its g_c is lower than B's.
  f.rows.cout[1].row.operat = "1005";
  f.rows.cout[2].row.g_c = 0;
  CoutDetModel m = f.model();
  // Pairs of the line's record number and the lot's stock key, with "-" for a collapsed line, so
  // one comparison covers both the row order and the collapsing.
  std::vector<std::pair<int32_t, std::string>> got;
  for (const CoutDetGridRow& r : m.grid())
    got.emplace_back(m.lines()[static_cast<size_t>(r.line)].recno,
                     r.collapsed() ? "-" : m.lots()[static_cast<size_t>(r.lot)].row.stkey);
  const std::vector<std::pair<int32_t, std::string>> want = {{1, "A"}, {1, "B"}, {1, "C"},
                                                             {2, "-"}, {3, "E"}, {3, "F"}};
  EXPECT_EQ(got, want);
  EXPECT_EQ(m.g_c1(lot_of(m, "C")), 3);  // third shown
  EXPECT_EQ(f.rows.cout[2].row.g_c1, 3) << "the position is written to cout";
  // A collapsed row has no lot to read from: locpas shows a dash and cant stays empty.
  EXPECT_EQ(m.cell(row_of(m, 2), "locpas").text, "-");
  EXPECT_EQ(m.cell(row_of(m, 2), "cant").text, "");
}

// The precedence of the rules matters as much as the colours. B has a margin of 50, which its
// column's rule would accept, yet it is red because the missing stock row is tested first.
TEST(CoutDetModel, ForeColoursFollowTheRules) {
  Fixture f;
  f.rows.cout[0].row.adaos = dec("-2");  // A: a loss
  f.rows.cout[3].row.adaos = dec("10");  // D: under the group's 15
  f.rows.cout[1].row.adaos = dec("50");  // B: fine
  f.rows.cout[1].row.fstoc = false;      // B: no stock row
  f.rows.traut[1].tcant_ = dec("3");     // line 2 changed from its source
  f.rows.traut[1].adaosmin = dec("-1");  // adaos_min writes it again below
  struct Case {
    int32_t line;
    const char* stkey;
    const char* column;
    CoutDetRgb fore;
  };
  const Case cases[] = {
      {1, "C", "pretgest", kCoutDetGrey},  // unused lot
      {1, "C", "cant", kCoutDetBlack},     // the cant column: black on every lot line
      {1, "B", "pretgest", kCoutDetRed},   // no stock row
      {1, "A", "stoc", kCoutDetBlack},     // 3 of 10
      {2, "D", "pvnom", kCoutDetGreen},    // 5 above the article's 4
      {1, "A", "pvnom", kCoutDetBlue},     // 10 below the article's 12
      {1, "A", "adaos", kCoutDetRed},      // margin below 0
      {2, "D", "adaos", kCoutDetCyan},     // margin below the group's minimum
      {1, "B", "adaos", kCoutDetRed},      // no stock row, before the column's rule
      {2, "D", "tcant_", kCoutDetRed},     // source quantity 3, requested 1
      {1, "A", "tcant_", kCoutDetBlack},
      {3, "E", "denumire", kCoutDetBlack},  // first shown lot of its line: readable
      {3, "F", "denumire", kCoutDetGrey},   // a later unused lot
      {1, "A", "nr", kCoutDetGrey},         // lots not filtered
  };
  CoutDetModel m = f.model();
  for (const Case& c : cases) {
    const int r = row_of(m, c.line, c.stkey);
    // A row that is not found is -1 and must not reach cell(), so the test stops here.
    ASSERT_GE(r, 0);
    EXPECT_EQ(m.cell(r, c.column).fore, c.fore) << c.line << c.stkey << " " << c.column;
  }
  // Line 1: B beyond its stock of 1 on the lot line; collapsed, 5 above the article's 4.
  f.rows.cout[1].row.fstoc = true;
  // Setting fstoc again changes only the table; the model goes on treating B as a lot without
  // stock until this refresh.
  ASSERT_TRUE(m.refresh().is_ok());
  EXPECT_EQ(m.cell(row_of(m, 1, "B"), "stoc").fore, kCoutDetRed);
  f.rows.traut[0].det = true;
  ASSERT_TRUE(m.refresh().is_ok());
  EXPECT_EQ(m.cell(row_of(m, 1), "stoc").fore, kCoutDetRed);
  // The cant column is black on lot lines, even for the unused C; that exception does not extend
  // to a collapsed line.
  EXPECT_EQ(m.cell(row_of(m, 1), "cant").fore, kCoutDetGrey)
      << "a collapsed line has no lot quantity";
  EXPECT_EQ(m.cell(row_of(m, 1), "denumire").bold, true);
}

TEST(CoutDetModel, ProcedurePathColoursOfDeletedScannerAndReceiptLines) {
  Fixture f;
  f.rows.traut[1].deleted = true;
  CoutDetModel m = f.model();
  // pvnom is among the columns because D's price of 5 against the article's 4 would make it green;
  // the delete mark has to win over such column rules.
  for (const char* c : {"det", "denumire", "pvnom", "cant", "stoc", "adaos"})
    EXPECT_EQ(m.cell(row_of(m, 2, "D"), c).fore, kCoutDetDeleted) << c;
  CoutDetSettings obj;
  obj.path = IssuePath::object;
  CoutDetModel om = f.model(obj);
  EXPECT_NE(om.cell(row_of(om, 2, "D"), "pvnom").fore, kCoutDetDeleted)
      << "only the procedure path";

  // The mark is taken back before the scanner part, because the next model reads the same tables
  // and the deleted colour would hide the one under test.
  f.rows.traut[1].deleted = false;
  f.rows.traut[0].pasiv = true;
  f.rows.traut[1].isnew = true;
  f.rows.traut[2].isnew = true;
  f.rows.traut[2].known = false;
  // Gives E a quantity. Without it the grey of an unused lot would come first, as it does for C
  // below, and the colour of an unknown article would not be seen.
  f.rows.cout[4].row.cant = 1;
  CoutDetSettings scan;
  scan.scanner = true;
  CoutDetModel sm = f.model(scan);
  EXPECT_EQ(sm.cell(row_of(sm, 1, "A"), "codbar").fore, kCoutDetPassive);
  EXPECT_EQ(sm.cell(row_of(sm, 2, "D"), "codbar").fore, kCoutDetOtherLot);
  EXPECT_EQ(sm.cell(row_of(sm, 3, "E"), "codbar").fore, CoutDetRgb(155, 155, 255));
  EXPECT_EQ(sm.cell(row_of(sm, 1, "C"), "codbar").fore, kCoutDetGrey) << "other rules come first";

  CoutDetSettings re;
  re.receipt = true;
  f.rows.traut[0].prre = dec("8");
  f.rows.traut[0].lpre = "PA";
  CoutDetModel rm = f.model(re);
  EXPECT_EQ(rm.cell(row_of(rm, 1, "A"), "prre").fore, kCoutDetBlack) << "the receipt's own lot";
  EXPECT_EQ(rm.cell(row_of(rm, 1, "B"), "lpre").fore, kCoutDetOtherLot);
  EXPECT_EQ(rm.cell(row_of(rm, 1, "C"), "prre").fore, kCoutDetOtherLot) << "before the grey rule";
}

TEST(CoutDetModel, PriceColoursAgainstOfferAndReference) {
  Fixture f;
  f.rows.traut[0].pvofer = dec("11");  // lowered to 10
  f.rows.traut[1].pvofer = dec("4");   // raised to 5
  f.rows.traut[0].prvr = dec("9");
  f.rows.traut[1].prvr = dec("6");
  CoutDetSettings s;
  // On the procedure path pvofer and prvr are created only with these two settings, so both must
  // be on before their cells can be asked for.
  s.has_pvofer = true;
  s.prvfix = true;
  CoutDetModel m = f.model(s);
  EXPECT_EQ(m.cell(row_of(m, 1, "A"), "pvofer").fore, kCoutDetBlue);
  EXPECT_EQ(m.cell(row_of(m, 2, "D"), "pvofer").fore, kCoutDetGreen);
  EXPECT_EQ(m.cell(row_of(m, 1, "A"), "pftva").fore, kCoutDetBlue);
  EXPECT_EQ(m.cell(row_of(m, 1, "A"), "prvr").fore, kCoutDetGreen);
  EXPECT_EQ(m.cell(row_of(m, 2, "D"), "prvr").fore, kCoutDetBlue);
  // With fixed prices a price under the reference is the margin that is too low.
  EXPECT_EQ(m.cell(row_of(m, 2, "D"), "adaosmin").fore, kCoutDetCyan);
}

TEST(CoutDetModel, BackColoursShadeForcedLotsButNotTheFixedRequestedQuantity) {
  Fixture f;
  f.rows.cout[0].row.forced = true;
  CoutDetSettings s;
  // A middle value leaves room on both sides. The shifts tested here run from -50 to +35, giving
  // 150 to 235, so nothing is cut at 0 or 255; on a white grid the lighter columns could not be
  // told apart.
  s.grid_back = {200, 200, 200};
  CoutDetModel m = f.model(s);
  const int a = row_of(m, 1, "A"), b = row_of(m, 1, "B");
  struct Case {
    const char* column;
    int offset;
  };
  // Offsets for a lot that is not forced. A forced lot is 25 darker in each of these columns:
  // pvnom is 200 - 25 = 175 on B and 175 - 25 = 150 on A.
  const Case cases[] = {{"pvnom", -25}, {"denumire", -13}, {"stoc", 13}, {"forced", 0},
                        {"pftva", 30},  {"tcant_", -13},   {"cant", 13}};
  for (const Case& c : cases) {
    EXPECT_EQ(m.cell(b, c.column).back, CoutDetRgb(200, 200, 200).shifted(c.offset)) << c.column;
    EXPECT_EQ(m.cell(a, c.column).back, CoutDetRgb(200, 200, 200).shifted(c.offset - 25))
        << c.column;
  }
  EXPECT_EQ(m.cell(a, "tcant").back, CoutDetRgb(235, 235, 235)) << "fixed: no forced shading";
  // The flag is read when the cell is asked for, so no refresh is needed. tcant then follows the
  // common rule: 200 + 13 = 213 on B, and 213 - 25 = 188 on the forced A.
  m.tstoc_invariant = false;
  EXPECT_EQ(m.cell(a, "tcant").back, CoutDetRgb(188, 188, 188));
  EXPECT_EQ(m.cell(b, "tcant").back, CoutDetRgb(213, 213, 213));
}

// A line's own values are repeated on each of its lot rows. From the second row on they are set in
// a small font, so that they do not read as further quantities; 0 stands for the grid's own size.
TEST(CoutDetModel, LaterLotLinesShowTheLinesValuesSmall) {
  Fixture f;
  CoutDetModel m = f.model();
  const int a = row_of(m, 1, "A"), b = row_of(m, 1, "B");
  EXPECT_EQ(m.cell(a, "tcant").fontsize, 0);
  EXPECT_EQ(m.cell(b, "tcant").fontsize, 2);
  EXPECT_EQ(m.cell(b, "det").fontsize, 3);
  EXPECT_EQ(m.cell(b, "cant").fontsize, 0) << "a lot's own column";
  EXPECT_TRUE(m.cell(a, "denumire").bold);
  EXPECT_FALSE(m.cell(b, "denumire").bold);
}

TEST(CoutDetModel, TotalsOverEveryLotOfTheLiveLines) {
  Fixture f;
  f.rows.traut[0].det = true;  // the det flag does not matter
  CoutDetSettings s;
  s.rad_glob = dec("10");
  CoutDetModel m = f.model(s);
  // Line 1: 5 at 10 (cost 3x8 + 2x12 = 48), line 2: 1 at 5 (cost 5), line 3: nothing.
  const CoutDetTotals& t = m.totals();
  EXPECT_EQ(t.v_total, dec("65.45"));  // 55 x 1.19
  EXPECT_EQ(t.v_totalc, dec("6"));
  EXPECT_EQ(t.v_totalm, dec("2.6"));
  EXPECT_EQ(t.v_admediu, dec("3.77"));  // (55 - 53) / 53
  // Red because 3.77 is below the document's minimum of 10.
  EXPECT_TRUE(t.admediu_red);

  f.rows.traut[0].deleted = true;
  ASSERT_TRUE(m.refresh().is_ok());
  EXPECT_EQ(m.totals().v_totalc, dec("1"));
  // Only D is left, sold at 5 with a cost of 5, so the margin is 0.
  EXPECT_EQ(m.totals().v_admediu, dec("0"));
  // Switching the mark of line 1 back counts it as recalled; of line 2 as deleted.
  m.objstatus = "deleting";
  m.deleting_line = 1;
  EXPECT_EQ(m.c_tot().v_totalc, dec("6"));
  m.deleting_line = 2;
  EXPECT_EQ(m.c_tot().v_totalc, dec("0"));
  m.objstatus.clear();
  // deleting_line still holds 2 here; it has an effect only while objstatus is "deleting".
  EXPECT_EQ(m.c_tot().v_totalc, dec("1"));
}

TEST(CoutDetModel, ACostSumOfZeroGivesMarginZeroShownRedAboveTheMinimum) {
  Fixture f;
  // The cost is cleared in the stocks and on the lots, so neither source can supply one.
  for (auto& [k, st] : f.lookup.stocks) st.prun = 0;
  for (auto& l : f.rows.cout) l.row.prun = 0;
  CoutDetSettings s;
  s.rad_glob = dec("0.01");
  CoutDetModel m = f.model(s);
  // The margin divides by the cost sum, so a sum of zero needs its own answer, which is 0 here.
  EXPECT_EQ(m.totals().v_admediu, dec("0"));
  EXPECT_TRUE(m.totals().admediu_red);
  EXPECT_EQ(f.rows.traut[0].adaosmin, dec("0"));
  EXPECT_EQ(f.rows.traut[0].adaosmed, dec("0"));
  s.rad_glob = 0;
  // The comparison is strict: a margin of 0 is below a minimum of 0.01 but not below a minimum of
  // 0.
  EXPECT_FALSE(f.model(s).totals().admediu_red);
}

TEST(CoutDetModel, LineMarginsAreWrittenForLinesWithATakenLot) {
  Fixture f;
  // A value the calculation would not produce, so that a line wrongly written would show.
  f.rows.traut[2].adaosmin = dec("7");
  CoutDetModel m = f.model();
  // Line 1 at 10: A 8 (25%), B 12 (-16.666 -> -16.7); average (50 - 48) / 48 = 4.2%.
  EXPECT_EQ(f.rows.traut[0].adaosmin, dec("-16.7"));
  EXPECT_EQ(f.rows.traut[0].adaosmed, dec("4.2"));
  EXPECT_EQ(f.rows.traut[1].adaosmin, dec("0"));
  EXPECT_EQ(f.rows.traut[2].adaosmin, dec("7")) << "no lot taken: left as it was";
  // The colour follows the line's lowest margin, which comes from B, even on the row of A, whose
  // own margin is 25%.
  EXPECT_EQ(m.cell(row_of(m, 1, "A"), "adaosmin").fore, kCoutDetRed);
}

TEST(CoutDetModel, DecimalsAndMasksFollowTheData) {
  Fixture empty;
  empty.rows.traut.clear();
  empty.rows.cout.clear();
  CoutDetSettings obj;
  obj.path = IssuePath::object;
  CoutDetModel e = empty.model(obj);
  // The decimals are taken by an explicit z_calc(). With no rows the class path keeps the defaults
  // of 3 for quantities and 4 for prices.
  e.z_calc();
  EXPECT_EQ(e.decimals(), (CoutDetDecimals{3, 3, 3, 3, 4, 4, 4}));
  // cant can be edited, so its mask has no blanks between the thousands; stoc is read-only and has
  // them.
  EXPECT_EQ(e.mask("cant"), "99999999.999");
  EXPECT_EQ(e.mask("stoc"), "99 999 999.999");
  EXPECT_EQ(e.mask("pvnom"), "99 999 999.9999");
  EXPECT_EQ(e.mask("pvofer"), "") << "a column not created gets no mask";

  Fixture f;
  f.rows.traut[0].cant = dec("5.25");
  f.rows.traut[1].pftva = dec("5.125");
  f.rows.cout[0].row.cant = dec("3.5");
  f.rows.cout[4].row.stoc = dec("1.0001");
  CoutDetModel o = f.model(obj);
  o.z_calc();
  // The values stand in the order of the struct's fields. On the class path cant, tcant and tcant_
  // all have 2 here, the need of 5.25, although 3.5 alone would need 1; the 4 for stoc comes from
  // 1.0001.
  EXPECT_EQ(o.decimals(), (CoutDetDecimals{2, 2, 4, 2, 4, 4, 3}));
  EXPECT_EQ(o.mask("tcant"), "99999999.99");
  EXPECT_EQ(o.mask("pftva"), "99 999 999.999") << "read-only for a user without fixed prices";
  EXPECT_EQ(o.cell(row_of(o, 1, "A"), "cant").text, "3.50");

  f.rows.traut[0].tcant_ = dec("5.1");
  f.rows.traut[0].pvofer = dec("1.5");
  f.lookup.articles["100"].prva = dec("12.25");
  CoutDetSettings proc;
  proc.has_pvofer = true;
  CoutDetModel p = f.model(proc);
  p.z_calc();
  // On the procedure path the quantities have separate counts: 3.5 gives 1 for cant, 5.25 gives 2
  // for tcant and 5.1 gives 1 for tcant_. The offer of 1.5 gives 1 for pvofer.
  EXPECT_EQ(p.decimals(), (CoutDetDecimals{1, 2, 4, 1, 1, 2, 2}));
  EXPECT_EQ(p.mask("tcant"), "99999999.99");
  EXPECT_EQ(p.mask("pvofer"), "99 999 999.9");
  f.rows.traut.clear();
  f.rows.cout.clear();
  CoutDetModel none = f.model(proc);
  none.z_calc();
  // The empty case differs by path: here the counts fall to 0, where the class path kept 3.
  EXPECT_EQ(none.mask("cant"), "99999999") << "no decimals: no decimal part";
}

TEST(CoutDetModel, CollapseAllLeavesALineOfOneLotOnItsOwnLine) {
  Fixture f;
  CoutDetModel m = f.model();
  ASSERT_TRUE(m.set_expandall(false).is_ok());
  EXPECT_TRUE(f.rows.traut[0].det);
  EXPECT_FALSE(f.rows.traut[1].det) << "one lot";
  const int d = row_of(m, 2, "D");
  ASSERT_GE(d, 0) << "its lot on its own grid line";
  EXPECT_EQ(row_of(m, 1), 0);
  EXPECT_FALSE(m.cell(d, "det").check.has_value()) << "no check box";
  // The text is hidden by drawing it in the colour of its background.
  EXPECT_EQ(m.cell(d, "det").fore, m.cell(d, "det").back);
  EXPECT_TRUE(m.cell(row_of(m, 1), "det").check.has_value());
  EXPECT_EQ(m.grid().size(), 3u);
  ASSERT_TRUE(m.set_coutonly(true).is_ok());
  EXPECT_EQ(m.cell(d, "nr").fore, m.cell(d, "det").back) << "no visible count";
  ASSERT_TRUE(m.set_expandall(true).is_ok());
  EXPECT_EQ(m.grid().size(), 4u);  // A, B; D; line 3 without shown lots
}

TEST(CoutDetModel, OnlyLotsWithAQuantityLeaveALineWithNoneAsOneEmptyLine) {
  Fixture f;
  CoutDetModel m = f.model();
  m.expandall = true;
  ASSERT_TRUE(m.set_coutonly(true).is_ok());
  const int r = row_of(m, 3);
  ASSERT_GE(r, 0);
  EXPECT_EQ(m.cell(r, "nr").text, "0");
  for (const char* c : {"cant", "pretgest", "adaos", "forced"})
    EXPECT_EQ(m.cell(r, c).text, "") << c;
  EXPECT_EQ(row_of(m, 1, "C"), -1);
  // While the filter is on, the count is drawn in this darker grey; without it the same column has
  // kCoutDetGrey.
  EXPECT_EQ(m.cell(row_of(m, 1, "B"), "nr").fore, CoutDetRgb(70, 70, 70));
  EXPECT_EQ(m.g_c1(lot_of(m, "B")), 2);
  EXPECT_EQ(m.g_c1(lot_of(m, "C")), 0) << "a lot not shown has no position";
}

TEST(CoutDetModel, ANestedPositionInsideABlockedOneKeepsTheOuter) {
  Fixture f;
  CoutDetModel m = f.model();
  m.current = row_of(m, 1, "B");
  EXPECT_EQ(m.poz("save", true).stkey, "B");
  EXPECT_TRUE(m.row_change_blocked());
  m.current = row_of(m, 2, "D");
  // The answer is the outer place, B, although the window now stands on D. An inner operation can
  // therefore save and go without disturbing the one around it.
  EXPECT_EQ(m.poz("save").stkey, "B") << "inner save does nothing";
  m.current = 0;
  (void)m.poz("go");
  EXPECT_EQ(m.current, 0) << "inner go does nothing";
  // A refresh inside the block keeps the outer place too.
  ASSERT_TRUE(m.refresh().is_ok());
  (void)m.poz("go", true);
  // The go with block = true is the one that ends the outer block: it restores the saved row and
  // lets the row change again.
  EXPECT_EQ(m.current, row_of(m, 1, "B"));
  EXPECT_FALSE(m.row_change_blocked());

  // On the class path a nested call takes the position again.
  CoutDetSettings obj;
  // Nesting is guarded only on the procedure path. Here the inner save replaces B with D, so a
  // later go would return to D.
  obj.path = IssuePath::object;
  CoutDetModel o = f.model(obj);
  o.current = row_of(o, 1, "B");
  (void)o.poz("save", true);
  o.current = row_of(o, 2, "D");
  EXPECT_EQ(o.poz("save").stkey, "D");
}

TEST(CoutDetModel, GoFallsBackToTheLinesFirstRowAndToTheTop) {
  Fixture f;
  CoutDetModel m = f.model();
  m.current = row_of(m, 1, "C");
  (void)m.poz("save");
  // No poz("go") is needed afterwards, since the change itself saves the place and restores it.
  // With C gone, the saved line number is what still finds a row.
  ASSERT_TRUE(m.set_coutonly(true).is_ok());  // C no longer shown
  EXPECT_EQ(m.current, row_of(m, 1)) << "collapsed now: the line's first row";
  f.rows.traut.clear();
  f.rows.cout.clear();
  ASSERT_TRUE(m.refresh().is_ok());
  EXPECT_EQ(m.poz("save").line, 0);
}

TEST(CoutDetModel, AnEditOfTheTablesShowsAfterARefresh) {
  Fixture f;
  CoutDetModel m = f.model();
  // Moves one piece from B to C, so the quantity taken for the line stays the same.
  f.rows.cout[1].row.cant = dec("1");
  f.rows.cout[2].row.cant = dec("1");
  EXPECT_EQ(m.cell(row_of(m, 1, "C"), "cant").text, "0.000");
  ASSERT_TRUE(m.refresh().is_ok());
  EXPECT_EQ(m.cell(row_of(m, 1, "C"), "cant").text, "1.000");
  // C turns from grey to black, because with a quantity it no longer counts as an unused lot.
  EXPECT_EQ(m.cell(row_of(m, 1, "C"), "pretgest").fore, CoutDetRgb(0, 0, 0));
}

TEST(CoutDetModel, TitleAndListName) {
  Fixture f;
  CoutDetModel m = f.model();
  EXPECT_EQ(m.title("FA", "0000123", "Client SRL", "Iesire automata"),
            "[FA0000123] Client SRL (Iesire automata)");
  // A plain field read by title() itself, so the mark appears without a refresh.
  m.modified = true;
  EXPECT_EQ(m.title("FA", "0000123", "Client SRL", "x"), "[FA0000123] Client SRL (x) (*)");
  // Three digits need four fillers to reach seven positions; a number that already has seven, as
  // below, gets none.
  EXPECT_EQ(CoutDetModel::listname("FA", "123"), "detalii_FA____123");
  EXPECT_EQ(CoutDetModel::listname("AV", "1234567"), "detalii_AV1234567");
}

TEST(CoutDetModel, TooltipsOfHeadersAndCellsByPath) {
  Fixture f;
  CoutDetSettings obj;
  obj.path = IssuePath::object;
  struct Case {
    IssuePath path;
    const char* column;
    const char* header;
    const char* cell;
  };
  // The texts are compared exactly, including the line break in the tcant tip, the blank at the
  // end of the cant tip and the two blanks before [ada_grup].
  const Case cases[] = {
      {IssuePath::object, "tcant", "marcat: redistribure\nsimplu: schimbare TCANT", ""},
      {IssuePath::object, "det", "click: arata/ascunde TOATE DETALIIle", ""},
      {IssuePath::object, "cant", "click: ascunde/arata detaliile cu [CANT]=0 ", ""},
      {IssuePath::object, "pvnom", "",
       "dublu click: pret final [PFTVA] se suprascrie automat cu [pvnom]"},
      {IssuePath::object, "ada_grup", "",
       "dublu click: [ADAOS] se suprascrie automat cu  [ada_grup]"},
      {IssuePath::procedure, "stoc", "click: rezolva toate pozitiile la care STOCul ar fi NEGATIV",
       ""},
      {IssuePath::procedure, "pvnom", "", ""},
      {IssuePath::procedure, "ada_grup", "", ""},
  };
  for (const Case& c : cases) {
    CoutDetSettings s;
    s.path = c.path;
    CoutDetModel m(f.rows, f.lookup, s);
    EXPECT_EQ(m.header_tip(m.column(c.column)), c.header) << c.column;
    EXPECT_EQ(m.cell_tip(m.column(c.column)), c.cell) << c.column;
  }
}

// The rows of real work areas: traut and cout read, the det flags and margins written back.
TEST(CoutDetTableRows, ReadsTheWorkAreasAndWritesTheFlagsBack) {
  rt::Session s;
  // Only some of the fields the model works with are declared, with no tcant_, pvofer or forced
  // among them, so reading the areas has to cope with absent columns.
  ASSERT_TRUE(s.create_cursor("traut",
                              "det L, artnr N(8), cant N(10,3), pftva N(13,4), tva N(2), "
                              "adaosmin N(6,1), adaosmed N(6,1)"));
  ASSERT_TRUE(s.create_cursor("cout",
                              "hostrn N(5), stkey C(20), cant N(10,3), prun N(14,4), g_c N(5), "
                              "g_c1 N(5), operat C(4)"));
  auto num = [](const char* v) { return rt::Value::numeric(dec(v)); };
  // The record numbers 1 and 2 that these inserts produce are what hostrn refers to in cout.
  for (int i = 1; i <= 2; ++i)
    ASSERT_TRUE(s.insert_into(
        "traut",
        {{"artnr", num(i == 1 ? "100" : "200")}, {"cant", num("2")}, {"pftva", num("10")}}));
  // Owner line, stock key, quantity and cost. The lots are out of line order on purpose, and -1 is
  // the number of no line.
  const char* lots[][4] = {
      {"2", "X", "1", "5"}, {"1", "B", "1", "8"}, {"1", "A", "1", "10"}, {"-1", "Z", "1", "1"}};
  int g = 0;
  // g_c counts the inserts, so B has 2 and A has 3; that places B before A although A sorts first
  // by key.
  for (auto& l : lots)
    ASSERT_TRUE(s.insert_into("cout", {{"hostrn", num(l[0])},
                                       {"stkey", rt::Value::character(l[1])},
                                       {"cant", num(l[2])},
                                       {"prun", num(l[3])},
                                       {"g_c", rt::Value::numeric(rt::Decimal(++g))}}));
  CoutDetTableRows rows(s);
  // Left without stocks or articles, so the costs behind the margins below come from prun in cout.
  CoutDetMemoryLookup lookup;
  CoutDetModel m(rows, lookup, {});
  ASSERT_TRUE(m.refresh().is_ok());
  ASSERT_EQ(rows.lots().size(), 3u) << "the detached lot is left out";
  EXPECT_EQ(lib::trimmed(rows.lots()[0].row.stkey), "B");
  // recno is the record in the table and not the position in lots(): B was inserted second but
  // comes first here.
  EXPECT_EQ(rows.lots()[0].recno, 2);
  // Line 1 at 10: B 8 (25%), A 10 (0%); average (20 - 18) / 18.
  rt::WorkArea& t = *s.area("traut");
  ASSERT_TRUE(t.go(1));
  EXPECT_EQ(t.value("adaosmin")->number(), dec("0"));
  EXPECT_EQ(t.value("adaosmed")->number(), dec("11.1"));
  ASSERT_TRUE(m.set_expandall(false).is_ok());
  // The record is selected again instead of relying on the position after the model has written to
  // the same area.
  ASSERT_TRUE(t.go(1));
  EXPECT_TRUE(t.value("det")->logical());
  ASSERT_TRUE(t.go(2));
  EXPECT_FALSE(t.value("det")->logical());
  rt::WorkArea& c = *s.area("cout");
  ASSERT_TRUE(c.go(3));
  EXPECT_EQ(c.value("g_c1")->number(), dec("2"));
  // An edit of the table shows after a refresh.
  ASSERT_TRUE(t.go(2));
  // replace() writes to the current record, so go(2) has to come first.
  ASSERT_TRUE(t.replace({{"cant", num("7")}}));
  ASSERT_TRUE(m.refresh().is_ok());
  EXPECT_EQ(m.cell(row_of(m, 2, "X"), "tcant").text, "7.000");
}

}  // namespace
}  // namespace flows
