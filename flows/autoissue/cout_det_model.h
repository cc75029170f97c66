// flows::CoutDetModel: what the issue detail window (cout_det) shows, without a screen. Over the
// rows of CoutDetRows (traut and cout) and the look-ups of CoutDetLookup it gives:
//
// - the columns shown for the host path and the firm's settings, in their default order, with
//   caption, width, whether editable and whether protected (hfieldlist);
// - the grid's rows: a requested line whose det flag is set, or that has no shown lot, is one
//   collapsed row; any other line gives one row per shown lot (only lots with a quantity
//   while coutonly is on), in the order of the allocation step that took them (lots not taken
//   last) or of a phase code;
// - every cell's text, fore and back colour, font size, bold and check box;
// - the totals (c_tot), the line margins (adaos_min), the decimals and masks (z_calc,
//   z_set_all), expanding and collapsing all lines, only lots with a quantity, and the
//   position kept over operations (poz).
//
// The model reads only what refresh() copied: after traut or cout changed elsewhere, refresh()
// brings it up to date. What it writes itself (det flags, the shown-lot positions g_c1, the
// line margins) goes through CoutDetRows to the tables. Not thread-safe; one window, one model.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "flows/autoissue/cout_det_rows.h"
#include "flows/autoissue/issue_lots.h"
#include "runtime/base/error.h"
#include "runtime/value/decimal.h"

namespace flows {

struct CoutDetRgb {
  int r = 0, g = 0, b = 0;
  bool operator==(const CoutDetRgb&) const = default;
  // Each component moved by d, kept within 0-255.
  CoutDetRgb shifted(int d) const;
};

inline constexpr CoutDetRgb kCoutDetGrey{128, 128, 128};
inline constexpr CoutDetRgb kCoutDetRed{255, 0, 0};
inline constexpr CoutDetRgb kCoutDetBlue{0, 0, 255};
inline constexpr CoutDetRgb kCoutDetGreen{0, 150, 0};
inline constexpr CoutDetRgb kCoutDetCyan{160, 255, 255};
inline constexpr CoutDetRgb kCoutDetDeleted{122, 122, 122};
inline constexpr CoutDetRgb kCoutDetOtherLot{0, 0, 222};
inline constexpr CoutDetRgb kCoutDetPassive{200, 155, 155};

// The host of the window and the firm's settings that choose the columns and their rules.
struct CoutDetSettings {
  IssuePath path = IssuePath::procedure;
  bool lppalet = false;     // pallet-level picking
  bool redutran = false;    // the kind records line discounts
  bool sale = true;         // the document is a sale or a sale return
  bool islot = false;       // lots are managed
  bool prvfix = false;      // sale prices are fixed
  bool cout_redu1 = false;  // the discount included in the price is shown
  bool receipt = false;     // the source kind is "re"
  bool scanner = false;     // the source is a scanner document (form "SD")
  bool mobilscan = false;   // scanner documents are on
  bool has_pvofer = false;  // the work table has a numeric pvofer
  int user_level = 3;       // 1 root, 2 administrator
  rt::Decimal rad_glob;     // the document's minimum global margin
  CoutDetRgb grid_fore{0, 0, 0};
  CoutDetRgb grid_back{255, 255, 255};
};

struct CoutDetColumn {
  std::string name;     // what the column shows (lower case)
  std::string caption;  // as declared; the grid sets its case
  int width = 45;
  bool editable = false;
  bool hfield = false;   // protected (hfieldlist)
  bool centred = false;  // locpas
  bool line = false;     // bound to the requested line (traut)
};

struct CoutDetCell {
  std::string text;
  std::optional<bool> check;  // a check box and its state
  CoutDetRgb fore, back;
  int fontsize = 0;  // 0: the grid's
  bool bold = false;
  bool masked = false;  // a protected column hidden from this user
};

// A row of the grid: a requested line (index in lines()) and, on a lot line, its lot (index
// in lots()); lot -1 is a collapsed line.
struct CoutDetGridRow {
  int line = 0;
  int lot = -1;
  bool collapsed() const { return lot < 0; }
};

struct CoutDetTotals {
  rt::Decimal v_total;    // value with VAT
  rt::Decimal v_totalc;   // pieces
  rt::Decimal v_totalm;   // kg
  rt::Decimal v_admediu;  // average margin, %
  bool admediu_red = false;
};

// The decimals the columns show (z_calc).
struct CoutDetDecimals {
  int z_cant = 3, z_tcant = 3, z_stoc = 3, z_tcant_ = 3;
  int z_pvofer = 4, z_pvnom = 4, z_pftva = 4;
  bool operator==(const CoutDetDecimals&) const = default;
};

// What poz("save") remembered.
struct CoutDetPlace {
  int32_t line = 0;   // record number of the requested line; 0: none, 1 also at the end
  std::string stkey;  // stock key of the lot; empty: none
};

enum class CoutDetOrder { k1operat, faza1, faza2, faza3 };

// The number of significant decimals of a number's text without trailing zeros.
int significant_decimals(const rt::Decimal& d);
// "99 999 999" and, with decimals, "." and as many "9"; without blanks for an editable cell.
std::string cout_det_mask(int decimals, bool editable = false);

class CoutDetModel {
 public:
  CoutDetModel(CoutDetRows& rows, CoutDetLookup& lookup, CoutDetSettings settings);

