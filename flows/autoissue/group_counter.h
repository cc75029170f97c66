// g_c: the group counter. On a work area, in its current order and filter, consecutive rows
// with the same value of `expr` are numbered 1, 2, 3 ... into the numeric field `field`; the
// record pointer goes back where it stood (to the end when it stood there).
#pragma once

#include <string_view>

#include "runtime/base/error.h"
#include "runtime/session/session.h"

namespace flows {

rt::Status g_c(rt::Session& session, rt::WorkArea& area, std::string_view expr,
               std::string_view field);

}  // namespace flows
