// The document tables: headers (fisdoc), lines of stock documents (tran and its server-side
// receiving halves tran_tsi), order lines and their settlement (ctran, ctrana, cstoc),
// supplier-order and import lines (FTRAN, tran_rx), import costs (fisdrx), certificate data
// per document (fdfc, clivr, certx), the work line (tr), the saved totals of the accounting
// transfer (fistot, TSFERTOT, ftco, CONSTOT) and the archived months (arhi).
//
// Where two tables take a field from each other the wider form is kept, so a copy never
// cuts it: the work line's payment series srpl is C(5), as in the header it is filled from.
// Joins name the joined table by its own server alias, so a query over any line table
// (tran, ctran, FTRAN, tran_rx) joins its header with aliases that match its columns.
#pragma once

#include <vector>

#include "data/sql/data_model/table_def.h"

namespace sql {

const std::vector<TableDef>& document_tables();

}  // namespace sql
