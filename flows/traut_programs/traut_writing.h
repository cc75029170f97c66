// What the text-style automatic programs tsts_, reva_ and reco_ share: reading the work table
// traut, writing its rows as lines of the document in entry, and linking the new document with
// the documents its rows came from.
//
// - Reads: a field the configured query did not supply reads as blank (0, "", false), so that a
//   query may leave out the columns a program only shows.
// - write_rows: the rows of traut not marked deleted, in table order; `take` fills the entry
//   state's line from the current row (false passes the row over); each line goes through the
//   run's line writer, which runs its stock step first and records the line only when the step
//   passed; a refused line is counted with its reason, the others go on. `written` runs after
//   each recorded line. Afterwards a refusal is said: "Pozitii neinregistrate: " + refused +
//   " din " + total (+ the first reason). Rows and traut's record pointer are as the walk left
//   them; the selected area is the caller's.
// - link_chain: the chain rule of the flows: the document in entry is its chain's key and links
//   to itself, the source links to it; the entry's header variables take the link, so that the
//   engine's later header rewrite keeps it. A source without a header is passed over without a
//   message; answers whether the document's header was found.
// - position_lines: the line table (local back end) stands on the first line of the document,
//   in the document-key order.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "flows/dflow.h"
#include "runtime/session/session.h"
#include "transactions/auto_docs/auto_docs.h"

namespace flows {

inline constexpr std::string_view kPozitiiNeinregistrate = "Pozitii neinregistrate: ";

// A column of a browse over traut.
struct TrautColumn {
  std::string field;
  std::string caption;
  bool editable = false;
  int width = 10;
  std::string check;  // the cell check run when a value is typed (editable columns)
  bool operator==(const TrautColumn&) const = default;
};

// traut's fields of the current row, blank when the table lacks them.
rt::Decimal traut_number(const rt::WorkArea& traut, std::string_view field);
std::string traut_text(const rt::WorkArea& traut, std::string_view field);
bool traut_logical(const rt::WorkArea& traut, std::string_view field);

// traut open under `alias`, or an error naming it.
rt::Result<rt::WorkArea*> traut_area(rt::Session& session, std::string_view alias);

struct RowsWritten {
  int written = 0;
  int refused = 0;
  int total = 0;  // rows offered to the writer
  std::string first_reason;
};

using TakeRow = std::function<rt::Result<bool>(const rt::WorkArea& traut, trans::State& state)>;
using AfterLine = std::function<rt::Status(const rt::WorkArea& traut)>;
using RowProgress = std::function<void(int32_t recno, uint32_t reccount)>;

rt::Result<RowsWritten> write_rows(trans::AutoDocContext& ctx, rt::WorkArea& traut,
                                   const TakeRow& take, const AfterLine& written = {},
                                   const RowProgress& progress = {});

// The document in entry as a chain link.
Link entry_link(const trans::State& state);

rt::Result<bool> link_chain(ChainSource& chain, const Link& source, trans::State& state);

rt::Status position_lines(rt::Session& session, const trans::State& state,
                          const std::string& line_alias = "tran",
                          const std::string& line_tag = "ffn");

}  // namespace flows
