// Fitting a grid window to its content (no widgets here):
// - fit_height: row height h = 1.2 x the font's text height; the content is (rows the source
//   offers + 2) x h in the row view, (columns + 2) x h in the field-per-line view. Forced, the
//   height is the larger of 4 title heights and title + content; otherwise the larger of
//   title + content and the current height. Then 9 more with a horizontal scroll bar, plus
//   the total band and one row, but never lower than 55 pixels above the screen's bottom.
// - fit_width: the larger of the columns' widths + 34 (+ 20 with the deletion mark) and the
//   title's width ((characters + 2) x average character width x 1.3 + the right bar) + 5,
//   at most the screen's width - 5.
#pragma once

#include <string_view>

namespace rt {
class Session;
}

namespace grid {

// The rows an alias shows under its filter and its order (the distinct keys of a unique tag),
// for sizing: the record pointer stays; 10 when it is not open. With `at_most` the count stops
// there (a window that fits its rows needs to know no more than a screen's worth of them, and a
// table of a million rows is then not walked to the end); 0 counts every row.
int rows_shown(rt::Session& session, std::string_view alias, int at_most = 0);

struct HeightFit {
  int text_height = 0;
  int title_height = 0;
  int current_height = 0;
  int rows = 0;     // rows the source offers
  int columns = 0;  // for the field-per-line view
  bool row_view = true;
  bool hscroll = false;
  int total_band_height = 0;
  int screen_height = 0;
  int top = 0;  // the window's top on the screen
  bool forced = false;
};
int fit_height(const HeightFit& in);

struct WidthFit {
  int columns_width = 0;
  bool delete_mark = false;
  int title_chars = 0;
  int average_char_width = 0;
  int right_bar_width = 0;
  int screen_width = 0;
};
int fit_width(const WidthFit& in);

}  // namespace grid
