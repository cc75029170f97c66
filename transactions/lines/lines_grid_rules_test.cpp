/*
 * Checks the lines grid's and automatic-lines page's rules by calling them directly, mostly over
 * tables of inputs and expected answers whose failing row is named in the message. The two colour
 * rules return expression text instead of a number, so their tests use a fixture that builds a
 * small traut table in a session, moves to a record and evaluates the text there. The results are
 * compared with the header's colour constants, 0 being a row without a special colour.
 */
#include "transactions/lines/lines_grid_rules.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "runtime/expr/expression.h"
#include "runtime/session/session.h"
#include "testing/temp_dir.h"

namespace trans {
namespace {

// The kind is matched without regard to case or surrounding blanks ("TSK" gives "tso", " re "
// gives "re"), and a kind other than "tsk" keeps its own name.
TEST(LinesGridRules, ATransferToACustomerTakesTheColumnsOfTheTransfer) {
  const struct {
    const char* kind;
    const char* object;
  } cases[] = {{"tsk", "tso"}, {"TSK", "tso"}, {"tso", "tso"}, {"va", "va"}, {" re ", "re"}};
  for (const auto& c : cases) EXPECT_EQ(frmgt_column_kind(c.kind), c.object) << c.kind;
}

// The near misses hold the comparison to whole field names: "dema" stays visible beside the hidden
// "dema1", "tva" beside "tvai", "artnr1" beside "artnr". A match by prefix would fail here.
TEST(LinesGridRules, TheServerHidesItsKeyAndLogisticsColumnsOnly) {
  const struct {
    const char* source;
    bool hidden;
  } cases[] = {
      {"artnr", true},        {"tr.artnr", true}, {"TL", true},        {"lp", true},
      {"tvai", true},         {"fma.masa", true}, {"no", true},        {"bax", true},
      {"palet", true},        {"volum", true},    {"fma.dema1", true}, {"fisdoc.dest", true},
      {"fisdoc.surs", true},  {"tverde", true},   {"cant", false},     {"dema", false},
      {"fisdoc.data", false}, {"nota", false},    {"nrdo", false},     {"tva", false},
      {"codbar", false},      {"dem", false},     {"artnr1", false},   {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(frmgt_hidden_on_server(c.source), c.hidden) << c.source;
}

// Alias and field must fit together: "vali" without an alias, or under "tran", writes no mark, and
// "faok" under "fisdoc" is none either, since it belongs to the picking rows.
TEST(LinesGridRules, ACheckBoxColumnKnowsTheMarkItWrites) {
  const struct {
    const char* alias;
    const char* source;
    FrmgtMark mark;
  } cases[] = {
      {"fisdoc", "vali", FrmgtMark::Validat},   {"FISDOC", "Vali", FrmgtMark::Validat},
      {"", "fisdoc.vali", FrmgtMark::Validat},  {"fisdoc", "listat", FrmgtMark::Listat},
      {"", "fisdoc.listat", FrmgtMark::Listat}, {"mg1fd", "faok", FrmgtMark::Faok},
      {"", "MG1FD.FAOK", FrmgtMark::Faok},      {"mg3fd", "faok", FrmgtMark::Faok},
      {"mg1fd", "magok", FrmgtMark::None},      {"", "vali", FrmgtMark::None},
      {"tran", "vali", FrmgtMark::None},        {"fisdoc", "faok", FrmgtMark::None},
      {"mg1tr", "ok", FrmgtMark::None},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(frmgt_mark(c.alias, c.source), c.mark) << c.alias << "|" << c.source;
  }
  EXPECT_EQ(frmgt_mark_operation(FrmgtMark::Validat), "sch_vali");
  EXPECT_EQ(frmgt_mark_operation(FrmgtMark::Listat), "sch_listat");
  EXPECT_EQ(frmgt_mark_operation(FrmgtMark::Faok), "");
  EXPECT_EQ(frmgt_mark_operation(FrmgtMark::None), "");
}

// An operation level of 0 counts as 1, so {1, 0} passes and {2, 0} does not. The row {0, 3} is a
// separate rule: a user of level 0 is refused although 0 is below 3.
TEST(LinesGridRules, AMarkNeedsALevelNotAboveTheLargerOfOneAndTheOperations) {
  const struct {
    int ulevel, oplevel;
    bool allowed;
  } cases[] = {
      {1, 0, true},  {2, 0, false}, {1, 1, true}, {2, 1, false}, {3, 3, true},
      {4, 3, false}, {2, 3, true},  {6, 6, true}, {5, 4, false}, {0, 3, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(frmgt_mark_allowed(c.ulevel, c.oplevel), c.allowed)
        << "user " << c.ulevel << " operation " << c.oplevel;
  }
  EXPECT_EQ(frmgt_mark_level(0), 1);
  EXPECT_EQ(frmgt_mark_level(4), 4);
}

// Each refused row changes one thing against the first row (kind, field, back end or `use_cstoc`),
// so a dropped condition shows up as one named failure.
TEST(LinesGridRules, SettlementsOpenFromTheQuantityOfReceiptsAndSupplierOrdersOnTheServer) {
  const struct {
    const char* kind;
    const char* source;
    bool issqs, cstoc, opens;
  } cases[] = {
      {"re", "cant", true, true, true},   {"cf", "tr.cant", true, true, true},
      {"RE", "CANT", true, true, true},   {"re", "cant", false, true, false},
      {"re", "cant", true, false, false}, {"va", "cant", true, true, false},
      {"fc", "cant", true, true, false},  {"re", "prun", true, true, false},
      {"cc", "cant", true, true, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(frmgt_wachit(c.kind, c.source, c.issqs, c.cstoc), c.opens)
        << c.kind << " " << c.source << " " << c.issqs << c.cstoc;
  }
  EXPECT_TRUE(frmgt_is_quantity("cant"));
  EXPECT_TRUE(frmgt_is_quantity("tran.CANT"));
  EXPECT_FALSE(frmgt_is_quantity("cantit"));
  EXPECT_FALSE(frmgt_is_quantity("tcant_"));
}

TEST(LinesGridRules, AHiddenGridStillShowsTheLinesOfTheCurrentDocument) {
  EXPECT_TRUE(frmgt_shown(false, false));
  EXPECT_TRUE(frmgt_shown(false, true));
  EXPECT_TRUE(frmgt_shown(true, true));
  EXPECT_FALSE(frmgt_shown(true, false));
}

// The rows of the recorded line's document in the grid's cursor (line number -> record) and its
// lines read again: each line shown is written again on its record, the recorded one added, or
// no plan (the statement runs again).
TEST(LinesGridRules, ARecordedLineJoinsItsDocumentsRowsOnlyWhenNothingElseChanged) {
  using Rewrite = std::vector<std::pair<size_t, int32_t>>;
  const struct {
    const char* what;
    std::map<int64_t, int32_t> shown;
    std::vector<int64_t> read;
    int64_t recorded;
    bool planned;
    Rewrite rewrite;
    size_t append;
  } cases[] = {
      {"the document's first line", {}, {1}, 1, true, {}, 0},
      {"a line after two", {{1, 5}, {2, 9}}, {1, 2, 3}, 3, true, {{0, 5}, {1, 9}}, 2},
      {"read in another order", {{1, 5}, {2, 9}}, {2, 3, 1}, 3, true, {{0, 9}, {2, 5}}, 1},
      {"a number skipped", {{1, 5}, {4, 9}}, {1, 4, 7}, 7, true, {{0, 5}, {1, 9}}, 2},
      {"the recorded line not read", {{1, 5}}, {1}, 2, false, {}, 0},
      {"the recorded line already shown", {{1, 5}, {2, 9}}, {1, 2}, 2, false, {}, 0},
      {"a line shown and no longer read", {{1, 5}, {2, 9}}, {2, 3}, 3, false, {}, 0},
      {"another new line read", {{1, 5}}, {1, 2, 3}, 3, false, {}, 0},
      {"a line read twice", {{1, 5}}, {1, 1, 2}, 2, false, {}, 0},
      {"the recorded line read twice", {{1, 5}}, {1, 2, 2}, 2, false, {}, 0},
      {"nothing read", {{1, 5}}, {}, 2, false, {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<FrmgtRowsPlan> plan = frmgt_rows_plan(c.shown, c.read, c.recorded);
    ASSERT_EQ(plan.has_value(), c.planned);
    if (!plan) continue;
    EXPECT_EQ(plan->rewrite, c.rewrite);
    EXPECT_EQ(plan->append, c.append);
  }
}

// The colours are expressions the grid evaluates on each row: they are run here over a real
// work table.
class TrautColours : public tst::TempDirTest {
 protected:
  void make(bool with_tcant) {
    std::vector<rt::dbf::FieldSpec> fields = {
        {"denumire", 'C', 40, 0}, {"cantit", 'C', 10, 0}, {"cant", 'N', 10, 3}};
    if (with_tcant) fields.push_back({"tcant_", 'N', 10, 3});
    auto w = session.create_table(file("traut.dbf"), fields, "traut");
    ASSERT_TRUE(w) << w.error().message;
  }
  // Records are numbered in the order of the calls, and the tests address them by that number.
  // `tcant` goes in only when the table was made with `tcant_`; otherwise the argument is ignored.
  void row(const char* cantit, int cant, int tcant) {
    std::vector<std::pair<std::string, rt::Value>> v = {{"cantit", rt::Value::character(cantit)},
                                                        {"cant", rt::Value::numeric(cant)}};
    if (session.area("traut")->table().field_index("tcant_"))
      v.emplace_back("tcant_", rt::Value::numeric(tcant));
    ASSERT_TRUE(session.insert_into("traut", v));
  }
  // The expression reads the current record, so the move to `recno` must come before the
  // evaluation. A failed evaluation returns -1, which equals none of the expected colours, so the
  // caller's comparison fails too.
  int colour(const std::string& expr, uint32_t recno) {
    EXPECT_TRUE(session.area("traut")->go(recno));
    auto v = rt::evaluate(expr, session, session.settings());
    EXPECT_TRUE(v) << expr;
    return v ? static_cast<int>(v->number().to_int64()) : -1;
  }
  rt::Session session;
};

TEST_F(TrautColours, ZeroRowsAreGreyAndNegativeOnesRed) {
  make(false);
  row("     2.000", 2, 0);
  row("     0.000", 0, 0);
  row("    -1.500", -1, 0);
  // The table has no "pftva" column, yet its expression must evaluate: the colour follows the
  // row's `cantit`, not the column being drawn.
  for (const char* field : {"denumire", "pftva", "cantit"}) {
    const std::string e = traut_forecolor(field, false);
    EXPECT_EQ(colour(e, 1), 0) << field;
    EXPECT_EQ(colour(e, 2), kTrautGrey) << field;
    EXPECT_EQ(colour(e, 3), kTrautRed) << field;
  }
}

// Row 1 has `cant` 3 against `tcant_` 2, so its quantity is red while its name keeps 0. Row 2
// shows that a zero quantity is still grey when `tcant_` exists.
TEST_F(TrautColours, AChangedQuantityIsRedInTheQuantityColumnOnly) {
  make(true);
  row("     2.000", 3, 2);  // changed in the detail window
  row("     0.000", 0, 0);
  row("     4.000", 4, 4);
  const std::string cantit = traut_forecolor("cantit", true);
  const std::string name = traut_forecolor("denumire", true);
  EXPECT_EQ(colour(cantit, 1), kTrautRed);
  EXPECT_EQ(colour(name, 1), 0);
  EXPECT_EQ(colour(cantit, 2), kTrautGrey);
  EXPECT_EQ(colour(cantit, 3), 0);
}

// The flow note loses its blanks on both sides (" OF 3 " after "x" gives "x OF 3"), and a blank
// one adds no separator either. In the last row the note already ends with the flow note, and it
// must not be added twice.
TEST(LinesGridRules, AddingAutomaticLinesAddsTheFlowNoteExceptForCurrencyOrders) {
  const struct {
    const char* kind;
    const char* nota;
    const char* flow;
    const char* result;
  } cases[] = {
      {"va", "livrare", "CD 12", "livrare CD 12"},
      {"va", "livrare   ", "CD 12", "livrare CD 12"},
      {"va", "", "CD 12", "CD 12"},
      {"cc", "nota", "  ", "nota"},
      {"fc", "nota", "OF 3", "nota"},
      {"FC", "", "OF 3", ""},
      {"re", "x", " OF 3 ", "x OF 3"},
      {"va", "livrare cf.CD 12/2027.01.04", "cf.CD 12/2027.01.04", "livrare cf.CD 12/2027.01.04"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(traut_note_after_add(c.kind, c.nota, c.flow), c.result) << c.kind << "|" << c.nota;
  }
}

}  // namespace
}  // namespace trans
