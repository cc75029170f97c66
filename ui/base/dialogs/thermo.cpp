/*
 * Shows progress from inside a loop that never returns to the event loop itself: each update()
 * moves the bar and processes pending events, which repaints the window and lets Esc set the flag
 * the loop reads. With an escape text, an application-wide filter also sees Esc pressed in other
 * windows.
 */
#include "ui/base/dialogs/thermo.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include "ui/base/display/qt_text.h"

namespace ui {

Thermo::Thermo(const std::string& caption, int ibasis, const std::string& escape_text,
               QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint),
      ibasis_(ibasis),
      watch_escape_(!escape_text.empty()) {
  setObjectName("thermo");
  setWindowTitle(to_q(caption));
  auto* layout = child<QVBoxLayout>(this);
  bar_ = child<QProgressBar>(this);
  // A range of 0 to 0 would turn the bar into a busy indicator, so the maximum is at least 1.
  bar_->setRange(0, std::max(1, ibasis));
  bar_->setValue(0);
  task_ = child<QLabel>(this);
  layout->addWidget(bar_);
  layout->addWidget(task_);
  if (watch_escape_) {
    layout->addWidget(child<QLabel>(to_q(escape_text), this));
    qApp->installEventFilter(this);
  }
  resize(360, sizeHint().height());
}

void Thermo::set_ibasis(int n) {
  ibasis_ = n;
  bar_->setRange(0, std::max(1, n));
}

void Thermo::update() { update(iprogress_ + 1); }

void Thermo::update(int n, const std::string& task) {
  // While ibasis_ is 0 this stays at 0 for a positive n, so steps are counted only once the total
  // is set.
  iprogress_ = std::min(n, ibasis_);
  bar_->setValue(iprogress_);
  if (!task.empty()) task_->setText(to_q(task));
  if (!isVisible()) show();
  QCoreApplication::processEvents();
}

void Thermo::complete(const std::string& task) {
  if (ibasis_ == 0) set_ibasis(100);
  update(ibasis_, task.empty() ? std::string("Complete.") : task);
  // Done before release(), after which this object may no longer exist.
  if (watch_escape_) qApp->removeEventFilter(this);
  if (release) {
    release();  // the caller's reference goes, and the window with it
    return;
  }
  hide();
}

void Thermo::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) escaped_ = true;
  QWidget::keyPressEvent(e);
}

bool Thermo::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
    escaped_ = true;
  }
  // Esc is noted but not consumed, so the focused widget still receives it.
  return QWidget::eventFilter(watched, e);
}

}  // namespace ui
