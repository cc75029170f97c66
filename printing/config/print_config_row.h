// printing::PrintConfigRow: one row of the print configuration `confdrs` (firm folder): for a
// document form `fldo` and its number-range type `tipd`, the report file `rfile`, the output
// `port`, the lines per page `hi`, the left and top margins `of` and `tm`, the copies `nrex`,
// the lines a printed form holds `mxpoz`, and the options `pp`, `format`, `duplex`,
// `contract`.
//
// read_print_config_row finds the first row not marked deleted whose trimmed form and type equal
// the trimmed arguments; write_print_config_row writes the row back over that row, or appends it
// when there is none. Both leave the alias on the row it stood on. Texts come back trimmed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "runtime/base/error.h"
#include "runtime/session/session.h"

namespace printing {

// Said when a print finds no report for its form.
inline constexpr std::string_view kNoReportFile =
    "Verificati numele fisierului raport. Nu se listeaza";

struct PrintConfigRow {
  std::string fldo, tipd;
  std::string rfile, port, pp;
  int hi = 0, of = 0, tm = 0, nrex = 0, mxpoz = 0, format = 0;
  bool duplex = false, contract = false;
};

rt::Result<std::optional<PrintConfigRow>> read_print_config_row(rt::Session& session,
                                                                std::string_view alias,
                                                                std::string_view form,
                                                                std::string_view tipd);
rt::Status write_print_config_row(rt::Session& session, std::string_view alias,
                                  const PrintConfigRow& row);

}  // namespace printing
