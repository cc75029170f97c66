// stockui::FisamagWindow (form set fisamag, window Form1, caption "FISA MAGAZIE"): the stock
// card window over the tables its entry opened. The selection row (article code, name, group,
// storage place; the last three with their filter ticks) and the articles list of the card
// at its grouping level, the mode box, the refresh button, the record count, the total boxes
// and the listing button; below a splitter the movements half: the movements of the selected
// row at its level with the balance after each (stockreports/card_movements/card_walk.h), its
// on/off button, its mode box and its title with the net movement.
//
// The window binds and forwards: every rule is stock::FisamagState's, which calls the window
// back (FisamagHost) to run the articles statement, move the list and recompute the card.
// The articles list is the statement of stockreports/card_window/articles_query.h run into
// the cursor _pgfg1, on the local engine or on the server; its grid shows the rows with grey
// text without stock, bold when the stock is not zero, and the repeated article columns of the
// detail at font size 1.
#pragma once

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QToolButton>
#include <functional>
#include <memory>
#include <string>

#include "output/listing.h"
#include "stockreports/card_environment/card_opening.h"
#include "stockreports/card_movements/card_document.h"
#include "stockreports/card_window/articles_detail.h"
#include "stockreports/card_window/articles_query.h"
#include "stockreports/card_window/fisamag_state.h"
#include "ui/base/forms/frm.h"
#include "ui/grid/grid_widget/grid_model.h"
#include "ui/grid/grid_widget/grid_view.h"
#include "ui/grid/grid_widget/host_registry.h"
#include "ui/grid/layout/grid_layout.h"
#include "ui/grid/query/grid_query_runner.h"
#include "ui/grid/windows/doc_window.h"
#include "ui/output/listing_ctbk1.h"
#include "ui/stockreports/card_lookups/card_lookup_form.h"
#include "ui/stockreports/card_window/movements_model.h"

namespace stockui {

inline constexpr const char* kFisamagCaption = "FISA MAGAZIE";

struct FisamagWindowArgs {
  ui::FormEnv env;
  rt::Session* session = nullptr;
  stock::CardSwitches switches;
  bool codart = true;                      // article codes are in use
  rt::odbc::Connection* server = nullptr;  // the SQL back end
  std::filesystem::path query_folder;      // where the lookups keep their query files
  std::string userdir;                     // the user's folder; empty: nothing is saved
  std::vector<std::pair<std::string, rt::Value>> settings;  // fisamag.xml as saved
  int grup = 0;                                             // the first group, as the entry set it
  // On the SQL back end: re-queries the movement views for the article (the place pattern
  // with the place filter on) and gives the seconds it took.
  std::function<rt::Result<double>(int artnr, bool ntlp, const std::string& lopa)>
      requery_movements;
  // The listing of the movements (lisfisa): the firm's print context (its report folder holds
  // the layouts) and the report runner; without a runner the listing button stays off.
  shell::PrintContext print;
  output::ReportRun report;
};

class FisamagWindow : public ui::Frm, public stock::FisamagHost {
 public:
  explicit FisamagWindow(FisamagWindowArgs args, QWidget* parent = nullptr);
  ~FisamagWindow() override;

  stock::FisamagState& state() { return state_; }
  grid::Grid& articles() { return *grid_; }
  QTableView& movements() { return *grid2_; }
  QString movements_seconds() const { return seconds2_->text(); }
  const MovementsModel& movements_model() const { return movements_; }
  const stock::CardTotals& totals() const { return totals_v_; }
  QString movements_title() const { return title2_->text(); }
  // The movements page on or off (its on/off button).
  void show_movements_page(bool on);
  // The movements mode (its mode box, Ctrl+Enter and Shift+Enter in its grid).
  void movements_mode(int mode);
  CardLookupForm& lookup(stock::CardField f) { return *lookups_[static_cast<int>(f)]; }
  grid::Ctbk& box(stock::CardField f) const;
  // The splitter between the halves, its gripper, and the bar put at a share (percent of the
  // window's height) as the gripper's list puts it.
  QSplitter& splitter() const { return *splitter_; }
  QToolButton* gripper() const { return gripper_; }
  void put_splitter(int share);
  // How often the articles statement ran.
  int articles_runs() const { return runs_; }
  // On the server, in the movements modes 0 and 1: the document of the movements row in a
  // read-only window of this form set, one per document, the article's lines in bold (the
  // right click on the row).
  void show_document(int row);
  // The listing button (Alt+L, Ctrl+Shift+L): the listing dialog over the shown movements,
  // the focus back where it was when the dialog is left.
  void listing();
  // The right click on the gripper while the movements page is on: the layout "fisad" of the
  // report folder over the rows the page shows (the listing cursor, each row with its storage
  // place), on the screen.
  void preview_draft();
  const grid::DocWindows* documents() const { return docs_.get(); }

