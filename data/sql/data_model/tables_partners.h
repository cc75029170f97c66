// The partner tables: clients and suppliers (cli, fur), client balances (clsd), contact
// persons (PCONTACT, PCONTAC1), delegates (DELEGAT), discounts per group (PRED), partner
// product codes (BKOD, FUKOD), dated notes (notes) and visits (vizite, vizite1).
//
// Visits get the auto-increment No only with the SQL back end, and their tags differ by
// back end accordingly.
#pragma once

#include <vector>

#include "data/sql/data_model/table_def.h"

namespace sql {

const std::vector<TableDef>& partner_tables();

}  // namespace sql
