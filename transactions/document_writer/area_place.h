// The record an area stands on, kept before a walk and put back after it: place_of() gives the
// record number, or 0 at the end of the table; go_back() returns the area there (to the end for
// 0). Putting back is best effort: a failure leaves the area where the walk left it.
#pragma once

#include <cstdint>

#include "runtime/session/work_area.h"

namespace trans {

inline int32_t place_of(const rt::WorkArea& a) { return a.eof() ? 0 : a.recno(); }

inline void go_back(rt::WorkArea& a, int32_t here) {
  if (here > 0) {
    (void)a.go(here);
  } else {
    (void)a.go_eof();
  }
}

}  // namespace trans
