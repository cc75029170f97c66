// Reading and setting one variable of a group of option variables (what rwmem saves and
// restores), by name in any case: restored names are upper case, the program's lower case.
#pragma once

#include <string_view>
#include <vector>

#include "runtime/mem/mem_file.h"

namespace printing {

// The variable's value; nullptr when the group has no plain variable of that name.
const rt::Value* option_var(const std::vector<rt::mem::Variable>& vars, std::string_view name);
// A logical variable's value; `otherwise` when missing or of another type.
bool option_flag(const std::vector<rt::mem::Variable>& vars, std::string_view name,
                 bool otherwise = false);
// Sets the variable, adding it (under the lower-case name) when missing.
void set_option_var(std::vector<rt::mem::Variable>& vars, std::string_view name, rt::Value value);

}  // namespace printing
