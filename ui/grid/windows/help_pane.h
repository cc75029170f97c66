// The geometry rules of the grid window's help pane (frmgw), without a screen: how high the
// pane opens for a help text, and how the drag bar moves the split between two stacked
// controls (`dbl_resize`).
#pragma once

#include <optional>
#include <string_view>

namespace grid {

// help_height for a text: the number of lines the text takes when wrapped at the window's
// width in average characters, times the character height times 1.4, and at most a quarter
// of the grid's height.
int help_pane_height(std::string_view text, int window_width, double average_char_width,
                     int char_height, int grid_height);

// After a maximise or restore: the larger of 80 pixels and 40 % of the grid's height.
int maximized_help_height(int grid_height);

// A control's vertical extent.
struct Span {
  int top = 0;
  int height = 0;
  int bottom() const { return top + height; }
};

struct Split {
  Span upper, bar, lower;
};

// dbl_resize: the bar at `top`, the upper control ending at the bar, the lower starting right
// under it and keeping its bottom edge (no height below 0). Nothing (nullopt) unless `top`
// lies between the upper control's top plus `above` and the lower's bottom minus `below`.
std::optional<Split> split_at(Span upper, Span lower, int bar_height, int top, int above,
                              int below);

}  // namespace grid
