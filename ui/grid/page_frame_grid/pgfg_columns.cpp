/*
 * Stores the declared columns and works out what a new grid column binds to and orders by.
 * fillarray settles a row's alias and notes its source, sql_rows gives the statement builder a
 * reduced copy, and pgfg_binding reads one row together with the grid's context. The free
 * functions keep no state, so their results depend on the arguments alone.
 */
#include "ui/grid/page_frame_grid/pgfg_columns.h"

#include <algorithm>

#include "runtime/value/ascii.h"

namespace grid {
namespace {

bool computed(std::string_view alias) { return alias.starts_with("<>") || alias.starts_with("<["); }

// Cuts at the first point only, so "this.parent.x" gives "parent.x"; a name without a point comes
// back whole.
std::string after_point(std::string_view s) {
  const size_t dot = s.find('.');
  return std::string(dot == std::string_view::npos ? s : s.substr(dot + 1));
}

}  // namespace

void PgfgColumns::fillarray(ColumnRow row, std::string_view grsource_, std::string_view grsource) {
  // The alias has to be settled before it is listed. `grsource` goes only into the source list,
  // never into the row.
  if (row.alias.empty()) row.alias = std::string(grsource_);
  const std::string listed = row.alias.empty() ? std::string(grsource) : row.alias;
  if (!computed(row.alias) && !listed.empty() &&
      std::none_of(d_.begin(), d_.end(),
                   [&](const std::string& d) { return rt::ascii_iequal(d, listed); }))
    d_.push_back(listed);
  a_.push_back(std::move(row));
}

std::vector<PgfgRow> PgfgColumns::sql_rows() const {
  std::vector<PgfgRow> out;
  for (const ColumnRow& r : a_) out.push_back({r.alias, r.source, r.caption});
  return out;
}

ColumnBinding pgfg_binding(const ColumnRow& row, const BindingContext& c) {
  const std::string gs(c.grsource);
  const bool lt = !row.alias.empty() && row.alias.front() == '<';
  if (c.grid_type == 1) {
    if (c.server && c.grdrepair_mode.starts_with("no11") && !lt) {
      // Compared without case: field "cant" with caption "CANT" counts as one name and binds by
      // the field.
      const bool by_caption = !rt::ascii_iequal(row.caption, row.source);
      const std::string& name = by_caption ? row.caption : row.source;
      return {gs + "." + name, name, false};
    }
    if (lt && c.server) return {gs + "." + row.caption, row.caption, false};
    if (row.alias.empty() || lt) {
      if (rt::ascii_lower(row.source).find("this.") != std::string::npos)
        return {{}, after_point(row.source), true};
      return {row.source, after_point(row.source), false};
    }
    return {row.alias + "." + row.source, row.source, false};
  }
  if (c.grid_type == 3) {
    // Only the first character decides: "PRUN" goes by its caption, "dtdo" by its own name.
    const bool named = computed(row.alias) || (!row.source.empty() && row.source.front() >= 'A' &&
                                               row.source.front() <= 'Z');
    const std::string& name = named ? row.caption : row.source;
    return {gs + "." + name, name, false};
  }
  return {row.source, after_point(row.source), false};
}

std::optional<BaseKey> pgfg_base_key(std::string_view grsource_, std::string_view tk,
                                     std::string_view k) {
  const std::string alias = rt::ascii_lower(grsource_);
  // Turned away before base_key is asked, so these two aliases never get a key.
  if (alias == "lopa" || alias == "_trdet") return std::nullopt;
  return base_key(grsource_, tk, k);
}

}  // namespace grid
