// ui::Clock (`clock`): a countdown of `time` seconds from `time0` (60 unless given), shown in
// the text box Tb1. Each tick of its timer TMR1 (1000 ms) sets `sec` to the timer's whole
// seconds, takes the interval off `time` and shows it; when `time` reaches 0, `action` runs.
// The default action shows "action" on the status line without waiting and sets `time` back
// to `time0`; a window that uses the clock gives its own. While Tb1 has the focus the timer
// is stopped, so the user can type a new time, which is taken when the box is left (a text
// that is no whole number of seconds keeps the time as it was); leaving starts it again.
#pragma once

#include <functional>

#include "ui/base/controls/cntn.h"
#include "ui/base/timing/tmr.h"

namespace lib {
class Messages;
}  // namespace lib

namespace ui {

class Tb;

class Clock : public Cntn {
 public:
  explicit Clock(int time0 = 60, lib::Messages* messages = nullptr, TimeSource& time = system_time(),
                 QWidget* parent = nullptr);

  void start() { tmr1.start(); }
  void stop() { tmr1.stop(); }

  int time = 60;
  int time0 = 60;
  int sec = 0;
  std::function<void()> action;

  Tmr tmr1;
  Tb* tb1;

  void refresh();

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void tick();
};

}  // namespace ui
