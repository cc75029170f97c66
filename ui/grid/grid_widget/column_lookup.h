// Small services of the grid form: the column number a caption names, the character of a key
// for the type-ahead search, lightened or darkened colours, and the base-table key a form
// records when it moves between record-source modes.
//
// - kolumn: the number (1 for the first) of the first row whose caption equals the argument
//   ignoring case, in the display-order list when the mode is above 2 and that list is not
//   empty, else in the declarations; 0 when nothing matches, when there are no columns, or when
//   the caption is an element of loop_list (a column never built).
// - key: the key table has rows of (character, lower-case key code, upper-case key code); codes
//   65 to 90 are upper case. The row whose code (compared ignoring case) equals the key code
//   gives its character, upper-cased for upper case; empty when none does.
// - color_add_offset: red in the lowest byte, green in the next, blue in the one above; each
//   moved by the offset and held within 0 to 255.
// - base_key: the key expression and tag of a base alias, by the lower-case alias; none for
//   an alias outside the table.
// Qt-free.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/grid/grid_widget/column_array.h"

namespace grid {

int kolumn(std::string_view caption, const std::vector<ColumnRow>& a,
           const std::vector<ColumnRow>& b, int rstype, std::string_view loop_list);

struct KeyRow {
  std::string character;
  std::string lower_code;
  std::string upper_code;
};
std::string key_char(const std::vector<KeyRow>& ainkeys, int keycode);

int64_t color_add_offset(int64_t color, int offset);

struct BaseKey {
  std::string grspkey;
  std::string grsptag;
};
// `tk` and `k` are the document and stock key expressions of the key macros.
std::optional<BaseKey> base_key(std::string_view grsource_, std::string_view tk,
                                std::string_view k);
// What the status line shows for a base alias outside the table (for 1.1 seconds).
std::string base_key_missing(std::string_view grsource_);

}  // namespace grid
