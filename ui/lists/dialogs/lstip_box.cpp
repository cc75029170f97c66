/*
 * Watches a combo box through an event filter that runs a callback on focus-in and turns a right
 * press into Ctrl+Enter. One flag links the two: it is set by a focus-in that came from the mouse
 * and cleared by the next press or by losing the focus.
 */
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
      // A click that brings the focus in is the way in, not a click inside the box.
      entering_click_ = static_cast<QFocusEvent*>(e)->reason() == Qt::MouseFocusReason;
      if (entered_) entered_();
      return false;
    }
    if (e->type() == QEvent::FocusOut) entering_click_ = false;
    if (e->type() != QEvent::MouseButtonPress) return false;
    // hasFocus() alone is not enough: on a click that enters the box, the focus arrives before the
    // press.
    const bool inside = box_->hasFocus() && !entering_click_;
    entering_click_ = false;
    if (!inside || static_cast<QMouseEvent*>(e)->button() != Qt::RightButton) return false;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::ControlModifier);
    // sendEvent delivers before it returns, so the event can live on the stack.
    QApplication::sendEvent(box_, &press);
    return true;
  }

 private:
  QComboBox* box_;
  std::function<void()> entered_;
  bool entering_click_ = false;
};

}  // namespace

void watch_lstip_box(QComboBox* box, std::function<void()> entered) {
  if (!box) return;
  // The box is the filter's parent and deletes it.
  box->installEventFilter(new LstipFilter(box, std::move(entered)));
}

}  // namespace ui
