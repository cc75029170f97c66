// ui::Ctrlg (`ctrlg`): the text search of a grid column (Ctrl+F starts one, Ctrl+G repeats the
// last). It finds, from the current row of the grid's source in its order and under its
// filter, the next row whose column value (turned into text, blanks at both ends removed)
// contains `expr` (blanks at both ends ignored), or holds it as a whole blank-separated word
// with `wholeword`, in lower case with `ignorecase`; with `wraparound` it goes on from the
// first row up to the row it started from.
//
// A current row that matches is passed over first, so a repeated search moves on to the
// next match. The result:
//   Found        the pointer stands on the row found;
//   NotFound     "Expresie negasita.." shows for 1 second and the pointer is back where the
//                search started;
//   Interrupted  Esc (escape_pressed) ended the scan: not a find, no message, the pointer is
//                back where it started;
//   Empty        an empty text: nothing is searched, nothing shown.
// The selected work area is the same afterwards. With `thermo` a thermometer "Cautare ..."
// over the source's rows shows once the scan has run `thrmdelay` seconds.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/base/error.h"
#include "runtime/session/work_area.h"
#include "ui/base/timing/time_source.h"

namespace lib {
class Messages;
}  // namespace lib

namespace ui {

class Grd;
class Thermo;

class Ctrlg {
 public:
  enum class Outcome { Empty, Found, NotFound, Interrupted };

  explicit Ctrlg(lib::Messages& messages, TimeSource& time = system_time());
  ~Ctrlg();

  std::string expr;
  bool ignorecase = true;
  bool wraparound = true;
  bool wholeword = false;
  std::string cautain;  // the search window's label: the column's caption and ":"
  bool thermo = false;
  double thrmdelay = 2;
  bool desktop = false, center = false;  // placement wishes of the search window; no effect

  // Asked once per row scanned; true ends the scan. Unset, Esc pressed meanwhile counts.
  std::function<bool()> escape_pressed;

  // The scan over `source` by the column's control source (a field or an expression).
  rt::Result<Outcome> find(rt::WorkArea& source, std::string_view control_source);
  // search(column): find over the grid's source and column; when found the grid shows the
  // row with the text found selected in the cell; the focus goes to the column.
  rt::Result<Outcome> search(Grd& grid, int column);

  void showait();
  void endwait();

  // The thermometer of the last scan, while it lives (for tests).
  const Thermo* thermometer() const { return thermo_.get(); }

  // woccu: the position (1 for the first) of the first word of `text` that equals `word`
  // exactly, words being separated by any of `delimiters`; 0 when none does, and when `word`
  // is itself several words. Punctuation belongs to the word it touches.
  static int woccu(std::string_view word, std::string_view text, std::string_view delimiters = " ");

  // Where the found text is selected in a cell's displayed text: from the first
  // case-insensitive occurrence of the search text (the start when absent), for its length.
  static std::pair<int, int> selection(std::string_view shown, std::string_view text,
                                       rt::CodePage page);

 private:
  lib::Messages& messages_;
  TimeSource& time_;
  std::unique_ptr<Thermo> thermo_;
};

}  // namespace ui
