// The rules of the read-only text window (frmtxt) and of the line-wise edit box (edb1) that
// need no screen.
//
// text_panes: with the help pane shown, the text pane and the help pane each take half of
// (window height - 30 - 10); hidden, the text pane takes window height - 30 and the help pane
// a height of 4. The help pane stands 10 below the text pane.
//
// edb1_key: an edit box used as a multi-line field, with characters per line = box width /
// (average character width x 1.37): Enter without modifiers keeps the value (no line break is
// stored) and goes to the next control with the cursor at the start; Right with a selection
// only removes the selection; Up within the first line (position <= characters per line)
// moves up and then to the previous control; Down within the last line (position > trimmed
// length - characters per line) moves down and then to the next control; any other key is
// the box's own.
#pragma once

namespace ui {

struct PaneLayout {
  int text_top, text_height;
  int help_top, help_height;
  bool help_visible;
};

PaneLayout text_panes(int window_height, int text_top, bool help_visible);

enum class Edb1Key { Own, EnterNext, Deselect, UpThenPrevious, DownThenNext };

enum class KeyName { Enter, Right, Up, Down, Other };

int edb1_chars_per_line(int box_width, double average_char_width);
Edb1Key edb1_key(KeyName key, bool modifiers, int position, bool has_selection, int trimmed_length,
                 int chars_per_line);

}  // namespace ui
