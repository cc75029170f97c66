/*
 * Checks the step arithmetic of a spinner without building a window: creation arguments become a
 * step with its bounds, an empty selection cycles that step, and a selection with a point picks a
 * decimal place. Expected values are parsed from text, so the comparisons are exact.
 */
#include "ui/base/controls/spinner_step.h"

#include <gtest/gtest.h>

namespace ui {
namespace {

rt::Decimal dec(const char* s) { return *rt::Decimal::parse(s); }

TEST(SpinnerStep, RightClicksCycleTenfoldAndWrapToTheSmallest) {
  SpinnerSteps s = spinner_steps(1, 3, dec("0.01"), 100, dec("0.01"));
  std::vector<std::string> seen;
  // Each result is stored back because next_step only returns it. From 0.01 four calls reach 100;
  // a fifth would give 1000, past the largest, so it wraps.
  for (int i = 0; i < 5; ++i) {
    s.step = next_step(s, "").value();
    seen.push_back(s.step.to_string());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"0.10", "1.00", "10.00", "100.00", "0.01"}));
}

TEST(SpinnerStep, SelectionWithAPointChoosesTheStep) {
  SpinnerSteps s = spinner_steps(1, 0);
  struct Case {
    const char* selection;
    const char* step;
  } cases[] = {
      {"12.34", "0.01"}, {".5", "0.1"}, {"3.", "0.1"}, {"12.", "0.01"}, {"0.125", "0.001"}};
  for (const auto& c : cases) EXPECT_EQ(next_step(s, c.selection), dec(c.step)) << c.selection;
  // No point and no largest step: nothing changes.
  EXPECT_EQ(next_step({1, 0, 0}, "12"), std::nullopt);
}

TEST(SpinnerStep, CreationArguments) {
  struct Case {
    int given;
    const char *start, *largest, *smallest;
    const char *step, *max, *min;
  } cases[] = {
      {0, "0", "0", "0", "1", "1", "1"},
      {1, "0.1", "0", "0", "0.1", "0.1", "0.1"},
      {2, "0.1", "100", "0", "0.1", "100", "0.1"},
      {3, "0.1", "100", "0.01", "0.1", "100", "0.01"},
      {3, "0.1", "100", "200", "0.1", "100", "0.1"},  // smallest not below largest
  };
  // The designed step 1 shows only where no argument is given.
  for (const auto& c : cases) {
    SpinnerSteps s = spinner_steps(1, c.given, dec(c.start), dec(c.largest), dec(c.smallest));
    EXPECT_EQ(s.step, dec(c.step));
    EXPECT_EQ(s.maximum, dec(c.max));
    EXPECT_EQ(s.minimum, dec(c.min));
  }
}

}  // namespace
}  // namespace ui
