// ui::FccomparWindow (`br_fc_comp`, title "COMPARARE OFERTE", help "Comparare oferte"): the
// window of the offer comparison (flows::fccompar::Comparison) over its grid cursor
// `_br_fc_comp`: the six columns of the offer's line (locked at the left), then per offer of
// the chain its price, currency, price in lei and quantity (prefix + _p, _v, _l, _c).
//
// - Price, currency and quantity are editable (a currency through the list of the currencies
//   with their rates); an edit changes the comparison (the row is distributed afresh) and the
//   row is shown again from it.
// - A right click on a quantity cell toggles its mark (the cell keeps its quantity, background
//   RGB(248,248,248); unmarked quantity cells are the grid's back colour lightened by 20); on a
//   price cell it pastes the clipboard down that price column from the current row ("[?] Umpleti
//   [<COLUMN>] cu:", a computed column of the values / 1000 offered), each value through the cell
//   check as if typed.
// - A double click on a price column's header shows the prices with the next decimals (5, 2, 3,
//   0, 1, 2...): the rows are read again (prices typed and not saved are lost) and the current
//   row kept, the first when it no longer exists.
// - cutie shows nothing for 0; dema, cath, cutie and unma are drawn darker.
// - The header of a column that belongs to no document tells "ctrl+click dreapta sau
//   ctrl+dreapta: blocare coloana": a right click with Ctrl on a header locks the columns up to
//   it (again: none), as the grid does.
// - The box "XLS" at the right of the band under the grid (the window's print settings'
//   `toxls`, read from "ps_br_fc_comp.xml" of the firm configuration folder when the window
//   opens, written there by a right click on the box): ticked, "Ok" writes the grid's cursor,
//   all its columns, into the folder of the PDF settings as "CM" + the number of the chain's
//   key document + ".xls" (an older file of that name replaced), when the grid has rows.
// - The quantity of a supplier without an order is in italics, header too; price columns bold;
//   price in lei and currency in grey text; tcant blue below cant, red above.
// - The refresh button ("Schimbare ecran") saves on its first press (Comparison::save) and
//   shows the rows again; every press changes the view: wide (the window maximised, the grid
//   split with a left pane of 200 pixels, a second view of the same rows that scrolls and
//   keeps its current row with the grid, every column's content at the left), then normal
//   (restored, no split, the columns aligned by their type).
// ui::FccomparWindowQt is the program's ComparisonWindow: the window shown modally.
#pragma once

#include <QCheckBox>
#include <QTableView>
#include <memory>
#include <string>

#include "flows/fccompar/supplier_windows.h"
#include "shell/settings/print_settings.h"
#include "ui/result/fgw1.h"

namespace ui {

class FccomparWindow : public Fgw1 {
 public:
  FccomparWindow(FormEnv env, rt::Session& session, const grid::HostRegistry& hosts,
                 flows::fccompar::Comparison& comparison, QWidget* parent = nullptr);
  ~FccomparWindow() override;

  static constexpr std::string_view kCursor = "_br_fc_comp";
  static constexpr std::string_view kTitle = "COMPARARE OFERTE";

  // LOAD and INIT: the cursor filled from the comparison and its columns declared.
  bool load();
  // The grid column (0 for the first) of a cursor field; -1 when absent.
  int column_of(std::string_view field) const;
  bool saved_once() const { return saved_; }
  bool lview() const { return lview_; }  // the wide view
  // The left pane of the wide view's split; null in the normal view.
  QTableView* left_pane() const { return left_; }
  static constexpr int kLeftPane = 200;  // pixels
  void set_decimals(int decimals);
  // The picture of a price column with that many decimals ("99999.99999" for 5).
  static std::string price_mask(int decimals);

  // Where the print settings and the export go: the firm configuration folder and the folder
  // of the PDF settings (before the window is shown).
  void set_folders(std::string ppath, std::string pdf_path);
  QCheckBox& chkxls() { return *chkxls_; }
  shell::PrSettings* ps() { return ps_.get(); }
  // The export of a confirmed window when the box is ticked: the file written, or empty.
  rt::Result<std::string> export_xls();

 protected:
  void readwh() override;
  bool t_valid(grid::HostCall& call) override;
  void t_rclick(int column) override;
  bool dorefresh() override;
  void h1_dblclick(int column) override;
  void resizeEvent(QResizeEvent* e) override;
  // The currency columns are edited with the currency list.
  bool currency_column(std::string_view caption) const override;

 private:
  rt::Status fill();
  rt::Status put_row(size_t row);
  void looks();
  // The supplier and the letter of a group column; false for another column.
  bool group_cell(int column, size_t& supplier, char& letter) const;
  void show_row_later(size_t row);
  void paste(int column);

  void place_chkxls();
  void set_split(bool on);
  void place_split();
  bool eventFilter(QObject* watched, QEvent* e) override;

  rt::Session& session_;
  flows::fccompar::Comparison& comparison_;
  bool saved_ = false;
  bool lview_ = false;
  std::string ppath_, pdf_path_;
  std::unique_ptr<shell::PrSettings> ps_;
  QCheckBox* chkxls_ = nullptr;
  QTableView* left_ = nullptr;
};

class FccomparWindowQt : public flows::fccompar::ComparisonWindow {
 public:
  FccomparWindowQt(FormEnv env, rt::Session& session, const grid::HostRegistry& hosts)
      : env_(env), session_(session), hosts_(hosts) {}
  bool show(flows::fccompar::Comparison& comparison) override;

  std::string ppath, pdf_path;  // see FccomparWindow::set_folders

 private:
  FormEnv env_;
  rt::Session& session_;
  const grid::HostRegistry& hosts_;
};

}  // namespace ui
