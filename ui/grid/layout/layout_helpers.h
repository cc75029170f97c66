// The geometry of the layout helpers of the lookup-grid forms, without a screen:
// - EDBX: a row of expanding edit boxes for the long text fields of a grid's cursor, under
//   the grid (or under the help box), taking their height from it;
// - CNTN_TBS: a strip of total boxes sharing a container's width, anchored so that the first
//   keeps its left edge, the last its right edge and the others move in proportion.
// Anchoring codes are sums of 1 top, 2 left, 4 bottom, 8 right edge kept at its distance;
// 16, 32, 64, 128 the same edges moved in proportion.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/base/forms/form_geometry.h"

namespace grid {

// dwidth: with `w_list` empty no widths (the boxes share the grid equally); otherwise each
// percentage of the comma list gives width * p / 100, in order, and the boxes beyond the list
// share the rest equally. A list longer than the boxes gives only `count` widths.
std::vector<int> edbx_widths(int width, std::string_view w_list, int count);

// The height setlayout gives the boxes: `exh`, else the larger of 18 and `exhp` percent of the
// grid's height, rounded; in relvo mode 70 percent of the visible caption box's height more.
int edbx_height(int exh, int exhp, int grid_height, bool relvo, bool tb1_visible, int tb1_height);

// What setlayout moves. `help` is the help edit box; `has_help` the form has help_visible,
// `help_visible` its value.
struct EdbxLayout {
  ui::Rect grid;
  ui::Rect help;
  bool has_help = false;
  bool help_visible = false;
  ui::Rect shpsep;
  int cmdnrg_top = 0;
  bool relvo = false;
  std::vector<ui::Rect> boxes;  // out
};
// Places `count` boxes of height `height` with `widths` (empty: equal shares of the grid).
void edbx_setlayout(EdbxLayout& l, int height, const std::vector<int>& widths, int count);

// A box of the strip: its place inside the container and its anchor while in place.
struct TbsBox {
  int left = 0;
  int width = 0;
  int anchor_ = 0;
};
// CNTN_TBS.Init: `count` boxes (at least one) sharing `width`.
std::vector<TbsBox> cntn_tbs_boxes(int count, int width);

// CNTN_TBS.adjust: the container's place between a left and a right object of its parent.
ui::Rect cntn_tbs_place(int parent_width, const ui::Rect& left_object, int right_object_width,
                        int left_offset, int right_offset, int height);

// A box of EDBX is read-only unless its caption begins with "_".
bool edbx_readonly(std::string_view caption);

// A field of the current query as the companion program's field table describes it.
struct QueryField {
  std::string name;   // "fismat.denu"
  std::string alias;  // the column's name in the result, may be empty
  char type = 'C';
  int width = 0;
};
// A box EDBX.fill makes: its caption and its control source.
struct EdbxBox {
  std::string caption;
  std::string cs;
};
// The boxes for the query's long fields, in the order given: memo fields and character
// fields wider than `cw`, unless the trimmed lower-case alias or the name's extension (the
// part after its point) is in `loop_list`. The caption is the alias, else the name without
// the text up to its first point; the control source `ali` + "." + caption.
std::vector<EdbxBox> edbx_boxes(const std::vector<QueryField>& fields, std::string_view ali,
                                std::string_view loop_list, int cw = 40);

}  // namespace grid
