// The timer seam of the cursor adapters: a progressive fetch advances and reports its seconds
// on the ticks of a timer of the program's event loop, never on a thread of its own.
//
// - FetchTimer is what an adapter needs of a timer: start (which restarts its count), stop,
//   whether it runs, its interval and the seconds counted since it was last started. Each tick
//   first brings the count up to date and then runs the tick callback.
// - EventLoop makes timers; the windowed program gives one over its event loop.
// - ManualEventLoop is an event loop without a screen: its timers tick only when pump() is
//   called, each step advancing every enabled timer by its interval. It counts the ticks it
//   delivers, so a test can tell how many ticks and seconds a fetch took.
// Not thread-safe: timers tick on the thread that pumps them.
#pragma once

#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace sql {

class FetchTimer {
 public:
  virtual ~FetchTimer() = default;
  virtual void start() = 0;
  virtual void stop() = 0;
  virtual bool enabled() const = 0;
  virtual int interval() const = 0;
  virtual double seconds() const = 0;
  // What every tick runs after the count is brought up to date; empty runs nothing.
  void set_on_tick(std::function<void()> on_tick) { on_tick_ = std::move(on_tick); }

 protected:
  void run_tick() const {
    if (on_tick_) on_tick_();
  }

 private:
  std::function<void()> on_tick_;
};

class EventLoop {
 public:
  virtual ~EventLoop() = default;
  virtual std::unique_ptr<FetchTimer> make_timer(int interval_ms) = 0;
};

class ManualEventLoop;

// A timer that ticks by hand: tick() advances the count by one interval and runs the tick
// callback when enabled (a stopped timer ignores it). Made by a ManualEventLoop it is pumped
// by the loop; made alone it ticks only through tick().
class ManualTimer : public FetchTimer {
 public:
  explicit ManualTimer(int interval_ms, ManualEventLoop* loop = nullptr);
  ~ManualTimer() override;
  ManualTimer(const ManualTimer&) = delete;
  ManualTimer& operator=(const ManualTimer&) = delete;

  void start() override;
  void stop() override { enabled_ = false; }
  bool enabled() const override { return enabled_; }
  int interval() const override { return interval_ms_; }
  double seconds() const override { return static_cast<double>(steps_) * interval_ms_ / 1000.0; }
  // Whether it ticked (it was enabled).
  bool tick();
  // Ticks delivered since the timer was made.
  size_t ticks() const { return ticks_; }

 private:
  friend class ManualEventLoop;
  int interval_ms_;
  ManualEventLoop* loop_;
  bool enabled_ = false;
  size_t steps_ = 0;  // since the last start
  size_t ticks_ = 0;
};

class ManualEventLoop : public EventLoop {
 public:
  ManualEventLoop() = default;
  ManualEventLoop(const ManualEventLoop&) = delete;
  ManualEventLoop& operator=(const ManualEventLoop&) = delete;
  ~ManualEventLoop() override;

  std::unique_ptr<FetchTimer> make_timer(int interval_ms) override;
  // Runs steps while some timer of the loop is enabled, at most `max_steps`; in each step
  // every enabled timer ticks once. Returns the steps run.
  size_t pump(size_t max_steps = std::numeric_limits<size_t>::max());
  // Ticks delivered by pump() in total.
  size_t ticks() const { return ticks_; }

 private:
  friend class ManualTimer;
  std::vector<ManualTimer*> timers_;
  size_t ticks_ = 0;
};

}  // namespace sql
