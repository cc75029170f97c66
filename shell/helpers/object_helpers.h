// Helpers of the main module over named objects:
// - a2m(object, names): for each name of a comma-separated list, the variable of that name
//   takes the object's property of the same name (names trimmed, case ignored, empty entries
//   skipped). A name the object has no property of, or one that is not a name, is refused
//   naming it, and nothing is set then.
// - extfile: the picture files the windows use, relative to the program root, declared so
//   that an installation carries them; calling it does nothing else.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/base/error.h"
#include "runtime/value/value.h"
#include "shell/helpers/properties.h"

namespace shell {

// The run time's error number of an object without a property of that name.
inline constexpr int kPropertyNotFound = 1734;

using SetVariable = std::function<void(std::string_view name, rt::Value value)>;

rt::Status a2m(const Properties& object, std::string_view names, const SetVariable& set);

// The pictures, with "/" between folders.
const std::vector<std::string>& extfile();

}  // namespace shell
