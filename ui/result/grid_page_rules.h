// ui::GridPageRules: the rules of the grid page template pgfg_pg of the grid page frame, without
// a screen: the title box that shows the grid's tool tip while the grid has the focus, the moves
// a page refuses (nobrc: every move to another cell; nobr: a move to another row), the column
// last left with its selected text (glastcol, which the search buttons use), the deletion mark
// that only Ctrl+T may set when the frame says nomousedelete, and the refresh interval the
// hidden Tb1 gives the frame's cursor adapter on the server.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ui/messages/messages.h"

namespace ui {

inline constexpr std::string_view kMarkWithCtrlT = "Se marcheaza numai cu \"CTRL+T\"";

// glastcol of the page frame.
struct GridLastCol {
  int activecolumn = 0;
  std::string seltext;
};

class GridPageRules {
 public:
  std::string tba_value = "---";  // the title box
  bool nobrc = false;
  bool nobr = false;

  // The title box's text while the grid has the focus: the tip in lower case, in parentheses,
  // after a blank, unless already there; removed again when the grid loses the focus.
  void grid_got_focus(std::string_view tooltip);
  void grid_lost_focus(std::string_view tooltip);

  // Before a move from column `column` (1-based): false when refused. An allowed move records
  // the column and its selected text (nullopt: the control has no selection; the text stays)
  // when the grid has columns and allows cell selection, and clears doqpr_ok.
  bool before_move(int column, bool changes_row, bool has_columns, bool cell_selection,
                   const std::optional<std::string>& selected, GridLastCol& last,
                   bool& doqpr_ok) const;

  // A click on the deletion mark: false (the mark stays) with the message when nomousedelete.
  static bool deletion_mark_click(bool nomousedelete, Messages& messages);

  // Tb1 left with `seconds`: the adapter's timer interval in milliseconds, on the server and
  // after a change by the user only.
  static std::optional<int> refresh_interval(int seconds, bool issqs, bool ich);
};

}  // namespace ui
