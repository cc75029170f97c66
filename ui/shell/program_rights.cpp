/*
 * Answers the windows' rights questions from the policy object the program holds at that moment.
 */
#include "ui/shell/program_rights.h"

#include "data/passwords/operation_passwords.h"
#include "ui/base/forms/protected_fields.h"

namespace ui {

int ProgramRights::hfieldslevel() const {
  const shell::Policy* p = program_.plcy();
  return p != nullptr ? p->hfieldslevel() : kDefaultHiddenFieldsLevel;
}

bool ProgramRights::passw_a(std::string_view operation, std::string_view message) {
  shell::Policy* p = program_.plcy();
  if (p == nullptr) return false;
  data::OperationPasswords o;
  o.main_program = true;
  o.ulevel = program_.app().ulevel();
  // The captured pointer is checked above and belongs to the program; this object only lives for
  // the call.
  o.plcy_pw = [p](const data::PwCall& call) { return p->pw(call); };
  return data::passw_a(o, operation, message);
}

}  // namespace ui
