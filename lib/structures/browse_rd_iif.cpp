/*
 * Splits a text of the form "iif(a,b,c)" into its three parts by searching for the commas and the
 * bracket, once eok has accepted its form.
 */
#include "lib/structures/browse_rd_iif.h"

#include <algorithm>

#include "runtime/value/ascii.h"

namespace lib {

RD_IIF::RD_IIF(std::string_view text) {
  // eok guarantees two commas and a closing bracket, so the searches below always find their
  // positions.
  if (!eok(text)) return;
  e = std::string(text);
  const size_t first = text.find(',');
  const size_t second = text.find(',', first + 1);
  const size_t close = text.find(')', second + 1);
  cond = std::string(text.substr(4, first - 4));
  cif = std::string(text.substr(first + 1, second - first - 1));
  cnot = std::string(text.substr(second + 1, close - second - 1));
}

bool RD_IIF::eok(std::string_view text) {
  const std::string low = rt::ascii_lower(text);
  ok =
      low.starts_with("iif(") && low.ends_with(')') && std::count(low.begin(), low.end(), ',') == 2;
  return ok;
}

}  // namespace lib
