// The captioned memo boxes that show one of several texts, and the collapsible help pane.
//
// ui::Cedb1 (`cedb1`): a Cedb bound to one content of cs_list at a time (the rules of
// ui::MemoCycle): the caption box ("NOTA") names it, with the content's description in its
// tool tip; the cycle button cmd1 steps through the contents back and forth (its picture turns
// back after the last content and forward after the first) and a coloured mark per content
// (black, brown, blue) shows which of them hold text. With one content the cycle button is
// hidden, with none the caption box too. In the edit box Ctrl+Enter opens the content in a
// text window (as a double click does; view-only when the box is read-only; only a memo
// opens), Ctrl+Right writes the text into its source and shows the next content. A right
// click on the cycle button opens the text of a disabled box, so that it can still be read.
//
// ui::Cntnhlp (`cntnhlp`): the help pane at the right side of a window: the strip shp1 (and
// the picture on it) opens and closes it; open, its text (the help table's details) takes the
// main window's width the window leaves free, max(0, M - (W - 10) - 20), the window widens
// over it and is centred on the main window; closed, only the strip stays. The window's
// minimum width follows the pane; its height may grow to twice the designed one.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/base/controls/cedb.h"
#include "ui/result/memo_cycle.h"

class QLabel;
class QPushButton;

namespace ui {

class Frm;
class Lnv;
class Shp;

inline constexpr std::string_view kCedb1Status =
    "dublu click sau ctrl+enter: EDIT |  ctrl+dreapta: SCHIMBA CONTINUT";
inline constexpr std::string_view kCedb1ButtonTip = "schimba continut";

class Cedb1 : public Cedb {
 public:
  explicit Cedb1(QWidget* parent = nullptr);

  const MemoCycle& rules() const { return rules_; }
  void set_cs_list(std::string_view v);
  void set_descr_list(std::string_view v);
  void set_csi(int i);
  void set_direction(int d);
  // The cycle button clicked.
  void cycle();
  // Refreshes the box and its marks.
  void refresh();
  // Opens the content shown in a text window (nothing when it is not a memo).
  void open_memo();
  // Whether mark i (0-based) is shown.
  bool mark_visible(int i) const;
  // The cycle button's picture file for the present direction.
  const std::string& picture() const { return picture_; }

  QPushButton* cmd1;
  std::vector<Lnv*> marks;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void apply();
  void show_content();
  void refresh_marks();

  MemoCycle rules_;
  std::string picture_ = "arrow_forward.png";
};

class Cntnhlp : public Cntn {
 public:
  // A pane placed on `window` at `geometry`, widening the window inside `main_window`.
  Cntnhlp(Frm& window, const QRect& geometry, QWidget* main_window);

  bool open() const { return open_; }
  void set_open(bool v);
  int hostmnw() const { return hostmnw_; }
  static constexpr int kStripWidth = 12;

  Shp* shp1;
  QLabel* img1;
  Cedb* cedb1;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void anchors_clear();
  void anchors_restore();

  Frm& window_;
  QWidget* main_;
  bool open_ = true;
  int hostmnw_ = -1;
  std::vector<std::pair<QWidget*, int>> map_;
};

}  // namespace ui
