/*
 * Works out a spinner's step, its bounds and the step that follows. spinner_steps() uses the step
 * itself for a bound that was not given; next_step() multiplies by ten and starts again at the
 * minimum.
 */
#include "ui/base/controls/spinner_step.h"

namespace ui {

SpinnerSteps spinner_steps(rt::Decimal designed, int given, rt::Decimal start, rt::Decimal largest,
                           rt::Decimal smallest) {
  SpinnerSteps s;
  s.step = given >= 1 ? start : designed;
  s.maximum = given >= 2 ? largest : s.step;
  s.minimum = given >= 3 && smallest < largest ? smallest : s.step;
  return s;
}

std::optional<rt::Decimal> next_step(const SpinnerSteps& s, std::string_view selection) {
  size_t point = selection.find('.');
  if (point != std::string_view::npos) {
    int digits = selection.back() == '.' ? static_cast<int>(selection.size()) - 1
                                         : static_cast<int>(selection.size() - point - 1);
    if (digits > rt::Decimal::kMaxScale) digits = rt::Decimal::kMaxScale;
    // "0.25" has two digits after the point, so the step becomes 0.01.
    return rt::Decimal::from_units(1, digits);
  }
  if (s.maximum.is_zero()) return std::nullopt;
  rt::Decimal up = s.step * 10;
  // Step 10 with maximum 100 gives 100; step 100 would give 1000, so the minimum is returned.
  return up > s.maximum ? s.minimum : up;
}

}  // namespace ui
