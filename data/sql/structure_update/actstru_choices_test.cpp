/*
 * Checks the choice links, cancelling and the table pick. The choices are read back as a string of
 * nine digits after each step, and the pick runs on a catalogue made from a test profile.
 */
#include "data/sql/structure_update/actstru_choices.h"

#include <gtest/gtest.h>

#include "data/sql/data_model/test_profiles.h"

namespace sql {
namespace {

// One digit per box in the order of choice_boxes, so "110000000" means Doddb and Dochkdb are on.
std::string on(const ActstruChoices& c) {
  std::string s;
  for (const ChoiceBox& b : choice_boxes()) s += c.value(b.choice) ? '1' : '0';
  return s;
}

TEST(ActstruChoices, TheWindowOpensWithEveryChoiceOffAndLinkedBoxesFollow) {
  struct Step {
    Choice box;
    bool value;
    const char* after;  // the nine boxes in window order, TOT last
  };
  // The steps share one object, so each starts from the state left by the one before. Doddbc on
  // gives 001100010; Dochkdbc off then clears only the fourth digit, 001000010.
  const std::vector<Step> steps = {
      {Choice::Doddb, true, "110000000"},     {Choice::Dochkdb, false, "100000000"},
      {Choice::Doddb, false, "000000000"},    {Choice::Doddbc, true, "001100010"},
      {Choice::Dochkdbc, false, "001000010"}, {Choice::Doddbc, false, "000000000"},
      {Choice::Dois, true, "000010000"},      {Choice::Dotot, true, "111111111"},
      {Choice::Dosviews, false, "111111011"}, {Choice::Dotot, false, "000000000"},
  };
  ActstruWSwitches sw;  // the run sets every choice on
  ActstruChoices c(sw);
  EXPECT_EQ(on(c), "111111111");
  c.first_activation();
  EXPECT_EQ(on(c), "000000000");
  for (const Step& s : steps) {
    c.user_set(s.box, s.value);
    EXPECT_EQ(on(c), s.after) << static_cast<int>(s.box) << " " << s.value;
  }
}

TEST(ActstruChoices, RenuntaLeavesEveryChoiceOff) {
  ActstruWSwitches sw;
  ActstruChoices c(sw);
  c.first_activation();
  c.user_set(Choice::Dotot, true);
  c.cancel();
  // Asked of the switches themselves, because ActstruChoices works on the caller's object and not
  // on a copy.
  EXPECT_FALSE(sw.any());
}

TEST(ActstruChoices, ThePickRemovesTheMarkedTablesOnlyWhenConfirmed) {
  Profile p;
  auto v = Vztru::create({.profile = p, .macros = test::macros_for(p)});
  ASSERT_TRUE(v) << v.error().message;
  const size_t all = v->count();
  // With at least three entries, the second and the last differ and keeping just those two really
  // removes something.
  ASSERT_GT(all, 2u);
  const std::vector<PickRow> rows = pick_rows(*v, "/d/", "/p/");
  ASSERT_EQ(rows.size(), all);
  EXPECT_EQ(rows[0].ncr, 1);
  EXPECT_EQ(rows[0].key, v->items()[0].key);
  EXPECT_EQ(rows[0].fld_list, v->items()[0].stru);

  EXPECT_EQ(pick_tables(*v, {}, false), all);  // cancelled
  // Copies, not references: the picks below remove entries from the catalogue they come from.
  const std::string a = v->items()[1].key, b = v->items().back().key;
  EXPECT_EQ(pick_tables(*v, {a, b}, true), 2u);
  EXPECT_EQ(v->items()[0].key, a);
  EXPECT_EQ(v->items()[1].key, b);
  EXPECT_EQ(pick_tables(*v, {}, true), 0u);  // nothing unmarked: every table goes
}

}  // namespace
}  // namespace sql
