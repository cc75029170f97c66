// The names of a document's source, destination and stock places, read from the aliases the
// document lists open and relate (suppliers fur, clients cli and tdcli, storage places lopas,
// lopad, lopaes, lopaed, consumption purposes scoco, the header fisdoc for its td). Each name
// is the current row of its alias, without trailing blanks; an alias that is not open or is
// at the end of its table gives no name, so a list whose relation found nothing shows a blank.
#pragma once

#include <string>
#include <string_view>

#include "runtime/base/error.h"
#include "runtime/session/session.h"
#include "runtime/value/decimal.h"

namespace data {

// fdela: the source of a document of kind `kind`: the supplier for re and rp; the issuing
// place for tsi, tri, tsb; for ti the supplier when the header's td is "f", the external
// place when td is blank. Empty text for any other case.
rt::Result<std::string> fdela(rt::Session& s, std::string_view kind);

// fla: the destination: the consumption purpose for co, the client for va; for ts and the
// kinds beginning tso, tro, tsk the destination client when td is "c", the destination place
// when blank; for to the client when td is "c", the external destination place when blank.
rt::Result<std::string> fla(rt::Session& s, std::string_view kind);

// xlopa: the name of stock place `code` of place type `type` ("s" supplier place sfur, "f"
// supplier dfur, "c" client dcli, blank own place lopa) from its alias's current row; without
// one, "[" + the type in upper case + the code + "]".
rt::Result<std::string> xlopa(rt::Session& s, std::string_view type, const rt::Decimal& code);

}  // namespace data
