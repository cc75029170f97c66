/*
 * Derives the update settings of a cursor from a table name, a comma list of fields and the key
 * columns, building the pair list and its text form in one step so that both keep the same order.
 */
#include "lib/cursors/browse_sendupd.h"

#include "runtime/value/blanks.h"

namespace lib {

SendUpdates sendupd_props(std::string_view table, std::string_view fields,
                          const std::vector<std::string>& keys) {
  SendUpdates s;
  s.tables = std::string(table);
  size_t from = 0;
  while (from <= fields.size()) {
    size_t comma = fields.find(',', from);
    if (comma == std::string_view::npos) comma = fields.size();
    const std::string_view f = rt::trim_blanks(fields.substr(from, comma - from));
    if (!f.empty()) s.updatable.emplace_back(f);
    from = comma + 1;
  }
  s.keys = keys;
  // Reads s.tables, so the table must be set before the first call.
  auto name = [&](const std::string& field) {
    s.update_names.emplace_back(field, s.tables + "." + field);
    if (!s.update_name_list.empty()) s.update_name_list += ',';
    s.update_name_list += field + " " + s.tables + "." + field;
  };
  for (const std::string& f : s.updatable) name(f);
  for (const std::string& k : s.keys) name(k);
  return s;
}

}  // namespace lib
