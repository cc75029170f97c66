// ui::Bound: what every control bound to a control source shares. The control source is
// bound through the window's DataContext the first time it is read or written; refresh()
// shows the source's value; value_ keeps the value the control had when it last took focus
// (saveoldvalue), which a valid routine puts back when it refuses a new one.
//
// The when/valid protocol: `when` is asked before the control takes focus (false: the focus
// moves on past it); `valid` after the control wrote its value into the source, when the user
// leaves it (false: the focus stays). Both are optional.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "runtime/base/error.h"
#include "runtime/value/value.h"
#include "ui/base/forms/data_context.h"

class QWidget;

namespace ui {

class Frm;

class Bound {
 public:
  virtual ~Bound();

  void set_control_source(std::string cs);
  const std::string& control_source() const { return cs_; }

  std::function<bool()> when;
  std::function<bool()> valid;
  bool saveoldvalue = true;
  rt::Value value_;

  // Shows the source's value (nothing without a source).
  virtual void refresh() = 0;

  // True while a refused valid takes the focus back: the other controls run neither their
  // when nor their valid for that focus change.
  static bool refocusing();

 protected:
  virtual QWidget* widget() = 0;
  Frm* form();
  const rt::Settings& settings();
  rt::Result<rt::Value> read_source();
  rt::Status write_source(const rt::Value& v);
  // Sets the window's ich (no window: nothing).
  void set_ich(bool v);
  // Asks `when`; true when the control may take focus.
  bool allow_enter();
  // Runs `valid`; when refused, takes the focus back after the change that is under way.
  bool allow_leave();
  // Takes the focus back once the present focus change is done.
  void refocus_later();

 private:
  std::string cs_;
  std::unique_ptr<Binding> binding_;
};

}  // namespace ui
