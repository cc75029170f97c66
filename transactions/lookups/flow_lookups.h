// The lookups of the document window's flow pages, as data and rules:
// - the flow number lookups (frmgkdfnr1..3 of page 1, frmgkdf2nr1..2 of page 2, frmgkdf3nr1..2
//   of page 3): headers with `fetr`, `fldo`, `nrdo`, `data` and the chain's `level`; a row is
//   grey when its level is above the box's level on page 1 (box n: above n) and above 1 on
//   pages 2 and 3; closing at the level of the document being entered (on page 2 whenever the
//   lookup has rows) loads the chosen document;
// - the drafts lookup FRMGKDF4NR ("DRAFTS": grey above level 1);
// - the scanner documents FRMGKDF5MS ("MOBILSCAN"): only levels below 4 unless extended, rows
//   marked `eby` in RGB 222,111,111, level 1 green, higher levels grey; setscantype gives the
//   scan type of the kind ("re" for receipts and internal receipts, "cc" for client orders,
//   "va" otherwise); its `msg` column is the one the user may edit;
// - the scanner detail windows of the form set, one per kind: "msc" + the kind.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace trans {

struct FlowNumberLookup {
  std::string_view name;
  int page;       // the flow page
  int box_level;  // the level of the box that opens it
  std::string_view title;
};

std::span<const FlowNumberLookup> flow_number_lookups();
const FlowNumberLookup* flow_number_lookup(std::string_view name);
inline constexpr std::string_view kFlowNumberColumns[] = {"fetr", "fldo", "nrdo", "data", "level"};

bool flow_row_grey(const FlowNumberLookup& lookup, int row_level);
// The same rules as the grids' colour expressions over the lookup's cursor (an RGB number).
std::string flow_colour_rule(const FlowNumberLookup& lookup);
std::string draft_colour_rule();
std::string scan_colour_rule();
bool flow_close_loads(const FlowNumberLookup& lookup, int document_level, bool has_rows);

inline constexpr std::string_view kDraftsTitle = "DRAFTS";
inline constexpr std::string_view kDraftColumns[] = {"fetr",   "fldo",  "nrdo", "data",
                                                     "extern", "level", "link"};
inline bool draft_row_grey(int level) { return level > 1; }

// The lookups of flow page 6 (frmgkdf6nr1..3): supplier offers and orders of kind `fc` and
// the external receipts `rx` "FE", searched (mode 2) over their generated query, answered by
// the page's host `dflowpg6`; a header click orders by the listed columns.
struct Page6Lookup {
  std::string_view name, fetr, fldo, title;
  std::string_view columns;  // comma separated, in order
  std::string_view orders;   // the header-click columns
  bool shrinks;              // shrinks to its content (else the full width)
};
const Page6Lookup* page6_lookup(std::string_view name);
inline constexpr std::string_view kPage6Host = "dflowpg6";

inline constexpr std::string_view kScanTitle = "MOBILSCAN";
inline constexpr std::string_view kScanColumns[] = {"ok",    "sdata", "stime", "fetr",   "nrdo",
                                                    "cn",    "cd",    "level", "ook",    "eby",
                                                    "onrdo", "user",  "msg",   "device", "dtime"};
// setscantype: the scan documents listed for the document kind.
std::string setscantype(std::string_view fetr);
bool scan_row_shown(int level, bool extended);
// The colour of a scan row: RGB packed as 0xRRGGBB; nullopt for the grid's own.
std::optional<int> scan_row_colour(int level, bool eby_marked);
// The scanner detail window of a kind ("mscre", "mscva", "msccc"); nullopt for the others.
std::optional<std::string> scanner_window(std::string_view fetr);

}  // namespace trans
