/*
 * Runs one opening of the stock card, from the first checks to the closing of its tables. fisamagw
 * resets the shared state, opens the tables through one of two back ends, lets prepare fill the
 * state from them and hands that state to the host's launch, which returns when the window closes.
 * Meanwhile requery_card_lines can change the same state and re-query through the environment the
 * driver owns.
 */
#include "stockreports/card_environment/card_driver.h"

#include "data/kind_rules/number_ranges.h"
#include "data/maintenance/lot_check.h"
#include "lib/values/text_helpers.h"
#include "runtime/session/keep_selected.h"

namespace stock {

namespace {

// The ends of the period come as untyped values; one that holds no date becomes the empty date.
rt::Date date_or_empty(const rt::Value& v) {
  return v.type() == rt::Type::Date ? v.date() : rt::Date();
}

}  // namespace

CardDriver::CardDriver(rt::Session& session, data::TableOpeners& openers, lib::Messages& messages,
                       CardSwitches sw, CardHost host, CardServerLink server)
    : session_(session),
      openers_(openers),
      messages_(messages),
      sw_(std::move(sw)),
      host_(std::move(host)),
      server_(std::move(server)) {}

rt::Status CardDriver::prepare() {
  // A blank of every field of stoc, the article 0.
  rt::WorkArea* stoc = session_.area("stoc");
  if (stoc != nullptr) {
    auto blanks = stoc->scatter({}, false, true);
    if (!blanks) return blanks.error();
    state_.stoc = std::move(*blanks);
  }
  // The first place in the area's current order, not in the file: with lopa ordered by lp, places
  // stored as 3 and 1 give place 1. An empty table leaves the defaults.
  if (rt::WorkArea* lopa = session_.area("lopa"); lopa != nullptr) {
    if (rt::Status s = lopa->go_top(); !s) return s;
    if (!lopa->eof()) {
      state_.views.lopa = lib::trimmed(lopa->value("lopa")->text());
      state_.lp = static_cast<int>(lopa->value("lp")->number().to_int64());
    }
  }
  if (rt::WorkArea* grdic = session_.area("grdic"); grdic != nullptr) {
    if (rt::Status s = grdic->go_top(); !s) return s;
    if (!grdic->eof()) {
      state_.den = lib::trimmed(grdic->value("den")->text());
      state_.grup = static_cast<int>(grdic->value("cod")->number().to_int64());
    }
  }
  // This stands when fisdoc is not open; otherwise the documents' period replaces it below.
  const rt::Date today = host_.today ? host_.today() : rt::Date();
  state_.dat1 = state_.dat2 = today;
  if (rt::WorkArea* fisdoc = session_.area("fisdoc"); fisdoc != nullptr) {
    rt::KeepSelected keep(session_);
    if (rt::Status s = session_.select("fisdoc"); !s) return s;
    auto period = data::calpmax(session_, messages_);
    // Called before the error check, so that it also runs when the period could not be found.
    messages_.ww(0);
    if (!period) return period.error();
    state_.dat1 = date_or_empty(period->dat1);
    state_.dat2 = date_or_empty(period->dat2);
  }
  state_.datx1 = state_.dat1;
  state_.datx2 = state_.dat2;
  return rt::Status::ok();
}

rt::Result<bool> CardDriver::fisamagw() {
  state_ = CardState();
  auto lot = data::lotcheck(openers_, session_, messages_, sw_.lotwi);
  if (!lot) return lot.error();
  if (!*lot) return false;
  if (sw_.variant() == "ii") {
    messages_.warn(kVariantRefused);
    return false;
  }
  if (host_.hide_menus) host_.hide_menus();
  // Comes after both refusals, so a refused card returns before the caller's tables are closed.
  openers_.cld();
  rt::Status opened;
  if (sw_.issqs) {
    if (server_.views == nullptr || server_.vztru == nullptr || server_.connection == nullptr) {
      return rt::Error(rt::err::kFunctionArgument, "The stock card has no server to open");
    }
    env_ = std::make_unique<CardServerEnvironment>(session_, openers_, *server_.views, messages_,
                                                   sw_, *server_.vztru, *server_.connection,
                                                   server_.dbc_path, state_.views);
    opened = env_->env();
  } else {
    CardOpening opening(session_, openers_, messages_, sw_);
    opened = opening.sttr();
  }
  // From here on an error is kept in `run` instead of being returned at once, so the tables are
  // closed and the environment is dropped after a failure too.
  rt::Status run = opened ? prepare() : opened;
  if (run) {
    if (rt::Status s = session_.select("fmdc"); !s) {
      run = s;
    } else if (rt::Status top = session_.area("fmdc")->go_top(); !top) {
      run = top;
    } else if (host_.launch) {
      run = host_.launch(state_);
    }
  }
  openers_.cld();
  env_.reset();
  if (!run) return run.error();
  return true;
}

rt::Result<double> requery_card_lines(CardDriver& driver, int artnr, bool ntlp,
                                      const std::string& lopa) {
  CardServerEnvironment* env = driver.environment();
  // Without a server environment nothing is re-queried and the time is 0.
  if (env == nullptr) return 0.0;
  CardViewParameters& v = driver.state().views;
  v.artnr = artnr;
  v.ntlp = ntlp;
  // With the filter off the last pattern stays where it is; ntlp tells that it does not count.
  if (ntlp) v.lopa = lopa;
  auto done = env->rqry(2);
  if (!done) return done.error();
  return done->seconds;
}

}  // namespace stock
