// The run bookkeeping a grid form holds (no widgets here):
// - doqpr_ok: the query has run since the grid's last row or column change; the grid clears
//   it on every change (moved()), so the next activation runs the query again.
// - nrdorstype: the runs while the form's status begins with "k/" (a lookup text box drives
//   the form); a count above 0 prevents further runs until reset_lookup_count().
// - ciexpr: the index expression built on the query cursor; emptied whenever the query runs.
#pragma once

#include <string>
#include <string_view>

namespace grid {

struct QueryState {
  bool doqpr_ok = false;
  int nrdorstype = 0;
  std::string ciexpr;

  // Whether the query may run at all: no run counted for the lookup text box.
  bool may_run() const { return nrdorstype == 0; }
  // Whether dorstype must run the query again whatever its text: it may run and has not run
  // since the grid last moved.
  bool should_run(std::string_view status) const;
  // After a run of the query: doqpr_ok on, ciexpr emptied, the lookup count grown when the
  // status begins with "k/".
  void ran(std::string_view status);
  // The grid moved to another row or column.
  void moved() { doqpr_ok = false; }
  void reset_lookup_count() { nrdorstype = 0; }
};

}  // namespace grid
