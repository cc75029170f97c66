/*
 * Starts from the supplier row the session stands on and prints the receipts through the base
 * dialog: recanv selects fisdoc, indexes it, then calls list, stopping with a warning if the
 * selection or the index fails.
 */
#include "lists/dialogs/totrecan.h"

namespace lists {

Totrecan::Totrecan(TextListEnv env)
    : TextListDialog(std::move(env), "rean", " AND fisdoc.surs = m.surs") {
  if (rt::WorkArea* fur = env_.session.area("fur")) {
    if (fur->eof()) (void)fur->go_top();
    if (!fur->eof()) {
      furn = _furn = row_text(fur, "denu");
      surs = _surs = row_number(fur, "codi");
    }
  }
}

bool Totrecan::find_supplier(const std::string& text) {
  return find_by_name("fur", "denu", "codi", text, furn, surs);
}

// False stores the partner and true gives it back, so a save must come before a restore.
void Totrecan::keep_partner(bool restore) {
  if (!restore) {
    kept_ = {furn, surs};
    return;
  }
  furn = kept_.furn;
  surs = kept_.surs;
}

void Totrecan::recanv(int button) {
  if (button != 1) return;
  if (rt::Status st = env_.session.select("fisdoc"); !st) {
    env_.messages.warn(st.error().message);
    return;
  }
  if (rt::Status st = index(1, "dtos(data)+str(nrdo,7)"); !st) {
    env_.messages.warn(st.error().message);
    return;
  }
  list(ltip == 2 ? "totrecre" : "totredeb", kMsg);
}

}  // namespace lists
