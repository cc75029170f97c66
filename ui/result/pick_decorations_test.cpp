/*
 * Checks the steps, tips and colours of pick columns against small tables and hand-made lists. The
 * colour expressions of the two table columns are compiled and evaluated row by row, so the test
 * sees the colour a record gets and not just the text of the expression. The back colour computed
 * directly from a value is checked in a table of cases of its own.
 */
#include "ui/result/pick_decorations.h"

#include <gtest/gtest.h>

#include <tuple>

#include "runtime/expr/expression.h"
#include "runtime/session/session.h"
#include "testing/temp_dir.h"

namespace ui {
namespace {

// `units` counts in the last decimal place: dec(1, 2) is 0.01 and dec(10, 0) is 10.
rt::Decimal dec(long long units, int scale) { return rt::Decimal::from_units(units, scale); }

class PickDecorationsTest : public tst::TempDirTest {};

TEST_F(PickDecorationsTest, SpinnerStepsComeFromTheFieldsDigits) {
  rt::Session session;
  // A field's width includes its decimal point, so "pret" with 10 and 2 has 10 - 2 - 1 = 7 integer
  // digits and "cant" with 6 and 3 has two. "nr" has no decimals and no point, so all five digits
  // count.
  auto t = session.create_table(file("p.dbf"),
                                {{"pret", 'N', 10, 2},
                                 {"cant", 'N', 6, 3},
                                 {"nr", 'N', 5, 0},
                                 {"denu", 'C', 10, 0},
                                 {"mic", 'N', 4, 2}},
                                "p");
  ASSERT_TRUE(t) << t.error().message;
  struct Case {
    std::string alias, field;
    rt::Decimal largest, smallest;
  };
  const std::vector<Case> cases = {
      {"p", "pret", dec(1000000, 0), dec(1, 2)},  // 7 integer digits, 2 decimals
      {"p", "cant", dec(10, 0), dec(1, 3)},      {"p", "nr", dec(10000, 0), dec(1, 0)},
      {"p", "mic", dec(1, 0), dec(1, 2)},        // one integer digit: 10^0
      {"p", "denu", dec(100, 0), dec(1, 2)},     // not a number
      {"<>", "pret*2", dec(100, 0), dec(1, 2)},  // an expression
      {"<[", "pret", dec(100, 0), dec(1, 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alias + " " + c.field);
    const SpinnerSteps s = fgw1_spinner_steps(*t, c.alias, c.field);
    // The step starts at 0.01 whatever the field, even for "nr", whose smallest step is 1.
    EXPECT_EQ(s.step, dec(1, 2));
    EXPECT_EQ(s.maximum, c.largest);
    EXPECT_EQ(s.minimum, c.smallest);
  }
}

TEST(PickDecorations, HeaderTipsAndWitnessFields) {
  PickLists l;
  l.spn_list = ",prvp_,";
  l.martor_list = ",prvp_,pv_,";
  l.hclick_list = ",pv_,denu,";
  EXPECT_EQ(witness_field("prvp_"), "prvp");
  // Each underscore is dropped, not just the last one.
  EXPECT_EQ(witness_field("p_r_"), "pr");
  // In both lists: the spinner tip only.
  EXPECT_EQ(fgw1_header_tooltip(l, "PRVP_"), "SHIFT+SUS(JOS): spinner on/off");
  EXPECT_EQ(fgw1_header_tooltip(l, "pv_"),
            "rosu daca pv_#pv\nCLICK pe antet: ordonare crecator/descrecator");
  EXPECT_EQ(fgw1_header_tooltip(l, "denu"), "CLICK pe antet: ordonare crecator/descrecator");
  // A caption in none of the lists gets an empty tip.
  EXPECT_EQ(fgw1_header_tooltip(l, "cod"), "");
}

TEST_F(PickDecorationsTest, ColoursMarkWitnessDifferencesEditableAndSignedColumns) {
  rt::Session session;
  auto t = session.create_table(
      file("c.dbf"), {{"prvp_", 'N', 8, 2}, {"prvp", 'N', 8, 2}, {"sold", 'N', 8, 2}}, "c");
  ASSERT_TRUE(t);
  // In the first record the field equals its witness and sold is above 0; in the second they
  // differ and sold is below 0. Together they reach both sides of each condition.
  for (const auto& [a, b, s] : std::vector<std::tuple<int, int, int>>{{5, 5, 3}, {6, 5, -2}}) {
    ASSERT_TRUE(session.insert_into("c", {{"prvp_", rt::Value::numeric(dec(a, 0))},
                                          {"prvp", rt::Value::numeric(dec(b, 0))},
                                          {"sold", rt::Value::numeric(dec(s, 0))}}));
  }
  PickLists l;
  l.martor_list = ",prvp_,";
  l.valid_list = ",sold,";
  l.hlght_list = ",sold,";
  const int64_t back = 100 + 100 * 256 + 100 * 65536;
  const PickColours w = fgw1_colours(l, "PRVP_", "c", "prvp_", back);
  const PickColours h = fgw1_colours(l, "sold", "c", "sold", back);
  // "prvp_" is neither editable nor highlighted, so its back colour stays empty and the column
  // keeps its own.
  EXPECT_EQ(w.backcolor, "");
  // The caption is in martor_list, but an expression has no witness field, so the deleted-row
  // colour is all that remains.
  EXPECT_EQ(fgw1_colours(l, "prvp_", "<>", "prvp_*2", back).forecolor,
            colour_where("deleted()", 122 + 122 * 256 + 122 * 65536, "0"));
  struct Row {
    int recno;
    long long witness_fore, sold_fore, sold_back;
  };
  // The back colour is 100 in each channel: 20 more for an editable column gives 120, and 15 on
  // top of that for a value above 0 gives 135.
  const long long lighter20 = 120 + 120 * 256 + 120 * 65536;
  const long long lighter35 = 135 + 135 * 256 + 135 * 65536;
  for (const Row& r : {Row{1, 0, 0, lighter35}, Row{2, 255, 255, lighter20}}) {
    SCOPED_TRACE(r.recno);
    // The expressions read the current record, so the record is chosen before they are evaluated.
    ASSERT_TRUE((*t)->go(r.recno));
    auto eval = [&](const std::string& e) {
      auto x = rt::Expression::compile(e);
      EXPECT_TRUE(x) << e;
      auto v = x->eval(session, session.settings());
      EXPECT_TRUE(v) << e << ": " << v.error().message;
      return v->number().to_int64();
    };
    EXPECT_EQ(eval(w.forecolor), r.witness_fore);
    EXPECT_EQ(eval(h.forecolor), r.sold_fore);
    EXPECT_EQ(eval(h.backcolor), r.sold_back);
  }
  // The loop left the pointer on record 2, whose sold of -2 meets the outermost condition, so the
  // deleted-row grey nested inside it is not chosen.
  ASSERT_TRUE((*t)->delete_records());
  auto x = rt::Expression::compile(h.forecolor);
  EXPECT_EQ(x->eval(session, session.settings())->number().to_int64(), 255);  // red wins
}

TEST(PickDecorations, ACellsBackColourFollowsItsColumnAndSign) {
  PickLists l;
  l.valid_list = ",sold,pret,";
  l.hlght_list = ",sold,dif,";
  const int64_t back = 100 + 100 * 256 + 100 * 65536;
  auto grey = [](int v) -> int64_t { return v + v * 256 + v * 65536; };
  struct Case {
    const char* caption;
    rt::Value value;
    std::optional<int64_t> colour;
  };
  // "sold" is in both lists, "pret" is editable only, "dif" highlighted only and "denu" in
  // neither. That gives offsets of 35, 20 and 15 for values above 0, and no colour at all for
  // "denu".
  const std::vector<Case> cases = {
      {"SOLD", rt::Value::numeric(dec(3, 0)), grey(135)},   // editable and above 0
      {"sold", rt::Value::numeric(dec(-2, 0)), grey(120)},  // editable only
      {"sold", rt::Value::numeric(dec(0, 0)), grey(120)},
      {"pret", rt::Value::numeric(dec(5, 0)), grey(120)},
      {"dif", rt::Value::numeric(dec(1, 2)), grey(115)},
      {"dif", rt::Value::numeric(dec(-1, 2)), back},
      {"dif", rt::Value::character("x"), back},
      {"dif", rt::Value::null(rt::Type::Numeric), back},  // a row without a value paints
      {"denu", rt::Value::numeric(dec(5, 0)), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    // An unchanged `back` and nullopt are different answers: "dif" at -0.01 still gets a colour,
    // while "denu" is left to its column.
    EXPECT_EQ(fgw1_backcolor(l, c.caption, back, c.value), c.colour);
  }
}

}  // namespace
}  // namespace ui
