// ui::Spn: the spinner of exact numbers (rt::Decimal). The arrows change the value by the step
// and, with validonclick, write it and run its valid at once; a right click or Ctrl+Enter
// changes the step (spinner_step.h) and shows "increment=<step>" on the status line for a
// moment. With updownchanged, Up and Down move to the previous and next control and Ctrl+Up /
// Ctrl+Down change the value.
#pragma once

#include <QAbstractSpinBox>

#include "runtime/value/decimal.h"
#include "ui/base/controls/spinner_step.h"
#include "ui/base/forms/bound.h"

namespace ui {

class Spn : public QAbstractSpinBox, public Bound {
 public:
  // _spn's creation arguments: updownchanged, then up to three of start step, largest and
  // smallest step (`given` counts them).
  explicit Spn(QWidget* parent = nullptr, bool updownchanged = false, int given = 0,
               rt::Decimal start = 0, rt::Decimal largest = 0, rt::Decimal smallest = 0);

  rt::Decimal value() const { return value_now_; }
  void set_value(rt::Decimal v);
  // The value whose type and decimals a typed or stepped text is read with (a bound spinner
  // takes its source's at each refresh); an unbound spinner, such as a grid cell's editor,
  // is given its cell's.
  void set_like(rt::Value like) { like_ = std::move(like); }
  void refresh() override;

  const SpinnerSteps& steps() const { return steps_; }
  // The right-click step change with the present selection.
  void change_step();

  bool validonclick = false;
  bool updownchanged = false;

  void stepBy(int steps) override;

 protected:
  QWidget* widget() override { return this; }
  StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }
  QValidator::State validate(QString& input, int& pos) const override;
  void keyPressEvent(QKeyEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  bool focusNextPrevChild(bool next) override;

 private:
  void show_value();
  bool take_text();
  void write_and_validate();

  rt::Decimal value_now_ = 0;
  SpinnerSteps steps_;
  rt::Value like_ = rt::Value::numeric(0);
};

}  // namespace ui
