// ui::Thermo: the progress window every long loop shows: a caption, a bar over `ibasis`
// steps, a task line and, when given, the escape note ("se intrerupe cu [ESC]"). update()
// moves the bar and lets the window repaint; Esc pressed meanwhile sets escaped(), which the
// loop tests to stop. complete() fills the bar and hides the window.
#pragma once

#include <QWidget>
#include <string>

class QLabel;
class QProgressBar;

namespace ui {

class Thermo : public QWidget {
 public:
  Thermo(const std::string& caption, int ibasis, const std::string& escape_text = {},
         QWidget* parent = nullptr);

  int ibasis() const { return ibasis_; }
  int iprogress() const { return iprogress_; }
  // One step more, or to step n, with an optional task line.
  void update();
  void update(int n, const std::string& task = {});
  void complete();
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
