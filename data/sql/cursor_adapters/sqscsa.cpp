/*
 * Fills and re-queries a cursor from a statement, either inside the session or over an ODBC
 * connection, and brings in the remaining rows page by page on timer ticks. A fill or refresh
 * passes through a before step that may stop it, the run itself, and an after step that fetches
 * everything at once when no timer will. The host, if there is one, is called at these steps and
 * on ticks. Failures are gathered in a_err, which the outer calls clear first and show on failure.
 * release() ends it all once: timer, pending changes, cursor, and a connection the adapter opened
 * itself.
 */
#include "data/sql/cursor_adapters/sqscsa.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "data/sql/connection/driver_prefix.h"
#include "data/sql/connection/error_array.h"
#include "data/sql/connection/schema_fill.h"
#include "lib/cursors/cursor_info.h"
#include "lib/window_hooks/form_helpers.h"
#include "runtime/sql/session_source.h"
#include "runtime/value/ascii.h"

namespace sql {

SQSCSA::SQSCSA(AdapterServices services, AdapterSetup setup)
    : alias(std::move(setup.alias)),
      selectcmd(std::move(setup.selectcmd)),
      cursorschema(std::move(setup.schema)),
      session_(services.session),
      sqs_(services.sqs),
      messages_(services.messages),
      loop_(services.loop),
      datasource_(setup.datasource) {
  // Set before the timer is made, because set_owntimer() builds it with this interval. Zero or a
  // negative value keeps the default.
  if (setup.tinterval > 0) tinterval = setup.tinterval;
  host_ = setup.host;
  // Three cases: true makes an own timer, false takes the one passed in, and no value leaves the
  // adapter without a timer, so fills fetch all rows at once.
  if (setup.owntimer) {
    if (*setup.owntimer) {
      set_owntimer(true);
    } else {
      timer_ = setup.timer;
    }
  }
}

SQSCSA::~SQSCSA() { release(); }

void SQSCSA::set_owntimer(bool own) {
  if (own == owntimer()) return;
  if (own) {
    if (loop_ == nullptr)
      throw std::logic_error("cursor adapter '" + alias + "': an own timer needs an event loop");
    own_timer_ = loop_->make_timer(tinterval);
    // The callback holds a plain pointer to this adapter, so the timer must not outlive it;
    // release() resets it.
    own_timer_->set_on_tick([this] { timer(); });
    timer_ = own_timer_.get();
  } else {
    // The shared pointer is dropped before the timer it may point to is destroyed.
    if (timer_ == own_timer_.get()) timer_ = nullptr;
    own_timer_.reset();
  }
}

// A host lends its timer unless the adapter has its own. Passing null lets go of the host and of
// any timer, own or borrowed.
void SQSCSA::hostrefs(AdapterHost* host) {
  if (host != nullptr) {
    host_ = host;
    if (!owntimer()) timer_ = host->tmr1();
    return;
  }
  set_owntimer(false);
  timer_ = nullptr;
  host_ = nullptr;
}

rt::odbc::Connection* SQSCSA::link() const {
  return sqs_.handles().get(datasource_ != 0 ? datasource_ : sqs_.sh());
}

// Null when the alias is not open or when its area does not commit to a remote cursor, as with a
// native fill; callers must check.
rt::remote::RemoteCursor* SQSCSA::cursor() const {
  rt::WorkArea* a = session_.area(alias);
  return a ? dynamic_cast<rt::remote::RemoteCursor*>(a->commit_target()) : nullptr;
}

// Tells the adapter's cursors by a source type above 100 with a statement. The {3, ""} set on
// detaching fails both tests, so a late tick just stops the timer.
bool SQSCSA::adapter_cursor() const {
  const rt::WorkArea* a = session_.area(alias);
  return a != nullptr && a->source().type > 100 && !a->source().sql.empty();
}

bool SQSCSA::fetching() const {
  const auto* c = cursor();
  return c != nullptr && !c->complete();
}

// The session's first error wins over the fallback. Callers that want their own error kept must
// clear the session's list beforehand, as dscheck() does.
void SQSCSA::note_failure(const rt::Error& fallback) {
  const rt::Error& e = session_.errors().empty() ? fallback : session_.errors().front();
  a_err = error_array(e, datasource_);
}

void SQSCSA::show_failure() {
  // The second element is the one shown, so a shorter array shows nothing.
  if (a_err.size() < 2) return;
  messages_.msgbox(alias, {a_err[1].display(session_.settings())});
}

std::string SQSCSA::aerr() const {
  std::string out;
  for (size_t i = 0; i < a_err.size(); ++i) {
    if (i) out += "\r\n";
    out += '"' + without_driver_prefix(a_err[i].display(session_.settings())) + '"';
  }
  return out;
}

// --- connection and timer ---

bool SQSCSA::dscheck() {
  if (native()) return true;
  // Adopts the shared handle for good: later calls find datasource_ set. A new connection is made
  // only when that handle does not exist.
  if (datasource_ == 0) datasource_ = sqs_.sh();
  if (datasource_ > 0 && sqs_.handles().exists(datasource_)) return true;
  auto h = sqs_.handles().connect(sqs_.cs());
  if (!h) {
    session_.clear_errors();
    note_failure(h.error());
    return false;
  }
  datasource_ = *h;
  // Remembered apart from datasource_ so that release() disconnects only a connection opened here,
  // not a shared one.
  made_handle_ = *h;
  return true;
}

void SQSCSA::start_timer() {
  // A running timer is left alone, since start() would set its seconds back to zero. This is why
  // crefresh() and cursorrefresh() can both call it.
  if (native() || timer_ == nullptr || timer_->enabled()) return;
  timer_->start();
  if (owntimer() && host_) host_->set_fetching(time);
}

void SQSCSA::stop_timer() {
  if (timer_) timer_->stop();
}

// One tick fetches at most one page. The completeness check comes after the fetch, so the tick
// that brings the last page also stops the timer, and the host still gets the final time.
void SQSCSA::timer() {
  if (timer_ == nullptr) return;
  if (!adapter_cursor()) {
    stop_timer();
    return;
  }
  time = timer_->seconds();
  if (auto* c = cursor(); c && !c->complete()) {
    // A page that cannot be fetched ends the fetch of this cursor: the rows so far stay.
    if (auto got = c->fetch_more(); !got) {
      note_failure(got.error());
      stop_timer();
    }
  }
  if (!fetching()) stop_timer();
  if (spyfetch) {
    if (const auto* c = cursor()) rfetched = c->fetched();
  }
  if (host_) host_->set_fetching(time);
}

// Fetches the rest in one go and ends on the last row. Unless `nopoz` is set, the position is
// saved first and restored after. A failed fetch is noted in a_err and the rows already here
// remain.
void SQSCSA::complete(bool nopoz) {
  auto* c = cursor();
  if (c == nullptr) return;
  if (!nopoz) poz("save");
  if (auto got = c->fetch_all(); !got) note_failure(got.error());
  if (rt::WorkArea* a = session_.area(alias)) (void)a->go_bottom();
  if (!nopoz) poz("go");
}

void SQSCSA::poz(std::string_view mode) {
  rt::WorkArea* a = session_.area(alias);
  if (a == nullptr) return;
  // A saved record number of 0 counts as no position, so "go" then leaves the pointer where it is.
  if (rt::ascii_iequal(mode, "save")) {
    rn = a->recno();
  } else if (rt::ascii_iequal(mode, "go") && rn != 0) {
    lib::trygo(session_, rn, alias);
  }
}

// --- events ---

bool SQSCSA::before_fill(bool& use_schema, bool& no_data, std::string& statement) {
  const rt::WorkArea* a = session_.area(alias);
  // A fill asked for in the middle of a fetch finishes that fetch instead of filling: the false
  // makes cursorfill() return without running the statement or the after step.
  if (a != nullptr && a->source().type % 2 == 0 && fetching()) {
    complete();
    // A fetch that could not be completed does not hold up a new fill.
    if (!fetching()) return false;
  }
  if (!dscheck()) return false;
  time = 0;
  return host_ == nullptr || host_->ca_bcf(use_schema, no_data, statement);
}

// Unlike before_fill(), this does not check the connection; run_refresh() does so when it has to
// fill anew.
bool SQSCSA::before_refresh(std::string& statement) {
  const rt::WorkArea* a = session_.area(alias);
  if (a != nullptr && a->source().type % 2 == 0 && fetching()) {
    complete();
    if (!fetching()) return false;
  }
  time = 0;
  return host_ == nullptr || host_->ca_bcr(statement);
}

void SQSCSA::after_fill(bool use_schema, bool no_data, const std::string& statement, bool result) {
  if (host_) host_->ca_acf(use_schema, no_data, statement, result);
  // Without a timer nothing would bring the rest of the rows.
  if ((!pfetch || timer_ == nullptr) && !no_data && result) complete();
}

void SQSCSA::after_refresh(const std::string& statement, bool result) {
  if (host_) host_->ca_acr(statement, result);
  if (!result) {
    lib::aex(messages_, session_.errors());
  } else if (!pfetch || timer_ == nullptr) {
    complete();
  }
}

void SQSCSA::before_close() {
  if (host_) host_->ca_bcc(alias);
}

// --- fill and re-query ---

bool SQSCSA::run_fill(bool use_schema, bool no_data, const std::string& statement, bool in_place) {
  // Old errors would otherwise be taken by note_failure() as the cause of a failure in this fill.
  session_.clear_errors();
  auto fail = [this](const rt::Error& e) {
    session_.note_error(e);
    note_failure(e);
    return false;
  };
  if (alias.empty())
    return fail(rt::Error(rt::err::kFunctionArgument, "The cursor adapter has no alias"));
  rt::WorkArea* area = nullptr;
  if (native()) {
    auto r = rt::sql::execute(session_, statement + " into cursor " + alias);
    if (!r) return fail(r.error());
    area = session_.area(alias);
    if (area == nullptr)
      return fail(
          rt::Error(rt::err::kAliasNotFound,
                    fmt::format("The statement of '{}' made no cursor: \"{}\"", alias, statement)));
    area->set_source({kSourceNativeAdapter, statement});
  } else {
    rt::odbc::Connection* c = link();
    if (c == nullptr)
      return fail(
          rt::Error(rt::err::kConnectionHandleInvalid,
                    fmt::format("Connection handle {} of '{}' is not open", datasource_, alias)));
    // Kept as a closure because it may run twice. `in_place` matters only on the schema path; the
    // other path opens the remote cursor anew, with the adapter's buffering put over that of the
    // properties.
    auto attempt = [&]() -> rt::Status {
      if (use_schema && !cursorschema.empty()) {
        auto r = schema_fill(session_, *c, alias, statement, cursorschema, in_place);
        if (!r) return r.error();
      } else {
        rt::remote::RemoteProperties p = properties;
        p.buffering = static_cast<rt::Buffering>(buffering);
        auto r = rt::remote::RemoteCursor::open(session_, *c, alias, statement, p, no_data);
        if (!r) return r.error();
      }
      return {};
    };
    rt::Status filled = attempt();
    // A link the server dropped while the adapter was idle (the server restarted) is made
    // again once; inside a transaction the loss stands.
    if (!filled && !c->connected() && c->transactions() == rt::odbc::TransactionMode::Automatic &&
        c->ensure_connected()) {
      // Drops the errors of the lost link, so a retry that works leaves none and one that fails
      // reports its own.
      session_.clear_errors();
      filled = attempt();
    }
    if (!filled) return fail(filled.error());
    area = session_.area(alias);
    if (area == nullptr)
      return fail(rt::Error(rt::err::kAliasNotFound,
                            fmt::format("The fill of '{}' left no cursor", alias)));
    area->set_source({kSourceOdbcAdapter, statement});
  }
  // Applied after the fill for every path, as native and schema fills are not told the buffering
  // mode.
  if (rt::Status s = area->set_buffering(static_cast<rt::Buffering>(buffering)); !s)
    return fail(s.error());
  a_err.clear();
  return true;
}

// Re-queries the open remote cursor when the statement is unchanged, which keeps the cursor. A
// changed statement, or a cursor that is not remote, goes through run_fill().
bool SQSCSA::run_refresh(const std::string& statement) {
  auto* c = cursor();
  if (c != nullptr && c->sql() == statement) {
    session_.clear_errors();
    if (c->requery() == 1) {
      if (rt::WorkArea* a = session_.area(alias)) a->set_source({kSourceOdbcAdapter, statement});
      a_err.clear();
      return true;
    }
    // The general text is used only when the session holds no error of its own.
    note_failure(rt::Error(rt::err::kOdbc, fmt::format("The re-query of '{}' failed", alias)));
    return false;
  }
  if (!native() && !dscheck()) return false;
  // The same statement again into the cursor it filled: the rows are written in place.
  const rt::WorkArea* a = session_.area(alias);
  const bool same = a != nullptr && a->source().sql == statement;
  return run_fill(usecursorschema, false, statement, same);
}

bool SQSCSA::cursorfill(bool use_schema, bool no_data) {
  // Worked on as a copy, so a statement altered in the before step leaves selectcmd as it was.
  std::string statement = selectcmd;
  if (!before_fill(use_schema, no_data, statement)) return false;
  const bool ok = run_fill(use_schema, no_data, statement);
  after_fill(use_schema, no_data, statement, ok);
  return ok;
}

// Pending changes are settled before the rows are read again; `quiet_refresh` saves them without a
// question.
bool SQSCSA::cursorrefresh() {
  (void)tbuffchanges(alias, "do", quiet_refresh);
  start_timer();
  std::string statement = selectcmd;
  if (!before_refresh(statement)) return false;
  const bool ok = run_refresh(statement);
  after_refresh(statement, ok);
  return ok;
}

bool SQSCSA::cfill(std::optional<bool> use_schema, bool no_data) {
  start_timer();
  a_err.clear();
  // Success also needs the alias to be open afterwards, not just a fill that reported true.
  rezult = cursorfill(use_schema.value_or(usecursorschema), no_data) && session_.used(alias);
  if (!rezult) show_failure();
  return rezult;
}

bool SQSCSA::crefresh() {
  start_timer();
  a_err.clear();
  rezult = cursorrefresh();
  if (!rezult) show_failure();
  return rezult;
}

bool SQSCSA::cattach(std::string_view name, bool inherit) {
  a_err.clear();
  (void)dscheck();
  rt::WorkArea* a = session_.area(name);
  if (a == nullptr) {
    note_failure(rt::Error(rt::err::kAliasNotFound,
                           fmt::format("Alias '{}' is not found: nothing to attach", name)));
    show_failure();
    return rezult = false;
  }
  alias = a->alias();
  // With `inherit` the adapter takes over the cursor's buffering; otherwise it puts its own on the
  // cursor, which can fail.
  if (inherit) {
    buffering = static_cast<int>(a->buffering());
  } else if (rt::Status s = a->set_buffering(static_cast<rt::Buffering>(buffering)); !s) {
    note_failure(s.error());
    show_failure();
    return rezult = false;
  }
  // A cursor counts as a server one by its source type 2 or by having a remote cursor behind it.
  // Its own statement is kept, and selectcmd stands in when it has none.
  const bool server = !native() && (a->source().type == 2 || cursor() != nullptr);
  a->set_source({server ? kSourceOdbcAdapter : kSourceNativeAdapter,
                 a->source().sql.empty() ? selectcmd : a->source().sql});
  return rezult = true;
}

bool SQSCSA::cdetach() {
  a_err.clear();
  rt::WorkArea* a = session_.area(alias);
  if (a == nullptr) {
    note_failure(rt::Error(rt::err::kAliasNotFound,
                           fmt::format("Alias '{}' is not found: nothing to detach", alias)));
    show_failure();
    return rezult = false;
  }
  // A detached cursor keeps every row: what is still on the server comes first.
  if (fetching()) complete();
  stop_timer();
  a->set_source({3, ""});
  return rezult = true;
}

bool SQSCSA::tbuffchanges(std::string_view name, std::string_view mode, bool quiet) {
  // The qualifier is needed: without it the name would find this member instead of the free
  // function.
  return sql::tbuffchanges(session_, messages_, name, mode, quiet,
                           host_ ? host_->top() : std::nullopt);
}

ChangeCount SQSCSA::findchanges(std::string_view name, bool quiet) {
  return sql::findchanges(session_, messages_, name, quiet);
}

// Runs once, whether called directly or by the destructor. The timer stops first so that no tick
// fetches during the question about pending changes, which is asked here even on destruction. The
// host is called while the cursor is still open, and the connection is dropped only after the
// cursor is closed.
void SQSCSA::release() {
  if (released_) return;
  released_ = true;
  stop_timer();
  if (!alias.empty() && session_.used(alias)) {
    (void)tbuffchanges(alias, "do", false);
    // Detached without fetching the rest: the cursor is closed next.
    if (rt::WorkArea* a = session_.area(alias)) a->set_source({3, ""});
    if (host_) host_->saveconfig();
    before_close();
    (void)session_.close(alias);
  }
  if (made_handle_ != 0 && sqs_.handles().exists(made_handle_))
    (void)sqs_.handles().disconnect(made_handle_);
  timer_ = nullptr;
  own_timer_.reset();
}

}  // namespace sql
