/*
 * Copies another adapter's cursor with a local select, after bringing that adapter up to date.
 * cfill() fills the other adapter, then runs the select directly if its own alias is closed, or
 * goes through crefresh() if it is open. There before_refresh() decides whether the other adapter
 * must complete, re-query or do nothing.
 */
#include "data/sql/cursor_adapters/cal.h"

#include "lib/window_hooks/form_helpers.h"
#include "runtime/sql/session_source.h"

namespace sql {

CAL::CAL(rt::Session& session, lib::Messages& messages, std::string alias_, std::string halias_,
         SQSCSA& hca)
    : alias(std::move(alias_)),
      halias(std::move(halias_)),
      selectcmd("select * from " + halias),
      session_(session),
      messages_(messages),
      hca_(hca) {}

bool CAL::run() {
  // Earlier errors are dropped, so a failure shows this statement's own.
  session_.clear_errors();
  auto r = rt::sql::execute(session_, selectcmd + " into cursor " + alias);
  if (!r) {
    session_.note_error(r.error());
    return false;
  }
  if (rt::WorkArea* a = session_.area(alias)) a->set_source({kSourceNativeAdapter, selectcmd});
  return session_.used(alias);
}

bool CAL::before_refresh() {
  if (hca_.fetching()) {
    hca_.complete();
    return true;
  }
  if (status == "cfill") return true;
  return hca_.crefresh();
}

bool CAL::crefresh() {
  messages_.ww(1, "Preluare date...");
  // A refusal of the other adapter was shown by it.
  const bool go_on = before_refresh();
  const bool ok = go_on && run();
  messages_.ww(0);
  if (go_on && !ok) lib::aex(messages_, session_.errors());
  return rezult = ok;
}

bool CAL::cfill() {
  status = "cfill";
  bool ok = hca_.cfill();
  if (ok) {
    if (session_.used(alias)) {
      ok = crefresh();
    } else {
      ok = run();
      if (!ok) lib::aex(messages_, session_.errors());
    }
  }
  // Cleared on failure too, or a later crefresh() would skip the other adapter's re-query.
  status.clear();
  return rezult = ok && session_.used(alias);
}

}  // namespace sql
