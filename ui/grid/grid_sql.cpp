/*
 * shal hands the table name back unchanged. The other functions return empty strings or empty
 * lists, and leave the SqlParts, the counter and the messages they are given untouched, so a
 * caller sees no change in its own state after calling them.
 */
#include "ui/grid/grid_sql.h"

namespace grid {

std::string shal(std::string_view table) { return std::string(table); }
std::string document_key(std::string_view) { return {}; }
std::string stock_key(std::string_view) { return {}; }
std::string mksqlflds(const std::vector<SqlColumn>&, std::string_view) { return {}; }
std::vector<FromEntry> mksqlfrom(const std::vector<SqlColumn>&, std::string_view) { return {}; }
void addjoin(SqlParts&, int&, std::string, std::string, std::string, int, int, std::string) {}
std::vector<std::string> mksqljoin(SqlParts&, ui::Messages&) { return {}; }
std::string wher2join(const SqlParts&) { return {}; }
std::vector<std::string> mksqls(SqlParts&, const std::vector<SqlColumn>&, std::string_view,
                                ui::Messages&) {
  return {};
}
std::string statement(const SqlParts&) { return {}; }
std::string bind(SqlParts&, std::string_view, rt::Value) { return {}; }

}  // namespace grid
