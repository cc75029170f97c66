// makefrmgtr / relefrmgtr on the document-entry window: the lines grid of the current kind
// added to the window (a ui::Frmgt named "frmgtr" + kind) and taken away again, with the date
// the server's lines start from.
//
// - makefrmgtr: with the SQL back end, the picking terminals (`mag1`) on and the grid not
//   hidden, `frmgt_dat1` becomes three days before the earlier of today and the kind's latest
//   document date (today minus three without one; shell::frmgt_dat1); the window's `frmgtr`
//   names the new grid; with the SQL back end a kind fc or rx has its lines page 3 or 5
//   initialised (init_page); the configuration button tells ">" + `frmgt_dat1` ("~" without a
//   date); a window that has not finished its start (`booted` false) gets the grid built
//   hidden, else shown and active.
// - relefrmgtr: with `mag1` on and the grid not hidden `frmgt_dat1` becomes today; the grid the
//   window's `frmgtr` names is removed when it is there.
#pragma once

#include <QWidget>
#include <functional>
#include <optional>
#include <string>

#include "runtime/value/date.h"
#include "ui/transactions/lines/lines_grid.h"

namespace ui {

// The document-entry window's side of the lines grid (comtranz_scx).
struct LinesGridHost {
  QWidget* window = nullptr;  // the grid's parent
  std::string frmgtr;         // the name of the lines grid form
  std::string frmgt_dat1;     // the date text of the server's lines
  bool frmgt_hide = false;
  bool booted = false;  // the window has finished its start
};

struct MakeFrmgtr {
  const grid::ColumnArray* columns = nullptr;  // o_<kind>'s columns (o_tso for tsk)
  FrmgtSettings settings;                      // kind, line alias, back end, flags
  FrmgtServices services;
  rt::Date today;
  // The kind's latest document date on the server (trans::latest_document_date).
  std::function<std::optional<rt::Date>(std::string_view kind)> latest;
  // Initialises the lines page 3 (fc) or 5 (rx) of the window's lines page frame.
  std::function<void(int page)> init_page;
};

// The grid made (owned by the window); null without a window or columns.
Frmgt* makefrmgtr(LinesGridHost& host, FormEnv env, rt::Session& session,
                  const grid::HostRegistry& hosts, const MakeFrmgtr& make);
void relefrmgtr(LinesGridHost& host, bool mag1, rt::Date today, const rt::Settings& settings);

}  // namespace ui
