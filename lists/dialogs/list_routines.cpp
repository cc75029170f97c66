/*
 * Finds the routine in a fixed table and, for button 1, fills a new record for the listing dialog.
 * Nothing is kept between calls.
 */
#include "lists/dialogs/list_routines.h"

#include "lib/values/text_helpers.h"
#include "runtime/value/ascii.h"

namespace lists {

std::optional<ListRoutineRun> list_routine(std::string_view totxv, int button,
                                           std::string_view host, std::string_view repof,
                                           std::string_view pvar) {
  struct Routine {
    std::string_view name, msg;
    bool prre;
  };
  static constexpr Routine kRoutines[] = {
      {"totrecv", "Listare receptii...", false}, {"totvanzv", "Listare vanzari...", false},
      {"tottiv", "Listare rec_int...", true},    {"tottov", "Listare predare...", true},
      {"totbcv", "Listare consum...", false},
  };
  // The table holds lower-case names, so blanks and case are removed before the comparison.
  const std::string name = rt::ascii_lower(lib::trimmed(totxv));
  const Routine* routine = nullptr;
  for (const Routine& r : kRoutines)
    if (r.name == name) routine = &r;
  if (!routine || button != 1) return std::nullopt;
  ListRoutineRun run;
  run.repof = lib::trimmed(repof);
  run.msg = routine->msg;
  // The host counts only for the flagged routines: tottov with "to" gives 1, while totrecv with
  // "to" stays 0.
  if (routine->prre) run.prre = host == "to" ? 1 : host == "ti" ? 2 : 0;
  if (name == "totvanzv" && lib::trimmed(pvar).starts_with("a") &&
      rt::ascii_lower(run.repof) == "totvanz2")
    for (std::string_view a : kTotvanz2Accumulators)
      run.accumulators.push_back({std::string(a), {}});
  return run;
}

}  // namespace lists
