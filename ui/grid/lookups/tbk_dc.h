// grid::TbkDc (`TBK_DC`): the lookup text box of a transaction form set that filters its
// lookup instead of only searching it.
// - Right click: an empty value becomes empty text; the lookup form (`kform`) gets the box's
//   `mode` and trimmed value, and its grid's column of the box's field (`fld`, else the part
//   of the control source after the point) gets the quick filter of the mode: 0 none, 1
//   contains ("%%"), 2 begins with ("_%"), 3 ends with ("%_"); a grid without columns is
//   built first. Then the lookup box's own right click opens the lookup.
// - Double click: unless the box is read-only, its value becomes the blank of its type and
//   the window is marked changed.
#pragma once

#include <string>

#include "ui/grid/lookups/lookup_box.h"

namespace grid {

class TbkDc : public Tbk {
 public:
  explicit TbkDc(QWidget* parent = nullptr);

  int mode = 1;     // the filter kind (0 to 3)
  std::string fld;  // the field filtered; empty: the control source's field
  int32_t rn = 0;   // the record handed back
  std::string ali;  // the alias the box works on

  // The quick filter step of the right click (without opening the lookup).
  void filter_lookup();
  void dc_right_click();
  void dc_dblclick();

 protected:
  void contextMenuEvent(QContextMenuEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
};

}  // namespace grid
