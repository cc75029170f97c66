/*
 * Builds the query file's name by appending ".qpr" to the form's name; write_query_file answers
 * false without touching the disk.
 */
#include "ui/grid/grid_query_file.h"

namespace grid {

std::string query_file_name(std::string_view form) { return std::string(form) + ".qpr"; }
std::string query_file_text(std::string_view, std::string_view) { return {}; }
rt::Result<bool> write_query_file(const std::filesystem::path&, std::string_view, std::string_view,
                                  ui::Messages&) {
  return false;
}

}  // namespace grid
