// The list routines of the class-based list dialogs (TOTRECV, TOTVANZV, TOTTIV, TOTTOV,
// TOTBCV), given the button of "Listare" / "Renunta". Button 1 says what the listing dialog
// `lis` is opened with: the report of the current list type (trimmed), the status text shown
// while it prints, the destination 1 (the screen), `prre` for the hand-over and internal-receipt
// layouts, and, in the variants whose letters begin with "a", the 21 accumulators of the report
// totvanz2 at 0. The values are the routine's own: every run starts from them.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/value/decimal.h"

namespace lists {

// The accumulators the sales report totvanz2 adds into.
inline constexpr std::array<std::string_view, 21> kTotvanz2Accumulators = {
    "sftv1",   "sftv2", "sftve",   "svtv1",   "svtv2",   "svtve",   "sctv1",
    "sctv2",   "sctve", "sftvag1", "sftvag2", "sftvage", "sctvag1", "sctvag2",
    "sctvage", "svad1", "svad2",   "svade",   "g_1",     "g_2",     "g_3"};

struct ListRoutineRun {
  std::string repof;
  std::string msg;
  int lla = 1;
  int prre = 0;
  std::vector<std::pair<std::string, rt::Decimal>> accumulators;
};

// Button 1 of the routine `totxv` (any case) for `host` over the list type whose report is
// `repof`; nullopt for button 2 (the dialog closes) and for a name that is no list routine.
std::optional<ListRoutineRun> list_routine(std::string_view totxv, int button,
                                           std::string_view host, std::string_view repof,
                                           std::string_view pvar);

}  // namespace lists
