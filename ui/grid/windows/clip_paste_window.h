// grid::FgwClp (`FGW_CLP`): the paste window over a clipboard reader (lib::ClpBoard). It shows
// the reader's cursor `clpbrd_cursor`, one column per pasted column, lets the user pick the
// column to paste (or, for a row insert, the columns to insert) and, with a computed column,
// its source column, operation and coefficient; "Ok" confirms. The rules live in the reader;
// the window binds to them.
//
// - The insertion column is coloured (the grid's back colour lightened by 30) when the cursor
//   has more than one column; with a target table (`insto`) the marked columns are coloured
//   instead. A header double click marks the column as the insertion column, or, with
//   `insto`, adds it to or takes it out of the columns to insert. Headers tell "dublu click:
//   marcheaza coloana" when there is more than one column.
// - Rows the reader hides (no number where a number is wanted) are not shown.
// - The coefficient box `ctbc` (visible only with a computed column): the label shows the
//   operation, a right click on it changes the operation (/ * + - in turn) and a click computes
//   again; the text box holds the coefficient, and leaving it with a new number computes the
//   column again (a text that is no number is told and the coefficient stays). Entering any
//   column but the last makes it the computed column's source.
//
// The window closes the cursor when it is destroyed: reader, window and cursor serve one paste.
//
// clip_paste_rows and clip_paste_column are the two pastes a caller makes from a clipboard
// text: into a table as rows, or down a column of a grid form from its current row. Both read
// the text, build the cursor (a bad typed header is told naming its cell and nothing is
// changed), show the window and, after "Ok", paste; they give whether anything was pasted.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <string>
#include <vector>

#include "lib/browse/clip_paste.h"
#include "ui/base/controls/cntn.h"
#include "ui/grid/windows/pick_window.h"

namespace grid {

// The clipboard's text in the firm's code page.
std::string clipboard_text();

class FgwClp : public Frmgw1 {
 public:
  // `clp` must have built its cursor (mkcursor) and outlive the window.
  FgwClp(ui::FormEnv env, rt::Session& session, const HostRegistry& hosts, lib::ClpBoard& clp,
         QWidget* parent = nullptr);
  ~FgwClp() override;

  lib::ClpBoard& clp() { return clp_; }
  std::string insto;  // target table of a row insert; empty: a column paste

  // The column pasted (1 for the first); its rows without a number hidden for a number target.
  rt::Status set_inscolumn(int n);
  rt::Status set_calcolumn(int n);
  rt::Status set_op(char op);
  // With insto: the columns to insert, their captions comma separated (empty: none marked).
  std::string inscolumns() const;
  // Marks every column whose caption is a field of insto.
  void set_inscolumns();

  // The coefficient box: the operation label and the coefficient text box.
  ui::Cntn& ctbc() { return *ctbc_; }
  QLabel& ctbc_lbl1() { return *lbl_; }
  QLineEdit& ctbc_tb1() { return *tb1_; }
  // The coefficient box's validation: the text as the coefficient, the column computed again.
  void coef_valid();
  // The right click on the operation label: the next operation.
  void next_op();

  // brow: a non-zero column becomes the insertion column; the window is shown modally. Gives
  // `ok`.
  bool brow(int column = 0);

  void h1_dblclick(int column) override;

 protected:
  void readwh() override;
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void paint_columns();
  void show_rows();
  int shown_rows();  // the rows of the cursor that are not hidden
  void relabel();
  // The computed column's header, cells and shown rows after its computation.
  void computed_changed();
  void place_ctbc();
  void told(const rt::Status& s);

  lib::ClpBoard& clp_;
  ui::Cntn* ctbc_ = nullptr;
  QLabel* lbl_ = nullptr;
  QLineEdit* tb1_ = nullptr;
  std::vector<std::string> inscols_;  // lower-case captions, in the order marked
  bool set_up_ = false;
};

// Reads `clipboard` as rows, shows them and, after "Ok", inserts the shown rows into the open
// table `table` with the marked columns (at first every column named as a field of it).
rt::Result<bool> clip_paste_rows(ui::FormEnv env, rt::Session& session, const HostRegistry& hosts,
                                 std::string_view clipboard, std::string_view table);

// Reads `clipboard` for the column `column` (0 for the first) of `form`'s grid: the text box
// of a number field takes numbers; the window is titled "[?] Umpleti [<CAPTION>] cu:". After
// "Ok" each value goes down the column from the grid's current row through the column's cell
// check, as if typed (a refused value leaves its row as it was), the form marked changed;
// otherwise "Nu s-au inserat date" is told.
rt::Result<bool> clip_paste_column(ui::FormEnv env, rt::Session& session, Frmg& form, int column,
                                   std::string_view clipboard, lib::ClpBoard::Options options);

}  // namespace grid
