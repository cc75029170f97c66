// The rules of the grid text box (`tbg`, pgfg_text_box.h) that do not need its grid: what a key
// pressed in the cell does, the read-only switching of its column with the header's mark, the
// switch between the text box and the column's spinner or combo, the split position toggled
// by a double click and the key timing that tells a bar-code scanner from typing.
//
// - Keys: SHIFT+UP asks for the column's spinner, SHIFT+DOWN for its combo; CTRL+T is consumed
//   (the text never changes by it); RIGHT ARROW with selected text collapses the selection and
//   goes on; CTRL+B toggles the locking of the columns up to this one (lock_after_ctrlb: this
//   column's position, or 0 when it already was, so twice unlocks); Enter with enter2tab is
//   consumed and a Tab is sent instead. `lastenter` tells whether the key was Enter (false for
//   an Enter turned into Tab).
// - Read-only switching: an administrator (user level 1 or 2) is never switched by setrdonly /
//   clrdonly; cngrdonly inverts the state for every level once the operation password
//   "cngrdonly" is granted (none asked with nopassword). A read-only column shows its caption
//   in upper case with the column's font size - 3, a writable one in lower case with - 2; the
//   column's spinner follows the column.
// - Spinner and combo: the column goes to its Spn1 / Cmb1 only from Text1, when it holds that
//   control, is not a protected field hidden at the container's level and is not read-only;
//   any other press goes back to Text1.
// - Split position (chpartition): toggles 0 / 200 pixels only for a cell of a non-text field
//   (neither character nor memo) without a valid callback, in the right panel (1) of a grid
//   with a split bar shown in view 2; otherwise it stays.
// - Key timing: kseco holds the press times (seconds since midnight), newest first, one element
//   0 when empty; ksecm = (newest - oldest) / number of presses, shown on the status line.
#pragma once

#include <QtCore/qnamespace.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/value/value.h"

namespace lib {
class Messages;
}  // namespace lib

namespace ui {
class Rights;
}  // namespace ui

namespace grid {

inline constexpr std::string_view kCngrdonlyOperation = "cngrdonly";
inline constexpr std::string_view kCngrdonlyText = "Camp modificabil";
inline constexpr int kSplitPartition = 200;  // pixels of the left panel when toggled open

// What a key pressed in the cell does.
struct KeyEffect {
  bool consumed = false;  // the key stops in the text box
  bool send_tab = false;  // a Tab is sent in its place
  bool collapse = false;  // the selection collapses before the key goes on
  bool lock = false;      // CTRL+B: the locking of the columns up to this one toggles
  int control = 0;        // 1 SHIFT+UP (spinner), 2 SHIFT+DOWN (combo); 0 none
  bool lastenter = false;
};
KeyEffect text_key_effect(int key, Qt::KeyboardModifiers mods, bool has_selection, bool enter2tab);
// The locking after CTRL+B in the column at `position` (1 for the first) of a panel locked up
// to `current` (0: none).
inline int lock_after_ctrlb(int current, int position) {
  return current == position ? 0 : position;
}

// A grid column as the read-only switches see it.
struct ColumnLook {
  bool readonly = false;
  bool spinner_readonly = false;
  std::string header;     // as shown
  int header_points = 0;  // the header's font size
};
bool is_administrator(std::optional<int> user_level);
void setrdonly(ColumnLook& look, std::string_view caption, int column_points,
               std::optional<int> user_level);
void clrdonly(ColumnLook& look, std::string_view caption, int column_points,
              std::optional<int> user_level);
// False when the operation password was refused (nothing changes); no rights object refuses.
bool cngrdonly(ColumnLook& look, std::string_view caption, int column_points, bool nopassword,
               ui::Rights* rights);

// The control a column shows in place of its cell.
enum class CellControl { Text1, Spn1, Cmb1 };
struct ColumnControls {
  bool spn1 = false;  // the column holds a spinner
  bool cmb1 = false;  // the column holds a combo
  CellControl current = CellControl::Text1;
};
// The control the column shows after SHIFT+UP (`wanted` Spn1) or SHIFT+DOWN (Cmb1).
CellControl switch_control(const ColumnControls& controls, CellControl wanted,
                           bool hidden_protected, bool readonly);

// A split grid's state as chpartition reads it.
struct SplitGrid {
  bool splitbar = false;
  int panel = 0;  // the cell's panel: 0 left (or unsplit), 1 right
  int view = 0;
  int partition = 0;
};
// The partition after a double click in a cell of that field type.
int chpartition(const SplitGrid& grid, rt::Type field_type, bool has_proc_valid);

// kseco / ksecm of a text box with chkifscan.
struct KeyTiming {
  std::vector<double> kseco{0.0};
  double ksecm = 0;
  bool pressed = false;  // kseco holds a press (its one 0 is not one)

  void clear();
  void press(double since_midnight);
  // calksecm: computes ksecm and, with `messages`, shows it on the status line.
  double calksecm(lib::Messages* messages);
};
// The text calksecm shows.
std::string ksecm_text(double ksecm);

}  // namespace grid
