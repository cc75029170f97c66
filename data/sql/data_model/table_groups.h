// The groups of tables of the data model, each defined in its own tables_<group>.cpp (the
// document, stock and partner groups are declared in their own headers), and the list of
// every table. A table belongs to exactly one group; the definitions are static
// and immutable.
#pragma once

#include <string_view>
#include <vector>

#include "data/sql/data_model/table_def.h"

namespace sql {

// Storage places, small nomenclatures, the firm header, kinds and forms, print and network
// configuration, the tables of the transfer to accounting.
const std::vector<TableDef>& storage_tables();
// Warehouse terminals (picking, preparation, reception check) and handheld scanners.
const std::vector<TableDef>& terminal_tables();

// Every group: documents, stock, partners, then the two above.
std::vector<const std::vector<TableDef>*> table_groups();
// A table of any group by name (case ignored), or null.
const TableDef* find_any_table(std::string_view name);

}  // namespace sql
