// open_server_document: the document of the state's kind, form and number read from the SQL
// back end, as open_document reads it from the local tables: its header (`fisdoc`, by the
// document key) into the state's header variables of the same names, and its lines (the kind's
// line table: tran, ctran, ftran or tran_rx; a transfer's line is kept once, under the
// document's kind) in the order they were written, each line's `no` the row's `No`. The key goes
// to the server only as bound values.
//
// A missing header is not an error: the document is new (first stays true, no lines). A value
// that does not go into the state's types is an error naming the table and the field. The
// server keeps a logical as a small number: it is read back as a logical.
//
// server_document_line: the line `No` of the document in entry as the server holds it now;
// nullopt when the server has no such line of that document (another document's line is
// never read into this one).
//
// into_line: a row of a line table, as the server gave it, into the state's line (fldo and nrdo
// are the document's); the line as it was when a value does not fit.
#pragma once

#include <optional>
#include <vector>

#include "runtime/base/error.h"
#include "runtime/odbc/result_set.h"
#include "transactions/document/document_state.h"
#include "transactions/line_writer/line_writer.h"

namespace trans {

rt::Result<std::vector<Line>> open_server_document(ServerLink& link, State& state);

rt::Result<std::optional<Line>> server_document_line(ServerLink& link, const State& state,
                                                     const rt::Decimal& no);

rt::Status into_line(State& state, const std::vector<rt::odbc::Column>& columns,
                     const std::vector<rt::Value>& row);

}  // namespace trans
