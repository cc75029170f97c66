/*
 * Looks a table up by name across two definition lists, storage before terminal, so the first wins
 * when both hold the name.
 */
#include "data/sql/table_groups.h"

namespace sql {

std::vector<const std::vector<TableDef>*> table_groups() {
  return {&storage_tables(), &terminal_tables()};
}

const TableDef* find_any_table(std::string_view name) {
  for (const auto* group : table_groups()) {
    if (const TableDef* t = find_table(*group, name)) return t;
  }
  return nullptr;
}

}  // namespace sql
