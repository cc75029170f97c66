// The tooltip functions of korvanet and the state they share: the defaults, and the one tip
// shown with the control it belongs to, whose own tool tip is kept aside meanwhile.
#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <memory>
#include <optional>

#include "native/korvanet.h"
#include "native/tip_window.h"

namespace korvanet {
namespace {

constexpr int kMaxTipText = 3999;  // longer tip texts are cut
constexpr int kPollMs = 100;       // the mouse poll while a tip is shown
constexpr int kShowDelayMs = 500;  // the mouse rests this long in the rectangle before it shows

struct TipState {
  int max_width = 300;
  int style = 1;
  int position = 1;

  bool showing = false;
  QPointer<TipWindow> tip;
  QPointer<QWidget> control;  // the control whose own tool tip is saved
  QPointer<QWidget> window;   // the window that holds it; the poll's coordinates
  QString saved;              // the control's own tool tip, whole
  QRect rect;                 // the control in the window's client area
  bool centred = false;
  QPointer<QTimer> poll;
  bool busy = false;
  QElapsedTimer since;
};

TipState& state() {
  static TipState s;
  return s;
}

void stop_poll(TipState& s) {
  if (s.poll) s.poll->stop();
}

// Takes the tip down and gives the control back its own tool tip, as it was. A control or a
// window destroyed meanwhile is passed over.
void take_down(TipState& s) {
  if (!s.showing) return;
  s.showing = false;
  std::unique_ptr<TipWindow> gone(s.tip.data());
  s.tip = nullptr;
  if (s.control) s.control->setToolTip(s.saved);
  s.control = nullptr;
  s.window = nullptr;
  s.saved.clear();
}

bool inside(const QRect& r, QPoint m) {
  return !(m.x() < r.x() || m.x() > r.x() + r.width() || m.y() < r.y() ||
           m.y() > r.y() + r.height());
}

void poll_mouse() {
  TipState& s = state();
  if (s.busy) return;
  s.busy = true;
  if (!s.window || !s.control) {
    stop_poll(s);
    take_down(s);
  } else {
    const QPoint mouse = QCursor::pos();
    if (!inside(s.rect, s.window->mapFromGlobal(mouse))) {
      stop_poll(s);
      take_down(s);
    } else if (s.tip && !s.tip->isVisible() && !s.tip->text().isEmpty() &&
               s.since.elapsed() >= kShowDelayMs) {
      s.tip->place(QRect(s.window->mapToGlobal(s.rect.topLeft()), s.rect.size()), s.centred, mouse);
      s.tip->show();
    }
  }
  s.busy = false;
}

QTimer& poll_timer(TipState& s) {
  if (!s.poll) {
    s.poll = std::make_unique<QTimer>(QCoreApplication::instance()).release();
    s.poll->setInterval(kPollMs);
    QObject::connect(s.poll.data(), &QTimer::timeout, poll_mouse);
  }
  return *s.poll;
}

// A text property of the object, or nothing when it has none of that type.
std::optional<QString> text_property(const QObject& o, const char* name) {
  const QVariant v = o.property(name);
  if (!v.isValid() || v.typeId() != QMetaType::QString) return std::nullopt;
  return v.toString();
}

}  // namespace
}  // namespace korvanet

using korvanet::state;

bool Korvan_ShowToolTip(QWidget* control, QWidget* form, int maxwidth, int style, int position) {
  korvanet::TipState& s = state();
  korvanet::stop_poll(s);
  korvanet::take_down(s);
  if (!control || !form || !qobject_cast<QApplication*>(QCoreApplication::instance())) return false;

  QWidget* window = control->window();
  const int width = maxwidth != 0 ? maxwidth : s.max_width;
  const bool balloon = (style != 0 ? style : s.style) != 1;
  const bool centred = (position != 0 ? position : s.position) != 1;

  const QVariant show_tips = form->property("ShowTips");
  if (!show_tips.isValid() || show_tips.typeId() != QMetaType::Bool || !show_tips.toBool())
    return false;

  QString text;
  QString saved = control->toolTip();
  const std::optional<QString> own = korvanet::text_property(*control, "ctooltiptext");
  text = own && !own->isEmpty() ? *own : saved;
  text = korvanet::cut(text, korvanet::kMaxTipText);

  control->setToolTip(QString());
  s.showing = true;
  s.control = control;
  s.window = window;
  s.saved = std::move(saved);
  s.rect = QRect(control->mapTo(window, QPoint(0, 0)), control->size());
  s.centred = centred;
  s.tip = std::make_unique<korvanet::TipWindow>(window, std::move(text), balloon, width).release();
  s.since.start();
  korvanet::poll_timer(s).start();
  return true;
}

void Korvan_SetMaxWidth(int width) { state().max_width = width; }
void Korvan_SetStyle(int style) { state().style = style; }
void Korvan_SetPosition(int position) { state().position = position; }

void Korvan_OnDestroy(void) {
  korvanet::TipState& s = state();
  korvanet::stop_poll(s);
  korvanet::take_down(s);
  std::unique_ptr<QTimer> gone(s.poll.data());
  s.poll = nullptr;
}
