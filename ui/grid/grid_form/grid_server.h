// grid::GridServer: a grid form on the SQL server. The form's generated statement, rewritten
// for the server (`scmd`), is given to a cursor adapter `ca` (data/sql/cursor_adapters/sqscsa.h) on a
// connection of the window's own (grid_connection.h, made once when the form first goes to the
// server); the adapter's cursor `_<form>` becomes the grid's source. The object is the
// adapter's host: it answers the fill and re-query hooks and follows the progressive fetch.
//
// - dorstype: in a query mode a changed statement (its text, compared trimmed, or its bound
//   values) fills the cursor anew and an unchanged one re-queries it; nothing runs while a
//   lookup run is counted. In alias mode the grid goes back to its alias and the views are
//   re-queried.
// - A fill that replaces the cursor the grid shows lets the grid go of it first and binds the
//   grid to the new cursor afterwards, on the same record when it is still there; a failed fill
//   leaves the grid empty rather than on a closed cursor.
// - With progressive fetch the first rows show at once and the rest arrive on the ticks of the
//   adapter's timer in the program's event loop; the grid learns of each page without losing
//   its place, `isfetching` follows the timer, and the fetch-time box `Tb1` shows the seconds.
//   A fill or refresh asked while fetching completes the fetch first (the adapter's rule).
// - dorefresh keeps the position (poz) around the re-query or refill.
// The object belongs to its form and must not outlive it, the services or the session.
#pragma once

#include <QColor>
#include <QLineEdit>
#include <memory>
#include <optional>
#include <string>

#include "data/sql/catalogue/vztru.h"
#include "data/sql/connection/sqs.h"
#include "data/sql/cursor_adapters/adapter_host.h"
#include "data/sql/cursor_adapters/fetch_timer.h"
#include "data/sql/cursor_adapters/sqscsa.h"
#include "data/table_opening/table_openers.h"
#include "lib/messages/scripted_messages.h"
#include "lib/settings/settings_key.h"
#include "ui/grid/grid_widget/column_array.h"
#include "ui/grid/query/grid_query_runner.h"
#include "ui/grid/query/grid_sql.h"

namespace grid {

class Frmg;

// What a grid form needs of the program to run on the server.
struct ServerServices {
  bool issqs = false;  // the program's back end is the SQL server (the public issqs)
  sql::SQS* sqs = nullptr;
  const sql::Vztru* vztru = nullptr;      // the structure catalogue: the cursor schema
  std::string dbc_path;                   // the firm's database container (vz.dbc)
  const lib::SettingsKey* key = nullptr;   // seals the password of the window connections
  sql::EventLoop* loop = nullptr;         // the fetch timers; none: every fill fetches all rows
  data::TableOpeners* openers = nullptr;  // re-opens the views of alias mode (drqry)
};

// The cursor schema of a grid's generated statement on the server: its declared columns over
// the tables of its FROM list, from the structure catalogue (empty without one). With `a3` (the
// page-frame grid) a renamed column keeps its name with its field's type.
std::string server_schema(const ServerServices& services, const std::vector<ColumnRow>& rows,
                          const std::vector<FromEntry>& afrom, const std::string& grsource_,
                          bool a3);

// Title text colours: after a fill with a new statement, and after a re-query.
inline const QColor kFillTitleText(222, 222, 222);
inline const QColor kRefreshTitleText(255, 255, 255);

class GridServer : public sql::AdapterHost {
 public:
  // Makes the window's connection and its adapter: the form switched to the server.
  GridServer(Frmg& form, ServerServices& services);
  ~GridServer() override;
  GridServer(const GridServer&) = delete;
  GridServer& operator=(const GridServer&) = delete;

  sql::SQSCSA& ca() { return *ca_; }
  // The handle the window's connection was opened with: 0 in native mode, negative when the
  // named connection could not be opened (the adapter then connects before its first fill).
  int handle() const { return handle_; }

  const std::string& scmd() const { return scmd_; }
  // Stores the statement and its bound values; scmdnew tells whether either changed.
  void set_scmd(std::string text, const SqlParams& params);
  bool scmdnew() const { return scmdnew_; }
  bool pfetch() const { return ca_->pfetch; }
  // Passes the switch to the adapter and colours Tb1's text: yellow on, light cyan off.
  void set_pfetch(bool on);
  double fetching() const { return fetching_; }
  bool isfetching() const { return isfetching_; }
  QLineEdit& tb1() { return *tb1_; }

  bool wrsqls();
  bool dorstype();
  bool dorefresh();
  void requerya();
  void complete(bool nopoz = false);

  // The adapter's hooks.
  void set_fetching(double seconds) override;
  std::optional<int> top() const override;
  bool ca_bcf(bool& use_schema, bool& no_data, std::string& statement) override;
  void ca_acf(bool use_schema, bool no_data, const std::string& statement, bool result) override;
  bool ca_bcr(std::string& statement) override;
  void ca_acr(const std::string& statement, bool result) override;

 private:
  // dorstype, with the statement written first or already written.
  bool fill(bool write);
  void set_isfetching(bool on);
  void sync_rows();  // the grid told of the rows the cursor gained
  void show_time();
  void place_tb1();
  bool shows_cursor() const;  // the grid shows the adapter's cursor
  void bind_cursor();         // the grid on the adapter's cursor, on the kept record
  void set_title_text(QColor c);

  Frmg& form_;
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
  QLineEdit* tb1_ = nullptr;
  QColor backcolor_;
  bool showtips_ = true;
};

}  // namespace grid
