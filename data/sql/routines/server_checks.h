// The checks of a firm's server tables that the stock verification runs on the SQL back end,
// and their repairs:
//   trmst  lines of tran and tran_tsi whose stock key has no row in stoc
//   fdmtr  headers of fisdoc without lines (tran by kind, ctran for cc/cf, ftran for fc,
//          tran_rx for rx; a kind whose line table the server lacks is not looked at)
//   trmfd  lines of tran, tran_tsi, ctran and ftran without a header
//   tsok   issuing transfer lines whose receiving half in tran_tsi is missing or differs, and
//          halves whose issuing line is missing
//   vstoc  stock rows whose quantity differs from kstoc + receipts + internal receipts - sales
//          - hand-overs + transfers in - transfers out - consumption
// The stock key is artnr, tl, lp, prun, then prvp with the variant "ia" and lot with batches.
//
// Promises:
// - A check only reads; it gives every row it finds, with the columns told at each function.
// - A repair takes the rows a check listed and touches exactly those that are still faulty
//   when it runs: their keys go up into the connection's temporary table u_ (bound values),
//   and one statement joins the target with it under the check's own condition, so a row
//   the check did not list, or one mended meanwhile, is never changed. Each repair gives the
//   number of rows it changed.
// - Rows inserted by a repair give every column without a server default its blank ('' for
//   texts, 0 for numbers, the zero date for dates).
// Not thread-safe: u_ belongs to the connection.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/sql/routines/routine_bodies.h"
#include "runtime/base/error.h"
#include "runtime/odbc/connection.h"
#include "runtime/odbc/result_set.h"

namespace sql {

enum class ServerCheck { trmst, fdmtr, trmfd, tsok, vstoc };

// The statement of a check under the firm's switches, for the tables the server has.
rt::Result<std::string> check_sql(rt::odbc::Connection& connection, const RoutineSwitches& sw,
                                  ServerCheck check);

// Runs a check. Columns:
//   trmst: FILE ("TRAN" or "TRAN_TSI"), the line's columns, stoc_artnr (null)
//   fdmtr: the header's columns
//   trmfd: FILE ("TRAN", "TRAN_TSI", "CTRAN", "FTRAN"), fetr, fldo, nrdo, no, artnr, dema,
//          cath, cant, prva, redu, tva, user
//   tsok:  FILE ("TRAN" for an issuing line, "TRAN_TSI" for a half), NEW, the line's
//          columns, then a flag per compared column (artnr_ ... tl_, prvp_ with "ia")
//   vstoc: dema, cath, lopa, prun, [prvp,] lot, tl, lp, artnr, kstoc, rec, rec_int, vanz,
//          pred, tsfer_in, tsfer_out, consum, stoc, dif, stoc1 (dif and stoc1 0)
rt::Result<rt::odbc::ResultSet> run_check(rt::odbc::Connection& connection,
                                          const RoutineSwitches& sw, ServerCheck check);

// trmst "Adauga": one stock row per distinct key of the listed lines still without one.
rt::Result<long long> add_stock_rows(rt::odbc::Connection& connection, const RoutineSwitches& sw,
                                     const rt::odbc::ResultSet& listed);
// The number of distinct stock keys among the listed lines (what "Adauga" asks about).
size_t distinct_stock_keys(const RoutineSwitches& sw, const rt::odbc::ResultSet& listed);

// fdmtr "Sterge": the listed headers that still have no lines.
rt::Result<long long> delete_headers(rt::odbc::Connection& connection, const RoutineSwitches& sw,
                                     const rt::odbc::ResultSet& listed);

// trmfd "Sterge": the listed lines of `table` (TRAN, CTRAN or FTRAN; never TRAN_TSI) that
// still have no header, less those whose entry of `marked` is true (deleted in the browse).
rt::Result<long long> delete_orphan_lines(rt::odbc::Connection& connection,
                                          const RoutineSwitches& sw,
                                          const rt::odbc::ResultSet& listed, std::string_view table,
                                          const std::vector<bool>& marked = {});
// The listed lines of `table` that delete_orphan_lines would send.
size_t orphan_lines_of(const rt::odbc::ResultSet& listed, std::string_view table,
                       const std::vector<bool>& marked = {});
// trmfd "Adaugati pozitii in fisdoc?": one header with the note "!!trmfd" per distinct
// document of the listed lines still without one.
rt::Result<long long> add_placeholder_headers(rt::odbc::Connection& connection,
                                              const RoutineSwitches& sw,
                                              const rt::odbc::ResultSet& listed);

// tsok "Repara": the half of each listed issuing line written again from the line and its
// header's destination; each listed half whose issuing line is still missing deleted.
rt::Result<long long> repair_transfers(rt::odbc::Connection& connection, const RoutineSwitches& sw,
                                       const rt::odbc::ResultSet& listed);

// CALC1: dif and stoc1 of every vstoc row.
void calc1(rt::odbc::ResultSet& rows);
// REPARA: CALC1, then the stored quantity of each listed stock row becomes its stoc1, where
// the row still holds the quantity the check read.
rt::Result<long long> repara(rt::odbc::Connection& connection, const RoutineSwitches& sw,
                             rt::odbc::ResultSet& listed);

}  // namespace sql
