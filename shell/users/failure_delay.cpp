#include "shell/users/failure_delay.h"

#include <algorithm>
#include <thread>

namespace shell {

FailureDelay::FailureDelay(Sleep sleep) : sleep_(std::move(sleep)) {
  if (!sleep_) sleep_ = [](std::chrono::milliseconds d) { std::this_thread::sleep_for(d); };
}

std::chrono::milliseconds FailureDelay::next_wait() const {
  if (failures_ == 0) return std::chrono::milliseconds(0);
  std::chrono::milliseconds d = kFirst;
  for (int i = 1; i < failures_ && d < kLongest; ++i) d *= 2;
  return std::min(d, kLongest);
}

void FailureDelay::failed() {
  const std::chrono::milliseconds d = next_wait();
  if (failures_ < 1000) ++failures_;
  if (d.count() > 0) sleep_(d);
}

}  // namespace shell
