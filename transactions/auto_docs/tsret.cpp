#include "transactions/auto_docs/tsret.h"

#include <fmt/format.h>

#include "transactions/document_writer/header_writer.h"

namespace trans {

LineResult tsret(LineWriter& lines, State& state, HeaderWriter* header, bool automat, bool tsc) {
  state.doc.td = tsc ? "c " : "  ";
  LineResult r = lines.save();
  if (r.written && !automat && header) {
    auto rewritten = header->updfsd();
    if (!rewritten) {
      r.message = rewritten.error().message;
    } else if (!*rewritten && r.message.empty()) {
      r.message = std::string(kNuSaInregistrat);
    }
  }
  return r;
}

WriteResult tsret_all(LineWriter& lines, State& state, lib::Messages& messages, HeaderWriter* header,
                      bool automat, bool tsc, const std::vector<Line>& rows) {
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