  // FisamagHost.
  void coldrefresh() override;
  void dorefresh(bool gotop) override;
  void frefresh(bool keep_selection) override;
  void requery_articles() override;
  void requery_movements() override;
  void mode_shown() override;
  void save_articles_layout() override;
  void looks_shown() override;
  void filter_mode_shown() override;
  void order_grouped(stock::CardField by) override;
  bool find_code(std::string_view codart) override;
  bool find_name(std::string_view dema, std::string_view cath) override;
  // pgf1_index: in the grouped modes orders the cursor by code or by name and characteristics,
  // building the tag when it is missing (or when forced) with "Indexare... (1)".
  bool pgf1_index(stock::CardField by, bool forced);
  stock::CardRow current_row() const override;

 protected:
  void showEvent(QShowEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void done(int result) override;

 private:
  QHBoxLayout* build_selection_row();
  void build_articles();
  QWidget* build_movements();
  void compute_movements();
  void bind_lookups();
  bool run_articles();
  void rebind_grid();
  void restore_layout();
  std::vector<grid::SavedColumn> shown_layout() const;
  void picked(stock::CardField f);
  void show_selection();  // the marks, the selection's texts and their grey
  void show_marks();
  int box_width(stock::CardField f) const;
  bool seek_shown(rt::WorkArea& cursor, const std::string& key);  // the labels' search-mode marks
  stock::CardField field_of(const QObject* o) const;
  bool started() const { return state_.booted; }

  FisamagWindowArgs args_;
  rt::Session& session_;
  stock::FisamagState state_;
  grid::HostRegistry hosts_;
  std::unique_ptr<grid::StatementRunner> runner_;
  // The detail on local tables, read from the tables through the articles filter.
  std::unique_ptr<stock::ArticlesDetail> detail_;
  // The bar stands at the start's share of the height (kept while the window is resized).
  bool start_share_ = false;
  grid::Ctbk* ctbk_codart_ = nullptr;
  ui::Ctbk1* ctbk_dema_ = nullptr;
  ui::Ctbk1* ctbk_grupa_ = nullptr;
  ui::Ctbk1* ctbk_lopa_ = nullptr;
  std::unique_ptr<CardLookupForm> lookups_[4];
  QPushButton* mode_box_ = nullptr;
  QToolButton* refresh_ = nullptr;
  QLabel* count_ = nullptr;
  grid::Grid* grid_ = nullptr;
  std::unique_ptr<grid::GridModel> model_;
  QLineEdit* totals_[4] = {};
  QPushButton* cmd_lis_ = nullptr;
  QSplitter* splitter_ = nullptr;
  QToolButton* gripper_ = nullptr;
  QList<int> kept_sizes_;  // the halves when the bar was pressed
  void gripper_shares();
  void drop_splitter(int y);
  QWidget* page2_ = nullptr;
  QTableView* grid2_ = nullptr;
  MovementsModel movements_;
  QLabel* title2_ = nullptr;
  QLabel* count2_ = nullptr;
  QLabel* seconds2_ = nullptr;  // on the server: the seconds of the last re-query of the lines
  QToolButton* onoff_ = nullptr;
  QPushButton* mode2_ = nullptr;
  stock::CardTotals totals_v_;
  bool first_show_ = true;
  int runs_ = 0;
  std::vector<grid::SavedColumn> layout_;   // the articles grid's columns as last shown
  std::unique_ptr<grid::DocWindows> docs_;  // the documents the movements' right click shows
  stock::CardDocumentKey shown_doc_;        // the document being opened
};

}  // namespace stockui
