/*
 * Computes the heights and the split of the help pane from plain numbers. One function sizes the
 * pane to its text, one gives the height after a maximise or restore, and split_at() places the
 * drag bar between two stacked controls.
 */
#include "ui/grid/windows/help_pane.h"

#include <algorithm>
#include <cmath>

namespace grid {

int help_pane_height(std::string_view text, int window_width, double average_char_width,
                     int char_height, int grid_height) {
  // Both lower limits of 1 keep the divisions valid for a zero character width or a very narrow
  // window.
  const int per_line =
      std::max(1, static_cast<int>(window_width / std::max(1.0, average_char_width)));
  int lines = 0;
  size_t start = 0;
  // With <= an empty text counts as one line, and a final newline adds one more.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Rounds up: 25 characters at 10 per line give (25 + 9) / 10 = 3. An empty line still takes
    // one.
    lines += std::max<int>(1, static_cast<int>((line.size() + per_line - 1) / per_line));
    start = end + 1;
  }
  const int wanted = static_cast<int>(std::lround(lines * char_height * 1.4));
  // Three lines of height 16 want 67 pixels (67.2 rounded), but a grid 200 high caps that at 50.
  return std::min(wanted, grid_height / 4);
}

int maximized_help_height(int grid_height) {
  return std::max(80, static_cast<int>(grid_height * 0.4));
}

std::optional<Split> split_at(Span upper, Span lower, int bar_height, int top, int above,
                              int below) {
  // Both limits are allowed positions. With the upper control from 0, the lower ending at 200,
  // above 20 and below 30, the bar may stand from 20 to 170.
  if (top < upper.top + above || top > lower.bottom() - below) return std::nullopt;
  Split s;
  s.bar = {top, bar_height};
  s.upper = {upper.top, std::max(0, top - upper.top)};
  const int lower_top = top + bar_height;
  // A bar higher than the space left under top would give a negative height, so it stops at 0.
  s.lower = {lower_top, std::max(0, lower.bottom() - lower_top)};
  return s;
}

}  // namespace grid
