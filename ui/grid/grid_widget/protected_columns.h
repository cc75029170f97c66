// How a protected column (a cost column of hfieldlist) shows its cells, by the window's hide
// flag (its user level above the rights object's hfieldslevel, or unknown) and by whether the
// logged-in user is entitled to such columns (showallhfields, or the user's own level at most
// hfieldslevel):
// - an entitled user sees every value while shown and every cell as password characters
//   (one per character of the value) while hidden;
// - any other user sees "ØØØ" in every cell but the current row's, which shows its value
//   once the operation password revealed the column and password characters while hidden.
// A hidden column is read-only; a shown one is writable again only when it was declared so.
// Qt-free; texts are UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace grid {

inline constexpr std::string_view kPasswordChar = "\xC3\x98";                // "Ø"
inline constexpr std::string_view kColumnMask = "\xC3\x98\xC3\x98\xC3\x98";  // "ØØØ"

// entitled: showallhfields, or the user's own level (none known: not entitled) at most
// hfieldslevel.
bool entitled_to_protected(bool showallhfields, std::optional<int> user_level, int hfieldslevel);

// The text a cell of a protected column shows; `text` is the value as the cell would show it
// (UTF-8).
std::string protected_cell_text(bool hide, bool entitled, bool current_row, std::string_view text);

// Whether the column takes typed values.
inline bool protected_writable(bool hide, bool declared_writable) {
  return !hide && declared_writable;
}

}  // namespace grid
