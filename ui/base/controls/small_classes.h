// The small base classes the windows are assembled from in place of the platform's own: each
// is a Qt widget, or one of the base controls, with a few settings (colours, sizes and
// positions left out).
//
//   Cmd (`cmd`)        command button "Cmd1"; Cmd1 (`cmd1`) the same
//   Cmdsep (`cmdsep`)  a button without caption, invisible: a spacer in button bars
//   Cmdt (`cmdt`)      picture-only toolbar button: no caption, picture "go.bmp" until set
//   OkButton (`ok`)    "Ok" with O as access key; a click closes its window
//   Opt (`opt`)        option button "Option1"
//   Tlb (`tlb`)        toolbar "Toolbar1"; Sprt (`sprt`) its separator, drawn as a line
//   Img, Lst           image and list box, as they are
//   Ln, Lnh, Lnv       lines (horizontal and vertical by name)
//   Shp, Shp1          shapes; Shp1 plain, in the system colours (frames and bands)
//   Tblb (`tblb`)      a text box that looks like a label: read only, not in the tab order,
//                      in its container's back colour with a border of the same colour, and
//                      none of the text box's start-up (no previous-value memory)
//   Tbs (`tbs`)        read only, not in the tab order; clear_inputmask false
//   Tbs1 (`tbs1`)      input mask "99,999,999.99"; with clear_inputmask the mask is kept in
//                      inputmask_ and taken off while the box has the focus
//   Tbs2 (`tbs2`)      an empty input mask
//   Chkdigit           a read-only graphical check box showing a digit ("0" at design); a
//                      click does not change it, the window handles it (on_click)
//   Cncc (`cncc`)      the logon-script container: Cmd1 "logon script" opens the script in
//                      the editor, or shows "Fisierul <path> nu exista"; chk1 tells whether
//                      the script exists: unticking runs script_del and stays unticked only
//                      when it gives true, ticking runs script_make and stays as it gives
#pragma once

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <functional>
#include <string>

#include "ui/base/controls/chk.h"
#include "ui/base/controls/cntn.h"
#include "ui/base/forms/tb.h"

namespace lib {
class Messages;
}  // namespace lib

namespace ui {


class Cmd : public QPushButton {
 public:
  explicit Cmd(QWidget* parent = nullptr);
};
using Cmd1 = Cmd;

class Cmdsep : public Cmd {
 public:
  explicit Cmdsep(QWidget* parent = nullptr);
};

class Cmdt : public Cmd {
 public:
  explicit Cmdt(QWidget* parent = nullptr);
};

class OkButton : public Cmd {
 public:
  explicit OkButton(QWidget* parent = nullptr);
};

class Opt : public QRadioButton {
 public:
  explicit Opt(QWidget* parent = nullptr) : QRadioButton("Option1", parent) {}
};

class Tlb : public QToolBar {
 public:
  explicit Tlb(QWidget* parent = nullptr) : QToolBar("Toolbar1", parent) {}
};

class Sprt : public QFrame {
 public:
  explicit Sprt(QWidget* parent = nullptr);
};

using Img = QLabel;
using Lst = QListWidget;

class Ln : public QFrame {
 public:
  explicit Ln(QWidget* parent = nullptr, Qt::Orientation o = Qt::Horizontal);
};
class Lnh : public Ln {
 public:
  explicit Lnh(QWidget* parent = nullptr) : Ln(parent, Qt::Horizontal) {}
};
class Lnv : public Ln {
 public:
  explicit Lnv(QWidget* parent = nullptr) : Ln(parent, Qt::Vertical) {}
};

class Shp : public QFrame {
 public:
  explicit Shp(QWidget* parent = nullptr);
};
class Shp1 : public Shp {
 public:
  explicit Shp1(QWidget* parent = nullptr);
};

class Tblb : public Tb {
 public:
  explicit Tblb(QWidget* parent = nullptr);
};

class Tbs : public Tb {
 public:
  explicit Tbs(QWidget* parent = nullptr);
  bool clear_inputmask = false;
};

class Tbs1 : public Tbs {
 public:
  explicit Tbs1(QWidget* parent = nullptr);
  std::string inputmask() const { return mask_; }
  std::string inputmask_;

 protected:
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  std::string mask_ = "99,999,999.99";
};

class Tbs2 : public Tbs {
 public:
  explicit Tbs2(QWidget* parent = nullptr);
};

class Chkdigit : public Chk {
 public:
  explicit Chkdigit(QWidget* parent = nullptr);
  std::function<void()> on_click;

 protected:
  void nextCheckState() override;
};

class Cncc : public Cntn {
 public:
  Cncc(lib::Messages& messages, QWidget* parent = nullptr);

  // The form set's script and its helpers.
  std::string script;
  std::function<bool()> script_del;
  std::function<bool()> script_make;
  std::function<void(const std::string& path)> open_editor;

  // Ticks chk1 when the script exists.
  void refresh();

  Cmd* cmd1;
  QCheckBox* chk1;

 private:
  void open_script();
  void toggled(bool ticked);
  lib::Messages& messages_;
};

}  // namespace ui
