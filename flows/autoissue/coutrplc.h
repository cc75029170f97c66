// coutrplc: the phase allocation of an automatic issue. Each requested line's quantity is split
// over the line's candidate lots the way a picker takes goods: whole pallets from the racks that
// hold most (phase 0), large remainders from the racks with most whole boxes (phase 1), boxes
// from low levels (phase 2) and pieces from piece-picking places (phase 3). A phase runs while
// the remainder is left and its class (cantf) allows it; it visits the line's lots once in its
// own ordering, from the first lot or, for a receipt source, from the lot with the receipt
// line's unit cost and place, wrapping round. A lot not yet taken, valid and with stock gives the
// whole remainder when it covers it, whole boxes in phases 0 to 2 (buc_faza3c), else its stock;
// the last visit of a phase (no lot passed over) gives the remainder up to the lot's stock.
//
// What the phases leave goes to the last lot in issue order up to its stock, then to the line's
// other valid lots with stock left, in issue order; only what the line's stock cannot cover is
// put on the last lot in issue order beyond its stock and reported as the line's shortage.
// Forced lots keep their quantity: the phases pass over them, and "the last lot" is the last
// one not forced (none: the rest is only reported).
//
// The orderings are comparators over the rows' fields, each key part in order, flags false
// first, record order breaking ties. They follow the build's buc_faza3 and faza2_lnivel, which
// a refresh keeps. Rack totals (rpl, rct) are made again for every line on every run; g_c1 is
// numbered within the line, so a run over one line (hrn) touches only that line's lots.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "flows/autoissue/cout_row.h"
#include "runtime/value/decimal.h"

namespace flows {

// The allocation settings that the automatic-issue object holds, with their defaults.
struct AllocationSettings {
  bool stnofaza0 = false;
  bool stnofaza1 = true;
  bool faza2_lnivel = true;
  bool tpalet_hnivel = true;
  bool buc_faza3 = false;
  bool buc_faza3c = true;
};

// The orderings of a build: a refresh keeps them even when the settings changed since.
struct PhaseOrderings {
  bool buc_faza3 = false;
  bool faza2_lnivel = true;
};

// The lot a receipt source starts at: the receipt line's unit cost and place name.
struct ReceiptPoint {
  rt::Decimal prre;
  std::string lpre;
};

using ReceiptPoints = std::unordered_map<int32_t, ReceiptPoint>;

struct AllocationRun {
  AllocationSettings settings;
  PhaseOrderings orderings;
  bool surubdb = false;  // the pallet size may follow the lot after "/"
  int lines = 0;         // traut's row count (the progress text's total)
  int32_t hrn = 0;       // above 0: only that line
  // A receipt source: the starting lot of each line (a line not listed starts at its first).
  const ReceiptPoints* receipt = nullptr;
  // The status line ("Prelucrare rand  [ n/m ]"; empty text clears it).
  std::function<void(std::string_view)> progress = {};
};

struct LineShortage {
  int32_t hostrn = 0;
  rt::Decimal quantity;
};

struct AllocationResult {
  std::vector<LineShortage> shortages;  // lines whose lots' stock does not cover the request
};

// Whether row a comes before row b in the ordering of phase f (0 to 3), the line aside.
bool phase_before(int f, const PhaseOrderings& o, const CoutRow& a, const CoutRow& b);

// RXREFRESH: rpl and rct of every row from its line's lots in its rack.
void RXREFRESH(std::vector<CoutRow>& rows);

AllocationResult coutrplc(std::vector<CoutRow>& rows, const AllocationRun& run);

// The status-line text of a line.
std::string progress_text(int line, int lines);

}  // namespace flows
