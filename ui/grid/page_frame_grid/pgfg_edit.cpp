/*
 * Gives the grid's columns their editing state and carries out the user's actions on protected
 * columns and deletion marks. ac_setup copies the declaration into a PgfgColumn and sets the
 * protection flags of the matching ModelColumn; prepare_edit then sizes the check boxes and lets
 * setwr open the writable columns. Later changes of `ulevel` go through ulevel_assign, which
 * brings the model's flags back in line. Loops over columns stop at the shorter of `cols_` and the
 * model, since the two counts may differ.
 */
#include "ui/grid/page_frame_grid/pgfg_edit.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <algorithm>

#include "runtime/value/ascii.h"
#include "ui/base/forms/frm.h"
#include "ui/grid/grid_widget/column_array.h"
#include "ui/grid/grid_widget/protected_columns.h"
#include "ui/grid/page_frame_grid/pgfg.h"

namespace grid {

bool Pgfg::ac(int row) {
  if (row < 0 || static_cast<size_t>(row) >= a.size()) return false;
  if (in_comma_list(loop_list, a[static_cast<size_t>(row)].caption)) return false;
  add_column(row);
  return true;
}

// `column` indexes `cols_`, while the column's `row` indexes the declarations in `a`; the two
// drift apart once loop_list skips a caption. The fields set between the hooks overwrite what aac
// put there, so an override of them belongs in aac1.
void Pgfg::ac_setup(int column) {
  PgfgColumn& c = cols_[static_cast<size_t>(column)];
  const ColumnRow& r = a[static_cast<size_t>(c.row)];
  const std::string lower = rt::ascii_lower(r.caption);
  aac(column, lower);
  c.alias = r.alias;
  c.flde.clear();
  c.wr = r.writable;
  c.hclick = !hclick_list.empty() && in_comma_list(hclick_list, r.caption);
  c.hfield = in_comma_list(hfieldlist, r.caption);
  c.check = model_ && column < model_->columns() && model_->is_logical(column);
  c.flt_op.clear();
  if (model_ && column < model_->columns()) {
    ModelColumn& m = model_->column(column);
    // Two separate questions: `masked` follows the grid's present level, `restricted` the user's
    // own entitlement, so a column can be shown and still be restricted.
    m.masked = c.hfield && hfields_hidden();
    m.restricted = c.hfield && !hfields_entitled();
  }
  aac1(column, lower);
}

void Pgfg::prepare_edit() {
  QFont header = grd1_->font();
  // QFont takes only point sizes above zero, hence the floor of 1.
  header.setPointSize(std::max(header.pointSize() - hfontsize_offset, 1));
  const int average = QFontMetrics(header).averageCharWidth();
  for (size_t i = 0; i < cols_.size(); ++i)
    if (cols_[i].check)
      grd1_->setColumnWidth(static_cast<int>(i), check_column_width(cols_[i].caption, average));
  setwr();
}

bool Pgfg::setwr_applies() const { return !cols_.empty() && (grid_type_ == 1 || issqs); }

void Pgfg::setwr() {
  if (!setwr_applies() || !model_) return;
  const int points = std::max(grd1_->font().pointSize() - hfontsize_offset + 1, 1);
  const bool hidden = hfields_hidden();
  for (int i = 0; i < model_->columns() && i < static_cast<int>(cols_.size()); ++i) {
    PgfgColumn& c = cols_[static_cast<size_t>(i)];
    ModelColumn& m = model_->column(i);
    // A protected column that is hidden stays read-only here, yet still gets the writable header
    // below, because the header depends on the declared flag alone.
    m.writable = c.wr && !(c.hfield && hidden);
    if (!c.wr) continue;
    c.header = rt::ascii_lower(c.caption);
    m.header = c.header;
    m.header_points = points;
  }
  model_->headers_changed();
}

// Leaves the declared `wr` flags untouched, which is what lets a later setwr open the same columns
// again.
void Pgfg::clearwr() {
  if (cols_.empty() || !model_) return;
  for (int i = 0; i < model_->columns() && i < static_cast<int>(cols_.size()); ++i) {
    PgfgColumn& c = cols_[static_cast<size_t>(i)];
    c.header = rt::ascii_upper(c.caption);
    model_->column(i).header = c.header;
    model_->column(i).writable = false;
  }
  model_->headers_changed();
}

int Pgfg::hfieldslevel() const {
  return rights ? rights->hfieldslevel() : ui::kDefaultHiddenFieldsLevel;
}

// Strictly above: with a threshold of 3, level 3 still sees the columns and level 4 does not.
bool Pgfg::hfields_hidden() const { return ulevel > hfieldslevel(); }

bool Pgfg::hfields_entitled() const {
  return entitled_to_protected(showallhfields, user_level, hfieldslevel());
}

void Pgfg::ulevel_assign(int level) {
  if (level == ulevel) return;
  const bool hide = level > hfieldslevel();
  const bool entitled = hfields_entitled();
  ulevel = level;
  // Without a model the new level is still kept, and ac_setup reads it when columns are built.
  if (!model_) return;
  for (int i = 0; i < model_->columns() && i < static_cast<int>(cols_.size()); ++i) {
    const PgfgColumn& c = cols_[static_cast<size_t>(i)];
    if (!c.hfield) continue;
    ModelColumn& m = model_->column(i);
    m.masked = hide;
    m.restricted = !entitled;
    // Same conditions as in setwr, so showing a column again does not make a local query's result
    // writable.
    m.writable = !hide && c.wr && setwr_applies();
  }
  if (model_->rowCount() > 0 && model_->columns() > 0)
    Q_EMIT model_->dataChanged(model_->index(0, 0),
                               model_->index(model_->rowCount() - 1, model_->columns() - 1));
}

void Pgfg::dbclick(int column) {
  if (column < 0 || static_cast<size_t>(column) >= cols_.size() ||
      !cols_[static_cast<size_t>(column)].hfield)
    return;
  // A missing rights or messages object counts as a refusal. When toggle_protected returns no
  // level, nothing changes.
  ui::RevealQuestions ask{
      [this] {
        return rights && rights->passw_a(ui::kHiddenFieldsOperation, ui::kHiddenFieldsMessage);
      },
      [this] { return messages_ && messages_->nuda(ui::kHideProtectedQuestion) == lib::kNuda_Da; }};
  if (auto level = ui::toggle_protected(ulevel, hfieldslevel(), user_level, ask))
    ulevel_assign(*level);
}

void Pgfg::ctrlt() {
  if (grd1_->verticalHeader()->isHidden()) {
    if (messages_) messages_->ww(1, kNoDeletionMarkHere);
    return;
  }
  const QModelIndex cur = grd1_->currentIndex();
  // The table's record pointer has to reach the grid's current row first, since the mark is
  // toggled through the work area and not through the grid.
  if (!model_ || !cur.isValid() || !model_->move_to(cur.row())) return;
  rt::WorkArea* area = model_->area();
  if (!area) return;
  (void)(area->deleted() ? area->recall() : area->delete_records());
  model_->reload();
  grd1_->sync_to_pointer();
}

// Alias and source are compared exactly, case included, and only the first match goes. Returns
// false when there is none.
bool Pgfg::delrow(std::string_view alias, std::string_view source) {
  std::vector<ColumnRow>& rows = a.rows();
  const auto it = std::find_if(rows.begin(), rows.end(), [&](const ColumnRow& r) {
    return r.alias == alias && r.source == source;
  });
  if (it == rows.end()) return false;
  rows.erase(it);
  return true;
}

}  // namespace grid
