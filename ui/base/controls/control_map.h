// mkshgw: the map of a window's controls bound to memory variables, which the older screen
// refresh procedures use to refresh or enable controls by variable. One row per mapped
// control: `get` its control source (for a button of a command group bound to "m." the
// group's source, a comma and the button's number), `wind` the window path of its container
// (the window's name, or window.pageframe.page), `obj` the object path from the launcher's
// public name (<name>_scx) through form, page frame and page to the control.
//
// Mapped: on the window, text, check and edit boxes and spinners; on the pages of a page
// frame, text, check and edit boxes (spinners are not), and grid combos with an empty `get`;
// command groups bound to "m." in both places, one row per button; labelled rows (Ctb) in both
// places, one row for their tb1; captioned memo boxes (Cedb) on pages, two rows with the edit
// box's source, one for edb1 and one for the caption box tb1.
#pragma once

#include <string>
#include <vector>

#include "runtime/base/error.h"

namespace rt {
class Session;
}

namespace ui {

class Frm;

struct ControlMapRow {
  std::string get;   // at most 10 characters in the cursor
  std::string wind;  // at most 20
  std::string obj;   // at most 50
  bool operator==(const ControlMapRow&) const = default;
};

std::vector<ControlMapRow> control_map(const Frm& form, const std::string& launcher_name);

// Builds the cursor shgw (get C(10), wind C(20), obj C(50)) in the session, keeping the
// selected area; false without a cursor when the window's mkshgw_disabled is set.
rt::Result<bool> mkshgw(const Frm& form, const std::string& launcher_name, rt::Session& session);

}  // namespace ui
