#include "transactions/auto_docs/tsret.h"

#include <fmt/format.h>

#include "transactions/document_writer/header_writer.h"

namespace trans {

LineResult tsret(LineWriter& lines, State& state, HeaderWriter* header, bool automat, bool tsc) {
  state.doc.td = tsc ? "c " : "  ";
  LineResult r = lines.save();
  if (!r.written || automat || !header) return r;
  auto rewritten = header->updfsd();
  if (rewritten && *rewritten) return r;
  // The line's step is the line and the header rewritten after it: without the header the
  // line goes again and is not counted.
  const std::string why = !rewritten ? rewritten.error().message : std::string(kNuSaInregistrat);
  LineResult back = lines.take_back(r.no);
  r.written = false;
  r.moved.clear();
  r.message = back.written ? why : why + " (" + back.message + ")";
  return r;
}

WriteResult tsret_all(LineWriter& lines, State& state, lib::Messages& messages,
                      HeaderWriter* header, bool automat, bool tsc, const std::vector<Line>& rows) {
  WriteResult out;
  for (size_t i = 0; i < rows.size(); ++i) {
    state.line = rows[i];
    out.add(i, tsret(lines, state, header, automat, tsc));
  }
  if (out.refused > 0) {
    messages.ww(-1, fmt::format("Pozitii neinregistrate: {} din {}", out.refused, rows.size()));
  }
  return out;
}

}  // namespace trans
