// lib::toxlsx: exports a cursor to an XLSX workbook laid out like the grid that shows it,
// through an XlsxWriter (lib/export/xlsx_writer.h) whose settings (mx2f_rows, nr_fld_name) it uses.
//
// The workbook is `<folder><base name>_<yyyymmdd>_<hhmmss>.xlsx` (local time of `now`), one
// sheet "Sheet1" of the listed fields (default all) of the rows under the cursor's filter,
// the field names in its first row:
// - the tab takes the grid's back colour; while the sheet has fewer rows (header included)
//   than mx2f_rows, every cell is filled with that colour lightened by 25 and given thin
//   borders of RGB 111, 111, 111;
// - a column is as wide as the grid's column of the same caption times 1.06 (none: the
//   workbook's width); rows are the grid's row height times 0.6 high;
// - the header row is in the user font one point smaller, bold, RGB 44, 44, 111; a row whose
//   nr_fld_name field (a numeric field of the alias, exported or not) is 1 is bold, the
//   others plain;
// - the fields named in `masked` (protected columns the grid hides) hold `mask` in every row.
// It tells "S-a salvat in [<file>]" for 5 seconds, or "eroare la salvarea in [<file>]" until a
// key is pressed, and
// gives the file name, or empty when nothing was saved.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/export/xlsx_writer.h"
#include "lib/messages/messages.h"
#include "runtime/session/session.h"

namespace lib {

// What the export takes of the grid.
struct XlsxGridLook {
  int backcolor = 0xFFFFFF;  // RGB number
  // The width in pixels of the grid's column whose caption is the field name; 0: none.
  std::function<int(std::string_view caption)> column_width;
  int row_height = 0;  // pixels; 0: the workbook's
  XlsxFont user_font;  // name and size of the user's font
};

// The grid colour lightened by `offset` on each component, at most 255 (col_add).
int rgb_lighten(int rgb, int offset);

std::string toxlsx(rt::Session& session, std::string_view alias,
                   const std::filesystem::path& folder, std::string_view base_name,
                   XlsxWriter& writer, const XlsxGridLook& grid,
                   const std::vector<std::string>& fields, const std::vector<std::string>& masked,
                   std::string_view mask, lib::Messages& messages,
                   std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

}  // namespace lib
