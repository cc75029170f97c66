/*
 * Maps a picker call's name to one of three pickers and runs it against the session and the
 * dialog's variables. Each picker positions a table from a dialog field, shows a browse through
 * browker and copies the row it ends on into the variables. The writes come after the browse and
 * the end-of-table test, so an early return leaves the variables as they were.
 */
#include "lists/lookups/list_pickers.h"

#include "lib/values/text_helpers.h"
#include "lists/flt/picker_seek.h"

namespace lists {

bool ListPickers::browker(const PickerBrowse& b) {
  rt::Settings& st = s_.settings();
  const int kept = st.refresh_seconds;
  st.refresh_seconds = 0;
  // With no browse set the call counts as a choice, so the row found by the seek is taken.
  const bool chosen = !browse || browse(b);
  st.refresh_seconds = kept;
  return chosen;
}

bool ListPickers::run(const data::PickerCall& call) {
  if (call.proc == "fksoabl") {
    fksoabl();
  } else if (call.proc == "ltsksoabl") {
    ltsksoabl();
  } else if (call.proc == "dbksoabl") {
    dbksoabl();
  } else {
    return false;
  }
  return true;
}

void ListPickers::fksoabl() {
  const std::string top = top_window ? top_window() : std::string();
  // Taken before the seek changes area and order; its scope covers the early returns too.
  KeepOrder keep(s_, s_.area("fur"));
  rt::WorkArea* a = nullptr;
  if (top == "rectot" || top == "wtotti") {
    // A reference, so the variable that gives the search text also receives the name.
    std::string& field = top == "rectot" ? v_.furn : v_.lopae;
    a = position(s_, "fur", "denu", field);
    if (!a) return;
    if (!browker({"Furnizori", top, top == "rectot" ? "bkifdn" : "bkfudn1", 30, field})) return;
    if (a->eof()) return;
    field = lib::trimmed(text_of(a, "denu"));
  } else {
    // No browse: the supplier the table stands on.
    if (!s_.select("fur")) return;
    a = s_.area("fur");
    if (!a) return;
  }
  v_.surs = number_of(a, "codi");
  if (refresh) refresh();
}

void ListPickers::ltsksoabl() {
  KeepOrder keep(s_, s_.area("lopa"));
  rt::WorkArea* a = position(s_, "lopa", "lopa", v_.lopad);
  if (!a) return;
  if (!browker({"Loc_pas_dest", "wtotts", "bkildntst", 0, {}})) return;
  if (a->eof()) return;
  v_.lopad = lib::trimmed(text_of(a, "lopa"));
  v_.dest = number_of(a, "lp");
  if (refresh) refresh();
}

void ListPickers::dbksoabl() {
  KeepOrder keep(s_, s_.area("cli"));
  rt::WorkArea* a = position(s_, "cli", "dden", v_.lopad);
  if (!a) return;
  if (!browker({"Dealeri", "wtotts", "bkibdn", 23, v_.lopad})) return;
  if (a->eof()) return;
  v_.lopad = lib::trimmed(text_of(a, "denu"));
  v_.dest = number_of(a, "dcod");
  if (refresh) refresh();
}

}  // namespace lists
