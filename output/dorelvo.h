// output::dorelvo: runs one query of the companion query program, bv.exe in the folder
// `bv.exepath`, with the arguments action, query code, host program, working folder, the
// program's own folder, user name and query set (each whole, as the program reads them),
// in the working folder, and waits for it in the window "ASTEPTATI INCHIDEREA BRELVO.."
// whose "Renunta" stops the waiting (the program runs on). True only when the program
// started and ended by itself while it was waited for; when it cannot start, the status line
// says "Nu se poate lansa Brelvo.." and no waiting window opens.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "lib/messages/messages.h"
#include "output/autoitx.h"
#include "shell/settings/companion_settings.h"

namespace output {

inline constexpr std::string_view kDorelvoWaiting = "ASTEPTATI INCHIDEREA BRELVO..";
inline constexpr std::string_view kDorelvoCannotStart = "Nu se poate lansa Brelvo..";
inline constexpr std::string_view kDorelvoStop = "R&enunta";

// The waiting window: calls `ended` now and then until it gives true (then true) or the
// user presses "Renunta" (then false).
class ProgramWait {
 public:
  virtual ~ProgramWait() = default;
  virtual bool wait(std::string_view caption, const std::function<bool()>& ended) = 0;
};

struct DorelvoRequest {
  std::string action;  // "run"
  int code = 0;        // the query code
  std::string host;    // the main program's name
  std::string folder;  // the working folder
  std::string user;
  std::string set;     // the query set
  std::string result;  // the result table: not used by the run
};

bool dorelvo(const shell::Bv& bv, Autoitx& autoitx, ProgramWait& wait, lib::Messages& messages,
             const DorelvoRequest& request);

}  // namespace output
