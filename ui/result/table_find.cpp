/*
 * Numbers the cells row by row as row * columns + column and goes round them at most once, so a
 * search without a match also ends.
 */
#include "ui/result/table_find.h"

namespace ui {

std::optional<QModelIndex> table_find(const QAbstractItemModel& model, const QString& text,
                                      const QModelIndex& current, bool again) {
  if (text.isEmpty()) return std::nullopt;
  const int rows = model.rowCount(), cols = model.columnCount();
  if (rows == 0 || cols == 0) return std::nullopt;
  const long long cells = static_cast<long long>(rows) * cols;
  long long start =
      current.isValid() ? static_cast<long long>(current.row()) * cols + current.column() : 0;
  // In a 3 by 2 grid the last cell is number 5; again makes it 6, and 6 % 6 is 0, the first cell.
  if (again && current.isValid()) ++start;
  for (long long n = 0; n < cells; ++n) {
    const long long at = (start + n) % cells;
    const QModelIndex i = model.index(static_cast<int>(at / cols), static_cast<int>(at % cols));
    if (i.data(Qt::DisplayRole).toString().contains(text, Qt::CaseInsensitive)) return i;
  }
  return std::nullopt;
}

}  // namespace ui
