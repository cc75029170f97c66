// printing::ConfdrsRow: one row of the print configuration `confdrs` (firm folder): for a
// document form `fldo` and its number-range type `tipd`, the report file `rfile`, the output
// `port`, the lines per page `hi`, the left and top margins `of` and `tm`, the copies `nrex`,
// the lines a printed form holds `mxpoz`, and the options `pp`, `format`, `duplex`,
// `contract`.
//
// read_confdrs finds the first row not marked deleted whose trimmed form and type equal the
// trimmed arguments; write_confdrs writes the row back over that row, or appends it when there
// is none. Both leave the alias on the row it stood on. Texts come back trimmed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "runtime/base/error.h"
#include "runtime/session/session.h"

namespace printing {

struct ConfdrsRow {
  std::string fldo, tipd;
  std::string rfile, port, pp;
  int hi = 0, of = 0, tm = 0, nrex = 0, mxpoz = 0, format = 0;
  bool duplex = false, contract = false;
};

rt::Result<std::optional<ConfdrsRow>> read_confdrs(rt::Session& session, std::string_view alias,
                                                   std::string_view form, std::string_view tipd);
rt::Status write_confdrs(rt::Session& session, std::string_view alias, const ConfdrsRow& row);

}  // namespace printing
