// ofpsel: the rows of a price offer, one per article, ordered by group name, article name and
// characteristic, into the cursor ofpdb of the session (each session its own).
//   type 1 ("NMNCL"): every article of the nomenclature joined to its group (an article whose
//          group is not in the group table is left out);
//   type 2 ("STOC"): every article with at least one stock row (the stock list's table: at a
//          date on local tables the open alias holding stocx, on the server stocy), joined to
//          its group, with prun the highest, lowest or average management price of its rows.
// The condition is the stock list filter's fragments, each with its values bound as
// parameters; nothing typed is ever written into the statement. Type 1 leaves out what only
// stock rows have (the non-zero stock, the place, the minimum quantity) and compares the
// article criterion on the article itself.
#pragma once

#include <string>

#include "lists/lc/list_query.h"
#include "runtime/session/session.h"
#include "stockreports/stock_list/price_offer.h"
#include "stockreports/stock_list/stock_list_filter.h"

namespace stock {

inline constexpr std::string_view kOfferCursor = "ofpdb";
inline constexpr std::string_view kOfferSchema =
    "artnr N(9,0), dema C(50), cath C(50), prva N(17,4), vvta C(3), prv1 N(17,4), v1vta C(3), "
    "pcua N(17,4), avta C(3), tva N(3,0), grup N(4,0), den C(35), prun N(16,4)";

// opsv: "max", "min" or "avg" for 1, 2, 3.
std::string opsv(int n);

// The statement and its bound values.
rt::Result<data::SqlCondition> offer_condition(const FltLs& o, int type);
std::string offer_statement(const FltLs& o, int type, int svar, const std::string& where);

// The rows of the offer from `source`.
rt::Result<lists::ListRows> offer_rows(lists::ListSource& source, const FltLs& o, int type,
                                       int svar);
// ofpsel: the rows into the cursor ofpdb of `session` (replaced); how many.
rt::Result<size_t> ofpsel(rt::Session& session, lists::ListSource& source, const FltLs& o, int type,
                          int svar);

// The current row of the cursor ofpdb as the price functions read it.
OfferRow offer_row(rt::WorkArea& ofpdb);

}  // namespace stock
