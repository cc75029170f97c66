// grid::SpinnerCells: a cell delegate of a grid whose spinner columns edit their cells with a
// ui::Spn made after the column's pattern spinner (its steps, font and status text); the
// cells of the other columns edit with the grid's own delegate. A spinner writes a number
// into the cell through the model, so the column's cell check runs on it as on a typed value.
// In a spinner column's cell, SHIFT+DOWN switches the spinner off (the cell edits as text)
// and SHIFT+UP on again; the value in the editor is kept.
//
// field_spinner_steps: the step range of a spinner over a number field, 10^(integer digits
// - 1) down to 10^(-decimals), starting at `start`; nullopt for a field that is not a number
// (or is not there).
#pragma once

#include <QStyledItemDelegate>
#include <map>
#include <optional>
#include <string_view>

#include "runtime/session/work_area.h"
#include "ui/base/controls/spinner_step.h"
#include "ui/base/controls/spn.h"
#include "ui/grid/grid_widget/grid_view.h"

namespace grid {

std::optional<ui::SpinnerSteps> field_spinner_steps(const rt::WorkArea& area,
                                                    std::string_view field, rt::Decimal start);

class SpinnerCells : public QStyledItemDelegate {
 public:
  // `cells`: the grid's own delegate, which edits the other columns.
  SpinnerCells(Grid& grid, QAbstractItemDelegate* cells);

  // The pattern of the column's spinners (0 for the first); nullptr: the column has none.
  void set_spinner(int column, const ui::Spn* pattern);
  const ui::Spn* spinner(int column) const;
  void clear_spinners() { spinners_.clear(); }
  // Whether a spinner column's cells edit with the spinner now (at first they do).
  bool spinner_on(int column) const;
  void set_spinner_on(int column, bool on);

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override;
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const override;

 protected:
  QAbstractItemDelegate* cells() const { return cells_; }
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  Grid& grid_;
  QAbstractItemDelegate* cells_;
  std::map<int, const ui::Spn*> spinners_;
  std::map<int, bool> off_;  // spinner columns switched to text
};

}  // namespace grid
