// The threshold grid of the discount recalculation: the table `grila_d` of the firm's data
// folder (`pana_la` N6, a sales threshold in whole units of the calculation's currency; `disc`
// N4.1, the discount of that threshold), kept in memory as rows in ascending `pana_la`.
//
// disc(v, c): the new discount of a client whose sales are `v` lei at the rate `c` (lei for one
// unit of the currency; 0 counts as 1): the sales in the currency, rounded to a whole number,
// are compared with each threshold in ascending order, and the result is the discount of the
// last threshold they exceed strictly (sales equal to a threshold do not reach it); 0 when they
// exceed none.
//
// load_thresholds reads the live rows of an open grid table (rows marked for deletion left
// out); a table without rows gives the one row of zeros the program starts with.
#pragma once

#include <string>
#include <vector>

#include "runtime/base/error.h"
#include "runtime/dbf/structure.h"
#include "runtime/session/work_area.h"
#include "runtime/value/decimal.h"

namespace nom {

struct Threshold {
  rt::Decimal pana_la;  // pana_la: sales threshold, whole units of the currency
  rt::Decimal disc;     // disc: discount percentage of the threshold
};

// Ascending by pana_la.
using Thresholds = std::vector<Threshold>;

// The array before any table is read: one row of zeros.
inline Thresholds zero_thresholds() { return {Threshold{}}; }

rt::Decimal disc(const Thresholds& grid, const rt::Decimal& v, const rt::Decimal& c);

// The structures of the grid and of the journal `jurn_rad` (nr N4, data D, curs N10.4,
// schimbari N5, expl C20), as they are created when missing.
std::vector<rt::dbf::FieldSpec> grila_d_fields();
std::vector<rt::dbf::FieldSpec> jurn_rad_fields();

// The grid's rows of `grid` (an open grila_d), sorted ascending by pana_la (rows of one
// threshold keep their table order); the record pointer is put back.
rt::Result<Thresholds> load_thresholds(rt::WorkArea& grid);

}  // namespace nom
