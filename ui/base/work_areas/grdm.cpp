/*
 * Fills the grid with one column over a given area, and hands a right click to on_rightclick when
 * it is set, else to the base grid.
 */
#include "ui/base/work_areas/grdm.h"

#include <QContextMenuEvent>

namespace ui {

Grdm::Grdm(QWidget* parent) : Grd(parent) { setObjectName("grdm"); }

rt::Status Grdm::set_column(rt::WorkArea& area, const std::string& control_source) {
  set_source(area);
  GridColumn c;
  c.caption = "Header1";
  c.source = control_source;
  return add_column(std::move(c));
}

void Grdm::contextMenuEvent(QContextMenuEvent* e) {
  if (on_rightclick) {
    on_rightclick();
    e->accept();
    return;
  }
  Grd::contextMenuEvent(e);
}

}  // namespace ui
