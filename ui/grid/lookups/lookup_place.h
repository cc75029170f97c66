// grid::lookup_place: where a lookup form opens under its lookup text box, without a screen.
//
// All positions are in the coordinates the lookup form is moved in. The lookup is centred
// under the box (the box's own left and width, the offsets of its containers and page frames
// already in `box`), moved left so that it ends at the screen's right edge, and never left of
// 0; a full-width lookup (sized at its creation) starts at 0. Its top is the base (the host form's
// top) plus the box's top and height plus the title allowance `hth`. For a box in a grid column the
// vertical offset is the smaller of the host form's bottom and three quarters of the screen height;
// with a desktop host form that reaches below those three quarters the host form becomes
// shorter by the overlap (not below min_height), and the base is 0 when, besides, the lookup
// does not float and the host form lies wholly left of the main window. A full-height lookup
// reaches 5 pixels above the screen's bottom.
#pragma once

#include <QRect>
#include <optional>

namespace grid {

struct LookupPlaceInput {
  QRect screen;  // the available screen
  QRect host;    // the host form: left, top, width, height
  QPoint box;    // the box's left and top in the host form (offsets added)
  QSize box_size;
  QSize lookup;  // the lookup form's size
  bool fullwidth = false;
  bool fullheight = false;
  int hth = 5;                 // Tbk::hth for the host form's title bar
  bool in_grid = false;        // the box stands in a grid column
  bool host_floats = false;    // the host form floats on the desktop
  bool lookup_floats = false;  // the lookup form floats on the desktop
  int main_left = 0;           // the main window's left
  int min_height = 40;         // the platform's minimum window height
};

struct LookupPlace {
  QRect lookup;
  std::optional<int> host_height;  // the host form's new height, when it must shrink
};

LookupPlace lookup_place(const LookupPlaceInput& in);

}  // namespace grid
