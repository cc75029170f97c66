// What a user sees of a lines grid: the cells of its first screen read through its model, as
// the view's painting asks for them.
#pragma once

#include <cstdlib>

#include "ui/transactions/lines/lines_grid.h"

namespace bench {

constexpr int kScreenRows = 30;  // the rows of one screen

// The cells of the grid's first screen that hold a value.
inline int read_screen(ui::Frmgt& g) {
  int cells = 0;
  grid::GridModel* m = g.model();
  if (!m) std::abort();
  for (int r = 0; r < kScreenRows && r < m->rowCount(); ++r)
    for (int c = 0; c < m->columnCount(); ++c)
      cells += m->index(r, c).data(Qt::DisplayRole).isValid() ? 1 : 0;
  return cells;
}

}  // namespace bench
