// grid::QtEventLoop: the fetch timers of the cursor adapters (data/sql/cursor_adapters/fetch_timer.h) over the
// program's Qt event loop. A timer ticks on its QTimer in the thread that made it, so a
// progressive fetch advances between the user's actions; seconds() counts the wall-clock time
// since the timer was last started. The loop must outlive the timers it makes.
#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <memory>

#include "data/sql/cursor_adapters/fetch_timer.h"

namespace grid {

class QtFetchTimer : public sql::FetchTimer {
 public:
  explicit QtFetchTimer(int interval_ms);
  void start() override;
  void stop() override { timer_.stop(); }
  bool enabled() const override { return timer_.isActive(); }
  int interval() const override { return timer_.interval(); }
  double seconds() const override;
  void set_interval(int interval_ms) { timer_.setInterval(interval_ms); }

 private:
  QTimer timer_;
  QElapsedTimer since_;
};

class QtEventLoop : public sql::EventLoop {
 public:
  std::unique_ptr<sql::FetchTimer> make_timer(int interval_ms) override;
};

}  // namespace grid
