// trans::LinesGridEdit: a quantity typed into the lines grid (`cant`, writable for the root
// user on the SQL back end) becomes a checked line change of the engine's line writer, never a plain
// write of the cell: the stock moves with it (locally by the writer, on the server by its
// triggers), the totals and the header follow, and a refused quantity leaves the line as it
// was.
//
// The grid row names its line by the document key and `no` (the record source of the grid
// holds them). Only a line of the document in entry is changed, because the writer keys what
// it writes by the state's document: a line of another document is refused with "Operatia nu
// s-a efectuat." and nothing is written. Locally the line is found through the line table's
// tag (document key and line number); on the server `no` is the line's `No` and its values
// come from the document's lines as the server holds them (server_line). The line typed in the
// line page stays as it was.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "lib/messages/messages.h"
#include "runtime/session/session.h"
#include "transactions/document/document_state.h"
#include "transactions/line_writer/line_writer.h"

namespace trans {

struct GridLine {
  std::string fetr, fldo;
  rt::Decimal nrdo, no;
};

class LinesGridEdit {
 public:
  LinesGridEdit(rt::Session& session, State& state, LineWriter& lines, bool server = false)
      : session_(session), state_(state), lines_(lines), server_(server) {}

  // On the server: the line `no` of the document in entry as the server holds it.
  std::function<std::optional<Line>(const rt::Decimal& no)> server_line;
  // Called after a quantity changed a line (the document's totals follow it).
  std::function<void(const LineResult&)> changed;
  // Where its own refusals are told (the writer tells its own); none: they are not shown.
  lib::Messages* messages = nullptr;

  // The line of the row with the quantity `cant`.
  LineResult change_quantity(const GridLine& row, const rt::Decimal& cant);
  // Whether the row is a line of the document in entry.
  bool in_entry(const GridLine& row) const;

 private:
  // The record of the line in the local line table; 0 when it is not there.
  int32_t local_recno(const GridLine& row);
  LineResult refused();

  rt::Session& session_;
  State& state_;
  LineWriter& lines_;
  bool server_;
};

}  // namespace trans
