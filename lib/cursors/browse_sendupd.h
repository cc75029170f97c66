// What a browse window's sendupd(table, fields) sets on its cursor so that the cursor sends
// its changes to `table`: updates on, the target table, the updatable fields (the comma list
// `fields`, blank entries skipped), the key fields (the table's primary key columns, as the
// structure catalogue gives them), and the update names: for each updatable field and then
// each key field, the field, a blank and "<table>.<field>", the pairs joined by commas.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lib {

struct SendUpdates {
  std::string tables;
  std::vector<std::string> updatable;
  std::vector<std::string> keys;
  std::vector<std::pair<std::string, std::string>> update_names;  // field, table.field
  std::string update_name_list;                                   // as the pairs read
};

SendUpdates sendupd_props(std::string_view table, std::string_view fields,
                          const std::vector<std::string>& keys);

}  // namespace lib
