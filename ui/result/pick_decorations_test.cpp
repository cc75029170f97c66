#include "ui/result/pick_decorations.h"

#include <gtest/gtest.h>

#include "runtime/session/session.h"
#include "testing/temp_dir.h"

namespace ui {
namespace {

rt::Decimal dec(long long units, int scale) { return rt::Decimal::from_units(units, scale); }

class PickDecorationsTest : public tst::TempDirTest {};

TEST_F(PickDecorationsTest, SpinnerStepsComeFromTheFieldsDigits) {
  rt::Session session;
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
      {"p", "cant", dec(10, 0), dec(1, 3)},
      {"p", "nr", dec(10000, 0), dec(1, 0)},
      {"p", "mic", dec(1, 0), dec(1, 2)},         // one integer digit: 10^0
      {"p", "denu", dec(100, 0), dec(1, 2)},      // not a number
      {"<>", "pret*2", dec(100, 0), dec(1, 2)},   // an expression
      {"<[", "pret", dec(100, 0), dec(1, 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alias + " " + c.field);
    const SpinnerSteps s = fgw1_spinner_steps(*t, c.alias, c.field);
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
  EXPECT_EQ(witness_field("p_r_"), "pr");
  // In both lists: the spinner tip only.
  EXPECT_EQ(fgw1_header_tooltip(l, "PRVP_"), "SHIFT+SUS(JOS): spinner on/off");
  EXPECT_EQ(fgw1_header_tooltip(l, "pv_"),
            "rosu daca pv_#pv\nCLICK pe antet: ordonare crecator/descrecator");
  EXPECT_EQ(fgw1_header_tooltip(l, "denu"), "CLICK pe antet: ordonare crecator/descrecator");
  EXPECT_EQ(fgw1_header_tooltip(l, "cod"), "");
}

}  // namespace
}  // namespace ui
