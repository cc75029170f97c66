/*
 * Splits a table's fields by type into memos and the rest, and pairs each of the rest with the
 * expression that reads it.
 */
#include "data/sql/catalogue/field_lists.h"

#include "runtime/value/ascii.h"

namespace sql {

std::vector<std::string> cmflds(const VZ_ACTSTRU& table) {
  std::vector<std::string> out;
  for (const lib::DB_FIELD& f : table.fields.fields())
    if (f.ftype == 'M') out.push_back(f.name);
  return out;
}

NonMemoFields cnmflds(const VZ_ACTSTRU& table, std::string_view options) {
  // The option is found as a part of the text in any case, so it may stand among others. MySQL
  // reads the escapes as one CR LF pair; a lone line feed stays.
  const bool nocrlf = rt::ascii_lower(options).find("/char_nocrlf") != std::string::npos &&
                      rt::ascii_iequal(table.server, "mysql");
  NonMemoFields out;
  for (const lib::DB_FIELD& f : table.fields.fields()) {
    if (f.ftype == 'M') continue;
    out.names.push_back(f.name);
    out.exprs.push_back(nocrlf && f.ftype == 'C' ? "replace(" + f.name + ",'\\r\\n','')" : f.name);
  }
  return out;
}

std::string joined(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ",") + n;
  return out;
}

}  // namespace sql
