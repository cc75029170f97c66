// grid::CntnTbs (`CNTN_TBS`): a strip of total boxes (ui::Tbs) that share the container's
// width, one per TBSI item (control source, description shown as tool tip and status text,
// text colour). The first box keeps its left edge, the last its right edge, the others move
// in proportion (layout_helpers.h); adjust() fits the strip between a left and a right
// control of its parent and anchors it at the left, right and bottom edges.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/base/controls/cntn.h"

namespace ui {
class Tbs;
}

namespace grid {

// TBSI: what one total box shows.
struct Tbsi {
  std::string cs;
  std::string descr;
  int64_t fcolor = 128 + 128 * 256 + 128 * 65536;
};

class CntnTbs : public ui::Cntn {
 public:
  // `items` must hold at least one item.
  CntnTbs(const std::vector<Tbsi>& items, int width, QWidget* parent = nullptr);

  int count() const { return static_cast<int>(boxes_.size()); }
  ui::Tbs& tbs(int i) { return *boxes_.at(static_cast<size_t>(i - 1)); }  // 1 for the first
  int anchor = 0;
  int anchor_ = 14;
  // The anchor each box takes when the strip is in place.
  int box_anchor_(int i) const { return anchors_.at(static_cast<size_t>(i - 1)); }

  // Puts the strip at the left object's top, after it by `left_offset`, as wide as the
  // parent leaves before the right object; the parent's anchors are saved, cleared and put
  // back around the move when the parent is a base form.
  void adjust(QWidget& left_object, QWidget& right_object, int left_offset, int right_offset);
  // xanchor_: each box gets its anchor_.
  void xanchor_();

 private:
  std::vector<ui::Tbs*> boxes_;
  std::vector<int> anchors_;
};

}  // namespace grid
