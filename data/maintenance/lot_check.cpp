/*
 * Measures the lot field of four tables against one expected width and reports each mismatch.
 * lotcheck calls lotchk per table; an error from an open ends the run at once, while a wrong width
 * only turns the final answer false.
 */
#include "data/maintenance/lot_check.h"

#include <fmt/format.h>

#include "runtime/value/ascii.h"

namespace data {

rt::Result<bool> lotchk(TableOpeners& openers, rt::Session& session, lib::Messages& messages,
                        std::string_view dbn, int lw) {
  const bool was_open = session.used(dbn);
  const int selected = session.selected();
  if (!was_open) {
    auto r = openers.dcu(dbn, dbn);
    if (!r) return r.error();
  }
  rt::WorkArea* w = session.area(dbn);
  int width = 0;
  for (const rt::FieldInfo& f : w->afields()) {
    // Names compare without regard to case.
    if (rt::ascii_iequal(f.name, "lot")) width = f.width;
  }
  // Only a table opened here is closed, and then the area that was selected before the open is
  // selected again.
  if (!was_open) {
    (void)session.close(dbn);
    (void)session.select(selected);
  }
  if (width == lw) return true;
  messages.ww(-1, fmt::format("Lungimea campului \"LOT\" din {}.DBF ={} in loc de {}",
                              rt::ascii_upper(dbn), width, lw));
  return false;
}

rt::Result<bool> lotcheck(TableOpeners& openers, rt::Session& session, lib::Messages& messages,
                          int lw) {
  const int selected = session.selected();
  bool all = true;
  for (const char* t : {"tran", "stoc", "kstoc", "tr"}) {
    auto ok = lotchk(openers, session, messages, t, lw);
    if (!ok) {
      (void)session.select(selected);
      return ok.error();
    }
    // lotchk has already run for this table, so an earlier false does not skip the later ones.
    all = all && *ok;
  }
  (void)session.select(selected);
  if (!all) messages.ww(-1, "Eroare la structura datelor (=> actsru) ..");
  return all;
}

}  // namespace data
