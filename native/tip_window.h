// korvanet::TipWindow: the one tip window over a control, drawn as a rectangle or as a balloon
// whose tail points at the place the tip is for. It holds its own copy of the text (the
// property "text" gives it back) and wraps it at the maximum width, or not at all when the
// width is negative. It belongs to the window that holds the control, so it goes with it.
#pragma once

#include <QRect>
#include <QString>
#include <QWidget>

namespace korvanet {

// Cuts text to at most n characters, never between the halves of a surrogate pair.
QString cut(const QString& text, int n);

class TipWindow : public QWidget {
 public:
  TipWindow(QWidget* owner, QString text, bool balloon, int max_width);

  const QString& text() const { return text_; }
  bool balloon() const { return balloon_; }

  // Places the tip for the tool's rectangle (screen pixels): beside the mouse, or centred under
  // the rectangle; kept on the screen.
  void place(const QRect& tool, bool centred, QPoint mouse);

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  QString text_;
  bool balloon_;
  bool wrap_;        // a maximum width was set
  QRect text_rect_;  // where the text goes, in the window
  int tail_x_ = 0;   // balloon: where the tail meets the top edge
};

}  // namespace korvanet
