// sql::SQSCSA: the cursor adapter of the SQL back end. It binds a cursor (its alias) to a
// select statement on the server and fills it, re-queries it, attaches an open cursor or
// detaches it, and releases it; its cursor's buffered changes go back to the server through
// the cursor's update properties.
//
// Promises:
// - Before every fill the connection is tested; a handle that is gone is replaced by a new
//   connection from the firm's connection string (sqs.cs()); without a connection nothing
//   runs and the fill is false.
// - With progressive fetch (pfetch) a fill brings the first page of rows and the rest comes
//   one page per tick of the fetch timer; each tick reports the timer's seconds to `time` and
//   to the host's `fetching`; the timer stops when the fetch is complete or the cursor is
//   gone. Without pfetch, or without a timer to advance the fetch, every fill and re-query
//   fetches all rows at once. There are no threads: ticks run in the event loop
//   (fetch_timer.h).
// - A fill or re-query asked while the cursor is still fetching completes that fetch and
//   runs nothing else (false).
// - Before a re-query and before release, pending buffered changes are put to the user
//   (pending_changes.h); a re-query with quiet_refresh saves them without asking.
// - Each event is passed to the host's hooks (adapter_host.h); a hook may change the
//   statement and stop the fill or re-query.
// - A failed fill, re-query, attach or detach shows the error's message in a message box;
//   its error array stays in a_err and aerr() until the next success.
// - A schema fill (use schema with a cursor schema) types the cursor by the schema and
//   fetches all rows at once; the fill without schema types it by the server's columns.
// - A lent timer (the host's tmr1, or the timer given at construction) keeps its own tick:
//   its owner calls timer() from it. An own timer's tick calls timer() itself.
// The adapter must not outlive its session, server object, messages, host or lent timer;
// hostrefs() without argument drops host and timer before either goes.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/sql/connection/sqs.h"
#include "data/sql/cursor_adapters/adapter_host.h"
#include "data/sql/cursor_adapters/fetch_timer.h"
#include "data/sql/cursor_adapters/pending_changes.h"
#include "lib/messages/messages.h"
#include "runtime/remote/remote_cursor.h"
#include "runtime/session/session.h"
#include "runtime/value/value.h"

namespace sql {

// CURSORGETPROP("SourceType") of an adapter's cursor: above 100, even when it comes from a
// server.
inline constexpr int kSourceNativeAdapter = 101;
inline constexpr int kSourceOdbcAdapter = 102;

// What every adapter works with.
struct AdapterServices {
  rt::Session& session;
  SQS& sqs;
  lib::Messages& messages;
  EventLoop* loop = nullptr;  // makes own timers; without one no own timer is made
};

// The construction arguments, all optional.
struct AdapterSetup {
  int datasource = 0;  // a connection handle; 0: the shared handle of sqs
  std::string alias = {};
  std::string selectcmd = {};
  std::string schema = {};
  // Set: true makes the adapter's own timer (interval tinterval); false uses `timer`.
  std::optional<bool> owntimer = {};
  AdapterHost* host = nullptr;
  FetchTimer* timer = nullptr;
  int tinterval = 150;
};

class SQSCSA {
 public:
  SQSCSA(AdapterServices services, AdapterSetup setup = {});
  virtual ~SQSCSA();
  SQSCSA(const SQSCSA&) = delete;
  SQSCSA& operator=(const SQSCSA&) = delete;

  // Own properties.
  bool rezult = false;           // result of the last fill, refresh, attach or detach
  std::vector<rt::Value> a_err;  // error array of the last failure: 7 values, or empty
  double time = 0;               // seconds spent fetching, as counted by the timer
  bool pfetch = true;            // progressive fetch
  bool spyfetch = false;         // also record the fetched rows at each tick
  size_t rfetched = 0;           // rows fetched at the last tick (with spyfetch)
  int32_t rn = 0;                // record number kept by poz
  std::string tmpalias = "recordsource_tmp";
  int buffering = 3;           // buffering given to the cursor: 3 row, 5 table
  bool quiet_refresh = false;  // a re-query saves pending changes without asking

