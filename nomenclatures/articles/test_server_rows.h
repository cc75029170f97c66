// For the tests on a firm of the test server: a row of a table with the columns given and
// every other mandatory column blank.
#pragma once

#include <map>
#include <string>

#include "data/sql/routines/test_server_firm.h"

namespace nom::test {

inline void server_row(sql::test::ServerFirm& firm, const std::string& table,
                       const std::map<std::string, std::string>& given) {
  std::string cols, vals;
  for (const auto& [c, v] : given) {
    cols += (cols.empty() ? "" : ", ") + c;
    vals += (vals.empty() ? "" : ", ") + v;
  }
  for (const auto& c :
       firm.rows("select lower(column_name), data_type from information_schema.columns where "
                 "table_schema = database() and table_name = '" +
                 table + "' and is_nullable = 'NO' and column_default is null")) {
    if (given.count(c[0])) continue;
    const bool number = c[1] == "decimal" || c[1] == "int" || c[1] == "tinyint";
    cols += ", " + c[0];
    vals += c[1] == "date" ? ", '0000-00-00'" : (number ? ", 0" : ", ''");
  }
  firm.exec("insert into " + table + " (" + cols + ") values (" + vals + ")");
}

}  // namespace nom::test
