// Korvan_MessageBox: the platform's message-box types drawn with QMessageBox, closed by
// itself after a time-out or moved to a screen position when it is first shown.
#include <QAbstractButton>
#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <utility>
#include <vector>

#include "native/korvanet.h"
#include "native/tip_window.h"

namespace korvanet {
namespace {

constexpr int kMaxCaption = 1023;       // a caption given is cut to this
constexpr int kMaxOwnerCaption = 1019;  // the main window's title, when no caption is given
constexpr int kSystemModal = 4096;
constexpr int kTimedOut = -1;
constexpr int kNotShown = 0;

// The platform's button numbers.
enum Button {
  kOk = 1,
  kCancel = 2,
  kAbort = 3,
  kRetry = 4,
  kIgnore = 5,
  kYes = 6,
  kNo = 7,
  kTryAgain = 10,
  kContinue = 11
};

struct ButtonSet {
  std::vector<std::pair<QMessageBox::StandardButton, int>> buttons;  // in the box's order
  int escape = 0;  // what Esc or closing the box gives; 0: they do nothing
};

ButtonSet buttons_of(int type) {
  using B = QMessageBox;
  switch (type & 0xF) {
    case 1:
      return {{{B::Ok, kOk}, {B::Cancel, kCancel}}, kCancel};
    case 2:
      return {{{B::Abort, kAbort}, {B::Retry, kRetry}, {B::Ignore, kIgnore}}, 0};
    case 3:
      return {{{B::Yes, kYes}, {B::No, kNo}, {B::Cancel, kCancel}}, kCancel};
    case 4:
      return {{{B::Yes, kYes}, {B::No, kNo}}, 0};
    case 5:
      return {{{B::Retry, kRetry}, {B::Cancel, kCancel}}, kCancel};
    case 6:
      return {{{B::Cancel, kCancel}, {B::Retry, kTryAgain}, {B::Ignore, kContinue}}, kCancel};
    default:
      return {{{B::Ok, kOk}}, kOk};
  }
}

QMessageBox::Icon icon_of(int type) {
  switch (type & 0xF0) {
    case 16:
      return QMessageBox::Critical;
    case 32:
      return QMessageBox::Question;
    case 48:
      return QMessageBox::Warning;
    case 64:
      return QMessageBox::Information;
    default:
      return QMessageBox::NoIcon;
  }
}

// The program's main window: its main window widget, else the window in front.
QWidget* main_window() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<QMainWindow*>(w)) return w;
  return QApplication::activeWindow();
}

// A box that goes to (x, y) when it is first shown; a coordinate of -1 keeps the place the box
// was centred at on that axis.
class PlacedBox : public QMessageBox {
 public:
  PlacedBox(Icon icon, const QString& title, const QString& text, QWidget* owner, int x, int y)
      : QMessageBox(icon, title, text, NoButton, owner), x_(x), y_(y) {}

 protected:
  void showEvent(QShowEvent* e) override {
    QMessageBox::showEvent(e);  // centres the box
    if (x_ == -1 && y_ == -1) return;
    const QPoint centred = pos();
    move(x_ != -1 ? x_ : centred.x(), y_ != -1 ? y_ : centred.y());
    x_ = y_ = -1;
  }

 private:
  int x_;
  int y_;
};

QString from_utf8(const char* text) { return text ? QString::fromUtf8(text) : QString(); }

}  // namespace
}  // namespace korvanet

int Korvan_MessageBox(const char* text, int type, const char* caption, int timeout, int x, int y) {
  using namespace korvanet;
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return kNotShown;
  QWidget* owner = main_window();
  const QString title = caption ? cut(QString::fromUtf8(caption), kMaxCaption)
                        : owner ? cut(owner->windowTitle(), kMaxOwnerCaption)
                                : QString();
  if (timeout != 0) x = y = -1;

  PlacedBox box(icon_of(type), title, from_utf8(text), owner, x, y);
  box.setTextFormat(Qt::PlainText);
  const ButtonSet set = buttons_of(type);
  std::vector<std::pair<QAbstractButton*, int>> answers;
  for (const auto& [standard, number] : set.buttons) {
    QPushButton* b = box.addButton(standard);
    answers.emplace_back(b, number);
    if (number == set.escape) box.setEscapeButton(b);
  }
  const size_t preferred = static_cast<size_t>((type & 0xF00) >> 8);
  box.setDefaultButton(
      qobject_cast<QPushButton*>(answers[preferred < answers.size() ? preferred : 0].first));

  if (timeout > 0 || (type & kSystemModal)) {
    box.setWindowModality(Qt::ApplicationModal);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
  }
  bool timed_out = false;
  QTimer closer;
  if (timeout > 0) {
    closer.setSingleShot(true);
    closer.setInterval(timeout);
    QObject::connect(&closer, &QTimer::timeout, &box, [&] {
      timed_out = true;
      box.done(QDialog::Rejected);
    });
    closer.start();
  }

  box.exec();
  if (timed_out) return kTimedOut;
  QAbstractButton* pressed = box.clickedButton();
  for (const auto& [b, number] : answers)
    if (b == pressed) return number;
  return set.escape != 0 ? set.escape : kCancel;
}
