// grid::Frmgw (`frmgw`): the grid form made into a modal browse window for one table, view or
// query, with a help pane under the grid, a drag bar between the two, quick ordering by header
// clicks and, on the SQL server, an editing mode whose refresh commits or reverts the user's
// changes and reads the data again.
//
// - Help: the help pane `edb1` (read only) shows the text of the help table (`vzhelp_path`,
//   the program root's vzhelp) for `help_topic`; the HELP box shows only when there is one.
//   The pane starts hidden and opens help_height pixels high (help_pane.h); a double click on
//   it hides it again while its tip holds "iesire". The drag bar `shpsep` moves the split
//   while the pane shows: dropped at less than 60 pixels under the grid's top or 30 above the
//   pane's bottom it does nothing.
// - Quick order (quick_order.h): with hclick_quickorder a click on a header-click column
//   cycles its order; arrow() tells the picture each header shows. The first set-up closes
//   every index file of the source beside its own and deletes the window's quick-order file
//   `<name>_qord.cdx` in the query's folder; the window's destruction sets the source's order
//   found then (`od`) again and puts the buffering back to none.
// - Editing mode (issqs5, on the SQL server only): rows changed since the last refresh are
//   painted near-white (252,252,252); refresh notes the row, runs dverif(), asks the data
//   layer's "S-au facut N modificari, confirmati?" (Commits::tbu5) and reverts everything when
//   the changes are not saved, then reads the source again and goes back to the row.
// - Closing saves the user's layout when the user folder is known, then closes as the grid
//   form does.
//
// br_fgw shows such a window (usually a pick window, pick_window.h) modally and gives the
// user's choice `brok`: true only when the window set it on closing. The window's name (and so
// its query cursor `_<name>`) is the one it was created with.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "data/table_opening/commits.h"
#include "ui/base/controls/cntn.h"
#include "ui/base/controls/edb.h"
#include "ui/grid/grid_form/frmg.h"
#include "ui/grid/grid_widget/quick_order.h"

class QLabel;

namespace grid {

class Frmgw : public Frmg {
 public:
  Frmgw(ui::FormEnv env, rt::Session& session, const HostRegistry& hosts, std::string name,
        QWidget* parent = nullptr);
  ~Frmgw() override;

  // Help pane.
  std::string help_topic;
  std::string vzhelp_path;
  bool help_available = false;
  int help_height = 0;
  bool help_visible() const { return help_visible_; }
  // help_visible_assign: shows or hides the pane (the HELP box follows).
  void set_help_visible(bool on);
  // help_check: loads the topic's text into the pane and computes help_height; false for an
  // empty topic, no text, or a help table that cannot be read.
  bool help_check(std::string_view topic);
  ui::Edb& edb1() { return *edb1_; }
  ui::Cntn& shpsep() { return *shpsep_; }
  // dbl_resize over the window's controls (help_pane.h, split_at).
  void dbl_resize(QWidget& upper, QWidget& lower, QWidget& bar, int top, int above, int below);
  // The drag bar dropped with its top at `top` (window coordinates).
  void drop_bar(int top);

  bool centered = false;
  // The caller's `brok` while br_fgw shows the window; the pick window sets it on closing.
  bool* brok = nullptr;

  // Quick order.
  void quickorder(int column);
  HeaderArrow arrow(int column) const;
  bool indeon(rt::WorkArea& area, const std::string& expression, const std::string& tag, bool desc);
  bool tagex(std::string_view alias, std::string_view tag);
  std::string od;
  std::filesystem::path qord_file() const;

  // Editing mode on the SQL server.
  bool issqs5() const { return issqs5_; }
  void set_issqs5(bool on);
  const std::set<int32_t>& cc() const { return cc_; }
  // The data layer's commits, for the editing mode's confirmation (none: the mode is off).
  data::Commits* commits = nullptr;
  // sskip per column (0 for the first): the column's table is skipped when saving.
  std::vector<bool> sskip;
  // Called by the editing-mode refresh before saving; subclasses check their rows.
  virtual void dverif() {}

  bool dorefresh() override;
  bool cmdclose() override;
  void hclickm(int column) override;
  void set_maximized(bool on) override;

 protected:
  void readwh() override;
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;
  // The HELP box was clicked: the pane follows it, and so do the tooltips.
  virtual void help_clicked(bool checked);
  // Where the grid, the bar and the pane go: the pane at the bottom (above the total band)
  // with its present height, the bar right above it, the grid down to the bar.
  void place_panes();
  QToolButton& help_box() { return *button("Chk_help"); }

 private:
  void paint_changes(bool on);
  void clear_arrows();

  ui::Edb* edb1_ = nullptr;
  ui::Cntn* shpsep_ = nullptr;
  QLabel* gripper_ = nullptr;
  bool help_visible_ = false;
  int pane_height_ = 0;
  bool issqs5_ = false;
  std::set<int32_t> cc_;
  std::vector<HeaderArrow> arrows_;
  int drag_from_ = -1;  // pointer's offset in the bar while it is dragged
};

// br_fgw in modal mode: the window gets `title` in its title box, its activation runs at once
// (which runs its query), the query does not run again when it shows, it is shown modally and
// the selected work area is put back after it closed. Gives `brok`: true when the user chose
// (the pick window copies its `ok` into it on closing), false otherwise.
bool br_fgw(Frmgw& window, std::string_view title);
// br_fgw in modeless mode: the same set-up, then the window is made visible unless `invisible`.
Frmgw& br_fgw_modeless(Frmgw& window, std::string_view title, bool invisible = false);

}  // namespace grid
