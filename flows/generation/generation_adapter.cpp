/*
 * Fills the work table's derived fields after the server's rows arrive. Both the fill and the
 * refresh let sql::CAG finish first and then, only on success, go through write_rows, which visits
 * each row and calls fill_row.
 */
#include "flows/generation/generation_adapter.h"

#include "transactions/auto_docs/traut_lines.h"

namespace flows {

GenerationAdapter::GenerationAdapter(sql::AdapterServices services, std::string alias,
                                     std::string selectcmd, std::string schema)
    : sql::CAG(services, std::move(alias), std::move(selectcmd), std::move(schema)) {
  buffering = 5;
  pfetch = false;
  properties.send_updates = false;
}

void GenerationAdapter::after_fill(bool use_schema, bool no_data, const std::string& statement,
                                   bool result) {
  sql::CAG::after_fill(use_schema, no_data, statement, result);
  // Table buffering needs multiple locks, so the setting is switched on for the session and left
  // on.
  if (buffering > 1 && !session().settings().multilocks) session().settings().multilocks = true;
  if (result) write_rows();
}

void GenerationAdapter::after_refresh(const std::string& statement, bool result) {
  sql::CAG::after_refresh(statement, result);
  if (result) write_rows();
}

void GenerationAdapter::write_rows() {
  rt::WorkArea* w = session().area(alias);
  if (w == nullptr) return;
  const bool cantit = w->field_index("cantit") && w->field_index("cant");
  // Written past the buffer: what is written is no change of the user's to keep or to drop.
  const rt::Buffering mode = w->buffering();
  // Pending edits end the work here, before the buffering mode is touched, so they are neither
  // written nor lost.
  if (w->has_changes() || !w->set_buffering(rt::Buffering::None).is_ok()) return;
  const int32_t here = w->eof() ? 0 : w->recno();
  const auto count = static_cast<int32_t>(w->reccount());
  for (int32_t r = 1; r <= count; ++r) {
    if (!w->go(r).is_ok()) continue;
    if (cantit) {
      // A cant of 4 becomes "     4.000".
      if (auto cant = w->value("cant"))
        (void)w->replace({{"cantit", rt::Value::character(trans::cantit_text(cant->number()))}});
    }
    // Comes after cantit, so an override already sees the new text.
    fill_row(*w, r);
  }
  if (here > 0) (void)w->go(here);
  (void)w->set_buffering(mode);
}

}  // namespace flows
