// alltsc: copies the current row of the selected table into the session variables that
// already exist, for the fields a structure template lists. A field without a variable is
// skipped, and no variable is made, so a template can list more than the shell declared.
// Character values lose their trailing blanks. The firm's settings are read this way.
#pragma once

#include <string_view>
#include <vector>

#include "data/table_opening/table_openers.h"
#include "runtime/base/error.h"
#include "runtime/session/session.h"
#include "shell/session/app.h"

namespace shell {

// The fields `names` of the current row of `source` into the existing variables of `app`.
rt::Status copy_into_variables(App& app, const rt::WorkArea& source,
                               const std::vector<rt::FieldInfo>& names);

// The template `sf` of the templates folder is opened through scu (and stays open); the
// table selected before the call is the source and is selected again afterwards.
rt::Status alltsc(App& app, rt::Session& session, data::TableOpeners& openers, std::string_view sf);

}  // namespace shell
