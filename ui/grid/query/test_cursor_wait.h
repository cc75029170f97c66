// Test helpers for the windows over a server cursor (the grid form, the page-frame grid).
#pragma once

#include <gtest/gtest.h>

#include <QTest>
#include <string_view>
#include <vector>

#include "runtime/session/session.h"

namespace grid::test {

// Lets the event loop run until the window's progressive fetch ends; the row counts its grid
// showed at each turn.
template <class Window>
std::vector<int> wait_fetch(Window& w) {
  std::vector<int> seen;
  for (int i = 0; i < 1000 && w.server()->isfetching(); ++i) {
    QTest::qWait(10);
    seen.push_back(w.model() ? w.model()->rowCount() : -1);
  }
  EXPECT_FALSE(w.server()->isfetching());
  return seen;
}

// The records of an open alias, 0 when it is not open.
inline uint32_t records(rt::Session& session, std::string_view alias) {
  rt::WorkArea* a = session.area(alias);
  return a ? a->reccount() : 0;
}

}  // namespace grid::test
