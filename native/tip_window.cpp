#include "native/tip_window.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QScreen>
#include <algorithm>
#include <climits>

namespace korvanet {

namespace {

constexpr int kPadding = 4;         // between the text and the edge of a rectangular tip
constexpr int kBalloonPadding = 8;  // the same in a balloon
constexpr int kTail = 10;           // height of the balloon's tail
constexpr int kRadius = 6;          // corners of the balloon
constexpr int kBelowMouse = 20;     // a tip beside the mouse starts below its pointer

}  // namespace

QString cut(const QString& text, int n) {
  if (text.size() <= n) return text;
  qsizetype end = n;
  if (end > 0 && text.at(end - 1).isHighSurrogate()) --end;
  return text.left(end);
}

TipWindow::TipWindow(QWidget* owner, QString text, bool balloon, int max_width)
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      text_(std::move(text)),
      balloon_(balloon),
      wrap_(max_width >= 0) {
  setObjectName("korvanet_tip");
  setProperty("text", text_);
  setProperty("balloon", balloon_);
  setProperty("max_width", max_width);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAttribute(Qt::WA_TranslucentBackground, balloon_);
  setForegroundRole(QPalette::ToolTipText);
  setBackgroundRole(QPalette::ToolTipBase);

  const QFontMetrics fm(font());
  const int flags = Qt::TextExpandTabs | (wrap_ ? Qt::TextWordWrap : 0);
  const QRect bounds = wrap_ ? QRect(0, 0, std::max(max_width, 1), INT_MAX / 4)
                             : QRect(0, 0, INT_MAX / 4, INT_MAX / 4);
  const QSize size = fm.boundingRect(bounds, flags, text_).size();
  const int pad = balloon_ ? kBalloonPadding : kPadding;
  const int top = balloon_ ? kTail : 0;
  text_rect_ = QRect(pad, top + pad, size.width(), size.height());
  resize(size.width() + 2 * pad, top + size.height() + 2 * pad);
}

void TipWindow::place(const QRect& tool, bool centred, QPoint mouse) {
  QPoint at = centred ? QPoint(tool.center().x() - width() / 2, tool.bottom() + 1)
                      : QPoint(mouse.x(), mouse.y() + kBelowMouse);
  const int anchor = centred ? tool.center().x() : mouse.x();
  if (const QScreen* screen = QGuiApplication::screenAt(centred ? tool.center() : mouse)) {
    const QRect area = screen->availableGeometry();
    at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - width() + 1)));
    at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() - height() + 1)));
  }
  tail_x_ = std::clamp(anchor - at.x(), kRadius + kTail,
                       std::max(kRadius + kTail, width() - kRadius - kTail));
  move(at);
}

void TipWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QPalette& pal = palette();
  if (balloon_) {
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(0.5, kTail + 0.5, width() - 1, height() - kTail - 1), kRadius,
                        kRadius);
    QPainterPath tail;
    tail.moveTo(tail_x_ - kTail / 2.0, kTail + 1);
    tail.lineTo(tail_x_, 0.5);
    tail.lineTo(tail_x_ + kTail / 2.0, kTail + 1);
    tail.closeSubpath();
    path = path.united(tail);
    p.setPen(pal.color(QPalette::ToolTipText));
    p.setBrush(pal.color(QPalette::ToolTipBase));
    p.drawPath(path);
  } else {
    p.fillRect(rect(), pal.color(QPalette::ToolTipBase));
    p.setPen(pal.color(QPalette::ToolTipText));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }
  p.setPen(pal.color(QPalette::ToolTipText));
  p.drawText(text_rect_, Qt::TextExpandTabs | (wrap_ ? Qt::TextWordWrap : 0), text_);
}

}  // namespace korvanet
