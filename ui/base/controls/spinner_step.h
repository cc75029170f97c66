// The step of a spinner: chosen from the digits the user selected, or cycled tenfold between
// a smallest and a largest step by a right click (or Ctrl+Enter).
#pragma once

#include <optional>
#include <string_view>

#include "runtime/value/decimal.h"

namespace ui {

struct SpinnerSteps {
  rt::Decimal step = 1;
  rt::Decimal maximum = 0;  // 0: no cycle
  rt::Decimal minimum = 0;
};

// The steps a spinner is created with from up to three of its creation arguments (start step,
// largest, smallest); `given` counts them. A smallest step not below the largest is ignored.
SpinnerSteps spinner_steps(rt::Decimal designed, int given, rt::Decimal start = 0,
                           rt::Decimal largest = 0, rt::Decimal smallest = 0);

// The step after a right click with `selection` selected; nullopt when nothing changes (no
// point in the selection and no largest step). A selection "12.34" gives 0.01; one that ends
// with the point, 10^-(its length - 1). Otherwise step * 10, wrapping to the smallest past
// the largest.
std::optional<rt::Decimal> next_step(const SpinnerSteps& s, std::string_view selection);

}  // namespace ui
