/*
 * Holds a grid's column rows together with a list of the distinct aliases they draw on, and reads
 * the short texts that describe columns: comma lists, control sources and callback values. Adding
 * a row may extend the alias list, but deleting one leaves that list as it is.
 */
#include "lib/browse/column_array.h"

#include "runtime/value/ascii.h"
#include "runtime/value/blanks.h"

namespace grid {

namespace {
std::string_view trimmed(std::string_view s) { return rt::trim_blanks(s); }
}  // namespace

// `grsource_` fills an empty alias in the stored row, whereas `grsource` serves only the alias
// list. Aliases starting with '<' or a blank are not listed, and duplicates are found ignoring
// case.
void ColumnArray::fillarray(ColumnRow row, std::string_view grsource_, std::string_view grsource) {
  if (row.alias.empty()) row.alias = std::string(grsource_);
  const std::string alias = row.alias.empty() ? std::string(grsource) : row.alias;
  a_.push_back(std::move(row));
  if (alias.empty() || alias[0] == '<' || alias[0] == ' ') return;
  for (const std::string& d : d_) {
    if (rt::ascii_iequal(d, alias)) return;
  }
  d_.push_back(alias);
}

// Removes only the first row matching both texts exactly, case included.
bool ColumnArray::delrow(std::string_view alias, std::string_view source) {
  for (auto it = a_.begin(); it != a_.end(); ++it) {
    if (it->alias == alias && it->source == source) {
      a_.erase(it);
      return true;
    }
  }
  return false;
}

bool in_comma_list(std::string_view list, std::string_view item) {
  const std::string_view want = trimmed(item);
  if (want.empty()) return false;
  size_t pos = 0;
  // After the last item `pos` becomes size + 1, which ends the loop.
  while (pos <= list.size()) {
    size_t comma = list.find(',', pos);
    if (comma == std::string_view::npos) comma = list.size();
    if (rt::ascii_iequal(trimmed(list.substr(pos, comma - pos)), want)) return true;
    pos = comma + 1;
  }
  return false;
}

std::string field_part(std::string_view control_source) {
  const size_t dot = control_source.find('.');
  return std::string(dot == std::string_view::npos ? control_source
                                                   : control_source.substr(dot + 1));
}

Callback resolve_callback(std::string_view control_source, std::string_view value, bool valid) {
  const std::string_view v = trimmed(value);
  if (v.empty()) return {};
  // Must precede the length test, or a short dotted value would become a host name.
  if (v[0] == '.') return {Callback::Kind::Container, {}};
  if (valid && v.size() >= 2 && v.front() == '<' && v.back() == '>') {
    return {Callback::Kind::Expression, std::string(v.substr(1, v.size() - 2))};
  }
  // A value under three characters is a suffix: "t.pret" with "_v" gives "pret_v".
  if (v.size() < 3) return {Callback::Kind::Host, field_part(control_source) + std::string(v)};
  return {Callback::Kind::Host, std::string(v)};
}

}  // namespace grid
