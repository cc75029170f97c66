#include "ui/shell/console_window.h"

#include <QFont>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "ui/base/display/qt_text.h"

namespace ui {

ConsoleWindow::ConsoleWindow(std::unique_ptr<shell::Console> console, QWidget* parent)
    : QDialog(parent), console_(std::move(console)) {
  setObjectName("console");
  setWindowTitle(to_q(shell::kConsoleTitle));
  setSizeGripEnabled(true);
  QFont font("Lucida Console", 8);
  if (!QFontInfo(font).fixedPitch()) {
    font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(8);
  }
  setFont(font);

  log_ = new QPlainTextEdit(this);
  log_->setObjectName("log");
  log_->setReadOnly(true);
  log_->setLineWrapMode(QPlainTextEdit::NoWrap);
  log_->setFocusPolicy(Qt::NoFocus);
  prompt_ = new QLineEdit(this);
  prompt_->setObjectName("prompt");
  prompt_->setMaxLength(static_cast<int>(shell::ConsoleHistory::kWidth));
  prompt_->installEventFilter(this);

  auto* line = new QHBoxLayout;
  line->addWidget(new QLabel(">", this));
  line->addWidget(prompt_, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(log_, 1);
  layout->addLayout(line);

  const QFontMetrics m(font);
  resize(m.horizontalAdvance(QString(115, 'x')), m.lineSpacing() * 30);
  prompt_->setFocus();
}

ConsoleWindow::~ConsoleWindow() = default;

bool ConsoleWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == prompt_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
      if (key == Qt::Key_Up)
        console_->history().up();
      else
        console_->history().down();
      recall();
      return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      enter();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void ConsoleWindow::recall() {
  prompt_->setText(to_q(console_->history().prompt()));
  prompt_->end(false);
}

void ConsoleWindow::enter() {
  const std::string line = from_q(prompt_->text());
  console_->history().enter(line);
  prompt_->clear();
  log_->appendPlainText(to_q(">" + line));
  auto r = console_->run(line);
  if (r) {
    for (const std::string& text : *r) log_->appendPlainText(to_q(text));
  } else {
    log_->appendPlainText(to_q(r.error().message));
  }
}

void ConsoleWindow::done(int result) {
  console_->close();
  QDialog::done(result);
}

bool comfd(shell::ConsoleContext context, QWidget* parent) {
  auto console = shell::Console::open(std::move(context));
  if (!console) return false;
  ConsoleWindow w(std::move(console), parent);
  w.exec();
  return true;
}

}  // namespace ui
