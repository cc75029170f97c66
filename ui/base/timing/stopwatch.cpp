#include "ui/base/timing/stopwatch.h"

#include <QHBoxLayout>
#include <QPalette>
#include <cmath>

#include "ui/base/display/qt_text.h"

namespace ui {
namespace {

QString two_digits(int n) { return QString::number(n).rightJustified(2, '0'); }

}  // namespace

Stopwatch::Stopwatch(TimeSource& time, QWidget* parent) : Cntn(parent), tmr(1000, {}, time) {
  setObjectName("stopwatch");
  setFrameShape(QFrame::NoFrame);
  auto* layout = child<QHBoxLayout>(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  lblhours = child<Lbl>("00", this);
  lblSeparator1 = child<Lbl>(":", this);
  lblMinutes = child<Lbl>("00", this);
  lblSeparator2 = child<Lbl>(":", this);
  lblSeconds = child<Lbl>("00", this);
  for (Lbl* l : {lblhours, lblSeparator1, lblMinutes, lblSeparator2, lblSeconds})
    layout->addWidget(l);
  tmr.tmr_proc = [this] {
    increment();
    if (on_tick) on_tick();
  };
  paint_labels();
}

void Stopwatch::start() {
  before_ = elapsedseconds;
  tmr.start();
  paint_labels();
}

void Stopwatch::stop() {
  tmr.stop();
  paint_labels();
}

void Stopwatch::reset() {
  tmr.reset();
  before_ = 0;
  nhour = nmin = nsec = 0;
  elapsedseconds = 0;
  updatedisplay();
}

void Stopwatch::increment() {
  elapsedseconds = before_ + std::lround(tmr.tx());
  nhour = static_cast<int>(elapsedseconds / 3600);
  nmin = static_cast<int>(elapsedseconds / 60 % 60);
  nsec = static_cast<int>(elapsedseconds % 60);
  updatedisplay();
}

void Stopwatch::updatedisplay() {
  lblhours->setText(two_digits(nhour));
  lblMinutes->setText(two_digits(nmin));
  lblSeconds->setText(two_digits(nsec));
}

void Stopwatch::set_start_color(Colour c) {
  start_color_ = c;
  if (tmr.enabled()) paint_labels();
}

void Stopwatch::set_stop_color(Colour c) {
  stop_color_ = c;
  if (!tmr.enabled()) paint_labels();
}

void Stopwatch::paint_labels() {
  const bool running = tmr.enabled();
  const Colour c = running ? start_color_ : stop_color_;
  for (Lbl* l : {lblhours, lblMinutes, lblSeconds}) {
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor(nc2rgb(c, 1), nc2rgb(c, 2), nc2rgb(c, 3)));
    l->setPalette(p);
    QFont f = l->font();
    f.setItalic(running);
    l->setFont(f);
  }
}

}  // namespace ui
