// The SQLite virtual-table module over a RowSource: one eponymous table per source, named as
// the translator named it (rt_t0, rt_t1, ...), with the source's columns. Equality and range
// constraints on a column the source has an index for go to find_equal / find_range (the text
// functions rt_eq, rt_lt, rt_le, rt_gt and rt_ge by a range wide enough for their rule).
// Equalities (= or rt_eq) on the leading components of a compound key of the source go to
// find_key, the key covering the most components winning; it is taken over a single-column
// lookup when it covers two components or more, or when no single-column equality is at
// hand. A table of many rows that leaves a choice (of lookups, or of the order of the tables
// joined) is planned by what a sample of its rows holds: each lookup is expected to find the
// rows an equality finds on average there, and the one expected to find the fewest is taken.
// Every other read is a scan in record order. Rows with the delete mark are hidden when
// Settings::deleted is on. The rowid of a row is its record number; the hidden column
// "_deleted" is its delete mark (1 or 0), for DELETED().
#pragma once

#include <sqlite3.h>

#include <string>

#include "runtime/base/error.h"
#include "runtime/sql/row_source.h"
#include "runtime/value/settings.h"

namespace rt::sql {

// The source and the settings must outlive the connection. `joined`: the statement reads
// other tables too, so the order of the reads is to be chosen.
Status expose_source(sqlite3* db, const std::string& name, RowSource& source,
                     const Settings& settings, bool joined = false);

}  // namespace rt::sql
