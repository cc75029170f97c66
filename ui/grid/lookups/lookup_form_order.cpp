// The lookup grid form's ordering: quick order by header click, indeon and index
// (lookup_form.h).
#include <QHeaderView>
#include <algorithm>

#include "lib/messages/messages.h"
#include "runtime/value/ascii.h"
#include "ui/grid/lookups/lookup_form.h"

namespace grid {

// A "<[" tag is the caption in upper case cut to ten characters, so "stocdisponibil" gives the tag
// "STOCDISPON" while the expression keeps the full name. Captions that agree in their first ten
// characters therefore get the same tag.
QuickOrderKey lookup_order_key(const ColumnRow& declared) {
  // A "<[" column is a column of the result: it orders on itself, by its name.
  if (declared.alias.rfind("<[", 0) == 0)
    return {rt::ascii_upper(declared.caption).substr(0, 10), declared.caption};
  return quick_order_key(declared);
}

std::filesystem::path FrmgK::qord_file() { return QuickOrder::file_for(query().folder(), name()); }

HeaderArrow FrmgK::arrow(int column) const {
  return column >= 0 && column < static_cast<int>(arrows_.size()) ? arrows_[column]
                                                                  : HeaderArrow::None;
}

// An index outside the columns goes to the base handler too, so the range test has to stand before
// columns()[column] is read.
void FrmgK::hclickm(int column) {
  if (hclick_quickorder && column >= 0 && column < static_cast<int>(columns().size()) &&
      columns()[column].hclick) {
    quickorder(column);
    return;
  }
  Frmg::hclickm(column);
}

// `column` counts the grid's columns, while `a` holds the declarations; the column's `row` leads
// from one to the other. A missing area or an index out of range on either side ends the click
// with nothing changed.
void FrmgK::quickorder(int column) {
  rt::WorkArea* area = model() ? model()->area() : nullptr;
  if (area == nullptr || column < 0 || column >= static_cast<int>(columns().size())) return;
  const int row = columns()[column].row;
  if (row < 0 || row >= static_cast<int>(a.size())) return;
  const ColumnRow& declared = a[static_cast<size_t>(row)];
  const QuickOrderKey key = lookup_order_key(declared);
  QuickOrder q(qord_file(), messages());
  const QuickOrderResult r = q.click(*area, key);
  // Sizing the list to the columns first keeps the write at `column` below within its bounds, on
  // the first click as well as after the number of columns changes.
  if (arrows_.size() != columns().size()) arrows_.assign(columns().size(), HeaderArrow::None);
  // One column carries the arrow at a time, so the others are cleared before it is set. A click
  // that changed no order leaves the former arrow standing.
  if (r.changed) {
    arrows_.assign(columns().size(), HeaderArrow::None);
    arrows_[static_cast<size_t>(column)] = r.arrow;
  }
  QHeaderView* h = grd1().horizontalHeader();
  const auto shown = std::find_if(arrows_.begin(), arrows_.end(),
                                  [](HeaderArrow x) { return x != HeaderArrow::None; });
  h->setSortIndicatorShown(shown != arrows_.end());
  if (shown != arrows_.end()) {
    h->setSortIndicator(static_cast<int>(shown - arrows_.begin()),
                        *shown == HeaderArrow::Up ? Qt::AscendingOrder : Qt::DescendingOrder);
  }
  model()->reload();
  grd1().sync_to_pointer();
}

bool FrmgK::indeon(std::string_view alias, const std::string& expression, const std::string& tag,
                   const std::filesystem::path& file, std::string_view option) {
  rt::WorkArea* area = session().area(alias);
  if (area == nullptr) return false;
  const rt::Buffering kept = area->buffering();
  // Modes above 3 are treated as table buffering. The index is built under row buffering instead,
  // and unsaved changes are refused before the mode is touched.
  const bool table_buffered = static_cast<int>(kept) > 3;
  if (table_buffered) {
    if (area->has_changes()) {
      if (messages()) messages()->ww(0.8, kNoIndexWithChanges);
      return false;
    }
    if (rt::Status s = area->set_buffering(rt::Buffering::OptimisticRow); !s) {
      if (messages()) messages()->ww(-1, s.error().message);
      return false;
    }
  }
  rt::cdx::TagSpec spec;
  spec.expression = expression;
  spec.tag = tag;
  spec.of_file = file.string();
  spec.descending = rt::ascii_iequal(option, "desc");
  if (messages()) messages()->ww(1, kIndexing);
  const rt::Status built = area->index_on(spec);
  if (messages()) messages()->ww(0);
  // The former mode comes back before the result is looked at, so a failed build leaves the area
  // buffered as it was.
  if (table_buffered) (void)area->set_buffering(kept);
  if (!built) {
    if (messages()) messages()->ww(-1, built.error().message);
    return false;
  }
  return true;
}

bool FrmgK::index(const rt::cdx::TagSpec& command, bool forced) {
  if (rstype() < 3) return false;
  // A non-empty `ciexpr` means the cursor already has an order; without `forced` that order is
  // kept and the call returns false.
  if (!forced && !query().state.ciexpr.empty()) return false;
  rt::WorkArea* cursor = session().area(grsource);
  if (cursor == nullptr) return false;
  const int selected = session().selected();
  if (messages()) messages()->ww(1, kIndexing);
  // The cursor's own area is selected while the index is built, and the caller's selection comes
  // back before either return below.
  for (const auto& [n, alias] : session().aused()) {
    if (session().area(n) == cursor) (void)session().select(n);
  }
  const rt::Status built = cursor->index_on(command);
  // The expression is read back from the cursor even when the build failed, so `ciexpr` follows
  // the order in force and is empty when there is none.
  const auto* order = cursor->current_order();
  query().state.ciexpr = order ? order->key_expression() : std::string();
  (void)session().select(selected);
  if (messages()) messages()->ww(0);
  if (!built) {
    if (messages()) messages()->ww(-1, built.error().message);
    return false;
  }
  return true;
}

}  // namespace grid
