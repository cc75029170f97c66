// lib::XlsxWriter (the class `toxlsx`): a workbook of one sheet, filled from a work area and
// then dressed (tab colour, cell fills and borders, column widths, row heights, fonts) before
// it is saved. The sheet is held in memory until save(); nothing is written before.
//
// Cells come from the rows the area shows (its order, filter and hidden deletions), as the
// table holds them (a row-buffered change not yet committed is not seen); the first row holds
// the field names. Numbers are numbers, dates are dates (day.month.year), logical fields
// are booleans, text is converted from the table's code page to the workbook's UTF-8 with the
// trailing blanks dropped (a memo longer than a cell holds is cut to 32767 bytes); a null
// cell stays empty. A field named in `masked` shows `mask`
// (UTF-8) in every row instead of its value, so its values never reach the file.
//
// Rows and columns are numbered from 0 (row 0 is the header row). Colours are RGB numbers as
// the platform keeps them: red + green x 256 + blue x 65536.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "runtime/base/error.h"
#include "runtime/session/session.h"
#include "runtime/value/codepage.h"

namespace lib {

struct XlsxFont {
  std::string name;  // empty: the workbook's
  double size = 0;   // points; 0: the workbook's
  bool bold = false;
  std::optional<int> color;
};

struct XlsxRange {
  int first_row = 0, first_col = 0, last_row = 0, last_col = 0;  // inclusive
};

class XlsxWriter {
 public:
  int mx2f_rows = 500;             // fills and borders only below this many rows
  std::string nr_fld_name = "nr";  // the numeric field whose 1 marks a bold row
  rt::CodePage code_page = rt::CodePage::Cp1250;

  // Fills the sheet from the area (fields: the listed ones, in that order, default all);
  // an error names the alias or the field.
  rt::Status from_area(rt::Session& session, std::string_view alias,
                       const std::vector<std::string>& fields = {},
                       const std::vector<std::string>& masked = {}, std::string_view mask = {});
  // Fills the sheet from rows already read: the header of `names`, then one row per entry
  // (a row shorter than the header leaves its last cells empty).
  void from_rows(std::vector<std::string> names, std::vector<std::vector<rt::Value>> rows);
  // The values of one field of the area over the rows from_area takes, in the same order
  // (whether or not the field is among those written); an error names the alias or field.
  static rt::Result<std::vector<rt::Value>> column_of(rt::Session& session, std::string_view alias,
                                                      std::string_view field);

  int rows() const { return static_cast<int>(cells_.size()); }
  int cols() const { return static_cast<int>(names_.size()); }
  const std::vector<std::string>& field_names() const { return names_; }  // as in the header
  // The value of the cell of the data (nullptr outside the sheet); row 0 is the header.
  const rt::Value* cell(int row, int col) const;

  void set_tab_color(int rgb) { tab_color_ = rgb; }
  void set_fill(XlsxRange r, int rgb);
  void set_borders(XlsxRange r, int rgb);  // thin borders on every side
  void set_column_width_px(int col, int pixels);
  void set_row_height(int first_row, int last_row, double points);
  void set_font(XlsxRange r, const XlsxFont& font);
  void set_cell_font(int row, int col, const XlsxFont& font) {
    set_font({row, col, row, col}, font);
  }

  // Writes the workbook with the sheet "Sheet1"; an error names the file.
  rt::Status save(const std::filesystem::path& file) const;

 private:
  struct Style {
    std::optional<int> fill, border;
    XlsxFont font;
    bool has_font = false;
    bool operator<(const Style& o) const;
  };
  Style& style(int row, int col) { return styles_[{row, col}]; }
  template <class F>
  void each(XlsxRange r, F f);

  std::vector<std::string> names_;
  std::vector<std::vector<rt::Value>> cells_;  // row 0: the field names as text
  std::map<std::pair<int, int>, Style> styles_;
  std::map<int, int> widths_px_;
  std::map<int, double> heights_;
  std::optional<int> tab_color_;
  std::set<int> masked_cols_;
  std::string mask_;
};

}  // namespace lib
