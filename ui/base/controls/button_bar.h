// ui::CntnCmd (`cntn_cmd`): a bar of buttons without a border that lays itself out
// (frissit): the buttons, in tab order, stand side by side at the top of the bar, each
// overlapping its left neighbour by one pixel; a disabled button is hidden and takes no room.
// The bar takes the total width and the largest height; with align_right its right edge
// stays where it was, so the bar moves left when it grows and right when it shrinks. Unless
// told to leave it, the bar's anchor is 0 while it changes and restored afterwards. The
// layout rule itself is lay_out_bar(), which needs no screen.
#pragma once

#include <QFrame>
#include <vector>

namespace ui {

struct BarButton {
  int width = 0;
  int height = 0;
  bool enabled = true;
};

struct BarPlace {
  int left = 0;
  int width = 0;
  int height = 0;
};

struct BarLayout {
  std::vector<int> lefts;  // per button, in the order given; -1 for a hidden one
  BarPlace bar;
};

// `buttons` in tab order; `bar` the bar's place before the layout.
BarLayout lay_out_bar(const std::vector<BarButton>& buttons, BarPlace bar, bool align_right);

class CntnCmd : public QFrame {
 public:
  explicit CntnCmd(QWidget* parent = nullptr);

  bool align_right = false;
  // (position among the bar's buttons, tab index), sorted by tab index.
  std::vector<std::pair<int, int>> taborder;
  void taborder_init();
  // Lays the bar out; keep_anchor leaves the bar's anchor alone.
  void frissit(bool keep_anchor = false);
  // To be called once the buttons are added (the construction step of the bar).
  void ready();

 private:
  std::vector<QWidget*> buttons() const;
};

}  // namespace ui
