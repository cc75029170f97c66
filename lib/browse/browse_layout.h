// What a browse window (`FRMGW2` / `WBR1`) declares and where it stands, from its properties.
//
// browse_columns: one column per entry of the field list, in order (blank entries skipped);
// without a field list every field of the alias in its order, less those of the leave-out
// list. An entry "alias.field" takes the alias before the first point and the field and
// caption after it; a plain entry is field and caption, on the window's alias (empty alias).
// Width 50. A column is writable when its field is in valid_list, and goes into the
// highlighted, editable and spinner collections when its caption is in hlght_list, valid_list
// or spn_list. Every list test is a case-free comma-list membership (isin).
//
// dompoz: the window's top-left near the point (mrow, mcol): below the point (45 pixels
// lower) when the point is in the upper half of the screen, else above it, never above the
// screen's top; centred on mcol, kept inside the screen's width.
//
// fgws_place: where the next window of a window set goes: `offs` pixels right of and below
// the last one; at the left edge (0) when its right edge would come within 45 pixels of the
// screen's width, at the top (0) when its bottom would come within 40 pixels of its height.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "lib/browse/browse_options.h"

namespace lib {

struct BrowseColumn {
  std::string alias;  // empty: the window's alias
  std::string field;
  std::string caption;
  int width = 50;
  bool writable = false;
  bool hlght = false;    // in hlght_list: back colour hlght_color
  bool valid = false;    // in valid_list: back colour valid_color, writable at set-up
  bool spinner = false;  // in spn_list
};

// The field list the window shows: fld_list, or the alias's fields less leave_out.
std::string browse_field_list(const BrowseProps& props, const std::vector<std::string>& fields);

std::vector<BrowseColumn> browse_columns(const BrowseProps& props);

struct WindowPlace {
  int top = 0;
  int left = 0;
};
WindowPlace dompoz(int mrow, int mcol, int width, int height, int screen_width, int screen_height);

WindowPlace fgws_place(WindowPlace last, int width, int height, int offs, int screen_width,
                       int screen_height);

}  // namespace lib
