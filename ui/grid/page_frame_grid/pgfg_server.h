// grid::PgfgServer: a page-frame grid (pgfg.h) of a query kind on the SQL server, through the
// server cursor of ui/grid/query/cursor_host.h: the adapter fetches into the cursor
// `_<frame name>`, which becomes the grid's source. The adapter works on the grid's named
// connection `<grsource>_ca` (or `_<frame name>_ca`) of the firm's database container, made there
// once with its password sealed by the installation's key and shared by every later grid of the
// same name (grid_connection.h); with `ssps` on, the definition is made from the server string
// without "no_ssps=1;". The object is the adapter's host: it answers the fill and refresh hooks,
// follows the fetch and saves the grid's layout when the adapter is released.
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

#include "data/sql/cursor_adapters/cal.h"
#include "ui/grid/query/cursor_host.h"

namespace grid {

class Pgfg;

// The refresh button's pictures: at rest and while a fetch runs.
inline constexpr const char* kRfrpict = "refresh kek16.png";
inline constexpr const char* kRfrpictFetching = "refresh kek16_.png";

// The connection string of a grid's named connection: the server object's, without every
// "no_ssps=1;" and "NO_SSPS=1;" when `ssps` is on.
std::string pgfg_connection_string(std::string_view cs, bool ssps);

class PgfgServer : public CursorHost {
 public:
  PgfgServer(Pgfg& grid, ServerServices& services);
  ~PgfgServer() override;

  // The local adapter over the server cursor (iscal); null until made.
  sql::CAL* cal() const { return cal_.get(); }
  void make_cal(std::string alias);

  bool wrsqls();
  bool dorstype();
  bool dorefresh();
  void requerya();

  std::optional<int> top() const override;
  void saveconfig() override;
  void ca_acf(bool use_schema, bool no_data, const std::string& statement, bool result) override;

 private:
  bool fill(bool write);
  void show_time();

  GridModel* shown() const override;
  Grid& view() override;
  QLineEdit& time_box() override;
  QLineEdit& title_box() override;
  rt::Session& session() override;
  void bind_cursor() override;
  void let_go_of_cursor() override;
  bool releasing() const override { return releasing_; }
  bool time_box_blank() override;
  void show_time_box() override;
  void show_fetch(bool on) override;
  QColor fetch_back(QColor design) const override;
  void rows_synced(rt::WorkArea& area) override;

  Pgfg& grid_;
  std::unique_ptr<sql::CAL> cal_;
  bool releasing_ = false;
};

}  // namespace grid
