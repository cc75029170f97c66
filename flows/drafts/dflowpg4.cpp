/*
 * Weighs the level of the document being entered against the picked draft's chain level and
 * reports the choice as a PickOutcome. Page 4 is made active first; its key object then supplies
 * the level and holds the box values. An error from the chain lookup or the line loader ends the
 * pick early.
 */
#include "flows/drafts/dflowpg4.h"

namespace flows::drafts {

rt::Result<PickOutcome> kbre(KbreInput in, const std::optional<DraftRow>& row,
                             const Entering& entering, Source01& source) {
  constexpr int k = 1;
  in.frame.activepage = 4;
  Dflow& d = in.frame.key(4);
  in.host.set_fetrqry("of2_");
  const int D = d.level(entering.fetr, entering.fldo, entering);
  if (!row) {
    d.del();
    in.host.to_default_page();
    return PickOutcome::Clear;
  }
  const Link draft = row->doc();
  // With D at 4, a draft at level 1 is proposed, while one already at 4 is shown.
  if (D != k && row->level < D) {
    // Set before steps that can fail, so it counts only with Propose.
    source = {row->fetr, row->fldo, row->nrdo};
    d.ft01 = row->fetr;
    d.fd01 = row->fldo;
    int level = k;
    if (!in.doccurent) {
      d.del();
      auto found = d.fill1(draft.key(), entering);
      if (!found) return found.error();
      d.nr[1] = row->nrdo;
      d.dt[1] = row->data;
      if (!*found) {
        d.fill2(1);
      } else if (d.xlevel > 1) {
        level = d.xlevel;
      }
    }
    in.host.set_sql(false);
    if (in.sel) {
      if (rt::Status st = in.sel(draft); !st.is_ok()) return st.error();
    }
    NoteInput note;
    note.doccurent = in.doccurent;
    note.ft01 = row->fetr;
    note.fd01 = row->fldo;
    note.nd01 = std::to_string(row->nrdo);
    in.host.show_proposed(in.frame.nota(level, in.session, note));
    return PickOutcome::Propose;
  }
  d.nr[1] = row->nrdo;
  d.dt[1] = row->data;
  auto found = d.fill1(draft.key(), entering);
  if (!found) return found.error();
  in.host.to_default_page();
  return PickOutcome::Show;
}

}  // namespace flows::drafts
