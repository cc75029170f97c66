// The error array a server command or a cursor adapter keeps of its last failure, in the run
// time's order: error number, message, the driver's text (the error's detail when it did not
// come from the driver), SQL state, the server's native number, the connection handle and an
// empty seventh field.
#pragma once

#include <vector>

#include "runtime/base/error.h"
#include "runtime/value/value.h"

namespace sql {

std::vector<rt::Value> error_array(const rt::Error& e, int handle);

}  // namespace sql
