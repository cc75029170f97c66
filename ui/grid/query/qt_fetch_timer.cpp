/*
 * Implements a fetch timer on Qt's timers, each timeout calling run_tick().
 */
#include "ui/grid/query/qt_fetch_timer.h"

namespace grid {

QtFetchTimer::QtFetchTimer(int interval_ms) {
  timer_.setInterval(interval_ms);
  QObject::connect(&timer_, &QTimer::timeout, [this] { run_tick(); });
}

void QtFetchTimer::start() {
  since_.start();
  timer_.start();
}

double QtFetchTimer::seconds() const {
  // Before the first start() the clock is invalid and 0.0 is given; 1500 ms gives 1.5.
  return since_.isValid() ? static_cast<double>(since_.elapsed()) / 1000.0 : 0.0;
}

std::unique_ptr<sql::FetchTimer> QtEventLoop::make_timer(int interval_ms) {
  return std::make_unique<QtFetchTimer>(interval_ms);
}

}  // namespace grid
