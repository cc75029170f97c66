/*
 * Shows help text in a dialog that owns the opened help table for as long as the object lives.
 * open() loads the table before any window exists, run() blocks in a local event loop, and a
 * double click caught by eventFilter() ends that loop. Closing merely hides the window; the
 * destructor closes the table.
 */
#include "ui/result/result_help_window.h"

#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <QVBoxLayout>

#include "ui/base/display/qt_text.h"

namespace ui {

rt::Result<std::unique_ptr<ResultHelpWindow>> ResultHelpWindow::open(rt::Session& session,
                                                                     const std::string& root,
                                                                     std::string_view condition,
                                                                     QWidget* parent) {
  auto help = QHelp::open(session, root, condition);
  if (!help) return help.status();
  return std::make_unique<ResultHelpWindow>(Key(), session, std::move(*help), parent);
}

ResultHelpWindow::ResultHelpWindow(Key, rt::Session& session, QHelp help, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      session_(session),
      help_(std::move(help)) {
  setObjectName("qhelp");
  setModal(false);
  setWindowTitle(to_q(help_.caption()));
  auto* layout = child<QVBoxLayout>(this);
  layout->setContentsMargins(0, 0, 0, 0);
  text_ = child<QPlainTextEdit>(this);
  text_->setObjectName("details");
  text_->setReadOnly(true);
  text_->setPlainText(to_q(help_.details()));
  // Mouse events reach the viewport, not the edit box itself, so the filter has to sit there.
  text_->viewport()->installEventFilter(this);
  layout->addWidget(text_);
  resize(600, 400);
  if (const QScreen* s = QGuiApplication::primaryScreen()) {
    const QRect r = s->availableGeometry();
    // Needs the size set above: on a free area of 1920 x 1080 the corner lands at 959 - 299 = 660
    // and 539 - 199 = 340.
    move(r.center() - rect().center());
  }
}

ResultHelpWindow::~ResultHelpWindow() { session_.close(help_.area().number()); }

void ResultHelpWindow::run() {
  QEventLoop loop;
  connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
  show();
  loop.exec();
}

bool ResultHelpWindow::eventFilter(QObject* watched, QEvent* e) {
  if (watched == text_->viewport() && e->type() == QEvent::MouseButtonDblClick) {
    // done() emits finished, which quits the loop in run(); returning true keeps the edit box from
    // also selecting a word.
    done(0);
    return true;
  }
  return QDialog::eventFilter(watched, e);
}

}  // namespace ui
