/*
 * Runs one select into a cursor through the base adapter's cursorfill() and cursorrefresh(), and
 * does its bookkeeping in the hooks called before and after the statement. fill() and refresh()
 * clear ran_ and the after hooks set it. If it is still false on return, the statement was not
 * run, and fail_before_run() shows the reason, because the after hooks report only statements that
 * ran. CAGS changes just the test for a data source.
 */
#include "data/sql/cursor_adapters/cag.h"

#include <fmt/format.h>

#include <chrono>
#include <ctime>

#include "lib/window_hooks/form_helpers.h"

namespace sql {

double seconds_of_day() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  // Taken from the same instant as the whole seconds, so the parts agree: 01:02:03 and 250 ms give
  // 3723.25.
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + ms / 1000.0;
}

namespace {

double seconds_since(double t0) {
  double d = seconds_of_day() - t0;
  // A start at 86390 and a clock now at 5 give -86385, which becomes 15 seconds.
  if (d < 0) d += 86400;  // the run went past midnight
  return d;
}

AdapterSetup cag_setup(std::string alias, std::string selectcmd, std::string schema) {
  AdapterSetup s;
  s.alias = alias.empty() ? "sqlresult" : std::move(alias);
  s.selectcmd = std::move(selectcmd);
  s.schema = std::move(schema);
  return s;
}

}  // namespace

CAG::CAG(AdapterServices services, std::string alias, std::string selectcmd, std::string schema,
         lib::PointerSurface* pointer)
    : SQSCSA(services, cag_setup(std::move(alias), std::move(selectcmd), std::move(schema))),
      pointer_(pointer ? *pointer : services.messages.screen()) {
  pfetch = false;
  properties.send_updates = false;
}

bool CAG::has_source() { return dscheck(); }

void CAG::pointer_back() {
  // The flag makes a call harmless when the pointer was not shown, as in a fill without data.
  if (!pointer_set_) return;
  mp.restore(pointer_);
  pointer_set_ = false;
}

void CAG::fail_before_run() {
  pointer_back();
  // a_err holds the error number first and its text second; with fewer entries the session's
  // errors are shown instead.
  if (a_err.size() >= 2) {
    messages().msgbox({}, {a_err[1].display(session().settings())});
  } else {
    lib::aex(messages(), session().errors());
  }
}

bool CAG::fill(bool no_data) {
  ran_ = false;
  const bool ok = cursorfill(!cursorschema.empty(), no_data);
  if (!ran_) fail_before_run();
  return ok && rezult;
}

bool CAG::refresh() {
  ran_ = false;
  const bool ok = cursorrefresh();
  if (!ran_) fail_before_run();
  return ok && rezult;
}

bool CAG::before_fill(bool& use_schema, bool& no_data, std::string& statement) {
  (void)use_schema, (void)statement;
  rezult = false;
  t0 = seconds_of_day();
  // The pointer goes up before has_source() is asked, so after a refusal fail_before_run() has to
  // take it down.
  if (!pfetch && !no_data) {
    mp.set(pointer_);
    pointer_set_ = true;
  }
  return has_source();
}

bool CAG::before_refresh(std::string& statement) {
  (void)statement;
  rezult = false;
  t0 = seconds_of_day();
  poz("save");
  // A local source needs no connection, so has_source() is not asked then.
  return native() || has_source();
}

void CAG::after_fill(bool use_schema, bool no_data, const std::string& statement, bool result) {
  (void)use_schema, (void)statement;
  ran_ = true;
  rezult = result;
  if (!result) {
    // Put back first, so the busy shape is gone while the message box is open.
    pointer_back();
    lib::aex(messages(), session().errors());
    return;
  }
  if (!pfetch && !no_data) {
    complete(true);
    // A local cursor has nothing to fetch; completing it still ends on its last row.
    if (rt::WorkArea* a = session().area(alias)) (void)a->go_bottom();
  }
  pointer_back();
  time = seconds_since(t0);
  // Counted after complete(): 1000 server rows give 1000, while a progressive fill with pages of
  // 100 gives 100.
  if (const auto* c = cursor(); c && !native()) {
    tally = static_cast<long long>(c->fetched());
  } else if (const rt::WorkArea* a = session().area(alias)) {
    tally = static_cast<long long>(a->reccount());
  } else {
    tally = 0;
  }
}

void CAG::after_refresh(const std::string& statement, bool result) {
  (void)statement;
  ran_ = true;
  rezult = result;
  if (!result) {
    lib::aex(messages(), session().errors());
    return;
  }
  if (!pfetch) complete(true);
  // Comes after complete(), when the row to return to can be among the fetched ones.
  poz("go");
  time = seconds_since(t0);
}

CAGS::CAGS(AdapterServices services, int handle, std::string alias, std::string selectcmd,
           std::string schema, lib::PointerSurface* pointer)
    : CAG(services, std::move(alias), std::move(selectcmd), std::move(schema), pointer) {
  set_datasource(handle);
}

bool CAGS::has_source() {
  if (native()) return true;
  // Looked up at each fill, so a handle closed since construction is refused just as 0 is.
  if (datasource() > 0 && sqs().handles().exists(datasource())) return true;
  a_err = {rt::Value::numeric(rt::Decimal(rt::err::kConnectionHandleInvalid)),
           rt::Value::character(
               fmt::format("Connection handle {} of '{}' is not open", datasource(), alias))};
  return false;
}

}  // namespace sql
