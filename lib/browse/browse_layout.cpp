/*
 * Turns a browse window's list properties into column records and works out where windows stand,
 * in plain functions that keep no state. browse_columns reads only fld_list, so the result of
 * browse_field_list has to be stored there first; otherwise a window without a list of its own
 * gets no columns.
 */
#include "lib/browse/browse_layout.h"

#include <algorithm>

#include "lib/collections/list_procs.h"
#include "runtime/value/blanks.h"

namespace lib {

namespace {

// The loop runs while from <= size so that the text after the last comma is read too; ",codf,"
// yields just "codf".
std::vector<std::string> entries(std::string_view list) {
  std::vector<std::string> out;
  size_t from = 0;
  while (from <= list.size()) {
    size_t comma = list.find(',', from);
    if (comma == std::string_view::npos) comma = list.size();
    const std::string_view e = rt::trim_blanks(list.substr(from, comma - from));
    if (!e.empty()) out.emplace_back(e);
    from = comma + 1;
  }
  return out;
}

}  // namespace

std::string browse_field_list(const BrowseProps& props, const std::vector<std::string>& fields) {
  // A list of nothing but commas and blanks counts as no list; any other text is returned as
  // written, outer commas included.
  if (!entries(props.fld_list).empty()) return props.fld_list;
  std::string list;
  for (const std::string& f : fields) {
    if (isin(f, props.leave_out)) continue;
    if (!list.empty()) list += ',';
    list += f;
  }
  return list;
}

std::vector<BrowseColumn> browse_columns(const BrowseProps& props) {
  std::vector<BrowseColumn> cols;
  for (const std::string& e : entries(props.fld_list)) {
    BrowseColumn c;
    const size_t dot = e.find('.');
    if (dot != std::string::npos) {
      c.alias = e.substr(0, dot);
      c.field = e.substr(dot + 1);
    } else {
      c.field = e;
    }
    c.caption = c.field;
    c.writable = isin(c.field, props.valid_list);
    c.hlght = isin(c.caption, props.hlght_list);
    c.valid = isin(c.caption, props.valid_list);
    c.spinner = isin(c.caption, props.spn_list);
    cols.push_back(std::move(c));
  }
  return cols;
}

WindowPlace dompoz(int mrow, int mcol, int width, int height, int screen_width, int screen_height) {
  WindowPlace p;
  p.top = mrow < screen_height / 2 ? mrow + 45 : std::max(0, mrow - height);
  // The outer max wins, so a window wider than the screen starts at 0.
  p.left = std::max(0, std::min(mcol - width / 2, screen_width - width));
  return p;
}

WindowPlace fgws_place(WindowPlace last, int width, int height, int offs, int screen_width,
                       int screen_height) {
  WindowPlace p{last.top + offs, last.left + offs};
  if (p.left + width > screen_width - 45) p.left = 0;
  if (p.top + height > screen_height - 40) p.top = 0;
  return p;
}

}  // namespace lib
