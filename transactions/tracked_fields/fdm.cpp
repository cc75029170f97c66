/*
 * Holds an ordered list of field names with a value each, and moves those values between readers
 * and writers supplied by the caller. INI has to come first, since reading, copying and comparing
 * walk only the names it set. Names are kept in lower case, which makes the searches independent
 * of case.
 */
#include "transactions/tracked_fields/fdm.h"

#include "runtime/value/ascii.h"
#include "transactions/tracked_fields/tracked_fields.h"

namespace trans {
namespace {

std::vector<std::string> names_of(std::string_view list) {
  std::vector<std::string> out;
  size_t at = 0;
  // The end position itself is allowed, for a list ending in a comma; blank items are dropped, so
  // "disc, nota," gives "disc" and "nota".
  while (at <= list.size()) {
    const size_t comma = list.find(',', at);
    std::string item(list.substr(at, comma == std::string_view::npos ? list.npos : comma - at));
    while (!item.empty() && item.front() == ' ') item.erase(item.begin());
    while (!item.empty() && item.back() == ' ') item.pop_back();
    if (!item.empty()) out.push_back(rt::ascii_lower(item));
    if (comma == std::string_view::npos) break;
    at = comma + 1;
  }
  return out;
}

bool listed(std::string_view list, const std::string& name) {
  for (const std::string& n : names_of(list)) {
    if (n == name) return true;
  }
  return false;
}

}  // namespace

void FDM::INI(std::string_view list) {
  mx_.clear();
  for (std::string& n : names_of(list)) mx_.emplace_back(std::move(n), rt::Value::null());
}

void FDM::RDM(const Reader& source, const Reader& start) {
  for (auto& [name, v] : mx_) {
    std::optional<rt::Value> got = source ? source(name) : std::nullopt;
    // A value missing from both readers ends as null, so nothing from an earlier read survives.
    if (!got || got->is_null()) got = start ? start(name) : std::nullopt;
    v = got.value_or(rt::Value::null());
  }
}

void FDM::DORV(std::string_view list, const Writer& variables) const {
  if (!variables) return;
  for (const auto& [name, v] : mx_) {
    if (list.empty() || listed(list, name)) variables(name, v);
  }
}

int FDM::CHECK(const Reader& variables) const {
  int n = 0;
  for (const auto& [name, v] : mx_) {
    if (listed(e_lst, name)) continue;
    const std::optional<rt::Value> now = variables ? variables(name) : std::nullopt;
    // A variable that cannot be read counts as different; without a reader, so does each field
    // outside `e_lst`.
    if (!now || !same_value(*now, v)) ++n;
  }
  return n;
}

int FDM::ETS(std::vector<std::unique_ptr<FDO>>& ex, std::string_view ref) {
  const std::string r = rt::ascii_lower(ref);
  int n = 0;
  for (auto& f : ex) {
    // Only `ref` is lower-cased, so the group names held by the fields must already be in lower
    // case to match.
    if (!f || f->ref() != r) continue;
    f->refresh();
    ++n;
  }
  return n;
}

std::optional<rt::Value> FDM::value(std::string_view name) const {
  const std::string n = rt::ascii_lower(name);
  for (const auto& [k, v] : mx_) {
    if (k == n) return v;
  }
  return std::nullopt;
}

}  // namespace trans