  // The run time's adapter properties.
  std::string alias;
  std::string selectcmd;
  std::string cursorschema;
  bool usecursorschema = true;
  rt::remote::RemoteProperties properties;  // update side and fetch size (buffering: above)

  bool native() const { return sqs_.server() == ServerKind::Native; }
  int datasource() const { return datasource_; }
  void set_datasource(int handle) { datasource_ = handle; }
  FetchTimer* otimer() const { return timer_; }
  bool owntimer() const { return own_timer_ != nullptr; }
  // false -> true makes an own timer with interval tinterval; true -> false removes it.
  void set_owntimer(bool own);
  int tinterval = 150;
  AdapterHost* host() const { return host_; }
  void set_host(AdapterHost* host) { host_ = host; }
  // With a host: takes it, and an adapter without its own timer takes the host's tmr1.
  // Without: drops host and timer, so that window and adapter can be released apart.
  void hostrefs(AdapterHost* host = nullptr);

  // Fill and re-query with the timer started; failures shown.
  bool cfill(std::optional<bool> use_schema = std::nullopt, bool no_data = false);
  bool crefresh();
  bool cattach(std::string_view alias, bool inherit = false);
  bool cdetach();

  // The run time's fill and re-query, with the events; cursorrefresh handles pending
  // changes first.
  bool cursorfill(bool use_schema, bool no_data);
  bool cursorrefresh();

  // Whether a connection is available, re-made when its handle is gone.
  bool dscheck();
  void start_timer();
  // One tick of the fetch timer.
  void timer();
  // Fetches all remaining rows; unless `nopoz` the record pointer is kept.
  void complete(bool nopoz = false);
  // "save" keeps the alias's record number in rn; "go" goes back to it (when not 0).
  void poz(std::string_view mode);
  // Whether the cursor still has rows on the server to fetch.
  bool fetching() const;

  bool tbuffchanges(std::string_view alias, std::string_view mode, bool quiet);
  ChangeCount findchanges(std::string_view alias, bool quiet);

  // The seven fields of a_err, each in double quotes, one a line, the driver's "[...]"
  // prefix removed; empty without error.
  std::string aerr() const;

  // Release: pending changes put to the user, the cursor detached and closed, the host's
  // saveconfig, and a handle the adapter made disconnected. Runs once; the destructor calls it.
  void release();

 protected:
  // An empty hook for subclasses, run at the end of their construction.
  virtual void afterinit() {}

  // Events; true lets the operation go on.
  virtual bool before_fill(bool& use_schema, bool& no_data, std::string& statement);
  virtual bool before_refresh(std::string& statement);
  virtual void after_fill(bool use_schema, bool no_data, const std::string& statement, bool result);
  virtual void after_refresh(const std::string& statement, bool result);
  virtual void before_close();

  rt::Session& session() const { return session_; }
  SQS& sqs() const { return sqs_; }
  lib::Messages& messages() const { return messages_; }
  // Takes a handle the adapter opened itself as its data source; it is disconnected on
  // release.
  void adopt_handle(int handle) {
    datasource_ = handle;
    made_handle_ = handle;
  }
  // Records the session's last error (or `fallback`) as the error array.
  void note_failure(const rt::Error& fallback);
  void show_failure();
  // The adapter's server cursor; null for a local or schema cursor, or none.
  rt::remote::RemoteCursor* cursor() const;

 private:
  rt::odbc::Connection* link() const;
  // `in_place`: a schema cursor that can take the rows keeps its file and work area (a
  // re-query of the same statement).
  bool run_fill(bool use_schema, bool no_data, const std::string& statement, bool in_place = false);
  bool run_refresh(const std::string& statement);
  bool adapter_cursor() const;
  void stop_timer();

  rt::Session& session_;
  SQS& sqs_;
  lib::Messages& messages_;
  EventLoop* loop_;
  int datasource_ = 0;
  int made_handle_ = 0;  // a handle dscheck opened, disconnected on release
  AdapterHost* host_ = nullptr;
  FetchTimer* timer_ = nullptr;
  std::unique_ptr<FetchTimer> own_timer_;
  std::weak_ptr<rt::remote::RemoteCursor> cursor_;
  int cursor_handle_ = 0;  // the handle the cursor reads from
  bool released_ = false;
};

}  // namespace sql
