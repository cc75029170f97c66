#include "stockreports/card_environment/card_server_environment.h"

#include <chrono>
#include <cmath>

#include "data/table_opening/view_openers.h"
#include "lib/browse/default_progress.h"
#include "stockreports/card_views/card_views.h"

namespace stock {

CardServerEnvironment::CardServerEnvironment(rt::Session& session, data::TableOpeners& openers,
                                             lib::Messages& messages, CardSwitches sw,
                                             const sql::Vztru& vztru,
                                             rt::odbc::Connection& connection, std::string dbc_path,
                                             const CardViewParameters& parameters)
    : session_(session),
      openers_(openers),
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
    std::string option, clauses;
    if (i.is_view()) {
      auto made = chkdbc(connection_, dbc_path_, vztru_, i.vname);
      if (!made) return made.error();
      if (*made) created_.push_back(i.vname);
      option = "/reindview";
      if (i.nd) option += " nodata";
    }
    auto opened = openers_.dcu(i.is_view() ? i.vname : i.table, i.alias, i.od, option);
    if (!opened) return opened.error();
    if (progress) progress->step(++done, items.size());
  }
  progress.reset();
  CardOpening relations(session_, openers_, messages_, sw_);
  return relations.relations();
}

rt::Result<CardRequery> CardServerEnvironment::rqry(int side) {
  using clock = std::chrono::steady_clock;
  messages_.ww(1, "Asteptati..");
  CardRequery r;
  double seconds = 0;
  for (const CardItem* i : catalogue_.side(side)) {
    const auto start = clock::now();
    // Re-opened by the name it was opened with: the alias may stand on a view whose name is
    // not the table's.
    auto area = session_.find(i->alias);
    if (!area) return area.error();
    std::string option = "/rqry";
    auto sends = data::sendupd(session_, i->alias);
    if (sends && *sends) option += "/supd";
    const int buf = static_cast<int>((*area)->buffering());
    auto done =
        openers_.dcu(i->is_view() ? i->vname : i->table, i->alias, (*area)->order(), option, buf);
    seconds += std::chrono::duration<double>(clock::now() - start).count();
    if (!done) return done.error();
  }
  messages_.ww(0);
  r.seconds = std::round(seconds * 1000) / 1000;
  if (side == 1) {
    if (rt::WorkArea* fmdc = session_.area("fmdc")) r.fmdc_rows = fmdc->reccount();
  }
  return r;
}

}  // namespace stock
