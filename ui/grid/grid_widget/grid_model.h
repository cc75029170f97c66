// grid::GridModel: the work-area model (ui::WorkAreaModel, where its rows, cells and edits are
// described) in the look of the grid forms: headers as the form sets them, the deletion mark
// a black row header, and protected columns masked as the forms mask them.
#pragma once

#include "ui/base/work_areas/work_area_model.h"

namespace grid {

using ModelColumn = ui::ModelColumn;

class GridModel : public ui::WorkAreaModel {
 public:
  explicit GridModel(rt::WorkArea& area, QObject* parent = nullptr);
};

}  // namespace grid
