/*
 * Gathers the table groups into one list and searches them in that order; the pointers handed out
 * refer to the groups' own vectors, so nothing here owns a table.
 */
#include "data/sql/data_model/table_groups.h"

#include "data/sql/data_model/tables_documents.h"
#include "data/sql/data_model/tables_partners.h"
#include "data/sql/data_model/tables_stock.h"

namespace sql {

std::vector<const std::vector<TableDef>*> table_groups() {
  return {&document_tables(), &stock_tables(), &partner_tables(), &storage_tables(),
          &terminal_tables()};
}

const TableDef* find_any_table(std::string_view name) {
  for (const auto* group : table_groups()) {
    if (const TableDef* t = find_table(*group, name)) return t;
  }
  return nullptr;
}

}  // namespace sql
