// ui::Chk: the base check box. Its value is logical or numeric (0, 1, and 2 for the greyed
// state); a change made by code writes the value into the control source (unless nopchange);
// Enter never changes it but moves on, and lastenter() tells that it was pressed; the caption
// is grey RGB(133,133,133) while the value is empty (hidecaption). Leaving the box runs its
// valid (a refusal keeps the focus).
#pragma once

#include <QCheckBox>

#include "ui/base/forms/bound.h"

namespace ui {

class Chk : public QCheckBox, public Bound {
 public:
  explicit Chk(QWidget* parent = nullptr);

  const rt::Value& value() const { return value_now_; }
  // A change by code: shown, and written into the control source unless nopchange.
  void set_value(rt::Value v);
  void refresh() override;

  // Flips the value: logical not; 0 and 1 swap; another number (2) stays.
  void invert();
  void captionstatus();
  bool lastenter() const;

  bool hidecaption = true;
  bool nopchange = false;
  bool noinvert = false;
  int nkeycode = 0;
  int nshiftaltctrl = 0;

 protected:
  QWidget* widget() override { return this; }
  void keyPressEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  bool focusNextPrevChild(bool next) override;
  void nextCheckState() override;

 private:
  void show_value();
  rt::Value value_now_ = rt::Value::logical(false);
  QColor designed_;
  bool designed_known_ = false;
};

}  // namespace ui
