// Button rows bound to a variable. ui::Cmg, a command group, stores the number of the pressed
// button (1 for the first) in its control source and runs its click routine with it; cmg2 is
// the "Ok" / "Renunta" pair, whose second button is the window's cancel button (Esc presses
// it) and ends the window. ui::Optg, an option group, stores the number of the chosen option,
// 0 when none is chosen.
#pragma once

#include <QFrame>
#include <functional>
#include <string>
#include <vector>

#include "ui/base/forms/bound.h"

class QPushButton;
class QRadioButton;

namespace ui {

class Cmg : public QFrame, public Bound {
 public:
  // Captions in the platform's form ("\<Ok": Alt+O).
  Cmg(std::vector<std::string> captions, QWidget* parent = nullptr);

  int value() const { return value_now_; }
  void set_value(int v) { value_now_ = v; }
  void refresh() override;
  QPushButton* button(int n) const;  // 1-based
  int count() const { return static_cast<int>(buttons_.size()); }

  // The window's routine for a pressed button (<screen>pbv with the number).
  std::function<void(int)> on_click;
  // changew: the buttons keep their widths, spread with equal gaps over width w.
  void changew(int w);
  // Pressing this button (1-based) releases the window after its routine; 0 none.
  int ends_window = 0;

  // The buttons' extent, whatever size a layout gave the group: a layout asking the group
  // again never shrinks it below its buttons.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  QWidget* widget() override { return this; }

 private:
  void press(int n);
  std::vector<QPushButton*> buttons_;
  int value_now_ = 1;
};

// The designed groups, owned by their parent.
Cmg* cmg1(QWidget* parent);
// "\<Ok" and "\<Renunta"; Renunta is the cancel button of the window it is placed on.
Cmg* cmg2(QWidget* parent);
Cmg* cmg3(QWidget* parent);
Cmg* cmg4(QWidget* parent);

class Optg : public QFrame, public Bound {
 public:
  Optg(std::vector<std::string> captions = {"Option1", "Option2"}, QWidget* parent = nullptr);

  int value() const { return value_now_; }
  // 0 clears the choice. A change by code or by the user goes into the control source.
  void set_value(int v);
  void refresh() override;
  QRadioButton* option(int n) const;  // 1-based

 protected:
  QWidget* widget() override { return this; }

 private:
  void show_value();
  std::vector<QRadioButton*> options_;
  int value_now_ = 1;
};

}  // namespace ui
