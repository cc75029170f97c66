// ui::Tmr: a timer on the program's event loop. tx() is the number of seconds since it was
// last started; each tick brings tx up to date first and then runs tmr_proc. Starting it
// again restarts tx. There are no threads: the tick runs between events.
#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <functional>

namespace ui {

class Tmr {
 public:
  explicit Tmr(int interval_ms, std::function<void()> tmr_proc = {});

  void start();
  void stop();
  bool enabled() const { return timer_.isActive(); }
  int interval() const { return timer_.interval(); }
  void set_interval(int ms) { timer_.setInterval(ms); }
  double tx() const { return tx_; }

  std::function<void()> tmr_proc;

 private:
  void tick();
  QTimer timer_;
  QElapsedTimer since_;
  double tx_ = 0;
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