  // Reads traut and cout again, and the look-ups for them, renumbers the shown lots, takes the line
  // margins and the totals, and puts the grid back on the remembered line and lot.
  rt::Status refresh();

  const CoutDetSettings& settings() const { return s_; }
  const std::vector<CoutDetColumn>& columns() const { return columns_; }
  // The column's position (0 for the first), -1 when it is not shown.
  int column(std::string_view name) const;
  const std::vector<CoutDetGridRow>& grid() const { return grid_; }
  const std::vector<CoutDetLine>& lines() const { return rows_.lines(); }
  const std::vector<CoutDetLot>& lots() const { return rows_.lots(); }
  CoutDetCell cell(int row, int column) const;
  CoutDetCell cell(int row, std::string_view column) const;
  // The lot count of a grid row's line: lots with a quantity while coutonly is on, else all.
  int lot_count(int line) const;
  // The position of a lot among the shown lots of its line (g_c1), 0 when not shown.
  int g_c1(int lot) const { return g_c1_[static_cast<size_t>(lot)]; }

  // Window state.
  bool expandall = false;
  bool tstoc_invariant = true;
  bool statusbloc = false;
  bool modified = false;
  bool showallhfields = false;
  int hfieldslevel = 2;       // the firm's hidden-fields level
  std::string objstatus;      // "deleting" while a line's delete mark is switched
  int32_t deleting_line = 0;  // the line being switched then
  int current = 0;            // the grid row the window stands on
  bool coutonly() const { return coutonly_; }
  // Protected columns masked for this user now.
  bool masked(int column) const;
  // A click on the header runs the column's operation (hclick_list).
  bool header_clickable(int column) const;
  // The tooltips of a column's header and cells (empty: none).
  std::string header_tip(int column) const;
  std::string cell_tip(int column) const;

  // Totals over every lot of every live line.
  const CoutDetTotals& c_tot();
  const CoutDetTotals& totals() const { return totals_; }
  // adaosmin and adaosmed of every line with a lot that has a quantity.
  rt::Status adaos_min();
  // The decimals from the data, and the masks that follow them.
  void z_calc();
  // The masks again from the counts now held (class path, after a line added by hand).
  void z_set_all();
  const CoutDetDecimals& decimals() const { return z_; }
  // The mask of a column (empty: it has none).
  std::string mask(std::string_view column) const;

  // Expand all (every det false) or collapse all (det true where the lot count is not 1).
  rt::Status set_expandall(bool on);
  // Only lots with a quantity shown, or all.
  rt::Status set_coutonly(bool on);
  // The order of the lots inside each line.
  rt::Status set_order(CoutDetOrder order);
  // Inverts the det flag of the current row's line (Ctrl+Enter); not on a line of one lot.
  rt::Status toggle_det();

  // poz(mode, mmode, block): "save", "go", "block", "free". Answers what "save" remembered.
  CoutDetPlace poz(std::string_view mode, bool block = false);
  bool row_change_blocked() const { return blocked_; }

  // The window's title: "[" form + number + "] " client + " (" page title + ")", " (*)" while
  // modified.
  std::string title(std::string_view fldo, std::string_view nrdo, std::string_view bene,
                    std::string_view page_title) const;
  // The file name a spreadsheet of the grid takes: "detalii_" + form + number padded on the
  // left to 7 positions with "_".
  static std::string listname(std::string_view fldo, std::string_view nrdo);

 private:
  void build_columns();
  void build_grid();
  rt::Status renumber();
  rt::Status det_as_collapsed();
  // The position saved, the change made, and the grid back on the saved line and lot.
  rt::Status keeping_place(const std::function<rt::Status()>& change);
  int line_index(int32_t recno) const;
  bool shown(const CoutDetLot& lot) const;
  // pvokwhc: the margin under the group's minimum, or with fixed prices the price under the
  // reference.
  bool too_low(const CoutDetLine& line, const rt::Decimal& margin) const;
  CoutDetRgb back_of(const CoutDetColumn& c, const CoutDetGridRow& r) const;
  std::optional<CoutDetRgb> fore_rule(const CoutDetColumn& c, const CoutDetGridRow& r) const;
  std::string text_of(const CoutDetColumn& c, const CoutDetGridRow& r, bool& is_check,
                      bool& checked) const;

  CoutDetRows& rows_;
  CoutDetLookup& lookup_;
  CoutDetSettings s_;
  std::vector<CoutDetColumn> columns_;
  std::vector<CoutDetGridRow> grid_;
  // Per line: its lots' range in lots(); per lot: g_c1 and the look-ups found.
  std::vector<std::pair<int, int>> range_;
  std::vector<int> order_;  // lots() indices, each line's lots in display order
  std::vector<int> g_c1_;
  std::vector<const CoutDetStock*> stock_;
  std::vector<const CoutDetArticle*> article_;  // per line
  std::vector<int> t_c_, t_c1_;                 // per line
  CoutDetOrder order_kind_ = CoutDetOrder::k1operat;
  bool coutonly_ = false;
  CoutDetTotals totals_;
  CoutDetDecimals z_;
  std::vector<std::pair<std::string, std::string>> masks_;
  CoutDetPlace place_;
  bool blocked_ = false;
};

}  // namespace flows
