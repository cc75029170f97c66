// ui::TimeSource: where the timing controls read the time. monotonic() is a steady count of
// seconds that never goes back (elapsed times are measured on it, so that a count running
// across midnight or a change of the computer's clock stays right); since_midnight() is the
// wall clock's seconds since midnight, as the platform's SECONDS() gives it (only shown,
// never subtracted). system_time() is the computer's; tests give a FakeTime.
#pragma once

namespace ui {

class TimeSource {
 public:
  virtual ~TimeSource() = default;
  virtual double monotonic() const = 0;
  virtual double since_midnight() const = 0;
};

TimeSource& system_time();

// A clock that moves only when told: advance() moves both counts, the wall clock wrapping at
// midnight.
class FakeTime : public TimeSource {
 public:
  explicit FakeTime(double since_midnight = 0) : wall_(since_midnight) {}
  double monotonic() const override { return steady_; }
  double since_midnight() const override { return wall_; }
  void advance(double seconds);

 private:
  double steady_ = 1000;
  double wall_;
};

}  // namespace ui
