/*
 * Keeps hand-driven timers and the loop that pumps them in step. A timer made over a loop enters
 * itself in the loop's list and leaves it on destruction; a loop that goes first clears its
 * timers' pointers to it, so either may be destroyed first.
 */
#include "data/sql/cursor_adapters/fetch_timer.h"

#include <algorithm>

namespace sql {

ManualTimer::ManualTimer(int interval_ms, ManualEventLoop* loop)
    : interval_ms_(std::max(interval_ms, 1)), loop_(loop) {
  if (loop_) loop_->timers_.push_back(this);
}

ManualTimer::~ManualTimer() {
  if (loop_) std::erase(loop_->timers_, this);
}

void ManualTimer::start() {
  enabled_ = true;
  steps_ = 0;
}

bool ManualTimer::tick() {
  if (!enabled_) return false;
  ++steps_;
  ++ticks_;
  run_tick();
  return true;
}

ManualEventLoop::~ManualEventLoop() {
  for (ManualTimer* t : timers_) t->loop_ = nullptr;
}

std::unique_ptr<FetchTimer> ManualEventLoop::make_timer(int interval_ms) {
  return std::make_unique<ManualTimer>(interval_ms, this);
}

size_t ManualEventLoop::pump(size_t max_steps) {
  size_t steps = 0;
  while (steps < max_steps) {
    // A tick may stop, make or destroy timers: walk a copy and skip the ones gone meanwhile.
    const std::vector<ManualTimer*> now = timers_;
    bool any = false;
    for (ManualTimer* t : now) {
      if (std::find(timers_.begin(), timers_.end(), t) == timers_.end()) continue;
      if (t->tick()) {
        any = true;
        ++ticks_;
      }
    }
    // A pass in which nothing ticked ends the pump uncounted: with all timers stopped, pump()
    // returns 0.
    if (!any) break;
    ++steps;
  }
  return steps;
}

}  // namespace sql
