// SETX: saves a few settings of the running program, changes them for one operation and puts
// them back afterwards. The settings live in the session's rt::Settings (the refresh of buffered
// rows, the date order and separator) and in ProgramSettings (the echo of command results, the
// browse refresh and the clock), both owned by the caller and outliving the object.
//
// set() takes one of "talk=ON;" / "talk=OFF;", "refr1=<seconds>;" / "refr2=<seconds>;",
// "dt=<text>" and "h=24" / "h=12". Each saves the value(s) it is about to change (refr saves both
// intervals, dt the order and the separator) and then sets the new one; "dt=ymd-" sets year-month-
// day with "-", any other dt text only saves. An argument of another form, or a value that does
// not read (talk neither ON nor OFF, seconds not a whole number from 0 up, h neither 12 nor 24),
// changes and saves nothing and is an error naming the argument.
// restore() takes "talk", "refr", "dt" or "h" and puts back what the latest set of that setting
// saved; a setting never saved is left as it is. Another name is an error.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "runtime/base/error.h"
#include "runtime/value/settings.h"

namespace lib {

// The program-wide settings SETX reaches besides the session's.
struct ProgramSettings {
  bool talk = false;       // command results echoed to the screen
  int browse_refresh = 0;  // display refresh of browse windows, seconds
  int hours = 24;          // the clock: 12 or 24 hours
};

class SETX {
 public:
  SETX(rt::Settings& settings, ProgramSettings& program) : settings_(settings), program_(program) {}

  std::string settalk;  // "ON" / "OFF" as saved, empty before any talk=
  int setrefr1 = 10;
  int setrefr2 = 5;
  std::optional<rt::DateOrder> setdate;  // empty before any dt=
  std::optional<char> setmark;
  int sethours = 24;

  rt::Status set(std::string_view what);
  rt::Status restore(std::string_view what);

 private:
  bool talk_saved_ = false;
  bool refr_saved_ = false;
  bool hours_saved_ = false;
  rt::Settings& settings_;
  ProgramSettings& program_;
};

}  // namespace lib
