/*
 * Computes window limits, edge snaps, button rows and anchored positions from numbers passed in,
 * without touching a window. snap_side chooses the edge, and left_half or right_half then gives
 * the rectangle for it.
 */
#include "ui/base/forms/form_geometry.h"

#include <algorithm>

namespace ui {

SizeLimits size_limits(Size d, int min_proc, int max_proc) {
  // 100LL makes the product 64-bit, and the division drops the fraction: 299 at -20 % is 239.2, so
  // 239.
  auto scaled = [](int v, int percent) { return static_cast<int>(v * (100LL + percent) / 100); };
  return {{scaled(d.width, -min_proc), scaled(d.height, -min_proc)},
          {scaled(d.width, max_proc), scaled(d.height, max_proc)}};
}

Snap snap_side(const SnapState& s) {
  if (!s.normal || !s.sizable || !s.visible || !s.pointer_over || s.moving) return Snap::None;
  if (s.left + s.pointer_x <= 0) return Snap::Left;
  // The pointer's place plus both frame widths must reach the screen width: 900 + 8 + 92 = 1000
  // snaps, with 91 it does not.
  if (s.left + 2 * s.frame + s.pointer_x >= s.screen_width) return Snap::Right;
  return Snap::None;
}

Rect left_half(const SnapMetrics& m) {
  return {0, 0, m.screen_width / 2 - 2 * m.frame, m.main_window_height};
}

Rect right_half(const SnapMetrics& m, int present_height) {
  Rect r;
  r.top = 0;
  r.width = m.screen_width / 2 - 2 * m.frame;
  r.left = m.screen_width - r.width - 2 * m.frame - m.vscroll_width;
  r.height = std::min(present_height, m.screen_height - 2 * m.frame - m.hscroll_height);
  return r;
}

std::vector<int> spread_buttons(const std::vector<int>& widths, int row_width) {
  int total = 0;
  for (int w : widths) total += w;
  int n = static_cast<int>(widths.size());
  // n + 1 gaps also keep the divisor above zero for an empty row. Widths 100 and 50 in 200 leave
  // 50, so each gap is 16 and the 2 pixels over stay at the right.
  int gap = std::max(0, row_width - total) / (n + 1);
  std::vector<int> lefts;
  int before = 0;
  for (int i = 0; i < n; ++i) {
    lefts.push_back((i + 1) * gap + before);
    before += widths[i];
  }
  return lefts;
}

}  // namespace ui

namespace ui {

Rect anchored(int anchor, Rect r, Size base, Size now) {
  int dw = now.width - base.width;
  int dh = now.height - base.height;
  bool l = anchor & kAnchorLeft, rt = anchor & kAnchorRight;
  bool t = anchor & kAnchorTop, b = anchor & kAnchorBottom;
  if (rt && l) {
    r.width += dw;
  } else if (rt) {
    r.left += dw;
  }
  if (b && t) {
    r.height += dh;
  } else if (b) {
    r.top += dh;
  }
  return r;
}

}  // namespace ui
