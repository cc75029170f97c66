/*
 * Builds form sets around one form, Form1, which Frmsd then makes top-level.
 */
#include "ui/base/forms/form_sets.h"

namespace ui {

Frms0::Frms0(FormEnv env) : Frms(env) {
  Frm& f = add(std::make_unique<Frm>(env));
  f.setObjectName("Form1");
}

Frmsd::Frmsd(FormEnv env) : Frms0(std::move(env)) { form1()->set_kind(Frm::Kind::TopLevel); }

}  // namespace ui
