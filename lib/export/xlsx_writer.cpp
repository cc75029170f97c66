/*
 * Keeps a sheet as a model in memory and writes it out with libxlsxwriter. from_area or from_rows
 * loads the values and drops the former cell styles and mask, then the setters add looks to the
 * loaded cells, and save turns the model into a file without changing it. After a load row 0 holds
 * the field names and the data starts at row 1. Styles are stored by cell, and save maps equal
 * ones to a single workbook format.
 */
#include "lib/export/xlsx_writer.h"

#include <fmt/format.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <memory>
#include <tuple>

#include "runtime/value/ascii.h"

namespace lib {
namespace {

// The workbook's colours are 0xRRGGBB; the platform's are red + green x 256 + blue x 65536.
lxw_color_t to_lxw(int rgb) {
  // Swaps the red and blue bytes and leaves green in place: 200 + 100 x 256 + 250 x 65536, which
  // is 0xFA64C8, becomes 0xC864FA.
  const auto v = static_cast<uint32_t>(rgb);
  return ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF);
}

// Excel's day 0 is 1899-12-30, day number 2415019 of the platform's count.
constexpr int32_t kExcelEpoch = 2415019;

// For a text of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
// text is erased.
std::string rtrim(std::string s) {
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

// A cell holds at most 32767 bytes of text; a longer memo is cut at a character's start.
std::string fit_cell(std::string utf8) {
  constexpr size_t kMax = 32767;
  if (utf8.size() <= kMax) return utf8;
  // Bytes of the form 10xxxxxx continue a character, so the cut moves back until it stands on a
  // first byte. A two-byte character at offsets 32766 and 32767 is dropped whole and the text ends
  // at 32766 bytes.
  size_t end = kMax;
  while (end > 0 && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) --end;
  utf8.resize(end);
  return utf8;
}

// Closes the workbook when save returns early, which also frees the sheets and formats the library
// made for it.
struct WorkbookCloser {
  void operator()(lxw_workbook* w) const { workbook_close(w); }
};

}  // namespace

// Orders styles so that they can be map keys in save. A member added to Style must join both ties,
// or cells differing only in it would share one format.
bool XlsxWriter::Style::operator<(const Style& o) const {
  return std::tie(fill, border, has_font, font.name, font.size, font.bold, font.color) <
         std::tie(o.fill, o.border, o.has_font, o.font.name, o.font.size, o.font.bold,
                  o.font.color);
}

rt::Status XlsxWriter::from_area(rt::Session& session, std::string_view alias,
                                 const std::vector<std::string>& fields,
                                 const std::vector<std::string>& masked, std::string_view mask) {
  rt::WorkArea* area = session.area(alias);
  if (!area)
    return rt::Error(rt::err::kAliasNotFound, fmt::format("Alias '{}' is not found", alias));
  std::vector<size_t> idx;
  // An unknown alias has already returned and left the former model in place. A failure after this
  // point leaves the model empty or partly filled, so the status must be checked before the model
  // is used.
  names_.clear();
  cells_.clear();
  styles_.clear();
  masked_cols_.clear();
  mask_ = std::string(mask);
  if (fields.empty()) {
    for (size_t i = 0; i < area->fcount(); ++i) idx.push_back(i);
  } else {
    for (const std::string& f : fields) {
      // The name is tried in upper case first and then exactly as the caller spelled it.
      auto i = area->field_index(rt::ascii_upper(f));
      if (!i) i = area->field_index(f);
      if (!i)
        return rt::Error(rt::err::kFieldNotFound,
                         fmt::format("Variable '{}' is not found ({})", f, alias));
      idx.push_back(*i);
    }
  }
  // Runs parallel to idx: hide[j] belongs to the j-th exported column, not to the j-th field of
  // the table.
  std::vector<bool> hide;
  std::vector<rt::Value> header;
  for (size_t i : idx) {
    const std::string name = rt::ascii_lower(area->field(i));
    names_.push_back(name);
    header.push_back(rt::Value::character(name));
    hide.push_back(std::any_of(masked.begin(), masked.end(),
                               [&](const std::string& m) { return rt::ascii_iequal(m, name); }));
    // The name has just been appended, so size - 1 is the column's place in the sheet: exporting
    // nr, denu with denu masked stores 1.
    if (hide.back()) masked_cols_.insert(static_cast<int>(names_.size()) - 1);
  }
  cells_.push_back(std::move(header));
  // The rows are read from the table by record number into a local record, without a go on the
  // area.
  auto recnos = area->visible_records();
  if (!recnos) return recnos.error();
  const rt::dbf::Table& table = area->table();
  rt::dbf::Record rec;
  for (int32_t recno : *recnos) {
    if (auto read = table.read(static_cast<uint32_t>(recno), rec); !read)
      return rt::Error(read.error().number, fmt::format("{} ({})", read.error().message, alias));
    std::vector<rt::Value> row;
    for (size_t j = 0; j < idx.size(); ++j) {
      // The mask takes the value's place in the model as well, so cell() returns it and the real
      // value is not fetched.
      if (hide[j]) {
        row.push_back(rt::Value::character(mask_));
        continue;
      }
      auto v = table.value(rec, idx[j]);
      if (!v) return rt::Error(v.error().number, fmt::format("{} ({})", v.error().message, alias));
      row.push_back(std::move(*v));
    }
    cells_.push_back(std::move(row));
  }
  return {};
}

void XlsxWriter::from_rows(std::vector<std::string> names,
                           std::vector<std::vector<rt::Value>> rows) {
  names_ = std::move(names);
  cells_.clear();
  styles_.clear();
  masked_cols_.clear();
  mask_.clear();
  std::vector<rt::Value> header;
  for (const std::string& n : names_) header.push_back(rt::Value::character(n));
  cells_.push_back(std::move(header));
  for (auto& row : rows) {
    // Pads a short row with default values and cuts a long one, so that every row has a cell for
    // each column; cell and save index the rows relying on this.
    row.resize(names_.size());
    cells_.push_back(std::move(row));
  }
}

rt::Result<std::vector<rt::Value>> XlsxWriter::column_of(rt::Session& session,
                                                         std::string_view alias,
                                                         std::string_view field) {
  rt::WorkArea* area = session.area(alias);
  if (!area)
    return rt::Error(rt::err::kAliasNotFound, fmt::format("Alias '{}' is not found", alias));
  const auto i = area->field_index(rt::ascii_upper(field));
  if (!i)
    return rt::Error(rt::err::kFieldNotFound,
                     fmt::format("Variable '{}' is not found ({})", field, alias));
  // Uses the same record list as from_area, so entry i matches sheet row i + 1 as long as the
  // area's filter, order and rows do not change between the two calls.
  auto recnos = area->visible_records();
  if (!recnos) return recnos.error();
  std::vector<rt::Value> out;
  rt::dbf::Record rec;
  for (int32_t recno : *recnos) {
    if (auto read = area->table().read(static_cast<uint32_t>(recno), rec); !read)
      return rt::Error(read.error().number, fmt::format("{} ({})", read.error().message, alias));
    auto v = area->table().value(rec, *i);
    if (!v) return rt::Error(v.error().number, fmt::format("{} ({})", v.error().message, alias));
    out.push_back(std::move(*v));
  }
  return out;
}

// Gives null outside the sheet. The pointer leads into the model and is good only until the next
// load.
const rt::Value* XlsxWriter::cell(int row, int col) const {
  if (row < 0 || row >= rows() || col < 0 || col >= cols()) return nullptr;
  return &cells_[static_cast<size_t>(row)][static_cast<size_t>(col)];
}

// Cuts the range to the loaded sheet, so a range may reach past its edges, and one that ends
// before it starts touches nothing. Styles set before a load would therefore find no cells.
template <class F>
void XlsxWriter::each(XlsxRange r, F f) {
  for (int row = std::max(r.first_row, 0); row <= r.last_row && row < rows(); ++row)
    for (int col = std::max(r.first_col, 0); col <= r.last_col && col < cols(); ++col)
      f(style(row, col));
}

void XlsxWriter::set_fill(XlsxRange r, int rgb) {
  each(r, [rgb](Style& s) { s.fill = rgb; });
}

void XlsxWriter::set_borders(XlsxRange r, int rgb) {
  each(r, [rgb](Style& s) { s.border = rgb; });
}

// Replaces the whole font, bold and colour included, but leaves the cell's fill and border, so the
// setters can be called in any order.
void XlsxWriter::set_font(XlsxRange r, const XlsxFont& font) {
  each(r, [&font](Style& s) {
    s.font = font;
    s.has_font = true;
  });
}

void XlsxWriter::set_column_width_px(int col, int pixels) {
  if (col >= 0 && pixels > 0) widths_px_[col] = pixels;
}

void XlsxWriter::set_row_height(int first_row, int last_row, double points) {
  for (int row = std::max(first_row, 0); row <= last_row && row < rows(); ++row)
    heights_[row] = points;
}

rt::Status XlsxWriter::save(const std::filesystem::path& file) const {
  const std::string name = file.string();
  const auto failed = [&](std::string_view what) {
    return rt::Error(rt::err::kFileAccessDenied,
                     fmt::format("Cannot write the workbook '{}' ({})", name, what));
  };
  std::unique_ptr<lxw_workbook, WorkbookCloser> book(workbook_new(name.c_str()));
  if (!book) return failed("workbook");
  lxw_worksheet* sheet = workbook_add_worksheet(book.get(), "Sheet1");
  if (!sheet) return failed("sheet");
  if (tab_color_) worksheet_set_tab_color(sheet, to_lxw(*tab_color_));

  // One format per distinct style (and per date cell, which also needs its number format).
  std::map<std::pair<Style, bool>, lxw_format*> formats;
  const auto format_of = [&](const Style* s, bool date) -> lxw_format* {
    // A null format means the library's default look, which a date cannot use because it would
    // show as a bare number.
    if (!s && !date) return nullptr;
    const Style st = s ? *s : Style{};
    auto [it, made] = formats.try_emplace({st, date}, nullptr);
    if (!made) return it->second;
    // The workbook owns the format and frees it on closing; the map only remembers the pointer for
    // the next cell of the same style.
    lxw_format* f = workbook_add_format(book.get());
    if (st.fill) {
      format_set_pattern(f, LXW_PATTERN_SOLID);
      format_set_bg_color(f, to_lxw(*st.fill));
    }
    if (st.border) {
      format_set_border(f, LXW_BORDER_THIN);
      format_set_border_color(f, to_lxw(*st.border));
    }
    // An empty name, a size of 0 or an unset colour leaves the library's default for that part
    // alone.
    if (st.has_font) {
      if (!st.font.name.empty()) format_set_font_name(f, st.font.name.c_str());
      if (st.font.size > 0) format_set_font_size(f, st.font.size);
      if (st.font.bold) format_set_bold(f);
      if (st.font.color) format_set_font_color(f, to_lxw(*st.font.color));
    }
    if (date) format_set_num_format(f, "dd.mm.yyyy");
    it->second = f;
    return f;
  };

  for (const auto& [col, px] : widths_px_)
    if (worksheet_set_column_pixels(sheet, static_cast<lxw_col_t>(col), static_cast<lxw_col_t>(col),
                                    static_cast<uint32_t>(px), nullptr) != LXW_NO_ERROR)
      return failed("column");
  for (int row = 0; row < rows(); ++row) {
    const auto h = heights_.find(row);
    if (h != heights_.end())
      (void)worksheet_set_row(sheet, static_cast<lxw_row_t>(row), h->second, nullptr);
    for (int col = 0; col < cols(); ++col) {
      const rt::Value& v = cells_[static_cast<size_t>(row)][static_cast<size_t>(col)];
      const auto st = styles_.find({row, col});
      const Style* s = st == styles_.end() ? nullptr : &st->second;
      const auto r = static_cast<lxw_row_t>(row);
      const auto c = static_cast<lxw_col_t>(col);
      lxw_error e = LXW_NO_ERROR;
      // Tested before the value's type so that the mask is written as given, without the trimming
      // of ordinary text. Row 0 is excepted and keeps the field name.
      if (row > 0 && masked_cols_.count(col)) {
        e = mask_.empty()
                ? (s ? worksheet_write_blank(sheet, r, c, format_of(s, false)) : LXW_NO_ERROR)
                : worksheet_write_string(sheet, r, c, mask_.c_str(), format_of(s, false));
      } else if (v.is_null() || v.is_unknown()) {
        // A blank cell exists only to carry its format: a styled null keeps its fill and borders,
        // and an unstyled one writes nothing.
        if (s) e = worksheet_write_blank(sheet, r, c, format_of(s, false));
      } else if (v.is_number()) {
        e = worksheet_write_number(sheet, r, c, v.as_double(), format_of(s, false));
      } else if (v.type() == rt::Type::Logical) {
        e = worksheet_write_boolean(sheet, r, c, v.logical() ? 1 : 0, format_of(s, false));
      } else if (v.type() == rt::Type::Date || v.type() == rt::Type::DateTime) {
        const rt::Date d = v.date();
        // An empty date has no day to convert, so it is treated like a null.
        if (d.is_empty()) {
          if (s) e = worksheet_write_blank(sheet, r, c, format_of(s, false));
        } else {
          // The day number is moved to Excel's count: 2000-01-01 is 2451545, and less 2415019 that
          // is 36526. A DateTime goes out as its day alone.
          e = worksheet_write_number(sheet, r, c, d.julian() - kExcelEpoch, format_of(s, true));
        }
      } else if (v.is_text()) {
        // The cut comes after the conversion because the limit counts UTF-8 bytes, and one byte of
        // the code page may become several.
        const std::string text = fit_cell(rt::cp::to_utf8(rtrim(v.text()), code_page));
        e = text.empty()
                ? (s ? worksheet_write_blank(sheet, r, c, format_of(s, false)) : LXW_NO_ERROR)
                : worksheet_write_string(sheet, r, c, text.c_str(), format_of(s, false));
      } else if (s) {
        e = worksheet_write_blank(sheet, r, c, format_of(s, false));
      }
      if (e != LXW_NO_ERROR) return failed(lxw_strerror(e));
    }
  }
  // The file is written at this call, so a missing folder is reported here and not by
  // workbook_new. The pointer is released first because workbook_close frees the workbook even
  // when it fails, and the closer would close it a second time.
  const lxw_error closed = workbook_close(book.release());
  if (closed != LXW_NO_ERROR) return failed(lxw_strerror(closed));
  return {};
}

}  // namespace lib
