#include "ui/base/tmr.h"

#include <QCursor>
#include <QGuiApplication>

namespace ui {

Tmr::Tmr(int interval_ms, std::function<void()> proc) : tmr_proc(std::move(proc)) {
  timer_.setInterval(interval_ms);
  QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
}

void Tmr::start() {
  since_.start();
  tx_ = 0;
  timer_.start();
}

void Tmr::stop() { timer_.stop(); }

void Tmr::tick() {
  tx_ = static_cast<double>(since_.elapsed()) / 1000.0;
  if (tmr_proc) tmr_proc();
}

WaitPointer::WaitPointer() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }

WaitPointer::~WaitPointer() { QGuiApplication::restoreOverrideCursor(); }

}  // namespace ui
