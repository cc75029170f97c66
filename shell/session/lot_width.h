// lotwi: the width of the lot field of the line and stock tables, 8 or the number after "lt"
// in the firm's special options when lots are on, and the structure templates stst, sttf and
// sttr brought to it, so that tables rebuilt from them get that width.
#pragma once

#include <string>
#include <string_view>

#include "runtime/base/error.h"
#include "runtime/session/session.h"

namespace shell {

// Sets the lot field of each template of `stpath` that has one to the width of `cspeci`
// (templates that are missing are skipped) and gives that width. A template that cannot be
// opened exclusively or changed is an error naming it.
rt::Result<int> lotwi(rt::Session& session, const std::string& stpath, std::string_view cspeci);

}  // namespace shell
