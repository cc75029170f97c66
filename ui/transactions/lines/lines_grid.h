// ui::Frmgt (`frmgt`, the form `frmgtr<kind>` of the document-entry window): the lines grid of
// one document kind, a grid form (grid::Frmg) whose columns are those the kind's transaction
// object declares (taken as a column array: `o_<kind>`, `o_tso` for tsk), filled by the
// statement generated from them: the kind's lines with their header, article and partner
// joined, on the SQL back end those of the documents dated on or after `frmgt_dat1`, fetched
// page by page; with `doccurent` only the lines of the document shown.
//
// - On the server the key and logistics columns (lines_grid_rules.h) stay in the statement and
//   out of sight. With the picking terminals (`mag1`) the columns of the picking state row
//   MG1FD and of the picking row MG1TR come from the server by the document number (and line).
// - A quantity typed into `cant` is the engine's checked line change (trans::LinesGridEdit); a refused
//   one leaves the cell as it was. "den_alternativa" writes the article's `dema1`.
// - A tick in "Validat", "Listat" or "faok" writes the mark (trans::LinesGridMarks); a tick the
//   user's level does not allow is taken back.
// - A double click on `cant` of a receipt or supplier-order line, with the SQL back end and
//   `use_cstoc`, opens the settlements (`wachit('record', grid form)`); the column then tells
//   "Dublu click: achitari" on the status line.
// - With `frmgt_hide` the window is hidden while it would show the kind's documents and shown
//   again for the lines of the current document.
// - The configuration button opens the screen configuration (a hook), then shows ">" and the
//   date (`frmgt_dat1`) in its status text and refreshes; refresh queries again (on the server)
//   or builds the source again (locally) and comes back to the record.
// - A line the window recorded shows as a refresh would show it. Locally the statement then
//   runs for that document alone and its rows are written into the cursor in place
//   (trans::frmgt_rows_plan), so that the cost does not grow with the lines of the kind; this
//   holds while the cursor is the statement's last run, no other line came into the lines
//   table since and no other station wrote one there (a line added, changed or removed, as
//   the table's index files count the writes): else the grid refreshes.
// The window does not own the services; they must outlive it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "transactions/lines/lines_grid_edit.h"
#include "transactions/lines/lines_grid_marks.h"
#include "transactions/lines/lines_grid_rules.h"
#include "ui/grid/grid_form/frmg.h"

namespace ui {

class Frmgt;

// wachit (the settlement window of a receipt or supplier-order line).
class Wachit {
 public:
  virtual ~Wachit() = default;
  virtual void wachit(std::string_view mode, Frmgt& grid) = 0;
};

struct FrmgtSettings {
  std::string kind;                 // fetr of the form
  std::string line_alias = "tran";  // the alias of the kind's lines
  std::string line_table = "tran";  // the table under it on the server (ctran for orders)
  bool issqs = false;               // the SQL back end
  bool mag1 = false;                // picking terminals (vzini.mag1)
  bool use_cstoc = false;           // vzini.use_cstoc
  std::string frmgt_dat1;           // the date text the server's lines start from
  bool frmgt_hide = false;
  std::string title;  // the title variable's text (bshtitle), shown in the title box
  // The folder of the grid's query file `frmgtr<kind>.qpr` (empty: the working folder).
  std::filesystem::path query_folder;
};

struct FrmgtServices {
  trans::LinesGridEdit* edit = nullptr;    // the quantity's checked line change
  trans::LinesGridMarks* marks = nullptr;  // Validat, Listat, faok
  // plcy.proglevel: the level of an operation, 0 when it is not listed.
  std::function<int(std::string_view operation)> proglevel;
  Wachit* wachit = nullptr;
  // The screen configuration (CONFIGURARE ECRAN); it may change frmgt_dat1 of the settings.
  std::function<void(Frmgt&)> config;
  // The article's alternative name written (artnr, new dema1); false refuses the value.
  std::function<bool(const rt::Decimal& artnr, const rt::Value& dema1)> dema1;
  grid::ServerServices* server = nullptr;  // on the SQL back end
};

class Frmgt : public grid::Frmg {
 public:
  // `columns` is the kind's transaction object's column array (copied).
  Frmgt(FormEnv env, rt::Session& session, const grid::HostRegistry& hosts,
        const grid::ColumnArray& columns, FrmgtSettings settings, FrmgtServices services,
        QWidget* parent = nullptr);

  const std::string& kind() const { return settings_.kind; }
  FrmgtSettings& settings() { return settings_; }

  // doccurent: lines are being added to the document shown; the grid keeps to its lines. A
  // grid shown (or hidden) follows frmgt_hide (trans::frmgt_shown).
  bool doccurent() const { return doccurent_; }
  void set_doccurent(bool on, const trans::MarkedDocument& doc = {});

  // The control sources of the columns kept out of sight on the server.
  std::vector<std::string> hidden_columns() const;
  // The status-bar text of a column (0 for the first): "Dublu click: achitari" for a quantity
  // that opens the settlements.
  std::string statusbartext(int column) const;
  // The line of the current row (its document key and `no`); nullopt without rows.
  std::optional<trans::GridLine> current_line();

  // The refresh button's action.
  bool refresh();
  // The window recorded `line` (its document key and number): the grid shows it as refresh()
  // would; false when the refresh it fell back to failed.
  bool line_recorded(const trans::GridLine& line);
  void config() override;
  void mksqls() override;

 protected:
  bool t_valid(grid::HostCall& c) override;
  void ck_valid(grid::HostCall& c) override;
  void aac(int column, std::string_view caption) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void query_starts() override;
  void query_done(bool ran) override;

 private:
  void where();
  // A mark column's tick written (true), refused (false), or not a mark column (nullopt).
  std::optional<bool> tick(const grid::HostCall& c);
  // true when the double click opened the settlements.
  bool on_double_click(int column);
  void on_current(int column);
  std::optional<rt::Value> current(std::string_view field);
  // The lines table as the cursor's last run found it: its file, record count and the stamp of
  // the other stations' writes (rt::WorkArea::others_stamp), and which run of the query that
  // was.
  struct LinesSeen {
    std::string file;
    uint32_t count = 0;
    std::optional<uint64_t> others;
    int run = -1;
    uint64_t cursor = 0;  // the cursor's opening (WorkArea::opening)
  };
  std::optional<LinesSeen> lines_now();
  // The document's rows written in place (line_recorded); false when it must refresh.
  bool follow_line(const trans::GridLine& line);
  // The cursor's rows by document and line: read once per run of the query when a line is
  // first followed, then kept as the lines are followed.
  bool index_rows(rt::WorkArea& cursor);

  FrmgtSettings settings_;
  FrmgtServices services_;
  bool doccurent_ = false;
  trans::MarkedDocument doc_;
  std::vector<grid::ColumnRow> picking_;  // the MG1FD / MG1TR rows (server, mag1)
  std::optional<LinesSeen> starting_, seen_;
  // The cursor's rows of each document (trimmed fldo + "/" + nrdo): line number -> record;
  // a document whose rows cannot be followed (a line there twice, a row deleted) holds
  // kUnfollowed. `rows_run` is the run they were read for.
  static constexpr int64_t kUnfollowed = INT64_MIN;
  std::unordered_map<std::string, std::map<int64_t, int32_t>> rows_;
  int rows_run_ = -1;
};

}  // namespace ui
