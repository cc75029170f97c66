#include "ui/lists/dialogs/lstip_box.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace ui {

namespace {

class LstipFilter : public QObject {
 public:
  LstipFilter(QComboBox* box, std::function<void()> entered)
      : QObject(box), box_(box), entered_(std::move(entered)) {}

  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched != box_) return false;
    if (e->type() == QEvent::FocusIn) {
      if (entered_) entered_();
      return false;
    }
    if (e->type() == QEvent::MouseButtonPress && box_->hasFocus() &&
        static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
      QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::ControlModifier);
      QApplication::sendEvent(box_, &press);
      return true;
    }
    return false;
  }

 private:
  QComboBox* box_;
  std::function<void()> entered_;
};

}  // namespace

void watch_lstip_box(QComboBox* box, std::function<void()> entered) {
  if (!box) return;
  box->installEventFilter(new LstipFilter(box, std::move(entered)));
}

}  // namespace ui
