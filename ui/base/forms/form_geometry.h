// The sizes and positions a base form computes: its size limits around its designed size,
// the edge snap of a sizable window dragged against the left or right screen edge, and the
// even spacing of a button row. Plain arithmetic in pixels, so that a test checks it without
// a screen.
#pragma once

#include <vector>

namespace ui {

struct Size {
  int width = 0;
  int height = 0;
  bool operator==(const Size&) const = default;
};

struct Rect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool operator==(const Rect&) const = default;
};

struct SizeLimits {
  Size minimum;
  Size maximum;
  bool operator==(const SizeLimits&) const = default;
};

// dimlimit: the window may shrink by min_proc % and grow by max_proc % of its present size.
SizeLimits size_limits(Size designed, int min_proc = 20, int max_proc = 75);

enum class Snap { None, Left, Right };

// What the windowing layer tells the snap about the window and the screen.
struct SnapState {
  bool normal = true;   // not minimised or maximised
  bool sizable = true;  // has a sizable border
  bool visible = true;
  bool pointer_over = true;
  bool moving = false;   // a snap is moving the window right now
  int left = 0;          // window left on the screen
  int pointer_x = 0;     // pointer position inside the window
  int frame = 4;         // width of a sizable frame (B)
  int screen_width = 0;  // S
};

// Which half the moved window snaps to, if any.
Snap snap_side(const SnapState& s);

struct SnapMetrics {
  int screen_width = 0;
  int screen_height = 0;       // available height
  int frame = 4;               // B
  int main_window_height = 0;  // the height the left snap takes
  int vscroll_width = 0;       // when the window shows a vertical scroll bar, else 0
  int hscroll_height = 0;      // when the window shows a horizontal scroll bar, else 0
};

// toleftside: the left half at the top, the main window's height.
Rect left_half(const SnapMetrics& m);
// torightside: the right half at the top, keeping the window's height when it fits.
Rect right_half(const SnapMetrics& m, int present_height);

// changew: lefts of buttons of the given widths spread over a row `row_width` wide with equal
// gaps before, between and after them.
std::vector<int> spread_buttons(const std::vector<int>& widths, int row_width);

}  // namespace ui

namespace ui {

// Anchor bits of a control, as the platform numbers them: the edges kept at their distance
// from the same edge of the container.
inline constexpr int kAnchorTop = 1;
inline constexpr int kAnchorLeft = 2;
inline constexpr int kAnchorBottom = 4;
inline constexpr int kAnchorRight = 8;

// Where an anchored control goes when its container grows from `base` to `now`: an edge that
// is anchored keeps its distance from that container edge; a control anchored on both edges of
// a direction stretches; one anchored on neither stays where it is.
Rect anchored(int anchor, Rect at_base, Size base, Size now);

}  // namespace ui
