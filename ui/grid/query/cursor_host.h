// grid::CursorHost: what a grid window on the SQL server does with its server cursor, whichever
// window it is (the grid form, grid_server.h, or the page-frame grid, pgfg_server.h). The
// window's generated statement, rewritten for the server (`scmd`), is given to a cursor adapter
// `ca` (data/sql/cursor_adapters/sqscsa.h) that owns the window's connection; the adapter's
// cursor becomes the grid's source. This object is the adapter's host.
//
// - set_scmd keeps the statement and its bound values; scmdnew tells whether either changed
//   (the text compared trimmed).
// - run_fill: a cursor that is open but not the adapter's is attached and filled; the
//   adapter's cursor is refreshed while the statement is unchanged and filled otherwise; no
//   cursor: filled.
// - A fill that replaces the cursor the grid shows lets the grid go of it first (kept_recno
//   remembers its record) and binds the grid to the new cursor afterwards, on that record
//   when it is still there.
// - Fetch display: while the adapter's timer runs the grid's back colour is lighter and the
//   view shows a busy cursor; the fetch-time box shows the seconds. Its text is yellow with
//   progressive fetching and light cyan without; a double click on it flips the mode and a
//   number typed into it sets the timer's interval in seconds.
// What the window itself shows (its buttons, title, how it binds a cursor) is its own, behind
// the virtual members. The object must not outlive its window, the services or the session;
// the window's class releases the adapter in its destructor (release_adapter), while it can
// still answer the hooks.
#pragma once

#include <QColor>
#include <QLineEdit>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/sql/catalogue/vztru.h"
#include "data/sql/connection/sqs.h"
#include "data/sql/cursor_adapters/adapter_host.h"
#include "data/sql/cursor_adapters/fetch_timer.h"
#include "data/sql/cursor_adapters/sqscsa.h"
#include "data/table_opening/table_openers.h"
#include "lib/messages/scripted_messages.h"
#include "lib/settings/settings_key.h"
#include "ui/grid/query/grid_query_runner.h"
#include "ui/grid/query/grid_sql.h"

namespace grid {

class Grid;
class GridModel;

// What a grid window needs of the program to run on the server.
struct ServerServices {
  bool issqs = false;  // the program's back end is the SQL server (the public issqs)
  sql::SQS* sqs = nullptr;
  const sql::Vztru* vztru = nullptr;      // the structure catalogue: the cursor schema
  std::string dbc_path;                   // the firm's database container (vz.dbc)
  const lib::SettingsKey* key = nullptr;  // seals the password of the window connections
  sql::EventLoop* loop = nullptr;         // the fetch timers; none: every fill fetches all rows
  data::TableOpeners* openers = nullptr;  // re-opens the views of alias mode (drqry)
};

// Title text colours: after a fill with a new statement, and after a re-query.
inline const QColor kFillTitleText(222, 222, 222);
inline const QColor kRefreshTitleText(255, 255, 255);

// Both lists name the same parameters in the same order with identical values.
bool same_params(const SqlParams& a, const SqlParams& b);

class CursorHost : public sql::AdapterHost {
 public:
  ~CursorHost() override;
  CursorHost(const CursorHost&) = delete;
  CursorHost& operator=(const CursorHost&) = delete;

  sql::SQSCSA& ca() { return *ca_; }
  // The handle the window's connection was opened with: 0 in native mode, negative when the
  // named connection could not be opened (the adapter then connects before its first fill).
  int handle() const { return handle_; }

  const std::string& scmd() const { return scmd_; }
  void set_scmd(std::string text, const SqlParams& params);
  bool scmdnew() const { return scmdnew_; }
  bool pfetch() const { return ca_->pfetch; }
  // Passes the switch to the adapter and colours the fetch-time box's text.
  void set_pfetch(bool on);
  double fetching() const { return fetching_; }
  bool isfetching() const { return isfetching_; }

  // Re-opens the views of `from` (alias mode) under a progress bar over `parent`; `messages`,
  // when given, shows the wait line first. `skip_unnamed` passes over entries without alias.
  void requerya(const std::vector<FromEntry>& from, QWidget* parent, lib::Messages* messages,
                bool skip_unnamed);

  // The adapter's hooks.
  void set_fetching(double seconds) override;
  bool ca_bcf(bool& use_schema, bool& no_data, std::string& statement) override;
  void ca_acf(bool use_schema, bool no_data, const std::string& statement, bool result) override;
  bool ca_bcr(std::string& statement) override;
  void ca_acr(const std::string& statement, bool result) override;

 protected:
  explicit CursorHost(ServerServices& services) : services_(services) {}

  // Makes the adapter over the window's connection (handle_, set before).
  void make_adapter(rt::Session& session, lib::Messages* messages, std::string alias,
                    std::string schema);
  // The double click and the typed interval of the fetch-time box; `focus` runs when the box
  // takes the focus.
  void watch_time_box(QLineEdit& box, std::function<void()> dblclick,
                      std::function<void()> focus = {});
  // Lets the adapter go (it may settle pending changes through the hooks) and the box's
  // handlers with it.
  void release_adapter();

  // The fill of run_fill's rule, with the statement's values bound.
  void run_fill(rt::Session& session, const SqlParams& params);
  // Re-queries the cursor shown; false when the server refused.
  bool refresh_shown(rt::Session& session, const SqlParams& params);
  // The grid shows the adapter's cursor.
  bool shows_cursor() const;
  // The grid told of the rows the cursor gained.
  void sync_rows();
  // After the grid was bound to the cursor: the rows counted and the view on the kept
  // record, in column `col`.
  void settle_on_kept(int col);
  void set_title_text(QColor c);
  void set_isfetching(bool on);

  // What the window answers.
  virtual GridModel* shown() const = 0;
  virtual Grid& view() = 0;
  virtual QLineEdit& time_box() = 0;
  virtual QLineEdit& title_box() = 0;
  virtual rt::Session& session() = 0;
  // Binds the grid to the adapter's cursor on kept_recno_.
  virtual void bind_cursor() = 0;
  // The grid stops reading the cursor a fill is about to close.
  virtual void let_go_of_cursor() = 0;
  virtual void cursor_rebound() {}
  // The window is going: the hooks leave the grid as it is.
  virtual bool releasing() const { return false; }
  // The box shows no fetch time yet.
  virtual bool time_box_blank() = 0;
  virtual void show_time_box() = 0;
  // The window's own signs of a fetch running (buttons, tips), after the grid's colour; it
  // repaints the window.
  virtual void show_fetch(bool on) = 0;
  virtual QColor fetch_back(QColor design) const = 0;
  virtual void rows_synced(rt::WorkArea& area) { (void)area; }

  ServerServices& services_;
  lib::ScriptedMessages quiet_;
  int handle_ = 0;
  std::unique_ptr<sql::SQSCSA> ca_;
  std::string scmd_;
  SqlParams params_;
  bool scmdnew_ = false;
  double fetching_ = 0;
  bool isfetching_ = false;
  bool replacing_ = false;
  int32_t kept_recno_ = 0;
  size_t rows_seen_ = 0;
  QColor backcolor_;

 private:
  QPointer<QObject> box_events_;
  QMetaObject::Connection box_edit_;
};

}  // namespace grid
