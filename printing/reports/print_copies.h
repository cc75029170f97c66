// The copies and page formats of an invoice print cursor (clisfv): the rows carry the copy
// number `nre` (0 while the cursor holds one copy) and the format code `format` (0 for
// article rows, 2 or 3 for the blank rows that fill an A5 or A4 page, 9 beyond the page).
//
// - cto52(alias, checkonly): "" for a cursor without rows; "0" when every row is copy 0;
//   "ok" when copies 1 and 2 are both there with equal row counts and equal totals of
//   prva * cant; "err" otherwise. Without `checkonly`, a "0" cursor is duplicated (every row
//   becomes copy 1, a copy of each is appended as copy 2) and checked again. The rows are those
//   the area shows (its filter applies); the selected area is selected again.
// - clisfv_format(alias, nrp, a4p, a5p): nothing for a closed or empty cursor. Otherwise, with
//   the filter lifted, the rows are numbered in cursor order (again from 1 at the first row of
//   copy 2); a row numbered above `nrp` gets format 2 up to `a5p`, 3 up to `a4p`, else 9; then
//   blank rows holding only the document key are appended for the numbers after the last
//   up to `a4p` (format 2 up to `a5p`, 3 above); the filter comes back and the cursor goes to
//   its first row.
// - format_filter(v): the filter that picks the rows of page format v ("format <= v"): A5 (2)
//   the lines and the A5 filler rows, A4 (3) up to the A4 capacity, variable (1) the lines.
// - groups_copies(layout): whether the layout groups its rows by the copy number: its first
//   group header's expression contains "+str(nre,".
#pragma once

#include <string>
#include <string_view>

#include "output/report_layout.h"
#include "runtime/base/error.h"
#include "runtime/session/session.h"

namespace printing {

rt::Result<std::string> cto52(rt::Session& session, std::string_view alias, bool checkonly = false);
rt::Status clisfv_format(rt::Session& session, std::string_view alias, int nrp, int a4p, int a5p);
std::string format_filter(int v);
bool groups_copies(const output::ReportLayout& layout);

}  // namespace printing
