// ui::CoutDetWindow (`cout_det`, "Iesire automata - detalii"): the issue detail window, the
// grid window over the view model flows::CoutDetModel. The window binds and forwards: the
// grid's rows, texts, colours, fonts and check boxes are the model's (CoutDetTableModel), the
// totals band shows its c_tot, and the keys, clicks and buttons run the model's operations.
//
// - Title box: the model's title, red while "Blocheaza" is on, white otherwise.
// - Band under the grid: "TOTAL:" value "LEI", quantity "buc", mass "kg", "Adaos:" average
//   margin (red under the document's minimum) "/" minimum; the buttons "Adauga" (the host's
//   confirmation) and "Config" (the host's settings dialog, with pallet-level picking only),
//   the toggle "Blocheaza" (flows::CoutDetBlock) and the phase boxes "0" to "3" (pallet-level
//   picking only: red while the phase setting is on; a click opens the settings dialog).
// - Keys in the grid: Shift+Space only lots with a quantity; Ctrl+Space expand / collapse all;
//   Ctrl+Enter the current line's det; Space in tcant the fixed requested quantities, elsewhere
//   the current lot's forced flag (through the host's editing rule); Ctrl+Shift+I all protected
//   columns, switching on behind the password "showallhfields"; Ctrl+W and the save button the
//   spreadsheet (flows::save_cout_det); Esc and the close button clear the document's
//   remembered overrides, release the mark and close.
// - Timer: every 60 seconds a refresh while automatic refresh is on; opening turns it off.
// - Cells: when the host gives the editing rules what they read (the stock facts and the
//   re-split of a line), the cells the model marks editable take typed values and their check
//   boxes take clicks: tcant and cant (quantities), pftva (while the price column is open) and
//   adaos (while the margin column is open and not masked), both with a spinner, redu and
//   redu1, and the boxes
//   forced, pvok (only while the lot's margin is too low), det and pasiv. Each goes through
//   flows::CoutDetEdit once the editor has closed: a refused value is put back by the rule,
//   with its message, and the grid is drawn again from the tables. The header clicks,
//   Shift+Enter, Ctrl+Enter, Space, Ctrl+T (a line's delete mark; a click on the mark
//   deletes nothing) and the double clicks that edit run the editor's rules too. Without the
//   editor the cells are read-only and those operations go to the host's hooks.
// - Docked in another window (class path), the keys pressed in this window are its own.
// On the class path the window is the automatic-issue object's docked `cdet` (DoutWindow).
#pragma once

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "data/passwords/operation_passwords.h"
#include "flows/autoissue/cout_det_block.h"
#include "flows/autoissue/cout_det_model.h"
#include "flows/autoissue/coutrplc.h"
#include "flows/autoissue/dout.h"
#include "shell/rights/override_log.h"
#include "ui/grid/windows/help_pane_window.h"

namespace flows {
class CoutDetFacts;
class CoutDetEdit;
}  // namespace flows

namespace ui {

// The role a spinner cell gives its value with once its arrows were used.
inline constexpr int kCoutDetSteppedRole = Qt::UserRole + 1;

// The model's grid as Qt shows it.
class CoutDetTableModel : public QAbstractTableModel {
 public:
  explicit CoutDetTableModel(flows::CoutDetModel& model, QObject* parent = nullptr)
      : QAbstractTableModel(parent), m_(model) {}
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation o, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  // After the model's rows or cells changed.
  void changed();

  // The window's editing: a cell's flags beyond enabled and selectable, whether a column is
  // open for editing now (its caption in lower case), and a value given to a cell. None: the
  // model's editable flags and read-only cells.
  std::function<Qt::ItemFlags(int row, int column)> cell_flags;
  std::function<bool(int column)> column_open;
  std::function<bool(int row, int column, const QVariant& value, int role)> set_cell;

