// ui::PgfgPage (`pgfg_pg`): the grid page template, bound onto the first page of a page-frame
// grid (grid::Pgfg) over its public members. The frame itself owns the grid's own events
// (pgfg_events.h: the deletion mark refused under nomousedelete, the title box's tip and
// colours while the grid has the focus, on_cins and on_ins from the keys, the moves nobrc /
// nobr refuse, glastcol and doqpr_ok on every allowed move) and the two search buttons
// (pgfg_order.h: ctrlg with glastcol); the page adds none of them again. What the page adds:
// - leaving the title box with Tab gives the focus to the grid (the frame answers Enter);
// - "Actualizare ecran" hides the grid, shows the wait, re-reads the records and shows the
//   grid again (in place of the frame's own re-read, which would run the query a second time);
// - Tb1: its back colour follows the title box's disabled colour when it takes the focus, a
//   double click flips pfetch and gives the focus to the grid, and leaving it with a value
//   (after a change by the user, on the server) gives ca_timer that many seconds.
// The page lives as long as the frame (a child of it).
#pragma once

#include <QObject>
#include <functional>

#include "ui/grid/page_frame_grid/pgfg.h"

class QTimer;

namespace ui {

class PgfgPage : public QObject {
 public:
  explicit PgfgPage(grid::Pgfg& frame);

  grid::Pgfg& frame() { return frame_; }

  bool pfetch = true;          // progressive fetching of server rows
  QTimer* ca_timer = nullptr;  // the refresh timer of the frame's cursor adapter (none: none)
  // The form's changed flag (a ui::Frm form's ich when none is given).
  std::function<bool()> ich;

  void refresh();  // CmdRefresh

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void tb1_left();
  bool form_ich() const;
  // False once the frame's destruction began (its widgets still send events then).
  bool alive() const { return dynamic_cast<const grid::Pgfg*>(frame_object_) != nullptr; }

  grid::Pgfg& frame_;
  const QObject* frame_object_;
};

}  // namespace ui
