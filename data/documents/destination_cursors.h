// The partner-name tables that the document lists' queries join to a header by its partner code
// and type (`td`), made as cursors of the session from the open nomenclatures, for the local
// tables (the queries name them as tables, and the local SQL has no derived tables):
//   xdest (dest, td, la)    transfer destinations: dealer clients (`cli` rows with `deal`, by
//                           their location code `dcod`) as "c ", internal places (`lopa`) blank
//   xsurs (surs, td, dela)  internal-receipt sources: suppliers (`fur`) as "f ", outside places
//                           (`lopae`) blank
//   pdest (dest, td, la)    hand-over destinations: clients as "c ", outside places blank
//   xcli (dest, td, denu, trase)  client-order clients, under a blank type and "c "
// A nomenclature that is not open gives no rows; a cursor already there is made again, so the
// names are those of the nomenclatures now. The selected work area is kept.
#pragma once

#include "runtime/base/error.h"
#include "runtime/session/session.h"

namespace data {

rt::Status make_destination_cursors(rt::Session& session);

}  // namespace data
