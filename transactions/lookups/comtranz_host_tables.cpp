/*
 * Answers, for a box or lookup form in a given phase, which table row applies to the current
 * document. host_route walks `kRows` from the top and takes the first row whose phase, name and
 * condition all hold, asking host_when to work out the condition from the facts. Row order is
 * therefore part of the behaviour: a conditional row must stand above the `always` row of the same
 * name, or it would never be reached. The table is constant and no call changes anything, so the
 * answer depends on the arguments alone.
 */
#include "transactions/lookups/comtranz_host_tables.h"

#include "runtime/value/ascii.h"

namespace trans {
namespace {

using enum HostPhase;
using enum HostWhen;

// clang-format off
constexpr HostRow kRows[] = {
    // kbri: the boxes of the header and line pages.
    {position, "txtdetr7", always, "feksoabl"},
    {position, "txtdotr8", always, "flksoabl"},
    {position, "txtfurn19", place_f, "dfksoabl1"},
    {position, "txtfurn19", always, "fksoabl1"},
    {position, "ctbkfurn.tb1", place_f, "dfksoabl1"},
    {position, "ctbkfurn.tb1", always, "fksoabl1"},
    {position, "ctbkcodfisc.tb1", receipt_place_f, "dfksoabl1", 1},
    {position, "ctbkcodfisc.tb1", receipt, "fksoabl1", 1},
    {position, "ctbkcodfisc.tb1", always, "bksoabl2", 1},
    {position, "ctbkfurn", internal_place_f, "dfksoabl1"},
    {position, "ctbkfurn", internal, "fksoabl4"},
    {position, "txtlopaei", from_supplier, "fksoabl4"},
    {position, "txtlopaei", always, "leksoabl"},
    {position, "txtlopae5", to_client, "bksoabl1"},
    {position, "txtlopae5", always, "leksoabl"},
    {position, "txtlopad6", transfer_to_client, "dbksoabl"},
    {position, "txtlopad6", always, "ltsksoabl"},
    {position, "ctbklopad", transfer_to_client, "dbksoabl"},
    {position, "ctbklopad", always, "ltsksoabl"},
    {position, "txtclient", always, "bksoabl2"},
    {position, "ctbkcli.tb1", always, "bksoabl2"},
    {position, "ctbklopae", handover_to_client, "bksoabl2"},
    {position, "txtcdenu4", always, "coksoabl"},
    {position, "txtlopa85", always, "lksoabl"},
    {position, "ctbklopa.tb1", always, "lksoabl"},
    {position, "txtden89", always, "grksoabl"},
    {position, "ctbkden.tb1", always, "grksoabl"},
    {position, "txtdema91", always, "ksoabl", 1, true, false},
    {position, "ctbkdema.tb1", always, "ksoabl", 1, true, true},
    {position, "ctbkbarcod.tb1", always, "ksoabl", 4, true, true},
    {position, "ctbkcodart.tb1", always, "ksoabl", 3, true, true},
    {position, "txtcath92", always, "ksoabl", 2, true, false},
    {position, "ctbkcath.tb1", always, "ksoabl", 2, true, true},

    // kbre: the lookup forms closing on a row.
    {close, "frmgkfe", always, "feksoabl"},
    {close, "frmgkfl", always, "flksoabl"},
    {close, "frmgkfu", internal, "fksoabl4"},
    {close, "frmgkfu", always, "fksoabl1"},
    {close, "frmgkfux", internal, "fksoabl4"},
    {close, "frmgkfux", always, "fksoabl1"},
    {close, "frmgkdfu", always, "dfksoabl1"},
    {close, "frmgkcl", transfer, "dbksoabl"},
    {close, "frmgkcl", handover, "bksoabl1"},
    {close, "frmgkcl", client_kind, "bksoabl2"},
    {close, "frmgkclx", transfer, "dbksoabl"},
    {close, "frmgkclx", handover, "bksoabl1"},
    {close, "frmgkclx", client_kind, "bksoabl2"},
    {close, "frmgkclxd", transfer, "dbksoabl"},
    {close, "frmgkclxd", handover, "bksoabl1"},
    {close, "frmgkclxd", client_kind, "bksoabl2"},
    {close, "frmgkdcl", always, "dbksoabl"},
    {close, "frmgkco", always, "coksoabl"},
    {close, "frmgkle", always, "leksoabl"},
    {close, "frmgklp", transfer, "ltsksoabl"},
    {close, "frmgklp", always, "lksoabl"},
    {close, "frmgkgr", always, "grksoabl"},
    {close, "frmgkde", always, "ksoabl", 1},
    {close, "frmgkdca", always, "ksoabl", 1},
    {close, "frmgkdbc", always, "ksoabl", 1},
    {close, "frmgkdda", always, "ksoabl", 1},
    {close, "frmgkdct", barcode_cnt, "ksoabl", 2},
    {close, "frmgkdct", always, "ksoabl", 1},
    {close, "frmgkdd1", always, "ksoabl", 1},
    // The article lookup of the grid kit answers under its class name.
    {close, "frmgkdex", always, "ksoabl", 1},

    // kbrs: the repaint after a lookup closed. The client and supplier lookups of the header
    // (frmgkclx, frmgkclxd, frmgkfux) repaint as the lookups they stand for.
    {show, "frmgkfe", always, "feksoabl"},
    {show, "frmgkfl", always, "flksoabl"},
    {show, "frmgkfu", internal, "fksoabl4"},
    {show, "frmgkfu", always, "fksoabl1"},
    {show, "frmgkfux", internal, "fksoabl4"},
    {show, "frmgkfux", always, "fksoabl1"},
    {show, "frmgkdfu", always, "dfksoabl1"},
    {show, "frmgkcl", client_kind, "bksoabl2"},
    {show, "frmgkcl", handover, "bksoabl1"},
    {show, "frmgkclx", client_kind, "bksoabl2"},
    {show, "frmgkclx", handover, "bksoabl1"},
    {show, "frmgkclxd", client_kind, "bksoabl2"},
    {show, "frmgkclxd", handover, "bksoabl1"},
    {show, "frmgkdcl", always, "dbksoabl"},
    {show, "frmgkco", always, "coksoabl"},
    {show, "frmgkle", always, "leksoabl"},
    {show, "frmgklp", transfer, "ltsksoabl"},
    {show, "frmgklp", always, "lksoabl"},
    {show, "frmgkgr", always, "grksoabl"},
    {show, "frmgkde", always, "ksoabl", 1},
    {show, "frmgkdex", always, "ksoabl", 1},
};
// clang-format on

std::string trimmed(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  // Both loops test for an empty view before touching its ends, so a text of blanks gives an empty
  // string.
  return std::string(s);
}

}  // namespace

// The span views the static table, so it stays valid for the whole run and lists the rows in the
// order host_route tries them.
std::span<const HostRow> comtranz_host_rows() { return kRows; }

// Works out one condition from the facts, without regard to the other rows that share the name.
// With `feti` set and `tl` equal to " F ", `place_f`, `receipt`, `internal` and both of their
// combinations with `place_f` hold together; only the order of the rows decides which one is used.
bool host_when(HostWhen when, const HostFacts& f) {
  // This local and the next hide the enumerators of the same name brought in by `using enum`, so
  // their case labels have to be written with HostWhen:: in front.
  const bool place_f = trimmed(rt::ascii_lower(f.tl)) == "f";
  // `feti` alone is enough for a receipt, so a row for `internal` has to come before a row for
  // `receipt` if both are given for one name.
  const bool receipt = f.flags.fere || f.flags.feti;
  switch (when) {
    case always:
      return true;
    case HostWhen::place_f:
      return place_f;
    case HostWhen::receipt:
      return receipt;
    case receipt_place_f:
      return receipt && place_f;
    case internal:
      return f.flags.feti;
    case internal_place_f:
      return f.flags.feti && place_f;
    case from_supplier:
      return f.tsf;
    case to_client:
      return f.tsc1;
    case handover_to_client:
      // Needs the flag as well as `tsc1`, unlike `to_client`, which looks at `tsc1` alone.
      return f.flags.feto && f.tsc1;
    case transfer_to_client:
      // Reads `tsc2` only; the `fets` flag belongs to the separate `transfer` condition.
      return f.tsc2;
    case HostWhen::transfer:
      return f.flags.fets;
    case handover:
      return f.flags.feto;
    case client_kind:
      return ft_tip_cl(f.fetr);
    case barcode_cnt:
      // Blanks and case are ignored, so "CNT " counts; when this fails, "frmgkdct" goes on to its
      // `always` row, with 1 in place of 2.
      return trimmed(rt::ascii_lower(f.codbar_type)) == "cnt";
  }
  // The switch has no default, so a HostWhen value added without a case ends here and its rows
  // never match.
  return false;
}

// The pointer leads into the static table and must not be freed. It is null when no row fits, as
// for "frmgkdct" in the `show` phase, which has no row there, so the caller has to test it.
const HostRow* host_route(HostPhase phase, std::string_view name, const HostFacts& facts) {
  // Only the incoming name is lower-cased; a name written in the table with a capital letter would
  // never match.
  const std::string lower = rt::ascii_lower(name);
  for (const HostRow& row : kRows) {
    if (row.phase != phase) continue;
    // Boxes match by prefix, so "ctbkfurn" also covers the other parts of that control, while the
    // "ctbkfurn.tb1" rows above it catch that part first. Forms must match whole, once blanks are
    // trimmed, because "frmgkcl" is also the beginning of "frmgkclx" and "frmgkclxd", and
    // "frmgkde" of "frmgkdex".
    const bool match = phase == position ? std::string_view(lower).starts_with(row.name)
                                         : trimmed(lower) == row.name;
    // A row whose name fits but whose condition fails does not end the search. For "txtfurn19"
    // with `tl` other than "f", the first row is passed over and the `always` row below it gives
    // "fksoabl1".
    if (match && host_when(row.when, facts)) return &row;
  }
  return nullptr;
}

}  // namespace trans
