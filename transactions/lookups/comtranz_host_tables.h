// The lookup callbacks of the document window's host program `comtranz` as data: which picker
// routine (`<x>ksoabl`) and which of its steps a lookup box or a lookup form reaches.
//
// - kbri (box name, value, lookup form, container mode) runs the positioning step of the
//   routine bound to the box. Box names are lower-cased and compared as prefixes, as the
//   platform compares texts: "txtclient2" is caught by "txtclient", and a container's box comes
//   as "ctbkcli.tb1". kbre (lookup form name) runs the closing step, kbrs (same name) the show
//   step; lookup form names compare without regard to case, whole.
// - Rows are tried in order; the first whose name matches and whose condition holds for the
//   document wins, so a box with a kind-dependent routine lists its special cases first. A
//   name no row takes (or whose conditions all fail) runs nothing.
// - Article boxes of kbri also apply the zero-stock filter of the kinds taking goods out
// (sfltstzero);
//   the container article boxes only while their lookup form shows a table (rstype and rstyp
//   below 3).
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "transactions/document/kinds.h"

namespace trans {

// The step of a picker routine a callback runs.
enum class HostPhase {
  position,  // kbri: select the lookup's table, order it, seek the window's value
  close,     // kbre: take the chosen row into the document's variables
  show,      // kbrs: repaint the document window's fields
};

// When a row applies, tested on the document being entered.
enum class HostWhen {
  always,
  place_f,             // the line's place type `tl` is "f" (a dealer's custody place)
  receipt,             // a receipt or an internal receipt (fere, feti)
  receipt_place_f,     // both of the above
  internal,            // an internal receipt (feti)
  internal_place_f,    // an internal receipt into a place of type "f"
  from_supplier,       // an internal receipt from a supplier (tsf)
  to_client,           // a hand-over to a client (tsc1)
  handover_to_client,  // kind `to` going to a client (feto and tsc1)
  transfer_to_client,  // a transfer to a dealer client (tsc2)
  transfer,            // a transfer (fets)
  handover,            // a hand-over (feto)
  client_kind,         // the kinds sold to a client: va, vr, cc
  barcode_cnt,         // the firm's bar-code type is "cnt"
};

struct HostRow {
  HostPhase phase;
  std::string_view name;  // lower case: a box-name prefix (position) or a lookup form name
  HostWhen when;
  std::string_view routine;  // the picker routine: "bksoabl2", "ksoabl", ...
  int arg = 0;               // ksoabl: 1 name, 2 characteristics, 3 article number, 4 bar code;
                             // the partner picks: 1 positions by the page's fiscal code
  bool zero_stock = false;   // kbri of an article box: then sfltstzero
  bool table_only = false;   // ... only while the lookup form shows a table
};

// What the conditions read of the document.
struct HostFacts {
  KindFlags flags;
  std::string fetr;         // the document kind
  std::string tl;           // the line's place type
  bool tsc1 = false;        // a hand-over goes to a client
  bool tsc2 = false;        // a transfer goes to a dealer client
  bool tsf = false;         // an internal receipt comes from a supplier
  std::string codbar_type;  // the firm's bar-code type ("cnt", ...)
};

// Every row of the three callbacks, in the order they are tried.
std::span<const HostRow> comtranz_host_rows();

bool host_when(HostWhen when, const HostFacts& facts);

// The row a callback reaches for a box name (position) or a lookup form name (close, show);
// nullptr when none applies.
const HostRow* host_route(HostPhase phase, std::string_view name, const HostFacts& facts);

// The titles of the lookup classes the engine adds to the document window's form set.
inline constexpr std::string_view kFrmgkclxTitle = "CLIENTI (INS=nou SHIFT+ENTER=modificare)";
inline constexpr std::string_view kFrmgkfuxTitle = "FURNIZORI (INS=nou SHIFT+ENTER=modificare)";
inline constexpr std::string_view kDfurTitle = "DEALERI (INS=nou)";

}  // namespace trans
