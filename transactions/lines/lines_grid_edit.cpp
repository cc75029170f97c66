/*
 * Turns a quantity typed into a grid row into a change made by the line writer. change_quantity
 * first checks that the row belongs to the document in entry, then finds the line, through
 * local_recno on local tables or server_line on the server, and hands it over. The state's line is
 * shared with the line page, so it is put back before the changed callback runs.
 */
#include "transactions/lines/lines_grid_edit.h"

#include "data/documents/keys.h"
#include "lib/values/text_helpers.h"
#include "runtime/session/keep_selected.h"
#include "runtime/value/ascii.h"
#include "transactions/line_writer/table_locks.h"

namespace trans {
namespace {

// Kinds are compared by their first two characters after trimming and lowering, so "TSO " and
// "tsk" both become "ts".
std::string kind2(std::string_view fetr) {
  return rt::ascii_lower(lib::trimmed(fetr)).substr(0, 2);
}

}  // namespace

// The line number is not compared here; a number that does not exist is caught later, when the
// line is looked up. While doc.first is set, no row matches.
bool LinesGridEdit::in_entry(const GridLine& row) const {
  return !state_.doc.first && kind2(row.fetr) == kind2(state_.doc.fetr) &&
         rt::ascii_upper(lib::trimmed(row.fldo)) ==
             rt::ascii_upper(lib::trimmed(state_.doc.fldo)) &&
         row.nrdo == state_.doc.nrdo;
}

LineResult LinesGridEdit::refused() {
  if (messages) messages->ww(-1, kOperatiaNu);
  LineResult r;
  r.message = std::string(kOperatiaNu);
  return r;
}

int32_t LinesGridEdit::local_recno(const GridLine& row) {
  auto found = session_.find(lines_.settings().line_alias);
  if (!found) return 0;
  rt::WorkArea& w = **found;
  rt::KeepSelected keep_selected(session_);
  KeepOrder keep(w);
  // The seek below moves the record pointer of a work area that others also use, so the old
  // position is kept and restored whether or not the line is found.
  const int32_t was = w.recno();
  auto k = data::line_key(lib::trimmed(row.fetr), row.fldo, row.nrdo, row.no, 3);
  if (!k || !w.set_order(lines_.settings().line_tag).is_ok()) return 0;
  auto hit = w.seek(rt::Value::character(*k));
  const int32_t recno = hit && *hit ? w.recno() : 0;
  if (was > 0) (void)w.go(was);
  return recno;
}

LineResult LinesGridEdit::change_quantity(const GridLine& row, const rt::Decimal& cant) {
  if (!in_entry(row)) return refused();
  // The line the writer changes is the grid's row; the line page keeps the line typed there.
  const Line typed = state_.line;
  LineResult r;
  if (server_) {
    // Without the callback, or when it knows no such line, the edit is refused before the state's
    // line is touched.
    std::optional<Line> line = server_line ? server_line(row.no) : std::nullopt;
    if (!line) return refused();
    state_.line = *line;
    state_.line.cant = cant;
    r = lines_.change(static_cast<int32_t>(row.no.to_int64()));
  } else {
    const int32_t recno = local_recno(row);
    if (recno <= 0) return refused();
    r = lines_.edit_quantity(recno, cant);
  }
  // Restored after a refusal by the writer too, and before the callback, which therefore sees the
  // line typed in the line page.
  state_.line = typed;
  if (r.written && changed) changed(r);
  return r;
}

}  // namespace trans