 private:
  flows::CoutDetModel& m_;
};

struct CoutDetWindowSetup {
  flows::CoutDetRows* rows = nullptr;
  flows::CoutDetLookup* lookup = nullptr;
  flows::CoutDetSettings settings;
  data::NetworkStatus* status = nullptr;  // the network mark of "Blocheaza"
  std::string dpath;                      // the data folder
  std::string export_folder;              // the print settings' export folder (pdf_path)
  std::string fldo, nrdo, bene, page_title;
  shell::OverrideLog* meminfos = nullptr;  // the document's remembered overrides
  flows::AllocationSettings* phases = nullptr;
  // The host's operations (editing rules, confirmation, settings, refresh); none: nothing.
  std::function<bool()> adauga;
  std::function<void()> config;
  std::function<bool(int32_t lot, bool forced)> forced;
  std::function<bool()> dorefresh;
  // The editing operations of a header click (pftva, stoc, pasiv), Shift+Enter (pftva, adaos)
  // and a double click in a cell: `what` is "hclick", "shift_enter" or "dblclick"; true when
  // the rows changed.
  std::function<bool(std::string_view what, std::string_view column)> operation;
  // The scanner document's message sd.msg (a scanner-document source on the procedure path).
  std::function<std::string()> sd_msg;
  std::function<void(const std::string&)> set_sd_msg;
  // Opens a saved spreadsheet (none: the desktop's program for the file).
  std::function<void(const std::filesystem::path&)> open_file;
  // After Esc on the class path: the focus to the document window's article name.
  std::function<void()> after_close;
  // The editing rules of the cells: what they read of the stock and the groups, the operation
  // passwords, the re-split of a line (the host's full refresh limited to the line hrn, 0: all)
  // and the aliases they write. Without `facts` or `resplit` the cells stay read-only.
  flows::CoutDetFacts* facts = nullptr;
  data::OperationPasswords passwords;
  std::function<rt::Status(int32_t hrn)> resplit;
  std::string edit_traut = "traut", edit_cout = "cout";
  // An edit changed the split (the host's modified mark).
  std::function<void()> modified;
};

class CoutDetWindow : public grid::Frmgw, public flows::DoutWindow {
 public:
  static constexpr std::string_view kName = "cout_det";
  static constexpr std::string_view kHelp = "Iesire automata - detalii";

  CoutDetWindow(FormEnv env, rt::Session& session, const grid::HostRegistry& hosts,
                CoutDetWindowSetup setup, QWidget* parent = nullptr);
  ~CoutDetWindow() override;

  flows::CoutDetModel& model() { return *model_; }
  // The editing rules of the cells; null when the host gave none.
  flows::CoutDetEdit* editor() { return edit_.get(); }
  CoutDetTableModel& table() { return *table_; }
  QPushButton& adauga_button() { return *adauga_; }
  QPushButton& config_button() { return *config_; }
  QCheckBox& blocheaza() { return *blocheaza_; }
  QPushButton& phase_box(int i) { return *phases_[static_cast<size_t>(i)]; }
  QLabel& total_label() { return *total_; }
  QLabel& margin_label() { return *margin_; }
  QTimer& timer() { return timer_; }
  bool norefresh_on() const { return norefresh; }
  bool tbawritable() const { return tbawritable_; }
  // modified: the title gets or loses " (*)".
  void set_modified(bool on);
  // A double click on the title box (scanner-document source): its binding to sd.msg.
  void title_dblclick();
  void set_norefresh(bool on);

  // Reads the rows again and redraws (the model's refresh, then the grid and the band).
  void redraw();
  void save_xls();
  // The procedure path's right click on the save button: a file name asked, the sheet written
  // there and opened.
  void save_xls_as();
  void blocheaza_click();

  // DoutWindow.
  void set_nogridsetfocus(bool on) override { nogridsetfocus = on; }
  bool cshow(flows::Dout& dout) override;
  void c_tot() override;
  bool detok() override;
  void set_date_added(bool on) override;
  void save_layout() override { (void)saveconfig(); }
  void hide() override { QWidget::hide(); }

  bool dorefresh() override;
  bool cmdclose() override;
  void hclickm(int column) override;

 protected:
  void readwh() override;
  bool preview_key(QKeyEvent& e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void make_band();
  void place_band();
  void show_title();
  void show_phases();
  void expand_keeping_height();
  void after(const rt::Status& st);
  std::string column_name();
  bool password(std::string_view host, std::string_view text);
  bool operation(std::string_view what, std::string_view column);
  bool scanner_title() const;
  // Editing.
  class EditHooks;
  Qt::ItemFlags cell_flags(int row, int column);
  bool column_open(int column) const;
  bool set_cell(int row, int column, const QVariant& value, int role);
  void run_cell(int row, int column, const QVariant& value, int role);
  bool edit_operation(std::string_view what, std::string_view column);
  // An editing rule run with what follows every edit: a fault shown on the status line, the
  // modified mark, the grid drawn again, and the refused cell's editor opened again.
  void edited(const std::function<void()>& rule);
  void toggle_tstoc_invariant();

  CoutDetWindowSetup setup_;
  std::unique_ptr<flows::CoutDetModel> model_;
  std::unique_ptr<CoutDetTableModel> table_;
  std::unique_ptr<flows::CoutDetBlock> block_;
  std::unique_ptr<EditHooks> hooks_;
  std::unique_ptr<flows::CoutDetEdit> edit_;
  bool keep_focus_ = false;  // the refused cell takes its editor again
  bool stepped_ = false;     // the value being checked was stepped with the spinner
  QWidget* band_ = nullptr;
  QLabel* total_ = nullptr;
  QLabel* margin_ = nullptr;
  QPushButton* adauga_ = nullptr;
  QPushButton* config_ = nullptr;
  QCheckBox* blocheaza_ = nullptr;
  std::array<QPushButton*, 4> phases_{};
  QTimer timer_;
  bool date_added_ = false;
  bool tbawritable_ = false;
};

}  // namespace ui
