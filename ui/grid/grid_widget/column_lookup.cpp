/*
 * Lookups that hold no state: each answer depends on the arguments alone. Names are compared
 * without regard to ASCII case, either by same_ci or by lowering the alias first, and a failed
 * search is an ordinary result (0, an empty string or no value), not an error. A caller that gets
 * no value from base_key can build the text to show with base_key_missing.
 */
#include "ui/grid/grid_widget/column_lookup.h"

#include <algorithm>
#include <initializer_list>

#include "lib/browse/grid_colours.h"
#include "runtime/value/ascii.h"

namespace grid {

namespace {

bool same_ci(std::string_view x, std::string_view y) {
  if (x.size() != y.size()) return false;
  for (size_t i = 0; i < x.size(); ++i) {
    if (rt::ascii_lower(x[i]) != rt::ascii_lower(y[i])) return false;
  }
  return true;
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = rt::ascii_lower(c);
  return out;
}

}  // namespace

int kolumn(std::string_view caption, const std::vector<ColumnRow>& a,
           const std::vector<ColumnRow>& b, int rstype, std::string_view loop_list) {
  // Empty declarations end the search even when the display-order list has rows.
  if (a.empty() || in_comma_list(loop_list, caption)) return 0;
  // With mode 3 and a filled b, the number returned is a position in b; it must not be used as an
  // index into a.
  const std::vector<ColumnRow>& list = rstype > 2 && !b.empty() ? b : a;
  for (size_t i = 0; i < list.size(); ++i) {
    if (same_ci(list[i].caption, caption)) return static_cast<int>(i) + 1;
  }
  return 0;
}

std::string key_char(const std::vector<KeyRow>& ainkeys, int keycode) {
  const bool upper = keycode >= 65 && keycode <= 90;
  const std::string code = std::to_string(keycode);
  for (const KeyRow& r : ainkeys) {
    // Codes are stored as text and compared as text, so an entry "065" would not match key code
    // 65.
    if (!same_ci(upper ? r.upper_code : r.lower_code, code)) continue;
    if (!upper) return r.character;
    // The table is const, so the capital is made in a copy: code 65 finds the row of "a" and gives
    // "A".
    std::string out = r.character;
    for (char& c : out) c = rt::ascii_upper(c);
    return out;
  }
  return {};
}

int64_t color_add_offset(int64_t color, int offset) { return lib::coladd1(color, offset); }

std::optional<BaseKey> base_key(std::string_view grsource_, std::string_view tk,
                                std::string_view k) {
  const std::string alias = lower(grsource_);
  // The comparison is exact against the lowered alias, so names added to these lists must be in
  // lower case.
  auto any = [&](std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), alias) != names.end();
  };
  if (any({"fismat", "fmdc", "fma"})) return BaseKey{"artnr", "artnr"};
  if (any({"cli", "clid", "dcli", "fur", "dfur", "scoco"})) return BaseKey{"codi", "codi"};
  if (alias == "lopa") return BaseKey{"lp", "lp"};
  if (any({"grdic", "agenti"})) return BaseKey{"cod", "cod"};
  // For these aliases the caller's expression is the key and only the tag is fixed; the groups
  // above use one name for both.
  if (any({"tran", "fisdoc", "_trdet"})) return BaseKey{std::string(tk), "ffn"};
  if (any({"stoc", "stocx", "kstoc"})) return BaseKey{std::string(k), "alp"};
  return std::nullopt;
}

std::string base_key_missing(std::string_view grsource_) {
  std::string up(grsource_);
  for (char& c : up) c = rt::ascii_upper(c);
  return "grspkey,grsptag not defined for " + up;
}

}  // namespace grid
