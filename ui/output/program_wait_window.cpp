/*
 * Runs a nested modal dialog while a 100 ms timer polls the caller's predicate, and reports the
 * accepted result as "the program ended".
 */
#include "ui/output/program_wait_window.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "ui/base/display/qt_text.h"

namespace ui {

bool ProgramWaitWindow::wait(std::string_view caption, const std::function<bool()>& ended) {
  // A program that is already over is answered here, so no window flashes up for it.
  if (ended()) return true;
  QDialog d(parent_);
  d.setObjectName("program_wait");
  d.setWindowTitle(to_q(caption));
  auto* layout = new QVBoxLayout(&d);
  layout->addWidget(new QLabel(to_q(caption), &d));
  auto* stop = new QPushButton(to_q(output::kDorelvoStop), &d);
  stop->setObjectName("renunta");
  layout->addWidget(stop);
  QObject::connect(stop, &QPushButton::clicked, &d, &QDialog::reject);
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, &d, [&] {
    if (ended()) d.accept();
  });
  timer.start(100);
  return d.exec() == QDialog::Accepted;
}

}  // namespace ui
