// The option text of a browse window (`WBR1` and its variants) and the properties it may set.
//
// The text is split at "|"; each part, in order:
// - "(a,b,c)": the field list (the text up to ")");
// - "[a,b]": the fields to leave out when there is no field list (the text up to "]");
// - "<,a,>": the editable columns, `valid_list` (the text up to ">");
// - ".<property>=<literal>" (or "fld_list=<literal>"): sets one of the properties below. The
//   literal is a logical (.t. .f. .y. .n.), a number, rgb(r,g,b) of three whole numbers
//   0..255, or a quoted text ('..', ".." or [..]); it is read, never run. A later part overrides an
//   earlier one.
// Anything else (an unknown property, a value that is not a literal, a literal of the wrong
// type, an unclosed list) refuses the whole text with a Romanian message naming the part; the
// properties are then as they were before the call. Blank parts are skipped.
//
// Colours are RGB numbers (red in the lowest byte, as RGB() gives them); the colour
// expressions (dfc, dfb, dfi, row_hlghtcolor) are expression texts the grid evaluates.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/base/error.h"

namespace lib {

// The platform's number for an assignment to a property the object does not have.
inline constexpr int kBrowsePropertyNotFound = 1734;

constexpr int64_t browse_rgb(int r, int g, int b) { return r + g * 256 + b * 65536; }

struct BrowseProps {
  // FRMGW2
  std::string fld_list;    // comma list of the columns; "alias.field" takes another alias's
  std::string valid_list;  // editable columns
  std::string hlght_list;  // highlighted columns
  std::string spn_list;    // numeric columns with a spinner
  int64_t hlght_color = browse_rgb(242, 242, 242);
  int64_t valid_color = browse_rgb(232, 232, 232);
  bool mpoz = false;  // place the window near (mrow, mcol), screen pixels
  int64_t mrow = 0;
  int64_t mcol = 0;
  // WBR1
  bool fullwidth = true;
  bool userfont = true;
  std::string dfc, dfb, dfi;  // dynamic fore colour, bold, italic of every column
  std::string title;          // title box text; empty: the alias
  bool nrg_readwh = false;
  std::string nrg_dbc;
  // WBR5
  bool row_hlght = true;
  std::string row_hlghtcolor = "rgb(252,252,252)";
  std::string upper_list;  // columns whose input is forced to upper case
  // The grid form's own (WBROW changes their defaults).
  bool shrink = false;
  bool doshrink_autofit = false;
  bool centered = false;
  bool inv_warning = true;
  // Not a property: the "[...]" part.
  std::string leave_out;
};

// Applies the option text to `props`; on an error `props` is left unchanged.
rt::Status apply_browse_options(std::string_view options, BrowseProps& props);

}  // namespace lib
