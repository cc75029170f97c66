#include "ui/base/timing/clock.h"

#include <QEvent>
#include <QHBoxLayout>
#include <cmath>

#include "lib/messages/messages.h"
#include "ui/base/display/qt_text.h"
#include "ui/base/forms/tb.h"

namespace ui {

Clock::Clock(int from, lib::Messages* messages, TimeSource& source, QWidget* parent)
    : Cntn(parent), time(from), time0(from), tmr1(1000, {}, source) {
  setObjectName("clock");
  tb1 = child<Tb>(this);
  tb1->setObjectName("Tb1");
  auto* layout = child<QHBoxLayout>(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(tb1);
  tb1->installEventFilter(this);
  tmr1.tmr_proc = [this] { tick(); };
  action = [this, messages] {
    if (messages) messages->ww(1, "action");
    time = time0;
  };
  refresh();
}

void Clock::refresh() { tb1->set_value(rt::Value::integer(time)); }

void Clock::tick() {
  sec = static_cast<int>(std::lround(tmr1.tx()));
  time -= tmr1.interval() / 1000;
  refresh();
  if (time <= 0 && action) {
    action();
    refresh();
  }
}

bool Clock::eventFilter(QObject* watched, QEvent* e) {
  if (watched == tb1) {
    if (e->type() == QEvent::FocusIn) {
      tmr1.stop();
    } else if (e->type() == QEvent::FocusOut) {
      bool ok = false;
      const int typed = tb1->text().trimmed().toInt(&ok);
      if (ok) time = typed;
      refresh();
      tmr1.start();
    }
  }
  return Cntn::eventFilter(watched, e);
}

}  // namespace ui
