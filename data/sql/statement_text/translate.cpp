/*
 * Fills a map from type letters to column types when the server name is mysql, in any case, and
 * answers look-ups from it.
 */
#include "data/sql/statement_text/translate.h"

#include "runtime/value/ascii.h"

namespace sql {

TRANSLATE::TRANSLATE(std::string_view server) {
  if (rt::ascii_lower(server) != "mysql") return;
  db = {{"C", "char"},    {"N", "decimal"}, {"D", "date"}, {"T", "datetime"},
        {"L", "tinyint"}, {"M", "text"},    {"I", "int"}};
}

std::string TRANSLATE::tx(std::string_view key) {
  auto it = db.find(rt::ascii_upper(key));
  found = it != db.end();
  return found ? it->second : std::string();
}

}  // namespace sql
