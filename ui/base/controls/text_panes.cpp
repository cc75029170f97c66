/*
 * Turns plain sizes and cursor positions into pane geometry and key decisions, keeping no state,
 * so a window or edit box can ask and then act itself.
 */
#include "ui/base/controls/text_panes.h"

namespace ui {
namespace {

constexpr int kMargin = 30;  // the title and the buttons
constexpr int kGap = 10;

}  // namespace

PaneLayout text_panes(int window_height, int text_top, bool help_visible) {
  PaneLayout l{};
  l.text_top = text_top;
  l.help_visible = help_visible;
  if (help_visible) {
    // A window height of 400 gives each pane 180 and puts the help pane 190 below text_top.
    l.text_height = (window_height - kMargin - kGap) / 2;
    l.help_height = l.text_height;
  } else {
    l.text_height = window_height - kMargin;
    l.help_height = 4;
  }
  l.help_top = text_top + l.text_height + kGap;
  return l;
}

int edb1_chars_per_line(int box_width, double average_char_width) {
  // Avoids a division by zero when no character width is known.
  if (average_char_width <= 0) return box_width;
  return static_cast<int>(box_width / (average_char_width * 1.37));
}

Edb1Key edb1_key(KeyName key, bool modifiers, int position, bool has_selection, int trimmed_length,
                 int chars_per_line) {
  switch (key) {
    case KeyName::Enter:
      return modifiers ? Edb1Key::Own : Edb1Key::EnterNext;
    case KeyName::Right:
      return has_selection ? Edb1Key::Deselect : Edb1Key::Own;
    case KeyName::Up:
      return position <= chars_per_line ? Edb1Key::UpThenPrevious : Edb1Key::Own;
    case KeyName::Down:
      // With 120 characters and 40 per line, positions from 81 on count as the last line.
      return position > trimmed_length - chars_per_line ? Edb1Key::DownThenNext : Edb1Key::Own;
    case KeyName::Other:
      break;
  }
  return Edb1Key::Own;
}

}  // namespace ui
