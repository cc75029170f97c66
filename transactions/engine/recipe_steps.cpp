/*
 * Wraps another set of line hooks and adds recipe consumption to them for the recipe kinds. Saving
 * goes through before_stock(), which leaves its outcome in current_, and line_not_recorded() uses
 * that to cancel when a later step refuses the line. correct() and removed() work on a consumption
 * the caller kept from an earlier save.
 */
#include "transactions/engine/recipe_steps.h"

#include "data/documents/keys.h"
#include "lib/values/text_helpers.h"
#include "runtime/value/ascii.h"

namespace trans {

bool recipe_kind(std::string_view fetr) {
  const std::string k = rt::ascii_lower(lib::trimmed(fetr));
  return k == "rer" || k == "vr" || k == "tr" || k == "tro";
}

// The inner hooks go first, so a line they refuse consumes nothing.
rt::Result<bool> RecipeSteps::before_stock(State& state) {
  current_ = Consumption{};
  if (inner_) {
    auto r = inner_->before_stock(state);
    if (!r || !*r) return r;
  }
  if (!recipe_kind(state.doc.fetr)) return true;
  auto done = recipes_.actmags(state, current_);
  if (!done || !*done) {
    // The inner hooks had already accepted this line, so they are told that it ends here.
    if (inner_) inner_->line_not_recorded(state);
    current_ = Consumption{};
  }
  if (done && *done && !current_.gmb_cr) current_.manrd = 0;
  return done;
}

// Undoes in reverse order: this consumption first, then the inner hooks. A hook without a result
// cannot report a failed cancel.
void RecipeSteps::line_not_recorded(State& state) {
  if (recipe_kind(state.doc.fetr) && current_.ogm) {
    (void)recipes_.clmags(current_.manrd, current_.ogm);
  }
  current_ = Consumption{};
  if (inner_) inner_->line_not_recorded(state);
}

rt::Result<bool> RecipeSteps::correct(State& state, const Consumption& old,
                                      const rt::Decimal& old_artnr, const rt::Decimal& old_cant,
                                      const rt::Date& old_date, rt::Decimal& rpmx) {
  current_ = old;
  const std::string k = rt::ascii_lower(lib::trimmed(state.doc.fetr));
  if (!recipe_kind(k)) return true;
  if (state.line.artnr != old_artnr || state.line.cant != old_cant) {
    auto cancelled = recipes_.clmags(old.manrd, old.ogm);
    if (!cancelled || !*cancelled) return cancelled;
    // Carrying the old number makes actmags() consume under it again.
    Consumption again;
    again.manrd = old.manrd;
    auto done = recipes_.actmags(state, again);
    if (!done) return done;
    if (!*done) {
      // The correction is refused: the old line's consumption comes back as it was.
      const rt::Decimal artnr = state.line.artnr, cant = state.line.cant;
      state.line.artnr = old_artnr;
      state.line.cant = old_cant;
      Consumption back;
      back.manrd = old.manrd;
      // Forced, with the old article and quantity put into the line just for this call.
      auto restored = recipes_.actmags(state, back, true);
      state.line.artnr = artnr;
      state.line.cant = cant;
      current_ = old;
      if (!restored) return restored.error();
      return false;
    }
    current_ = again;
  }
  if (state.doc.data != old_date) {
    auto key = data::doc_key(state.doc.fetr, state.doc.fldo, state.doc.nrdo);
    if (!key) return key.error();
    if (auto st = recipes_.chamnrdd(state.doc.data, *key); !st.is_ok()) return st.error();
  }
  if (k == "vr" || k == "tr") {
    // With rpmx 4 and manrd 7, rpmx becomes 7 and, online, manrd becomes 8.
    if (rpmx < current_.manrd) rpmx = current_.manrd;
    if (recipes_.online()) current_.manrd = rpmx + 1;
  }
  return true;
}

rt::Result<bool> RecipeSteps::removed(std::string_view fetr, const Consumption& c) {
  if (!recipe_kind(fetr)) return true;
  return recipes_.clmags(c.manrd, c.ogm);
}

}  // namespace trans
