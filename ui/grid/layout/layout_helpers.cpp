/*
 * Works out geometry and field choice for edit boxes under a grid and for a row of tab boxes, with
 * plain arithmetic and no widgets. edbx_boxes picks the fields that need a box, edbx_widths and
 * edbx_height give sizes in the form edbx_setlayout takes, and edbx_setlayout changes the caller's
 * layout in place. The other functions return their results and share no state.
 */
#include "ui/grid/layout/layout_helpers.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "lib/collections/list_procs.h"
#include "runtime/value/ascii.h"

namespace grid {

namespace {

// Strips spaces alone; tabs stay.
std::string trimmed(std::string_view s) {
  const size_t b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  return std::string(s.substr(b, s.find_last_not_of(' ') - b + 1));
}

}  // namespace

std::vector<int> edbx_widths(int width, std::string_view w_list, int count) {
  std::vector<int> out;
  // A list of nothing but commas and blanks gives no widths at all, which edbx_setlayout answers
  // with equal shares.
  if (w_list.find_first_not_of(", ") == std::string_view::npos || count <= 0) return out;
  size_t start = 0;
  while (start <= w_list.size() && static_cast<int>(out.size()) < count) {
    size_t end = w_list.find(',', start);
    if (end == std::string_view::npos) end = w_list.size();
    const std::string item(w_list.substr(start, end - start));
    start = end + 1;
    // An empty item is dropped rather than read as 0, so "25,,30" lists two widths.
    if (item.find_first_not_of(' ') == std::string::npos) continue;
    const double p = std::strtod(item.c_str(), nullptr);
    out.push_back(static_cast<int>(std::lround(width * p / 100.0)));
  }
  const int listed = static_cast<int>(out.size());
  if (listed < count) {
    int used = 0;
    for (int w : out) used += w;
    // Width 400 with "25,30" for four boxes gives 100 and 120, then (400 - 220) / 2 = 90 for each
    // of the other two. A list above 100 percent makes the share negative, and it is raised to 0.
    const int share = (width - used) / (count - listed);
    out.resize(static_cast<size_t>(count), std::max(0, share));
  }
  return out;
}

int edbx_height(int exh, int exhp, int grid_height, bool relvo, bool tb1_visible, int tb1_height) {
  // A fixed height wins. Otherwise 5 percent of 300 is 15, raised to the minimum of 18.
  int h = exh > 0 ? exh : std::max(18, static_cast<int>(std::lround(grid_height * exhp / 100.0)));
  if (relvo && tb1_visible) h += static_cast<int>(std::lround(tb1_height * 0.7));
  return h;
}

void edbx_setlayout(EdbxLayout& l, int height, const std::vector<int>& widths, int count) {
  l.boxes.clear();
  if (count <= 0) return;
  const bool help_gives = l.has_help && l.help_visible;
  // A reference, so the next line shrinks the visible help area or the grid itself. Calling again
  // on the same layout takes the height off once more.
  ui::Rect& giver = help_gives ? l.help : l.grid;
  giver.height = std::max(0, giver.height - height);
  if (l.relvo) l.cmdnrg_top = std::max(0, l.cmdnrg_top - height);
  const int top = giver.top + giver.height + 1;
  int left = l.grid.left;
  const int share = l.grid.width / count;
  for (int i = 0; i < count; ++i) {
    const bool listed = static_cast<size_t>(i) < widths.size();
    const int w = listed ? widths[static_cast<size_t>(i)] : share;
    // Listed widths run on from the left with a gap of 1; equal shares start at multiples of the
    // share, without one.
    l.boxes.push_back({widths.empty() ? l.grid.left + i * share : left, top, w, height});
    left += w + 1;
  }
  // A hidden help area gave no height, so it and its separator move up to the bottom of the
  // shortened grid.
  if (l.has_help && !l.help_visible) {
    l.shpsep.top = l.grid.top + l.grid.height;
    l.help.top = l.shpsep.top + l.shpsep.height;
  }
}

std::vector<TbsBox> cntn_tbs_boxes(int count, int width) {
  std::vector<TbsBox> out;
  if (count <= 0) return out;
  // Width 100 for three boxes gives a share of 33: they start at 0, 33 and 66, each 32 wide.
  const int share = width / count;
  for (int i = 0; i < count; ++i) {
    TbsBox b;
    b.left = i * share;
    b.width = std::max(0, share - 1);
    // Tested first, so a single box takes this value and not the last one's.
    if (i == 0) {
      b.anchor_ = 134;
    } else if (i == count - 1) {
      b.anchor_ = 44;
    } else {
      b.anchor_ = 164;
    }
    out.push_back(b);
  }
  return out;
}

ui::Rect cntn_tbs_place(int parent_width, const ui::Rect& left_object, int right_object_width,
                        int left_offset, int right_offset, int height) {
  ui::Rect r;
  r.top = left_object.top;
  r.left = left_object.width + left_offset;
  // Parent 500, right object 50, offsets 10 left and 5 right, left object 100: 500 - 50 - 10 - 100
  // - 10 = 330.
  r.width = std::max(
      0, parent_width - right_object_width - 2 * right_offset - left_object.width - left_offset);
  r.height = height;
  return r;
}

// Only a caption beginning with "_" makes the box editable; an empty one is read-only.
bool edbx_readonly(std::string_view caption) { return caption.empty() || caption.front() != '_'; }

std::vector<EdbxBox> edbx_boxes(const std::vector<QueryField>& fields, std::string_view ali,
                                std::string_view loop_list, int cw) {
  std::vector<EdbxBox> out;
  for (const QueryField& f : fields) {
    const std::string alias = rt::ascii_lower(trimmed(f.alias));
    const size_t dot = f.name.find('.');
    const std::string extension = rt::ascii_lower(trimmed(
        dot == std::string::npos ? std::string_view() : std::string_view(f.name).substr(dot + 1)));
    // Either name in the list excludes the field; empty names are not looked up.
    if ((!alias.empty() && lib::isin(alias, loop_list)) ||
        (!extension.empty() && lib::isin(extension, loop_list)))
      continue;
    const char t = static_cast<char>(std::toupper(static_cast<unsigned char>(f.type)));
    // Type M qualifies at any width, type C only when wider than cw.
    if (t != 'M' && !(t == 'C' && f.width > cw)) continue;
    std::string caption = trimmed(f.alias);
    // Without an alias, "art.descr" gives the caption "descr", and with ali "q" the source
    // "q.descr".
    if (caption.empty())
      caption = trimmed(dot == std::string::npos ? f.name : f.name.substr(dot + 1));
    out.push_back({caption, std::string(ali) + "." + caption});
  }
  return out;
}

}  // namespace grid
