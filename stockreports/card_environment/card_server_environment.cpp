/*
 * Opens the stock card's tables and views in catalogue order, sets the relations between them, and
 * later queries one side's items again while timing them. env() comes first, because requery()
 * looks an item up by the alias env() opened it under. An area's order and buffering are not
 * stored here: requery() reads them from the open area and hands them back to the opener. The
 * first item that fails ends the run, and its error goes to the caller.
 */
#include "stockreports/card_environment/card_server_environment.h"

#include <chrono>
#include <cmath>

#include "data/table_opening/view_openers.h"
#include "lib/browse/default_progress.h"
#include "runtime/session/keep_selected.h"
#include "stockreports/card_views/card_views.h"

namespace stock {

// catalogue_ is built from sw_ because sw has been moved from by then, so sw_ has to stay declared
// before catalogue_ in the class. issqs is fixed to true here, whatever sw says.
CardServerEnvironment::CardServerEnvironment(rt::Session& session, data::TableOpeners& openers,
                                             data::ViewOpeners& views, lib::Messages& messages,
                                             CardSwitches sw, const sql::Vztru& vztru,
                                             rt::odbc::Connection& connection, std::string dbc_path,
                                             const CardViewParameters& parameters)
    : session_(session),
      openers_(openers),
      views_(views),
      messages_(messages),
      sw_(std::move(sw)),
      vztru_(vztru),
      connection_(connection),
      dbc_path_(std::move(dbc_path)),
      catalogue_({.issqs = true, .nk = sw_.nk, .tnk = sw_.tnk}),
      scope_(session, parameters) {}

rt::Status CardServerEnvironment::env() {
  messages_.ww(1, "Asteptati..");
  if (auto r = openers_.pcug("fetr", "fetr", "cdetr"); !r) return r.error();
  const auto& items = catalogue_.items();
  auto progress = lib::default_progress("Deschidere fisiere..", items.size());
  uint32_t done = 0;
  for (const CardItem& i : items) {
    if (!i.is_view()) {
      auto opened = openers_.dcu(i.table, i.alias, i.od);
      if (!opened) return opened.error();
    } else {
      auto made = chkdbc(connection_, dbc_path_, vztru_, i.vname);
      if (!made) return made.error();
      if (*made) created_.push_back(i.vname);
      // The view's cursor gets the tags of the item's table, then its order.
      auto opened = openers_.dcu(i.vname, i.alias, {}, i.nd ? "nodata" : "");
      if (!opened) return opened.error();
      rt::KeepSelected keep(session_);
      // reind_view is given a table name and no alias, so the view's own area has to be selected
      // first.
      if (rt::Status s = session_.select(i.alias); !s) return s;
      if (!views_.reind_view(i.table)) {
        return rt::Error(rt::err::kTagNotFound, "No index tags are known for " + i.table);
      }
      // The view was opened with an empty order because its tags come from the step above; i.od
      // can be set once they exist.
      if (rt::Status s = session_.area(i.alias)->set_order(i.od); !s) return s;
    }
    if (progress) progress->step(++done, items.size());
  }
  progress.reset();
  CardOpening relations(session_, openers_, messages_, sw_);
  return relations.relations();
}

rt::Status CardServerEnvironment::requery(const CardItem& i) {
  // Re-opened by the name it was opened with: the alias may stand on a view whose name is
  // not the table's.
  auto area = session_.find(i.alias);
  if (!area) return area.error();
  std::string option = "/rqry";
  // An error from sendupd counts as not sending: the option stays /rqry and the item is still
  // queried.
  auto sends = data::sendupd(session_, i.alias);
  if (sends && *sends) option += "/supd";
  const int buf = static_cast<int>((*area)->buffering());
  auto done = openers_.dcu(i.is_view() ? i.vname : i.table, i.alias, (*area)->order(), option, buf);
  if (!done) return done.error();
  return rt::Status::ok();
}

rt::Result<CardRequery> CardServerEnvironment::rqry(int side) {
  using clock = std::chrono::steady_clock;
  messages_.ww(1, "Asteptati..");
  CardRequery r;
  double seconds = 0;
  for (const CardItem* i : catalogue_.side(side)) {
    const auto start = clock::now();
    const rt::Status done = requery(*i);
    seconds += std::chrono::duration<double>(clock::now() - start).count();
    if (!done) return done.error();
  }
  messages_.ww(0);
  // Rounds to milliseconds: 0.12345 becomes 123.45, then 123, then 0.123.
  r.seconds = std::round(seconds * 1000) / 1000;
  if (side == 1) {
    if (rt::WorkArea* fmdc = session_.area("fmdc")) r.fmdc_rows = fmdc->reccount();
  }
  return r;
}

}  // namespace stock
