// cie: the key expression of the controlling index tag of an open alias, empty when it is in
// record order. The lookup forms keep it in QueryState::ciexpr after indexing the query
// cursor and index again only while that is empty.
#pragma once

#include <string>
#include <string_view>

#include "runtime/base/error.h"

namespace rt {
class Session;
}

namespace grid {

// err::kAliasNotFound when the alias is not open in the session.
rt::Result<std::string> cie(rt::Session& session, std::string_view alias);

}  // namespace grid
