/*
 * Walks one work area once, gathers the non-null values of the rows whose group field matches,
 * sorts them and joins the distinct ones as trimmed text. The same order() decides the group
 * match, the sort and the dropping of repeats, so the three agree on what equal means. The
 * environment guard is taken before the area is touched, so it covers the early error returns too.
 */
#include "lib/cursors/grcon.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

#include "lib/values/text_form.h"
#include "runtime/expr/operators.h"
#include "runtime/session/env_guard.h"
#include "runtime/value/ascii.h"

namespace lib {
namespace {

// Two texts go to text_compare with its flag set, not through the session settings, so the
// settings passed here have no say in how texts match.
rt::Result<int> order(const rt::Value& a, const rt::Value& b, const rt::Settings& s) {
  if (a.is_text() && b.is_text()) return rt::text_compare(a.text(), b.text(), true);
  return rt::compare_values(a, b, s);
}

}  // namespace

rt::Result<std::string> grcon(rt::Session& session, std::string_view field,
                              std::string_view group_field, const rt::Value& group_value,
                              std::string_view separator, std::string_view alias) {
  rt::EnvGuard env(session);
  rt::WorkArea* area = alias.empty() ? session.current() : session.area(alias);
  if (!area)
    return rt::Error(rt::err::kAliasNotFound, fmt::format("grcon: alias '{}' is not found", alias));
  env.keep(area->alias());
  const auto index = [&](std::string_view name) -> rt::Result<size_t> {
    if (auto i = area->field_index(rt::ascii_upper(name))) return *i;
    return rt::Error(rt::err::kFieldNotFound,
                     fmt::format("grcon: field '{}' is not found in '{}'", name, area->alias()));
  };
  auto value_field = index(field);
  if (!value_field) return value_field.error();
  auto group = index(group_field);
  if (!group) return group.error();
  const rt::Settings& settings = session.settings();
  std::vector<rt::Value> values;
  rt::Status s = area->scan(rt::Scope::all(), [&]() -> rt::Result<bool> {
    auto g = area->value(*group);
    if (!g) return g.error();
    // A null on either side matches no row, so a null group_value gives an empty string, not an
    // error.
    if (g->is_null() || group_value.is_null()) return true;
    auto same = order(*g, group_value, settings);
    if (!same) return same.error();
    if (*same != 0) return true;
    auto v = area->value(*value_field);
    if (!v) return v.error();
    if (!v->is_null()) values.push_back(std::move(*v));
    return true;
  });
  if (!s) return s.error();
  // The comparator can only answer yes or no, so a failed comparison is kept here, counts as "not
  // less", and is reported once the sort is over.
  rt::Status failed;
  std::stable_sort(values.begin(), values.end(), [&](const rt::Value& a, const rt::Value& b) {
    auto c = order(a, b, settings);
    if (!c) failed = c.error();
    return c && *c < 0;
  });
  if (!failed) return failed.error();
  std::string out;
  for (size_t i = 0; i < values.size(); ++i) {
    // Equal values are neighbours after the sort, so a look at the previous one is enough: of
    // -0.5, 5.0, 5.0, 7.0 the second 5.0 is skipped.
    if (i > 0 && *order(values[i - 1], values[i], settings) == 0) continue;
    std::string t = text_form(values[i], settings);
    // For a text of blanks alone the first erase gets npos as its count and empties the string;
    // the second then starts at npos + 1, which is 0, and has nothing to remove.
    t.erase(0, t.find_first_not_of(' '));
    t.erase(t.find_last_not_of(' ') + 1);
    out += t + std::string(separator);
  }
  return out;
}

}  // namespace lib
