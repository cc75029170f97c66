// stock::CardDriver (fisamagw): the entry of the stock card window. In this order: the lot
// width check of the line and stock tables (its own messages; on failure the card does not
// open), the refusal of program variant "ii", the menu popups hidden and every table closed,
// the card's tables opened (its own local opening, or the server views on the SQL back end),
// the card's state set from the first place and the first group, the maximal period of the
// documents, then the window, shown through the host until it closes; afterwards every table
// is closed.
//
// The state lives in the driver while the window is open; the window, its lookups and its
// reports read it from there (the view parameters by name, through CardViewParameters).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "data/table_opening/table_openers.h"
#include "lib/messages/messages.h"
#include "runtime/base/error.h"
#include "runtime/session/session.h"
#include "runtime/value/date.h"
#include "runtime/value/value.h"
#include "stockreports/card_environment/card_opening.h"
#include "stockreports/card_environment/card_server_environment.h"
#include "stockreports/card_views/card_views.h"

namespace stock {

inline constexpr std::string_view kVariantRefused = "Optiune inactiva in aceasta varianta.";

// The card's state while its window is open.
struct CardState {
  CardViewParameters views;  // the server views' parameters (lopa the place name)
  int lp = 0;                // the place number
  std::string tl = "  ";     // the place type
  std::string den;           // the group name
  int grup = 0;              // the group code: the names lookup's group on the server
  rt::Date data, zdt;        // empty
  int lla = 1;               // output to the screen
  int tf = 0;
  std::string furn;
  rt::Date dat1, dat2;    // the maximal period
  rt::Date datx1, datx2;  // the period of the text-style procedures
  std::string lot_, k_;
  rt::NameValues stoc;  // a blank of every field of stoc
};

struct CardHost {
  std::function<void()> hide_menus;
  // Opens the window "fisamag" and returns when it closes (dospr).
  std::function<rt::Status(CardState&)> launch;
  std::function<rt::Date()> today;
};

// What the server opening needs on the SQL back end.
struct CardServerLink {
  data::ViewOpeners* views = nullptr;
  const sql::Vztru* vztru = nullptr;
  rt::odbc::Connection* connection = nullptr;
  std::string dbc_path;  // the firm's container
};

class CardDriver {
 public:
  CardDriver(rt::Session& session, data::TableOpeners& openers, lib::Messages& messages,
             CardSwitches sw, CardHost host, CardServerLink server = {});

  // fisamagw: false when the card did not open (the lot check or the variant refused it).
  rt::Result<bool> fisamagw();
  const CardState& state() const { return state_; }
  CardState& state() { return state_; }
  // The server environment while the window is open (the SQL back end), for its re-queries.
  CardServerEnvironment* environment() { return env_.get(); }

 private:
  rt::Status prepare();

  rt::Session& session_;
  data::TableOpeners& openers_;
  lib::Messages& messages_;
  CardSwitches sw_;
  CardHost host_;
  CardServerLink server_;
  CardState state_;
  std::unique_ptr<CardServerEnvironment> env_;
};

// On the SQL back end with the window open: the movement views (side 2) re-queried for the
// article, the place pattern counting while the place filter is on; the seconds it took.
rt::Result<double> requery_card_lines(CardDriver& driver, int artnr, bool ntlp,
                                      const std::string& lopa);

}  // namespace stock
