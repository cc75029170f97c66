// The employees table `angajati` of the users folder: a user name tied to a person (name,
// personal numeric code, identity card), with the date of the row and whether it is no longer
// in use. At most one active row per user name; tag `aname` on uname over the active rows.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/base/error.h"
#include "runtime/dbf/structure.h"
#include "runtime/session/session.h"

namespace shell {

std::vector<rt::dbf::FieldSpec> angajati_fields();

// Creates angajati.dbf with its six fields and tag aname in `folder` unless it exists; the
// table is closed afterwards.
rt::Status create_angajati(rt::Session& session, const std::string& folder);

struct Employee {
  std::string name;
  std::string cnp;
  std::string ci;
  bool found = false;
};
// The active row of `uname` (exact, trimmed) of the table open in `area`.
Employee active_employee(rt::WorkArea& area, std::string_view uname);

// The employees window's rule: once the row `recno` is an active row of its user name, every
// other row of that name becomes passive.
rt::Status make_others_passive(rt::WorkArea& area, int32_t recno);

}  // namespace shell
