// The text of a catalogue table's remote view: which rows it selects, from where, and which
// columns. Every view selects all rows when the caller's logical `dcualldata` is true, else
// only the rows of the current key, read from the caller's variables at each requery:
//
//   fisdrx                       nrdo=(?m.nrdo)
//   tran, fdfc                   fetr=(?m.fetr) and fldo=(?m.fldo) and nrdo=(?m.nrdo)
//   fisdoc, surub, certific      fetr=left(?m.fetr,2) and fldo=(?m.fldo) and nrdo=(?m.nrdo)
//   stoc                         artnr, tl, lp, prun and lot of the variables
//   lopa (and lopae)             lp=?m.lp
//   lpk                          tl=?m.tl and lp=?m.lp
//   cli, fur, clsd, delegat, pcontact, pcontac1, vizite, vizite1, bkod, fukod, pred
//                                codi=?m.codi
//   fismat, codbars              artnr=?m.artnr
//   notes                        codi=?m.ccod and data=?m.data
//   any other table              false
//
// Names match by their beginning (`lopae` takes the condition of `lopa`), except `tran`,
// `fdfc` and `cli`, which match whole: `tran_tsi`, `tran_rx` and `clivr` take `false`
// (`clivr` has no `codi` column). Values always travel as bound parameters; the kind's cut to
// two letters is done by the server (`left(?m.fetr,2)`).
#pragma once

#include <string>
#include <string_view>

#include "runtime/base/error.h"

namespace sql {

// The key condition of the table's view (the table above).
std::string key_condition(std::string_view table);
// cv_cond: " or (" key condition ")".
std::string cv_cond(std::string_view table);
// cv_from: the FROM text (the fastener tables join the lines); else the table name.
std::string cv_from(std::string_view table);
// cv_flds: the column list (`cr.*`, `su.*`, else `*`).
std::string cv_flds(std::string_view table);

// The query of the view: "SELECT <cv_flds> FROM <cv_from> WHERE ?dcualldata<cv_cond>".
// err::kSyntax naming the table when its name is not a plain name.
rt::Result<std::string> view_select(std::string_view table);
// The definition as the command object runs it: "CREATE SQL VIEW <table> REMOTE CONNECT CN1
// SHARE AS " followed by view_select().
rt::Result<std::string> view_definition(std::string_view table);

}  // namespace sql
