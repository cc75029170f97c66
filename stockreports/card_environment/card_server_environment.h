// stock::CardServerEnvironment (VZTRU1.env and rqry): the stock card's tables on the SQL back
// end. The kinds table opens locally; then every item of the catalogue in list order: a view
// item first made sure of in the container (its view created once, chkdbc), then opened under
// its alias in its order, without rows when the item says so, its index tags rebuilt; a plain
// item opens the table's own view, fetched whole (every one of them is small). A view already
// open under another alias opens again without a new query. Then the relations of the card.
//
// rqry(side) re-queries the items of one side's list (pending changes committed first) and
// gives the seconds spent; after side 1 also the number of articles.
//
// The view parameters are read from the state object (CardParameterScope) while the
// environment lives.
#pragma once

#include <memory>
#include <string>

#include "data/sql/catalogue/vztru.h"
#include "data/table_opening/table_openers.h"
#include "data/table_opening/view_openers.h"
#include "lib/messages/messages.h"
#include "runtime/odbc/connection.h"
#include "runtime/session/session.h"
#include "stockreports/card_environment/card_catalogue.h"
#include "stockreports/card_environment/card_opening.h"
#include "stockreports/card_views/card_parameter_scope.h"

namespace stock {

struct CardRequery {
  double seconds = 0;    // rounded to three decimals
  size_t fmdc_rows = 0;  // side 1: the articles' record count
};

class CardServerEnvironment {
 public:
  // `connection` the server connection the views are described over; `dbc_path` the firm's
  // container. Everything borrowed must outlive the object.
  CardServerEnvironment(rt::Session& session, data::TableOpeners& openers, data::ViewOpeners& views,
                        lib::Messages& messages, CardSwitches sw, const sql::Vztru& vztru,
                        rt::odbc::Connection& connection, std::string dbc_path,
                        const CardViewParameters& parameters);

  const CardCatalogue& catalogue() const { return catalogue_; }
  rt::Status env();
  rt::Result<CardRequery> rqry(int side);
  // One item of the lists re-queried, as rqry does for each (its order, buffering and
  // sending kept).
  rt::Status requery(const CardItem& item);
  // The views this object created.
  const std::vector<std::string>& created() const { return created_; }

 private:
  rt::Session& session_;
  data::TableOpeners& openers_;
  data::ViewOpeners& views_;
  lib::Messages& messages_;
  CardSwitches sw_;
  const sql::Vztru& vztru_;
  rt::odbc::Connection& connection_;
  std::string dbc_path_;
  CardCatalogue catalogue_;
  CardParameterScope scope_;
  std::vector<std::string> created_;
};

}  // namespace stock
