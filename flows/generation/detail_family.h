// flows::DetailFamily: the model of the detail windows of generated documents (CDET and its
// members). A window's columns are not declared one by one: they come from the work table's
// own fields, steered by comma lists of field names, and one model serves every member; a
// member is a configuration (its lists and help topic), its cell checks live with its program.
//
// - One list rule for the whole family: a name is in a list when ",name," occurs in the list
//   with commas added at both ends, without regard to case (lib::isin), so 'cant,tva' holds
//   both cant and tva.
// - LOAD/AC: one column per field in field order except the fields of loop_list (even when
//   they are also in valid_list); caption the field in lower case, width 50; editable when in
//   valid_list; the collections gfld, hlght, valid; a spinner (step 0.01, largest 10^(integer
//   digits - 1), smallest 10^-decimals) for spn_list; the currency combo on `valuta`.
// - IDIM: a field with decimals gets the mask of its integer digits, ".", its decimals; the
//   mask goes on the column at creation when (dim_list empty or holding it), it is not in
//   dim1_list and the column is editable.
// - activate (READWH's masks): dim_list empty becomes every key of dim; Z_CALC then Z_SET_ALL.
// - Z_CALC: per field of dim_list the largest number of decimals the work table's values use
//   (trailing zeros dropped); its mask becomes the integer part and, when that is not 0, "."
//   and that many "9". One pass over the table for all fields.
// - Z_SET_ALL([all]): the columns of dim_list (all: every column with a mask) take the mask,
//   editable or not.
// - Rows: deleted ones in RGB(122,122,122), others black.
// - CDETRE's chrome: refresh and save buttons, the current row highlighted, no deletion mark
//   column, the buttons kept at the right edge; its grid is listed under detail_listname().
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/base/error.h"
#include "runtime/session/work_area.h"
#include "runtime/value/date.h"
#include "runtime/value/decimal.h"

namespace flows {

struct Rgb {
  int r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

// A member of the family: its lists, help topic and what it adds.
struct DetailConfig {
  std::string name;  // class name ("cdet_", "cdetre", ...)
  std::string help;
  std::string loop_list = ",denumire,prva,cantit,";
  std::string valid_list = ",cant,";
  std::string spn_list = ",cant,";
  std::string hlght_list;
  std::string gfld_list;
  std::string hclick_list;
  bool hclick_every = false;  // every column orders by header click but those of hclick_except
  std::string hclick_except;
  std::string dim_list;
  std::string dim1_list;
  bool masks = true;     // input masks that follow the data (CDET and its subclasses)
  bool requery = false;  // the refresh button re-queries ('public' generators)
  rt::Decimal spin_start = rt::Decimal::from_units(1, 2);  // the spinner's first step
  // The window's chrome (CDETRE): the refresh and save buttons shown, the current row
  // highlighted, no deletion mark column, the button group kept at the right edge.
  bool refresh_button = false;
  bool save_button = false;
  bool highlight_row = false;
  bool delete_mark = true;
  bool buttons_right = false;
};

// The members as configurations. `level`: the user's level (1 has the most rights).
DetailConfig cdet();
DetailConfig cdetrx();
DetailConfig cdetre(int level);
DetailConfig cdet1(std::string_view form);
DetailConfig cdetfc();
DetailConfig cdetcc();
DetailConfig cdettia();
DetailConfig frmgrp2(int level);
DetailConfig cdetrp(int level);
DetailConfig prvcheck();
DetailConfig reimp();
// The member of a generator's dtform_class ("cdet_", "cdetrx", "cdetre"); nullopt for a class
// this family does not hold.
std::optional<DetailConfig> detail_config(std::string_view form_class, int level);

// The name the grid of a generated document is listed under: the source's kind, form and
// number, "_" and the day as yyyymmdd ("rxFE15_20270102").
std::string detail_listname(std::string_view fetr, std::string_view fldo, int64_t nrdo,
                            const rt::Date& day);

struct Spinner {
  rt::Decimal start, largest, smallest;
};

struct DetailColumn {
  std::string field;    // as the table names it
  std::string caption;  // lower case
  int width = 50;
  char type = 'C';
  int decimals = 0;
  int integer_digits = 0;
  bool editable = false;
  bool highlighted = false;
  bool gathered = false;
  bool orders = false;          // a header click orders by it
  bool currency_combo = false;  // `valuta`: the currency combo is its control
  std::optional<Spinner> spinner;
  std::string mask;  // the column's input mask now; empty: none
  // The column's looks on each row, as expressions over the work table (SETDFC); empty: none.
  std::string forecolor, bold, italic;
  std::string tooltip;
};

// The rows of a generator's rule by its key, as a condition over the work table ("" when the
// rule has no rows or does not exist).
using RuleRows = std::function<std::string(std::string_view key)>;

class DetailFamily {
 public:
  // LOAD, with AC and IDIM for every column.
  DetailFamily(DetailConfig config, const std::vector<rt::FieldInfo>& fields);

  const DetailConfig& config() const { return config_; }
  const std::vector<DetailColumn>& columns() const { return columns_; }
  DetailColumn* column(std::string_view caption);
  // dim: the mask of each caption with decimals, in column order.
  const std::vector<std::pair<std::string, std::string>>& dim() const { return dim_; }
  const std::string& dim_list() const { return dim_list_; }

  // The masks of the first activation (READWH step 5).
  rt::Status activate(rt::WorkArea& w);
  rt::Status z_calc(rt::WorkArea& w);
  void z_set_all(bool all = false);
  // A value now in a masked column (a spinner's step) uses more decimals than the mask shows:
  // the mask takes them, so the cell never shows it rounded. True when the mask changed.
  bool widen(std::string_view caption, const rt::Decimal& v);

  static Rgb row_colour(bool deleted);
  // H_TOOLTIPS: `cant` tells how its spinner is switched.
  void h_tooltips();
  // SETDFC: deleted rows grey on every column, then the member's colour rules (CDETRX and
  // CDETRE; a later rule wins over an earlier one on the same row).
  void setdfc(const RuleRows& rule_rows);

 private:
  std::string* dim_of(std::string_view caption);

  DetailConfig config_;
  std::vector<DetailColumn> columns_;
  std::vector<std::pair<std::string, std::string>> dim_;
  std::string dim_list_;
};

// The family's list rule.
bool in_list(std::string_view name, std::string_view list);
// Decimals a value uses, trailing zeros dropped.
int decimals_used(const rt::Decimal& v);

inline constexpr Rgb kDeletedRow{122, 122, 122};
inline constexpr Rgb kOrange{222, 111, 0};
inline constexpr Rgb kBlue{0, 44, 144};
inline constexpr std::string_view kSpinnerTip = "SHIFT+SUS(JOS): spinner on/off";

}  // namespace flows
