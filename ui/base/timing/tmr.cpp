#include "ui/base/timing/tmr.h"

#include <QCursor>
#include <QGuiApplication>

namespace ui {

Tmr::Tmr(int interval_ms, Proc proc, TimeSource& time) : tmr_proc(std::move(proc)), time_(time) {
  timer_.setInterval(interval_ms);
  QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
}

void Tmr::restart_count() {
  started_ = time_.monotonic();
  sec0_ = time_.since_midnight();
  tx_ = 0;
}

void Tmr::set_enabled(bool on) {
  if (on) {
    restart_count();
    timer_.start();
  } else {
    timer_.stop();
  }
}

void Tmr::start() {
  dostop_ = false;
  set_enabled(true);
}

void Tmr::stop() {
  dostop_ = true;
  set_enabled(false);
}

void Tmr::reset() { restart_count(); }

void Tmr::tick() {
  tx_ = time_.monotonic() - started_;
  if (tmr_proc) tmr_proc();
}

WaitPointer::WaitPointer() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }

WaitPointer::~WaitPointer() { QGuiApplication::restoreOverrideCursor(); }

}  // namespace ui
