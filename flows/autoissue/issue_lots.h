// The writing side of an automatic issue, shared by its two hosts: the program of2_ (the
// procedure path, a document made from a flow source) and the object dout of the lines page
// (the class path, a sale typed by hand). Every way the two hosts write differently is one
// switch of IssuePath here, so they cannot drift apart elsewhere.
//
// - issue_lots: the lots of cout that are written: a quantity, attached to a requested line
//   (hostrn above 0) that is not marked deleted in traut; in record order.
// - issue_price: the price with or without VAT of a lot's line from its requested line's price
//   without VAT. Procedure path: the document discount d of a cash-register receipt "BO" taken
//   off; with VAT pftva x (1 + tva/100) x (1 - d/100), else pftva x (1 - d/100) to 4 decimals.
//   Class path: pftva, with VAT pftva x (1 + tva/100). With VAT the result has 2 decimals on a
//   "BO" and 4 otherwise. The discount redu1 and the cut decimals are the procedure path's
//   (of2_'s HOSTREAD), before this price.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/base/error.h"
#include "runtime/session/session.h"
#include "runtime/value/decimal.h"
#include "transactions/document/document_state.h"

namespace flows {

enum class IssuePath { procedure, object };

struct IssueLot {
  rt::Decimal artnr, lp, prun, prvp, cant, tva;
  std::string tl = "  ", lot;
  int32_t hostrn = 0;
  int32_t recno = 0;  // the lot's record in cout
};

rt::Result<std::vector<IssueLot>> issue_lots(rt::Session& session, const std::string& cout,
                                             const std::string& traut);

struct IssuePrice {
  IssuePath path = IssuePath::procedure;
  bool with_vat = false;  // the document's form keeps prices with VAT
  bool bo = false;        // the form is a cash-register receipt
  rt::Decimal discount;   // the document discount (procedure path, "BO" only)
};

rt::Decimal issue_price(const IssuePrice& p, const rt::Decimal& pftva, const rt::Decimal& tva);

// The engine's line in memory for a lot: its key, quantity and VAT rate, the requested line's
// price without VAT and discount, and the price of issue_price.
void issue_line(trans::Line& l, const IssueLot& lot, const IssuePrice& p, const rt::Decimal& pftva,
                const rt::Decimal& redu);

}  // namespace flows
