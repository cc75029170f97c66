// grid::PgfgServer: a page-frame grid (pgfg.h) of a query kind on the SQL server. The grid's
// generated statement, rewritten for the server (`scmd`), is fetched by a cursor adapter `ca`
// (data/sql/cursor_adapters/sqscsa.h) into the cursor `_<frame name>`, which becomes the grid's source. The
// adapter works on the grid's named connection `<grsource>_ca` (or `_<frame name>_ca`) of the
// firm's database container, made there once with its password sealed by the installation's
// key and shared by every later grid of the same name (grid_connection.h); with `ssps` on, the
// definition is made from the server string without "no_ssps=1;". The object is the adapter's
// host: it answers the fill and refresh hooks, follows the fetch and saves the grid's layout
// when the adapter is released.
//
// - dorstype: a cursor that is open but not the adapter's is attached and filled; the
//   adapter's cursor is filled again when the statement changed (its trimmed text, or its
//   bound values) and refreshed otherwise; no cursor: filled. A fill that leaves no cursor
//   keeps the grid on its previous source, with doqpr_ok off so that the next refresh tries
//   again (the adapter has shown the server's error).
// - A fill that replaces the cursor the grid shows lets the grid go of it first and binds the
//   grid to the new cursor afterwards, keeping its columns' quick filters and widths.
// - Fetch display: while the adapter's timer runs, the refresh button shows its second
//   picture (property "picture"), the grid's back colour is its design colour lightened by
//   20 and the fetch-time box Tb1 the seconds so far; at the end the design colour is back and
//   Tb1 shows the seconds the fetch took. Tb1's text colour tells the fetch mode: yellow with
//   progressive fetching, light cyan without; a double click on it flips the mode, and a
//   number typed into it sets the adapter timer's interval in seconds.
// - dorefresh keeps the grid's row around the re-query or refill.
// The object belongs to its grid and must not outlive it, the services or the session.
#pragma once

#include <QColor>
#include <QObject>
#include <memory>
#include <string>

#include "data/sql/cursor_adapters/adapter_host.h"
#include "data/sql/cursor_adapters/cal.h"
#include "data/sql/cursor_adapters/sqscsa.h"
#include "lib/messages/scripted_messages.h"
#include "ui/grid/grid_form/grid_server.h"
#include "ui/grid/query/grid_query_runner.h"

namespace grid {

class Pgfg;

// The refresh button's pictures: at rest and while a fetch runs.
inline constexpr const char* kRfrpict = "refresh kek16.png";
inline constexpr const char* kRfrpictFetching = "refresh kek16_.png";

// The connection string of a grid's named connection: the server object's, without every
// "no_ssps=1;" and "NO_SSPS=1;" when `ssps` is on.
std::string pgfg_connection_string(std::string_view cs, bool ssps);

class PgfgServer : public sql::AdapterHost {
 public:
  PgfgServer(Pgfg& grid, ServerServices& services);
  ~PgfgServer() override;
  PgfgServer(const PgfgServer&) = delete;
  PgfgServer& operator=(const PgfgServer&) = delete;

  sql::SQSCSA& ca() { return *ca_; }
  // The local adapter over the server cursor (iscal); null until made.
  sql::CAL* cal() const { return cal_.get(); }
  void make_cal(std::string alias);
  // 0 in native mode; negative when the named connection could not be opened (the adapter
  // then connects with the firm's string before its first fill).
  int handle() const { return handle_; }

  const std::string& scmd() const { return scmd_; }
  void set_scmd(std::string text, const SqlParams& params);
  bool scmdnew() const { return scmdnew_; }
  void set_pfetch(bool on);
  double fetching() const { return fetching_; }
  bool isfetching() const { return isfetching_; }

  bool wrsqls();
  bool dorstype();
  bool dorefresh();
  void requerya();

  // The adapter's hooks.
  void set_fetching(double seconds) override;
  std::optional<int> top() const override;
  void saveconfig() override;
  bool ca_bcf(bool& use_schema, bool& no_data, std::string& statement) override;
  void ca_acf(bool use_schema, bool no_data, const std::string& statement, bool result) override;
  bool ca_bcr(std::string& statement) override;
  void ca_acr(const std::string& statement, bool result) override;

 private:
  bool fill(bool write);
  void set_isfetching(bool on);
  void sync_rows();
  void show_time();
  bool shows_cursor() const;
  void bind_cursor();
  void set_title_text(QColor c);

  Pgfg& grid_;
  ServerServices& services_;
  lib::ScriptedMessages quiet_;
  int handle_ = 0;
  std::unique_ptr<sql::SQSCSA> ca_;
  std::unique_ptr<sql::CAL> cal_;
  std::string scmd_;
  SqlParams params_;
  bool scmdnew_ = false;
  double fetching_ = 0;
  bool isfetching_ = false;
  bool replacing_ = false;
  bool releasing_ = false;
  int32_t kept_recno_ = 0;
  size_t rows_seen_ = 0;
  QColor backcolor_;
  QObject* dblclick_ = nullptr;  // Tb1's double click and focus
  QMetaObject::Connection tb1_edit_;
};

}  // namespace grid
