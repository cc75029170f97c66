// ui::Tmr (`tmr`): a timer on the program's event loop, disabled until started. Enabling it
// (also through start) notes sec0, the wall clock's seconds since midnight, and counts tx, the
// seconds since, from 0; disabling keeps both. Each tick brings tx up to date first and then
// runs tmr_proc. tx is measured on the monotonic clock (time_source.h), so a
// count running across midnight keeps growing. There are no threads: the tick runs between
// events.
#pragma once

#include <QTimer>
#include <functional>

#include "ui/base/timing/time_source.h"

namespace ui {

class Tmr {
 public:
  // Runs on every tick; a procedure that needs the timer captures it.
  using Proc = std::function<void()>;
  explicit Tmr(int interval_ms, Proc tmr_proc = {}, TimeSource& time = system_time());

  // start: dostop false, then enabled; stop: dostop true, then disabled.
  void start();
  void stop();
  void set_enabled(bool on);
  bool enabled() const { return timer_.isActive(); }
  // tx 0 and sec0 now, the timer's state unchanged.
  void reset();

  int interval() const { return timer_.interval(); }
  void set_interval(int ms) { timer_.setInterval(ms); }
  double tx() const { return tx_; }
  double sec0() const { return sec0_; }
  bool dostop() const { return dostop_; }

  // One tick, as the event loop runs it.
  void tick();

  Proc tmr_proc;

 private:
  void restart_count();

  TimeSource& time_;
  QTimer timer_;
  double started_ = 0;  // monotonic seconds at the last start or reset
  double sec0_ = 0;
  double tx_ = 0;
  bool dostop_ = false;
};

// The wait pointer over the whole program while it lives.
class WaitPointer {
 public:
  WaitPointer();
  ~WaitPointer();
  WaitPointer(const WaitPointer&) = delete;
  WaitPointer& operator=(const WaitPointer&) = delete;
};

}  // namespace ui
