/*
 * Decides who may see a protected column and turns a cell's value into plain text, password
 * characters or a fixed mask.
 */
#include "ui/grid/grid_widget/protected_columns.h"

namespace grid {

bool entitled_to_protected(bool showallhfields, std::optional<int> user_level, int hfieldslevel) {
  return showallhfields || (user_level && *user_level <= hfieldslevel);
}

namespace {

std::string password_of(std::string_view text) {
  std::string out;
  for (unsigned char c : text) {
    if ((c & 0xC0) != 0x80) out += kPasswordChar;  // one per character, not per byte
  }
  return out;
}

}  // namespace

std::string protected_cell_text(bool hide, bool entitled, bool current_row, std::string_view text) {
  // Tested before hide, so a masked cell has the same width whatever the length of its value.
  if (!entitled && !current_row) return std::string(kColumnMask);
  if (hide) return password_of(text);
  return std::string(text);
}

}  // namespace grid
