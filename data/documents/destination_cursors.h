// The partner-name tables that the lines grids' queries join to a header by its partner code
// and type (`td`), one definition for both back ends: on the local tables each is made as a
// cursor of the session from the open nomenclatures (the local SQL has no derived tables), on
// the server it is a derived table over the server's nomenclatures with the same columns.
//   xdest (dest, td, la)    transfer destinations: dealer clients (`cli` rows with `deal`, by
//                           their location code `dcod`) as "c ", internal places (`lopa`) blank
//   xsurs (surs, td, dela)  internal-receipt sources: suppliers (`fur`) as "f ", outside places
//                           (`lopae`) blank
//   pdest (dest, td, la)    hand-over destinations: clients as "c ", outside places blank
//   xcli (dest, td, denu, trase)  client-order clients, under a blank type and "c "
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "runtime/base/error.h"
#include "runtime/session/session.h"

namespace data {

// One source of a table's rows: the rows of the nomenclature `table` (with `flag` named, only
// those whose flag is on) under the partner type `td`; `fields` are its fields for the
// table's columns other than `td`, in their order.
struct PartnerNameSource {
  std::string_view table, td, flag;
  std::array<std::string_view, 3> fields;
};

struct PartnerNameTable {
  std::string_view alias;
  std::string_view structure;  // the cursor's fields: the code, "td C(2)", then the names
  std::array<PartnerNameSource, 2> sources;
};

std::span<const PartnerNameTable> partner_name_tables();

// The rows of `table` as the server's derived table: "(select ... union all select ...)".
std::string partner_names_select(const PartnerNameTable& table);

// Makes every table as a cursor of the session. A nomenclature that is not open gives no
// rows; a cursor already there is made again, so the names are those of the nomenclatures
// now. The selected work area is kept.
rt::Status make_destination_cursors(rt::Session& session);

}  // namespace data
