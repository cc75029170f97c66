// ui::Frms: the base form set: a group of windows that live and die together, the first of
// which (form1) is shown modally by exec(). It owns its forms.
//
// refresh_display() is the hook in which a converted screen recomputes its display-only
// fields; form1's readwh runs it, and showgets() calls it. When the form set is destroyed,
// each form in order gets formset_closing() first (grid forms save their column layout,
// release server cursors and lookup popups there), so that none of it is done twice.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "ui/base/forms/frm.h"

namespace ui {

class Frms {
 public:
  explicit Frms(FormEnv env);
  virtual ~Frms();
  Frms(const Frms&) = delete;
  Frms& operator=(const Frms&) = delete;

  const FormEnv& env() const { return env_; }

  // Adds a form; the form set owns it. The first form added is form1.
  template <class F>
  F& add(std::unique_ptr<F> form) {
    F& ref = *form;
    adopt(std::move(form));
    return ref;
  }
  Frm* form1() const { return forms_.empty() ? nullptr : forms_.front().get(); }
  const std::vector<std::unique_ptr<Frm>>& forms() const { return forms_; }

  // Shows form1 modally; its result.
  int exec();

  virtual void refresh_display() {}

  // ichange: set by combos when the user changes them, for form sets that watch it; none
  // when the form set does not.
  std::optional<bool> ichange;
  // showgets: the display hook, as converted screens call it after changing variables.
  void showgets() { refresh_display(); }

 protected:
  // Called for each form before the form set goes; the base tells the form.
  virtual void closing(Frm& form);

 private:
  void adopt(std::unique_ptr<Frm> form);
  FormEnv env_;
  std::vector<std::unique_ptr<Frm>> forms_;
};

}  // namespace ui
