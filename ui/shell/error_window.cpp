/*
 * Builds the error dialog on the stack, runs it until one of its two buttons is pressed and turns
 * that button into the caller's choice. The button handlers and the loop share the local pb, which
 * stays 0 until a click.
 */
#include "ui/shell/error_window.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "ui/base/display/qt_text.h"

namespace ui {

shell::ErrorChoice QtErrorWindow::show(const shell::ErrorReport& report) {
  // CustomizeWindowHint drops the default title bar buttons, and the title hint brings back the
  // title alone, without a close box.
  QDialog d(parent_, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  d.setObjectName("onerror");
  d.setWindowTitle(to_q(" Eroare "));
  d.setModal(true);
  auto* text = child<QLineEdit>(to_q(report.message), &d);
  text->setObjectName("onerror_text");
  text->setReadOnly(true);
  // Keeps the keyboard focus off the message, which is there to be read.
  text->setFocusPolicy(Qt::NoFocus);
  auto* icon = child<QLabel>(&d);
  icon->setPixmap(d.style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
  auto* chain = child<QPlainTextEdit>(to_q(report.chain), &d);
  chain->setObjectName("onerror_chain");
  chain->setReadOnly(true);
  auto* ignore = child<QPushButton>(caption("\\<Ignora"), &d);
  ignore->setObjectName("ignora");
  auto* leave = child<QPushButton>(caption("I\\<esire din program"), &d);
  leave->setObjectName("iesire");
  // 0 is no choice yet, 1 ignore, 2 exit. Escape ends exec with pb still 0, so the loop shows the
  // dialog again.
  int pb = 0;
  QObject::connect(ignore, &QPushButton::clicked, &d, [&] {
    pb = 1;
    d.accept();
  });
  QObject::connect(leave, &QPushButton::clicked, &d, [&] {
    pb = 2;
    d.accept();
  });
  auto* top = child<QHBoxLayout>();
  top->addWidget(icon);
  top->addWidget(text, 1);
  auto* buttons = child<QHBoxLayout>();
  buttons->addStretch();
  buttons->addWidget(ignore);
  buttons->addWidget(leave);
  auto* box = child<QVBoxLayout>(&d);
  box->addLayout(top);
  box->addWidget(chain);
  box->addLayout(buttons);
  d.resize(520, 220);
  // Only the two buttons close it: Escape and the window manager's close do nothing.
  while (pb == 0) d.exec();
  return pb == 2 ? shell::ErrorChoice::Exit : shell::ErrorChoice::Ignore;
}

}  // namespace ui
