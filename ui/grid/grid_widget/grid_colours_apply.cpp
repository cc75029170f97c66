/*
 * Carries column looks between the grid model and the row-number object nrg. column_looks copies
 * them out of the model, nrg changes the copy, and apply_looks writes the differences back.
 * GridRowNumbers keeps the copy in looks_ from fill_and_prepare until restore, which undoes the
 * preparation and empties it. The order matters: restore does nothing without an earlier
 * fill_and_prepare.
 */
#include "ui/grid/grid_widget/grid_colours_apply.h"

#include <algorithm>

namespace grid {

std::vector<lib::ColumnLook> column_looks(const GridModel& model, int fontsize, int64_t backcolor) {
  std::vector<lib::ColumnLook> out;
  out.reserve(static_cast<size_t>(model.columns()));
  for (int i = 0; i < model.columns(); ++i) {
    const ModelColumn& c = model.column(i);
    lib::ColumnLook l;
    l.caption = c.header;
    l.fontsize = fontsize;
    l.backcolor = backcolor;
    l.dynamic_forecolor = c.dynamic_forecolor;
    l.dynamic_backcolor = c.dynamic_backcolor;
    l.dynamic_fontsize = c.dynamic_fontsize;
    l.dynamic_fontbold = c.dynamic_fontbold;
    out.push_back(std::move(l));
  }
  return out;
}

void apply_looks(GridModel& model, const std::vector<lib::ColumnLook>& looks) {
  // Columns without a look, or looks without a column, are left out, so the two counts may differ.
  const int n = std::min(model.columns(), static_cast<int>(looks.size()));
  for (int i = 0; i < n; ++i) {
    const ModelColumn& c = model.column(i);
    const lib::ColumnLook& l = looks[static_cast<size_t>(i)];
    // A setter is called only for a value that differs, so applying the same looks twice changes
    // nothing the second time.
    if (c.dynamic_forecolor != l.dynamic_forecolor) model.set_forecolor(i, l.dynamic_forecolor);
    if (c.dynamic_backcolor != l.dynamic_backcolor) model.set_backcolor(i, l.dynamic_backcolor);
    if (c.dynamic_fontsize != l.dynamic_fontsize) model.set_fontsize(i, l.dynamic_fontsize);
    if (c.dynamic_fontbold != l.dynamic_fontbold) model.set_fontbold(i, l.dynamic_fontbold);
  }
}

rt::Status GridRowNumbers::fill_and_prepare(rt::Session& session, lib::Messages& messages,
                                            GridModel& model) {
  if (!nrg_enabled) return {};
  // A failure returns before the model is reloaded or looks_ is touched.
  if (auto s = nrg.fillnr(session, messages); !s) return s;
  model.reload();
  // The copy is kept across calls while the column count stays the same, and is built again after
  // restore has emptied it or the count has changed.
  if (looks_.size() != static_cast<size_t>(model.columns())) looks_ = column_looks(model, fontsize);
  // NRG changes only sizes and bold; the colours stay what the model holds now.
  for (int i = 0; i < model.columns(); ++i) {
    looks_[static_cast<size_t>(i)].dynamic_forecolor = model.column(i).dynamic_forecolor;
    looks_[static_cast<size_t>(i)].dynamic_backcolor = model.column(i).dynamic_backcolor;
  }
  nrg.cxprepare(session, looks_);
  apply_looks(model, looks_);
  return {};
}

void GridRowNumbers::restore(GridModel& model) {
  if (!nrg_enabled || looks_.empty()) return;
  for (int i = 0; i < model.columns() && i < static_cast<int>(looks_.size()); ++i) {
    // Colours set since the preparation are taken over first; otherwise apply_looks would put the
    // older ones back.
    looks_[static_cast<size_t>(i)].dynamic_forecolor = model.column(i).dynamic_forecolor;
    looks_[static_cast<size_t>(i)].dynamic_backcolor = model.column(i).dynamic_backcolor;
  }
  nrg.cxrestore(looks_);
  apply_looks(model, looks_);
  // An empty looks_ marks the preparation as undone, so a second restore returns at once.
  looks_.clear();
}

}  // namespace grid
