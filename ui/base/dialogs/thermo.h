// ui::Thermo: the progress window every long loop shows: a caption, a bar over `ibasis`
// steps, a task line and, when given, the escape note ("se intrerupe cu [ESC]"). update()
// moves the bar and lets the window repaint; Esc pressed meanwhile sets escaped(), which the
// loop tests to stop. complete() fills the bar to `ibasis` (100 units when it is 0) with its
// task line ("Complete." unless given), then runs `release` when the caller gave one (the
// caller's reference to the window is cleared and the window goes), else hides the window.
// `ibasis` may be set later, when the total is known only after the window is made.
#pragma once

#include <QWidget>
#include <functional>
#include <string>

class QLabel;
class QProgressBar;

namespace ui {

class Thermo : public QWidget {
 public:
  Thermo(const std::string& caption, int ibasis, const std::string& escape_text = {},
         QWidget* parent = nullptr);

  int ibasis() const { return ibasis_; }
  void set_ibasis(int n);
  int iprogress() const { return iprogress_; }
  // One step more, or to step n, with an optional task line.
  void update();
  void update(int n, const std::string& task = {});
  void complete(const std::string& task = {});
  std::function<void()> release;
  bool escaped() const { return escaped_; }

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  int ibasis_;
  int iprogress_ = 0;
  bool escaped_ = false;
  bool watch_escape_;
  QProgressBar* bar_;
  QLabel* task_;
};

}  // namespace ui
