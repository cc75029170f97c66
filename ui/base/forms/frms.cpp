#include "ui/base/forms/frms.h"

namespace ui {

Frms::Frms(FormEnv env) : env_(std::move(env)) {}

Frms::~Frms() {
  for (auto& f : forms_) closing(*f);
  // Later forms may point at earlier ones (lookup popups of form1): the last goes first.
  while (!forms_.empty()) forms_.pop_back();
}

void Frms::adopt(std::unique_ptr<Frm> form) {
  form->formset_ = this;
  forms_.push_back(std::move(form));
}

int Frms::exec() { return form1() ? form1()->exec() : 0; }

void Frms::closing(Frm& form) { form.formset_closing(); }

}  // namespace ui
