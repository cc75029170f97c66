#include "ui/base/timing/time_source.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace ui {
namespace {

class SystemTime : public TimeSource {
 public:
  double monotonic() const override {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
  }
  double since_midnight() const override {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    const double fraction =
        duration<double>(now.time_since_epoch()).count() - static_cast<double>(t);
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction;
  }
};

}  // namespace

TimeSource& system_time() {
  static SystemTime time;
  return time;
}

void FakeTime::advance(double seconds) {
  steady_ += seconds;
  wall_ = std::fmod(wall_ + seconds, 86400.0);
}

}  // namespace ui
