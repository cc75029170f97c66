// grid::HostRegistry: the procedures a host program module offers the grid forms by name
// (cell checks `cantv`, `cantwh`, header clicks `<caption>cv`, lookup hooks `kbri`, `kbre`,
// `kbrs`, ...). A grid form names its module (`hostproc`, `comtranz` by default) and a
// procedure; module and procedure names compare without regard to case, so that a column
// whose header is written in upper case still reaches `cantv`.
//
// A procedure gets the call's arguments and answers true (accept, allow) or false. Asking for
// a procedure the module does not have gives nullopt: the caller decides what a missing
// procedure means (the cell callbacks then accept). Registering a name again replaces the
// procedure. The registry is used from the windows' thread only.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/value/value.h"

namespace grid {

class Frmg;

// What a cell, header or lookup callback is called with.
struct HostCall {
  Frmg* form = nullptr;
  int column = -1;             // 0-based grid column; -1 when the call has no column
  std::string control_source;  // the column's control source
  rt::Value value;             // a valid check: the value offered; a when check: the cell's
  rt::Value old_value;         // the value the cell had when it took the focus
  bool tblupdate = false;      // set by a valid check: commit the buffered row
  bool chk_when = true;        // a check-box when: cleared by the procedure to refuse
  // The lookup hooks: kbri gets the box's name, its value, its kform and the container's
  // search mode; kbre and kbrs get the lookup form's name.
  std::string name;
  std::string kform;
  int mode = 0;
};

using HostProc = std::function<bool(HostCall&)>;

class HostRegistry {
 public:
  void add(std::string_view module, std::string_view procedure, HostProc proc);
  bool has(std::string_view module, std::string_view procedure) const;
  // Runs the procedure; nullopt when the module has none of that name.
  std::optional<bool> call(std::string_view module, std::string_view procedure,
                           HostCall& args) const;

 private:
  static std::string key(std::string_view module, std::string_view procedure);
  std::map<std::string, HostProc, std::less<>> procs_;
};

}  // namespace grid
