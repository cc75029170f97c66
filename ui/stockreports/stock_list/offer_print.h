// stockui::OfferPrint: the price offer as the stock list prints it ("oferta de pret").
//
// Without wofp.mem in the firm folder: "Lipseste fisierul de configurare" and a key; nothing is
// printed. Otherwise the options are read, the offer's rows selected into ofpdb under the list's
// filter ("Asteptati va rog.." meanwhile); no rows: nothing more. With "Tabel" the rows show
// first in the table window, where rows can be deleted (and given up: nothing is printed). The
// listing dialog then prints the layout ofp over the rows not deleted. The layout's functions
// oppft, oppct, opvta and optxt read the options, the offer text of the firm header and the
// currencies (code, rate, rounding step) as they were when the print started.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "lib/messages/messages.h"
#include "lists/lc/list_query.h"
#include "output/report_runner.h"
#include "runtime/odbc/connection.h"
#include "runtime/session/session.h"
#include "stockreports/stock_list/price_offer.h"
#include "stockreports/stock_list/stock_list_filter.h"

class QWidget;

namespace stockui {

inline constexpr std::string_view kOfferWait = "Asteptati va rog..";
inline constexpr std::string_view kOfferRange = "FOR !DELETED()";

class OfferPrint {
 public:
  rt::Session* session = nullptr;
  lib::Messages* messages = nullptr;
  lists::ListSource* source = nullptr;
  std::string ppath, dpath;                // wofp.mem; intrfac.dbf on local tables
  rt::odbc::Connection* server = nullptr;  // the offer text and currencies on the server
  // The table window of "Tabel": false when the user gave up. Default: OfferTableWindow.
  std::function<bool()> table;
  // The listing dialog of the layout ofp over ofpdb with the rows `range` lets through.
  std::function<void(const std::string& range)> listing;
  QWidget* parent = nullptr;

  // Everything; the rows printed go through `listing`.
  void run(stock::FltLs& o);
  // The layout's functions (nullopt for another name), over the current row of ofpdb.
  std::optional<rt::Result<rt::Value>> function(const rt::ExternalCall& call) const;

  const stock::OfferOptions& options() const { return options_; }

 private:
  void read_currencies();
  stock::OfferOptions options_;
  std::string ofptxt_;
  std::map<std::string, stock::OfferCurrency> currencies_;
};

}  // namespace stockui
