/*
 * Sets up the work-area model with the form look and a hook masking protected cell text by column
 * and row.
 */
#include "ui/grid/grid_widget/grid_model.h"

#include "ui/grid/grid_widget/protected_columns.h"

namespace grid {

GridModel::GridModel(rt::WorkArea& area, QObject* parent)
    : WorkAreaModel(area, parent, Look::Form) {
  protect = [](const ModelColumn& c, bool current_row, std::string text) {
    return protected_cell_text(c.masked, !c.restricted, current_row, text);
  };
}

}  // namespace grid
