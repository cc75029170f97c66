// trans::Spa1: the automatic revaluation of a receipt line at a new sale price (the firm's
// schpretaut, variant "ia", whose stock key holds the sale price).
//
// do_(): the stock of the receipt line's article at its place (type and number) held at any
// other sale price moves to the receipt's sale price through a transfer document of kind ts,
// form "bt", number = the receipt's, note "sch.pret.aut-NIR" + the receipt's number: one
// tsk/tsb pair per stock row, written through the line writer (the issuing half at the old
// price, the receiving half at the new one, at the same place), its header written with its
// first pair. A row with no stock (or less than none) is left alone.
// del(): the pairs that revalued stock of that article to that price for the receipt are
// deleted through the line writer, which gives the stock back where it was.
//
// Each answers the number of pairs written or deleted; a refused pair stops the step and
// takes back the pairs this call wrote, so the stock is as before.
#pragma once

#include <string>

#include "data/network/network_status.h"
#include "lib/messages/messages.h"
#include "runtime/base/error.h"
#include "runtime/session/session.h"
#include "runtime/value/date.h"
#include "runtime/value/decimal.h"
#include "transactions/line_writer/line_writer.h"
#include "transactions/line_writer/stock.h"

namespace trans {

struct Spa1Settings {
  StockSettings stock;    // the firm's stock key (with the sale price)
  WriterSettings writer;  // the line table and the data folder
  std::string docuser;    // the user recorded on the transfer's header
};

class Spa1 {
 public:
  Spa1(rt::Session& session, lib::Messages& messages, data::NetworkStatus* status,
       Spa1Settings settings);

  rt::Result<int> do_(const rt::Decimal& nrdo, const rt::Decimal& no, const rt::Decimal& artnr,
                      const std::string& tl, const rt::Decimal& lp, const rt::Decimal& prvp,
                      const rt::Date& data);
  rt::Result<int> del(const rt::Decimal& nrdo, const rt::Decimal& artnr, const rt::Decimal& prvp);

 private:
  rt::Session& session_;
  lib::Messages& messages_;
  data::NetworkStatus* status_;
  Spa1Settings settings_;
};

inline constexpr std::string_view kSpa1Form = "bt";
inline constexpr std::string_view kSpa1Nota = "sch.pret.aut-NIR";

}  // namespace trans
