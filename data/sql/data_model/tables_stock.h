// The stock and article tables: stock per stock key (stoc) and at a cut-off (kstoc), the
// article nomenclature (fismat) with its extra bar codes (codbars, with codbarsdb) and the
// fastener data (surub, certific, with surubdb).
//
// The issue-order tag of stoc follows the firm's issue order: ascending for FIFO or none,
// descending for LIFO, absent for any other.
#pragma once

#include <vector>

#include "data/sql/data_model/table_def.h"

namespace sql {

const std::vector<TableDef>& stock_tables();

}  // namespace sql
