// ui::Cedb2 (`cedb2`): a captioned memo box whose caption row carries the two optional small
// buttons: the filter check box chkf (filtericon) and the "next" button cmds (nexticon), both
// hidden at first. The caption box is as wide as the box less the shown buttons' widths plus 2
// (never wider than the box); chkf stands right after it (one pixel to the left when cmds is
// hidden) and cmds at the right edge; the edit box fills the box under the caption row.
#pragma once

#include "ui/base/controls/cedb.h"

namespace ui {

class Cedb2 : public Cedb {
 public:
  explicit Cedb2(QWidget* parent = nullptr);

  void set_filtericon(bool on);
  void set_nexticon(bool on);
  // Places the members for the present width and shown buttons.
  void relayout();

 protected:
  void resizeEvent(QResizeEvent* e) override;
};

}  // namespace ui
