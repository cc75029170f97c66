// ui::PgfgPage (`pgfg_pg`): the behaviour of the grid page template, bound onto the first page
// of a page-frame grid (grid::Pgfg) over its public members, with the rules of GridPageRules:
// - a click on a row's deletion mark is refused, with "Se marcheaza numai cu "CTRL+T"", while
//   nomousedelete is set;
// - while the grid has the focus the form sees keys first (key preview of a ui::Frm form), the
//   title box shows the grid's tool tip in parentheses and takes the frame's selcolor as its
//   disabled back colour; on leaving, the tip goes and notselcolor comes back;
// - Shift+Enter and Ctrl+Shift+Ins run on_cins; Ins (with the frame's onins) runs the frame's
//   on_ins once, then the grid takes the focus again and the page is refreshed;
// - every allowed move to another cell records the column left (and the text selected in its
//   open cell editor) in glastcol and the frame's glastcol_activecolumn, and clears doqpr_ok
//   (the grid itself refuses the moves its nobrc / nobr forbid);
// - leaving the title box with Tab gives the focus to the grid;
// - "Actualizare ecran" hides the grid, shows the wait, re-reads the records and shows the grid;
// - Tb1: its back colour follows the title box's disabled colour when it takes the focus, a
//   double click flips pfetch, and leaving it with a value (after a change by the user, on the
//   server) gives ca_timer that many seconds;
// - the two search buttons call `search` with glastcol's column and text, new and again.
// The frame keeps no nomousedelete, on_cins, pfetch, search or adapter timer of its own: they
// are members here, which the host sets. The page lives as long as the frame (a child of it).
#pragma once

#include <QObject>
#include <functional>
#include <string>

#include "ui/grid/pgfg.h"
#include "ui/messages/messages.h"
#include "ui/result/grid_page_rules.h"

class QTimer;

namespace ui {

class PgfgPage : public QObject {
 public:
  PgfgPage(grid::Pgfg& frame, Messages& messages);

  grid::Pgfg& frame() { return frame_; }
  GridLastCol glastcol;  // the column last left (1 for the first) and its selected text

  bool nomousedelete = false;
  bool pfetch = true;          // progressive fetching of server rows
  QTimer* ca_timer = nullptr;  // the refresh timer of the frame's cursor adapter (none: none)
  std::function<void()> on_cins;
  // The frame's text search: column (1 for the first), again, the text to look for.
  std::function<void(int column, bool again, const std::string& text)> search;
  // The form's changed flag (a ui::Frm form's ich when none is given).
  std::function<bool()> ich;

  void refresh();  // CmdRefresh
  void search_click(bool again);

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void grid_focus(bool in);
  void cell_left(int column);
  void tb1_left();
  bool form_ich() const;
  // False once the frame's destruction began (its widgets still send events then).
  bool alive() const { return dynamic_cast<const grid::Pgfg*>(frame_object_) != nullptr; }

  grid::Pgfg& frame_;
  const QObject* frame_object_;
  Messages& messages_;
  GridPageRules rules_;
};

}  // namespace ui
