/*
 * Resolves an alias by a linear, case-insensitive search through fixed pairs; the first match
 * returns its table name, and no match returns a copy of the input.
 */
#include "data/sql/statement_text/gali.h"

#include <utility>

#include "runtime/value/ascii.h"

namespace sql {

std::string gali(std::string_view alias) {
  static const std::pair<std::string_view, std::string_view> kTables[] = {
      {"FMDC", "FISMAT"}, {"FMA", "FISMAT"}, {"DCLI", "CLI"},
      {"CLID", "CLI"},    {"DFUR", "FUR"},   {"FURD", "FUR"},
  };
  for (const auto& [from, to] : kTables) {
    if (rt::ascii_iequal(alias, from)) return std::string(to);
  }
  return std::string(alias);
}

}  // namespace sql
