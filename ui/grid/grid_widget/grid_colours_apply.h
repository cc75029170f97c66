// The dynamic colours, font sizes and row numbers of lib/browse/grid_colours.h on a grid of the
// window layer: the columns' expressions are read from a GridModel as ColumnLook values,
// changed by the builders or by NRG, and written back, where the model evaluates them on
// every row it shows (text colour, back colour, font size, bold).
//
// GridRowNumbers is the NRG member of a grid form: after the form fills its cursor it
// numbers the runs and applies the bold and smaller rows (fill_and_prepare); before the
// form rebuilds its columns it takes them back (restore). With `nrg_enabled` off it does
// nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "lib/browse/grid_colours.h"
#include "lib/messages/messages.h"
#include "ui/grid/grid_widget/grid_model.h"

namespace grid {

// The looks of the model's columns; `fontsize` and `backcolor` are the grid's own.
std::vector<lib::ColumnLook> column_looks(const GridModel& model, int fontsize = 9,
                                          int64_t backcolor = 16777215);
// Writes the expressions back into the model, each only when it changed.
void apply_looks(GridModel& model, const std::vector<lib::ColumnLook>& looks);

class GridRowNumbers {
 public:
  lib::NRG nrg;
  bool nrg_enabled = true;
  int fontsize = 9;  // the grid's font size

  explicit GridRowNumbers(lib::NRG n) : nrg(std::move(n)) {}

  // fillnr, then cxprepare on the model's columns; the model shows the new numbers.
  rt::Status fill_and_prepare(rt::Session& session, lib::Messages& messages, GridModel& model);
  // cxrestore on the model's columns.
  void restore(GridModel& model);

 private:
  // The saved own expressions live with the looks between prepare and restore.
  std::vector<lib::ColumnLook> looks_;
};

}  // namespace grid
