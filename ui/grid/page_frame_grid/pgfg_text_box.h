// grid::PgfgTextBox (`tbg`, `TBG1`): the logic of the text box that edits one cell of a
// page-frame grid column, without a screen. It calls the host program when the cell is
// entered (When) and left (Valid), and before a changed row of an optimistically row-buffered
// cursor is left it asks whether to keep the changes and refuses them when another station or
// process changed the row meanwhile.
//
// Callbacks are named by proc_when / proc_valid (resolve_callback of column_array.h): "." the
// container's t_when / t_valid, one or two characters the field of the control source followed
// by them (`cant` with "v" calls `cantv`), three or more a procedure of the host module
// `hostproc` (HostRegistry), a valid text in angle brackets an expression evaluated in the
// session (it gets no cell). A procedure the module does not have accepts; an expression that
// fails or gives no logical value accepts.
//
// The row check rchanges(chforced) works on the current row of the selected work area:
// - with norchanges it answers false at once;
// - a row with no field in the changed state (2) may be left (appended rows, states 3 and 4,
//   are not questioned);
// - unless the grid's darchanges is on, "Doriti sa salvati modificarile facute?" is asked with
//   the caption "<n> SCHIMBARI: <fields>"; No reverts the row;
// - every field whose value now on disk differs from the value read is a conflict: the three
//   lines of kConflictLines show under "Conflict la: <fields>" and the row is reverted, so the
//   other station's values stay;
// - without conflict the row is committed when chforced (else its buffer commits when the row
//   is left). A commit the table still refuses as a conflict (a write that came between the
//   check and the commit, or a server row changed meanwhile) is told and reverted the same way.
// The text box keeps no reference to its container: what it reads of its surroundings is
// passed with every event (CellAround).
//
// Its keys, key timing (chkifscan), double click and the switch to its column's spinner or
// combo follow the rules of pgfg_text_keys.h: keypress tells what a key does and keeps
// lastenter and the timing; interactive_change puts the value back after CTRL+T.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/messages/messages.h"
#include "runtime/session/session.h"
#include "ui/grid/grid_widget/column_array.h"
#include "ui/grid/grid_widget/host_registry.h"
#include "ui/grid/page_frame_grid/pgfg_text_keys.h"

namespace ui {
class TimeSource;
}

namespace grid {

inline constexpr std::string_view kSaveChanges = "Doriti sa salvati modificarile facute?";
inline constexpr std::string_view kChangesCaption = " SCHIMBARI: ";
inline constexpr std::string_view kConflictAt = "Conflict la: ";
inline const std::vector<std::string> kConflictLines = {
    "   Intre timp alt utilizator din retea    ", "a facut schimbari pe aceasta inregistrare ",
    "      nu se vor opera schimbarile         "};

// The fields (as the table names them) of the area's current row that are in the changed
// state (2); the deletion mark is not counted.
std::vector<std::string> changed_fields(const rt::WorkArea& area);
// The fields of the current row whose stored value (disk) differs from the value read.
std::vector<std::string> conflicted_fields(const rt::WorkArea& area);
// "a,b,c".
std::string comma_list(const std::vector<std::string>& names);

// Shows the conflict message for the fields and reverts the area's current row.
void tell_conflict(rt::WorkArea& area, lib::Messages* messages,
                   const std::vector<std::string>& fields);

// What the text box reads of its grid and its container at an event.
struct CellAround {
  bool darchanges = false;  // the grid's: save changed rows without the question
  int rowcolchange = 0;     // the grid's RowColChange: 0 none, 1 row, 2 column, 3 both
  // The container's optional members; unset or null when it has none.
  std::function<bool(HostCall&)> t_when;
  std::function<bool(HostCall&)> t_valid;
  bool* noclose = nullptr;
};

class PgfgTextBox {
 public:
  // `messages` and `hosts` may be null (nothing is told; host procedures accept).
  PgfgTextBox(rt::Session& session, lib::Messages* messages, const HostRegistry* hosts)
      : session_(session), messages_(messages), hosts_(hosts) {}

  int column = -1;             // the grid column it edits (0 for the first)
  int row = -1;                // that column's declaration row
  std::string control_source;  // the column's
  std::string proc_valid;
  std::string proc_when;
  std::string hostproc;
  bool hostnoclose = false;  // the container's noclose kept while a valid callback runs
  bool nolostfocus = false;
  bool norchanges = false;
  bool saveoldvalue = true;
  rt::Value value_;       // the value the cell had when it took the focus (saveoldvalue)
  rt::Value bctrltvalue;  // the same, always

  // cprocv: the valid call text, the procedure's name or the expression; empty when none.
  std::string cprocv() const;

  // GotFocus: keeps the cell's value.
  void got_focus(const rt::Value& value);
  // LostFocus: false when nolostfocus swallowed this loss of focus (and cleared itself).
  bool lost_focus();

  // When: whether the cell holding `value` may be entered.
  bool when(const CellAround& around, const rt::Value& value);
  // Valid: whether the cell may be left with `value` (a callback may change it). `tblupdate`
  // tells whether the callback asked for the row to be committed: the caller commits once
  // the value is written.
  bool valid(const CellAround& around, rt::Value& value, bool& tblupdate);

  // rchanges: true when the row may be left with its changes (see the header comment).
  bool rchanges(const CellAround& around, bool chforced);

  bool enter2tab = false;
  bool lastenter = false;  // the last key pressed in the cell was Enter
  bool selectonclick = false;
  std::string inputmask;
  ColumnControls controls;                // the column's spinner and combo, and which one shows
  bool spn1_readonly = false;             // the column's spinner follows its read-only state
  const ui::TimeSource* clock = nullptr;  // where key presses read the time; none: the system's
  bool chkifscan() const { return chkifscan_; }
  // kseco / ksecm: present once chkifscan was first turned on.
  const std::optional<KeyTiming>& timing() const { return timing_; }
  void chkifscan_assign(bool on);
  void inputmask_assign(std::string mask) { inputmask = std::move(mask); }
  void calksecm();

  // KeyPress: what the key does in the cell; sets lastenter and records the key's time. A
  // modifier key alone does nothing and is not recorded.
  KeyEffect keypress(int key, Qt::KeyboardModifiers mods, bool has_selection);
  // InteractiveChange: true when the value was put back to bctrltvalue (the last key was
  // CTRL+T).
  bool interactive_change(rt::Value& value) const;
  // DblClick: the container's dbclick when it has one, else the split partition toggles.
  void dblclick(const std::function<void()>& container_dbclick, SplitGrid& split,
                rt::Type field_type) const;

 private:
  HostCall call_for(const rt::Value& value) const;

  rt::Session& session_;
  lib::Messages* messages_;
  const HostRegistry* hosts_;
  bool chkifscan_ = false;
  std::optional<KeyTiming> timing_;
  bool last_ctrlt_ = false;
};

}  // namespace grid
