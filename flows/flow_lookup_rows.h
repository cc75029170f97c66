// The rows of the flow pages' number lookups (pages 1 to 3): the headers a lookup's filter
// (setcwhere) lets through, each with its chain's level: the highest level, on the page, among
// the headers that share its link; empty when it has no link.
//
// - Locally the headers are read from the open header table through its document tag `ffn`,
//   only those of the filter's kind (and form), and each link's chain once through the link
//   tag `ffn_`; the table's order, record and the selected area are put back.
// - On the server one statement: the filter's values bound, kinds and forms compared exactly,
//   the level a subquery over the headers of the same link (page 1: `dflow_level`, counting
//   only the current client's headers).
// Rows come in number order.
#pragma once

#include <string>
#include <vector>

#include "flows/flow_frame.h"
#include "runtime/base/error.h"
#include "runtime/odbc/connection.h"
#include "runtime/session/session.h"

namespace flows {

rt::Result<std::vector<PickRow>> local_flow_rows(rt::Session& session, int page,
                                                 const FlowFilter& filter,
                                                 const std::string& alias = "fisdoc");
rt::Result<std::vector<PickRow>> server_flow_rows(rt::odbc::Connection& connection, int page,
                                                  const FlowFilter& filter, int64_t ccod);

// rd_txt's read: the notes `notam` and `txt2` of a header on the server, the key bound;
// nullopt when there is no such header.
struct DocumentNotes {
  std::string notam, txt2;
};
rt::Result<std::optional<DocumentNotes>> server_notes(rt::odbc::Connection& connection,
                                                      const Link& doc);
// rd_txt's modes: 0 both notes, -1 both cleared, 1 notam only, 2 txt2 only.
void apply_notes(int mode, const DocumentNotes& found, std::string& notam, std::string& txt2);

// The lookup's cursor `alias` (fetr, fldo, nrdo, data, level, dest, acod, surs, nrdp, dtdp)
// made again from the rows; the selected area stays.
rt::Status write_flow_cursor(rt::Session& session, const std::string& alias,
                             const std::vector<PickRow>& rows);
// The rows of a cursor write_flow_cursor made, from its current record (nullopt at its end).
rt::Result<std::optional<PickRow>> flow_cursor_row(rt::Session& session, const std::string& alias);

}  // namespace flows
