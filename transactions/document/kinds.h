// Document kinds as the engine reads them: the kind flags of the document being entered, the
// kind classes the windows and lists share, and the one movement table that says what a line
// of a kind does to stock.
//
// - setfex(ft, row) gives the flags of kind `ft`: those of the data layer's kind table, with
//   `fere` also for "rer" (the receipt flag compares by prefix), `ferp` for "rp", and
//   `fetraut` (the kind numbers automatically) from the kind's row when one is given.
// - The movement table is the server's: +1 adds (re, ti, tsi, tri, tsb), -1 takes (va, co,
//   to, tso, tsk, and the server's two-letter issuing lines ts, tp), 0 for any other kind (a
//   primary receipt rp moves nothing). Kinds compare exactly over their whole length: a
//   removed record keeps its kind in capitals and moves nothing.
// - Locally a transfer line is two records with one line number: the issuing half (tso, tsk,
//   tro) and the receiving half (tsi, tsb, tri); transfer_halves() names them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "data/documents/kind_flags.h"

namespace trans {

// What the engine reads of a kind's row in the kind table fetr.
struct KindRow {
  bool aut = false;     // the kind's documents are numbered automatically
  bool tampon = false;  // saving a line invalidates the buffer warehouse's saved state
};

struct KindFlags : data::KindFlags {
  bool ferp = false;     // primary receipt
  bool fetraut = false;  // automatic numbering, from the kind row
  bool operator==(const KindFlags&) const = default;
};

KindFlags setfex(std::string_view ft, const std::optional<KindRow>& row = std::nullopt);

// The line table of kind `ft`: ctran for the orders (cc, cf, ac), ftran for fc, tran_rx for
// rx, tran for every other kind.
std::string lines_table(std::string_view ft);

// ft_tip_cl: the kinds sold to a client: va, vr, cc.
bool ft_tip_cl(std::string_view ft);
// ft_tip_cl1: the hand-overs and transfers to a client: to, ts with the destination type "c".
bool ft_tip_cl1(std::string_view ft, std::string_view td);
// ft_tip_in: the receipts: re, rp, rer, ti.
bool ft_tip_in(std::string_view ft);

// fttip: +1, -1 or 0 by the movement table.
int fttip(std::string_view ft);

// The two line kinds of a transfer document line, locally.
struct TransferHalves {
  std::string issuing;    // tso, tsk, tro
  std::string receiving;  // tsi, tsb, tri
};
// For ts (tsk/tsb when the sale price changes) and tr; nullopt for other kinds.
std::optional<TransferHalves> transfer_halves(std::string_view ft, bool price_change);

// Whether a record's kind is the live kind `ft` (exact: a removed record's capitals differ).
bool live_kind(std::string_view record_kind, std::string_view ft);
// The kind a removed record keeps: `ft` in capitals.
std::string removed_kind(std::string_view ft);

}  // namespace trans
