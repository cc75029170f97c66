// ui::Grdm (`grdm`): a grid of one column (header "Header1") whose cell hands a right click on
// to the grid's own right click (on_rightclick).
#pragma once

#include <functional>

#include "ui/base/work_areas/grd.h"

namespace ui {

class Grdm : public Grd {
 public:
  explicit Grdm(QWidget* parent = nullptr);
  // Binds the grid to the area with its one column over `control_source`.
  rt::Status set_column(rt::WorkArea& area, const std::string& control_source);
  std::function<void()> on_rightclick;

 protected:
  void contextMenuEvent(QContextMenuEvent* e) override;
};

}  // namespace ui
