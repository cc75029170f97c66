// lib::grcon: the distinct values of a field over the rows of an alias whose group field
// equals a value, in ascending order, each as trimmed text followed by the separator (so a
// text of any values ends with one): 5, 5 and 7 give "5,7,". Texts are compared exactly
// (trailing blanks aside); nulls are left out. The rows walked are those the area shows
// (filter and SET DELETED); its pointer and the selected area are left as they were. An
// unknown alias or field is an error naming it.
#pragma once

#include <string>
#include <string_view>

#include "runtime/base/error.h"
#include "runtime/session/session.h"

namespace lib {

rt::Result<std::string> grcon(rt::Session& session, std::string_view field,
                              std::string_view group_field, const rt::Value& group_value,
                              std::string_view separator = ",", std::string_view alias = {});

}  // namespace lib
