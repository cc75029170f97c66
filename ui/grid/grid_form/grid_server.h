// grid::GridServer: a grid form on the SQL server, through the server cursor of
// ui/grid/query/cursor_host.h. The adapter works on a connection of the window's own
// (grid_connection.h, made once when the form first goes to the server); its cursor `_<form>`
// becomes the grid's source.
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

#include "ui/grid/grid_widget/column_array.h"
#include "ui/grid/query/cursor_host.h"

namespace grid {

class Frmg;

// The cursor schema of a grid's generated statement on the server: its declared columns over
// the tables of its FROM list, from the structure catalogue (empty without one). With `a3` (the
// page-frame grid) a renamed column keeps its name with its field's type.
std::string server_schema(const ServerServices& services, const std::vector<ColumnRow>& rows,
                          const std::vector<FromEntry>& afrom, const std::string& grsource_,
                          bool a3);

class GridServer : public CursorHost {
 public:
  // Makes the window's connection and its adapter: the form switched to the server.
  GridServer(Frmg& form, ServerServices& services);
  ~GridServer() override;

  QLineEdit& tb1() { return *tb1_; }

  bool wrsqls();
  bool dorstype();
  bool dorefresh();
  void requerya();
  void complete(bool nopoz = false);

  std::optional<int> top() const override;

 private:
  // dorstype, with the statement written first or already written.
  bool fill(bool write);
  void show_time();
  void place_tb1();

  GridModel* shown() const override;
  Grid& view() override;
  QLineEdit& time_box() override { return *tb1_; }
  QLineEdit& title_box() override;
  rt::Session& session() override;
  void bind_cursor() override;
  void let_go_of_cursor() override;
  void cursor_rebound() override;
  bool time_box_blank() override { return tb1_->text().isEmpty(); }
  void show_time_box() override;
  void show_fetch(bool on) override;
  QColor fetch_back(QColor design) const override;

  Frmg& form_;
  QLineEdit* tb1_ = nullptr;
  bool showtips_ = true;
};

}  // namespace grid
