/*
 * Loads an area into the writer, lays the look of the grid over the loaded cells and saves the
 * workbook last. from_area has to run first, because it clears the cell styles and fixes the row
 * and column counts that the later ranges are built from. Row 0 of the writer is the header, so
 * sheet row r takes its bold mark from entry r - 1.
 */
#include "lib/export/toxlsx.h"

#include <fmt/format.h>

#include <algorithm>
#include <ctime>

#include "runtime/value/ascii.h"

namespace lib {

// Each component is clamped before it is shifted back, so it cannot carry into its neighbour: 250
// + 25 gives 255, not 275.
int rgb_lighten(int rgb, int offset) {
  const auto part = [&](int shift) {
    return std::clamp(((rgb >> shift) & 0xFF) + offset, 0, 255) << shift;
  };
  return part(0) | part(8) | part(16);
}

std::string toxlsx(rt::Session& session, std::string_view alias,
                   const std::filesystem::path& folder, std::string_view base_name,
                   XlsxWriter& writer, const XlsxGridLook& grid,
                   const std::vector<std::string>& fields, const std::vector<std::string>& masked,
                   std::string_view mask, lib::Messages& messages,
                   std::chrono::system_clock::time_point now) {
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  const std::string stamp =
      fmt::format("{:04d}{:02d}{:02d}_{:02d}{:02d}{:02d}", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  const std::filesystem::path file = folder / fmt::format("{}_{}.xlsx", base_name, stamp);
  const std::string name = file.string();
  const auto fail = [&] {
    messages.ww(-1, fmt::format("eroare la salvarea in [{}]", name));
    return std::string();
  };
  if (!writer.from_area(session, alias, fields, masked, mask)) return fail();

  const int rows = writer.rows(), cols = writer.cols();
  const int last_row = rows - 1, last_col = std::max(cols - 1, 0);
  writer.set_tab_color(grid.backcolor);
  // The count includes the header: with mx2f_rows at 4, three data rows make 4 and get neither
  // fill nor borders.
  if (rows < writer.mx2f_rows && cols > 0) {
    writer.set_fill({0, 0, last_row, last_col}, rgb_lighten(grid.backcolor, 25));
    writer.set_borders({0, 0, last_row, last_col}, 111 + 111 * 256 + 111 * 65536);
  }
  // Adding 0.5 before the cast rounds to the nearest pixel: 60 x 1.06 = 63.6 becomes 64. A width
  // of 0 leaves the column as the workbook has it.
  for (int c = 0; c < cols && grid.column_width; ++c)
    if (const int px = grid.column_width(writer.field_names()[static_cast<size_t>(c)]); px > 0)
      writer.set_column_width_px(c, static_cast<int>(px * 1.06 + 0.5));
  if (grid.row_height > 0) writer.set_row_height(0, last_row, grid.row_height * 0.6);
  XlsxFont header = grid.user_font;
  if (header.size > 1) header.size -= 1;
  header.bold = true;
  header.color = 44 + 44 * 256 + 111 * 65536;
  if (cols > 0) writer.set_font({0, 0, 0, last_col}, header);
  // The bold mark is read from the alias, whether or not its field is exported.
  std::vector<rt::Value> marks;
  if (const rt::WorkArea* a = session.area(alias)) {
    // A missing field or one of a non-numeric type leaves marks empty, and the export goes on
    // without them.
    const auto i = a->field_index(rt::ascii_upper(writer.nr_fld_name));
    if (i && std::string_view("NFIYB").find(a->afields()[*i].type) != std::string_view::npos)
      if (auto m = XlsxWriter::column_of(session, alias, writer.nr_fld_name)) marks = std::move(*m);
  }
  for (int r = 1; r < rows; ++r) {
    XlsxFont font = grid.user_font;
    // A row without a mark keeps the user font's own bold flag; with one, a null or any number but
    // 1 turns bold off.
    if (static_cast<size_t>(r - 1) < marks.size()) {
      const rt::Value& v = marks[static_cast<size_t>(r - 1)];
      font.bold = v.is_number() && !v.is_null() && v.as_double() == 1;
    }
    writer.set_font({r, 0, r, last_col}, font);
  }
  if (!writer.save(file)) return fail();
  messages.ww(5, fmt::format("S-a salvat in [{}]", name));
  return name;
}

}  // namespace lib
