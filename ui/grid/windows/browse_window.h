// The browse windows: ready-made grid windows with which any procedure shows a table or cursor
// for a look, a pick or a quick edit, without a form of its own.
//
// - Frmgw2 (`FRMGW2`, over the pick window `frmgw1`): the columns declared from a field list
//   (lib/browse/browse_layout.h), highlighted and editable columns painted in their colours, the
//   window placed near a screen point (mpoz, dompoz) when it shrinks, and the number columns
//   of spn_list edited with a spinner (step 1, cycling between 10^(integer digits - 1) and
//   10^(-decimals) of the field; a column of another type gets none).
// - Wbr1 (`WBR1`): made from an alias and an option text (lib/browse/browse_options.h). Without an
//   alias it shows the selected work area; without a name it is named "wbr_" + the alias.
//   The title box shows the alias in upper case (or `title`), the record counter its record
//   count; dfc, dfb and dfi become every column's dynamic fore colour, bold and italic. With
//   an NRG member (`nrg`, enabled) and nrg_readwh the set-up numbers the rows as the
//   row-numbering button does; nrg_dbc naming that member ("nrg") paints the first row of
//   each run (its number field 1) on the grid's back colour darkened by 15.
// - Wbr5 (`WBR5`): the same under optimistic table buffering: edits stay in the buffer until
//   the caller commits or reverts them; after every row change `cc` is recomputed as the
//   record numbers with pending changes. With row_hlght those rows are painted
//   row_hlghtcolor (an expression giving a colour number; one that does not is told on the
//   status line and nothing is painted), the other rows the grid's back colour. Columns of
//   upper_list take upper-case input.
// - Wbrow (`WBROW`): centred, shrunk to its auto-fitted columns, titled with the alias that
//   was selected when it was made. A mark column (caption beginning "wr", bound to the logical
//   field wr, editable, not a quick-order column) gets the tip "[wr][dublu click pe antet] :
//   INVERSARE": a double click on its header inverts wr on every row the area's filter lets
//   through, after "inversati?" when inv_warning (a "Nu" changes nothing), the pointer going
//   back to its row.
//
// Use: construct, init(options) (false, with the refusal shown through the window's messages,
// for an option text that cannot be applied), set properties, show_modal(), then read `ok`
// and, for Wbr5, `cc` with the cursor to commit or revert. The window never commits.
#pragma once

#include <QColor>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "lib/browse/browse_layout.h"
#include "lib/browse/browse_options.h"
#include "lib/collections/coll_list.h"
#include "ui/base/controls/spn.h"
#include "ui/grid/grid_widget/spinner_cells.h"
#include "ui/grid/windows/pick_window.h"

namespace grid {

class Frmgw2 : public Frmgw1 {
 public:
  Frmgw2(ui::FormEnv env, rt::Session& session, const HostRegistry& hosts, std::string name,
         QWidget* parent = nullptr);
  ~Frmgw2() override;

  lib::BrowseProps p;  // fld_list, valid_list, colours, mpoz ... (browse_options.h)
  // The columns (0 for the first) of the three lists, filled by load_columns().
  std::vector<int> hlght, valid, spnk;
  const std::vector<lib::BrowseColumn>& declared() const { return declared_; }

  // The load step: the columns of fld_list declared (again) with fillarray.
  void load_columns();
  // The colour the window paints behind a cell; invalid: the grid's own.
  virtual QColor cell_backcolor(int row, int column) const;
  // The colour of a cell's text; invalid: the grid's own.
  virtual QColor cell_forecolor(int /*row*/, int /*column*/) const { return {}; }
  // The pattern of a spn_list column's spinners (0 for the first), made at set-up for a
  // number field; nullptr for any other column.
  const ui::Spn* spinner(int column) const;

 protected:
  void readwh() override;
  bool in_list(int column, const std::string& list) const;

 private:
  std::vector<lib::BrowseColumn> declared_;
  SpinnerCells* look_ = nullptr;  // owned by the grid
  std::vector<std::unique_ptr<ui::Spn>> spinners_;
};

class Wbr1 : public Frmgw2 {
 public:
  // `alias` empty: the selected work area; `name` empty or "wbr1": "wbr_" + the alias.
  Wbr1(ui::FormEnv env, rt::Session& session, const HostRegistry& hosts, std::string alias = {},
       std::string name = {}, QWidget* parent = nullptr);

  const std::string& alias() const { return alias_; }
  // Applies the option text and declares the columns; false (told with msgbox) when the text
  // is refused or the alias is not open; the window then shows nothing.
  bool init(std::string_view options = {});
  const rt::Status& init_status() const { return init_status_; }

  // Shows the window modally; gives `ok`.
  bool show_modal();
  // sendupd: the window's server cursor sends its changes to `table` (lib/cursors/browse_sendupd.h),
  // the key fields taken from the structure catalogue of server_services. Refused, nothing
  // changed, for a cursor that is not the server's, a table the catalogue does not hold, or
  // a cursor with changes not yet sent.
  rt::Status sendupd(std::string_view table, std::string_view fields);
  // The Insert key: a blank record appended to the window's work area.
  void on_ins() override;

 protected:
  void readwh() override;
  // The defaults a subclass gives its properties before the options apply.
  virtual void defaults() {}

 private:
  std::string alias_;
  rt::Status init_status_;
};

class Wbr5 : public Wbr1 {
 public:
  using Wbr1::Wbr1;

  // `cc`: the record numbers with pending changes (appended rows negative), keyed by their
  // number as text; null until the window's set-up.
  std::shared_ptr<lib::COLL_LIST> cc;
  // Recomputes cc and repaints (what a row change of the grid does).
  void refresh_cc();

  QColor cell_backcolor(int row, int column) const override;

 protected:
  void readwh() override;

 private:
  std::set<int32_t> changed_;
  QColor row_color_;
};

class Wbrow : public Wbr1 {
 public:
  Wbrow(ui::FormEnv env, rt::Session& session, const HostRegistry& hosts, std::string alias = {},
        std::string name = {}, QWidget* parent = nullptr);

  // The mark column (0 for the first), or -1 when the window has none.
  int mark_column() const;
  void h1_dblclick(int column) override;

 protected:
  void defaults() override;
  void readwh() override;

 private:
  std::string selected_alias_;
};

}  // namespace grid
