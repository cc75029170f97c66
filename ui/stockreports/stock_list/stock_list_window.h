// stockui::Frmgls (`FRMGLS`) and stockui::StockListWindow: the stock list's grid window over its
// cursor ls and the dialog "LISTARE STOC" above it; stockui::CalstocxDialog: the date dialog
// " Recalculare stoc " of the stock at a date.
//
// The dialog binds its controls to the filter object o (stock::FltLs): the filter container,
// the grouping list, "numai sub cantit. minima" (server only), "si cu stoc zero", "numai tva:"
// with its VAT box, "numai marcate"; the print choices "format redus", "centralizator" and the
// disabled "oferta de pret" and "inventar"; the buttons "Listare", "Iesire", "OK" (re-runs the
// query) and "invert" (reverses every row's mark). The grid starts empty; the first rows come
// with "OK" or the first change of a condition.
//
// The grid: every column read only; the article columns of a row that is not its article's
// first are grey and smaller; a click on a row's mark marks the article's rows (or unmarks
// them from its first row, or the row alone from another); a double click on a header toggles
// the column's quick filter on the current cell and re-runs the query; a right click on the
// header of ultfur offers the last-supplier update.
#pragma once

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "lib/messages/messages.h"
#include "lists/lc/list_query.h"
#include "output/listing.h"
#include "stockreports/stock_list/stock_at_date.h"
#include "stockreports/stock_list/stock_list_filter.h"
#include "ui/grid/windows/help_pane_window.h"

class QCheckBox;
class QLineEdit;

namespace ui {
class CntnGrupare;
}

namespace stockui {

class CalstocxDialog : public QDialog {
 public:
  CalstocxDialog(rt::Date& datx, const rt::Settings& settings, lib::Messages& messages,
                 QWidget* parent = nullptr);
  // sr: 1 Start, 2 Renunta, 0 closed another way.
  int sr() const { return sr_; }

 private:
  void start();
  rt::Date& datx_;
  const rt::Settings& settings_;
  lib::Messages& messages_;
  QLineEdit* txt_;
  int sr_ = 0;
};

class StockListWindow;

class Frmgls : public grid::Frmgw {
 public:
  Frmgls(ui::FormEnv env, rt::Session& session, const grid::HostRegistry& hosts,
         StockListWindow& owner, QWidget* parent = nullptr);
  // The query's rows into ls (marks cleared), numbered per article, the grid at the same row.
  rt::Status show_rows(const lists::ListRows& rows);
  std::vector<lists::QuickFilter> quick_filters() const;
  // Reverses every row's mark, the current row kept.
  void invert();
  bool dorefresh() override;

 protected:
  void readwh() override;
  void h1_dblclick(int column) override;
  void h1_rclick(int column) override;

 private:
  void mark(int row);
  void paint();

  StockListWindow& owner_;
};

struct StockListDeps {
  rt::Session* session = nullptr;
  lib::Messages* messages = nullptr;
  const grid::HostRegistry* hosts = nullptr;
  ui::FormEnv form;
  lists::ListSource* source = nullptr;
  std::string pvar;
  int user_level = 6;
  int hfieldslevel = 6;
  rt::Date datx;
  std::vector<stock::NamedRate> rates;
  std::string rpath;
  output::ReportRun report;
  // Run once before the first query (the server's stock at the date on the list's connection).
  std::function<rt::Status()> before_first_query;
  // The last-supplier update; false when it did not run.
  std::function<bool()> last_supplier;
  // The price offer ("oferta de pret" ticked): selects and prints the offer under the filter.
  std::function<void(stock::FltLs&)> print_offer;
  // The inventory list ("inventar" ticked).
  std::function<void(stock::FltLs&)> print_inventory;
};

class StockListWindow : public QDialog {
 public:
  StockListWindow(stock::FltLs& o, StockListDeps deps, QWidget* parent = nullptr);
  ~StockListWindow() override;

  stock::FltLs& o;
  // lspbv: 1 Listare, 2 Iesire.
  void lspbv(int button);
  // OK: the query again with the present conditions and grouping.
  void requery();
  Frmgls* grid_window() const { return frmgls_; }
  StockListDeps& deps() { return deps_; }
  stock::GroupFlags flags() const;

 protected:
  void showEvent(QShowEvent* e) override;
  void reject() override { lspbv(2); }

 private:
  void form1_readwh();
  bool tvav();

  StockListDeps deps_;
  bool set_up_ = false;
  Frmgls* frmgls_ = nullptr;
  ui::CntnGrupare* grp_ = nullptr;
  QCheckBox *cmn_, *stz_, *fltva_, *ofp_, *fr_, *ce_, *li_, *marcate_;
  QLineEdit* tva_;
  std::string tva_text_;
};

}  // namespace stockui
