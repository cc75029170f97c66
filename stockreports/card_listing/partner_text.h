// delala: the partner text of the stock card's current movement line, the source name
// followed by the destination name of its document, as the relations of fisdoc position the
// partner and place aliases (for every kind at most one of the two is not empty). The
// movements page shows it as the column "dela_la", 40 characters.
#pragma once

#include <string>
#include <string_view>

#include "runtime/base/error.h"
#include "runtime/session/session.h"

namespace stock {

rt::Result<std::string> delala(rt::Session& session, std::string_view kind);

}  // namespace stock
