// ui::table_find: the find of the table window: the next cell, row by row and left to right,
// whose shown text contains `text` (case ignored). A new search starts at the current cell, a
// search again just after it; past the last cell it goes on from the first, up to where it
// started. Nothing is found for an empty text.
#pragma once

#include <QAbstractItemModel>
#include <QString>
#include <optional>

namespace ui {

std::optional<QModelIndex> table_find(const QAbstractItemModel& model, const QString& text,
                                      const QModelIndex& current, bool again);

}  // namespace ui
