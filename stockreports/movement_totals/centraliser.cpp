/*
 * Loads, recalculates and lists the centraliser's figures and carries out the period dialog, with
 * f_ as the state shared by all of it. env() fills f_ with the stock values, the closed date and
 * the widest period; recalc() then adds the movements of dat1 to dat2, and listing_cursor() writes
 * whatever f_ holds at that moment. The dialog runs id_perv(), id_datawh(), id_datav(), id_pv(),
 * handing the chosen action and date on through action_ and date_.
 */
#include "stockreports/movement_totals/centraliser.h"

namespace stock {

Centraliser::Centraliser(CentraliserDeps deps) : d_(std::move(deps)) {
  f_.dat1 = f_.dat2 = f_.dat1i = f_.dat2i = d_.today;
}

// The values stay in locals until the last read has succeeded, so a failed read leaves f_ as it
// was.
rt::Status Centraliser::env() {
  lib::Messages& m = *d_.messages;
  m.ww(1, "Calculare stoc...");
  auto st = d_.source->stock_value("stoc");
  if (!st) return st.error();
  auto idata = d_.source->idata();
  if (!idata) return idata.error();
  m.ww(1, "Stabilirea perioadei maxime...");
  auto range = d_.source->range();
  if (!range) return range.error();
  m.ww(1, "Calculare stoc initial...");
  auto kst = d_.source->stock_value("kstoc");
  if (!kst) return kst.error();
  m.ww(0);
  f_.st = *st;
  f_.kst = *kst;
  f_.idata = *idata;
  // dat1i and dat2i keep the full range while dat1 and dat2 may be changed; tstatus() compares the
  // pairs to tell a full calculation from a partial one.
  f_.dat1 = f_.dat1i = range->first;
  f_.dat2 = f_.dat2i = range->second;
  f_.calc = false;
  f_.clone = d_.cloned;
  return {};
}

std::string Centraliser::closed_box() const {
  if (f_.idata.is_empty()) return {};
  return f_.idata.dtoc(d_.session->settings()) + "-";
}

rt::Status Centraliser::recalc() {
  d_.messages->ww(1, "Asteptati va rog...");
  // The qualified name is needed: inside the class a plain recalc would find only the member,
  // which takes no arguments.
  rt::Status s = stock::recalc(*d_.source, f_);
  d_.messages->ww(0);
  if (!s) d_.messages->warn(s.error().message);
  return s;
}

rt::Status Centraliser::listing_cursor() {
  rt::Session& s = *d_.session;
  // A cursor left by an earlier listing is closed first, so the new one takes the name with a
  // single row.
  if (rt::WorkArea* old = s.area("total")) (void)s.close(old->number());
  auto cur = s.create_cursor(
      "total",
      "dt1 D, dt2 D, dat1 D, dat2 D, idata D, st N(16,4), kst N(16,4), ist N(16,4), "
      "re N(16,4), ti N(16,4), tsin N(16,4), in N(16,4), va N(16,4), to N(16,4), co N(16,4), "
      "tsout N(16,4), ou N(16,4), ru N(16,4), ets N(16,4), vr N(16,4), tro N(16,4), "
      "rer N(16,4), pr N(16,4)");
  if (!cur) return cur.error();
  using B = CentraliserBucket;
  const MovementValues& v = f_.moved;
  auto n = [](const rt::Decimal& d) { return rt::Value::numeric(d); };
  if (auto st = s.insert_into("total", {{"dt1", rt::Value::date(f_.dat1i)},
                                        {"dt2", rt::Value::date(f_.dat2i)},
                                        {"dat1", rt::Value::date(f_.dat1)},
                                        {"dat2", rt::Value::date(f_.dat2)},
                                        {"idata", rt::Value::date(f_.idata)},
                                        {"st", n(f_.st)},
                                        {"kst", n(f_.kst)},
                                        {"ist", n(f_.ist())},
                                        {"re", n(v[B::re])},
                                        {"ti", n(v[B::ti])},
                                        {"tsin", n(v[B::tsin])},
                                        {"in", n(v.in())},
                                        {"va", n(v[B::va])},
                                        {"to", n(v[B::to])},
                                        {"co", n(v[B::co])},
                                        {"tsout", n(v[B::tsout])},
                                        {"ou", n(v.ou())},
                                        {"ru", n(v.ru())},
                                        {"ets", n(v.ets())},
                                        {"vr", n(v[B::vr])},
                                        {"tro", n(v[B::tro])},
                                        {"rer", n(v[B::rer])},
                                        {"pr", n(v.pr())}});
      !st)
    return st;
  if (auto st = (*cur)->go_top(); !st) return st;
  return s.select("total");
}

bool Centraliser::id_perv(PeriodAction action) {
  // Cloned data is ruled out before the right is asked for, so no one is prompted in vain. An
  // unset period_right counts as granted.
  if (!period_enabled()) return false;
  if (d_.period_right && !d_.period_right()) return false;
  action_ = action;
  date_ = period_date_proposal(action, f_.idata, f_.dat2);
  // Only a close falls back to today when there is no proposal; an open keeps the empty date.
  if (date_.is_empty() && action == PeriodAction::close) date_ = d_.today;
  return true;
}

rt::Date Centraliser::id_datav(rt::Date typed) {
  const auto refusal =
      period_date_refusal(action_, typed, f_.idata, f_.dat2, d_.today, d_.session->settings());
  if (refusal) {
    d_.messages->ww(-1, *refusal);
    // The field returns to what id_datawh() stored on entry, so that call has to come before this
    // one.
    date_ = remembered_;
  } else {
    date_ = typed;
  }
  return date_;
}

bool Centraliser::id_pv(int pb) {
  // Any button other than 1 succeeds without writing, and so does button 1 on cloned data.
  if (pb != 1 || !period_enabled()) return true;
  d_.messages->ww(1, "Asteptati va rog..");
  const rt::Status s = change_period(d_.target, action_, date_);
  d_.messages->ww(0);
  if (!s) {
    d_.messages->warn(s.error().message);
    return false;
  }
  // After a close the closed date is the dialog's date, after an open it is empty. The callback
  // gets the new value only once the change has succeeded.
  f_.idata = action_ == PeriodAction::close ? date_ : rt::Date();
  if (d_.closed) d_.closed(f_.idata);
  return true;
}

}  // namespace stock
