// stock::CardOpening: the stock card's own opening of its tables on local tables (sttr, with
// emn its first group): the tables under the card's aliases and orders, and the relations
// that position them from the current article, stock row, document and line:
//   fmdc -> stoc (one row of fmdc per stock row), grdic, stnoskip (the first stock row only)
//   fisdoc -> cli, tdcli, lopad, lopaed, scoco by dest; fur, lopas, lopaes by surs
//   tran -> fisdoc by the document key, fetr by the kind's first two letters
//   stoc -> kstoc by the stock key, lpk by place type and place number
// Before each alias a line goes to the timing log and the status line shows the whole log;
// the log is emptied once after the first group. No movement index is built here.
//
// The selected work area is kept; the first open or relation that fails ends it with that
// error.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "data/table_opening/table_openers.h"
#include "lib/messages/messages.h"
#include "runtime/base/error.h"
#include "runtime/session/session.h"
#include "stockreports/card_environment/card_catalogue.h"

namespace stock {

// The firm's switches and key macros the card depends on.
struct CardSwitches {
  std::string pvar;  // program variant
  bool issqs = false;
  int lotwi = 8;
  std::string tk = "fetr+fldo+str(nrdo,7)";
  std::string tnk = "ffn";
  std::string k = "str(artnr,8)+tl+str(lp,5)+str(prun,14,4)";
  std::string nk = "alp";
  std::string k1 = "str(artnr,8)";

  std::string variant() const;  // trimmed, lower case
};

class CardOpening {
 public:
  // `clock` gives the seconds the timing log counts (a monotonic clock by default).
  CardOpening(rt::Session& session, data::TableOpeners& openers, lib::Messages& messages,
              CardSwitches sw, std::function<double()> clock = {});

  rt::Status sttr();
  rt::Status emn();
  // The relations of the environment, the same on both back ends.
  rt::Status relations();
  const TimingLog& log() const { return log_; }

 private:
  rt::Status open(std::string_view db, std::string_view al, std::string_view od = {});
  rt::Status rel(std::string_view parent, std::string_view expr, std::string_view target);
  void cww(std::string_view alias, double seconds = 1);

  rt::Session& session_;
  data::TableOpeners& openers_;
  lib::Messages& messages_;
  CardSwitches sw_;
  std::function<double()> clock_;
  TimingLog log_;
};

}  // namespace stock
