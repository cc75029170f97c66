// grid::CmbValuta (`CMB_VALUTA`): the currency combo of document lines and result grids. It
// lists the currency table in two columns (`valuta`: the code `vta`, its rate `curs`), takes
// three capitals as input ("!!!": what is typed is upper-cased and cut to three characters)
// and, as every grid combo, runs its valid in the host module `hostproc`: the setting "v"
// (the default) names the field's routine with "v" after it (`valutav` for `tran.valuta`).
// vcurs() answers the rate of the chosen currency, 0 when none is chosen or the code is not
// in the list.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/base/error.h"
#include "runtime/session/session.h"
#include "runtime/value/decimal.h"
#include "ui/base/controls/cmb.h"

namespace grid {

// One row of the currency table.
struct ValutaRow {
  std::string vta;  // the code, trimmed
  rt::Decimal curs;
};

// The rows of the currency table open as `alias`, in its current order; the table's record
// pointer is put back. An error naming the alias when it is not open or lacks vta or curs.
rt::Result<std::vector<ValutaRow>> valuta_rows(rt::Session& session,
                                               std::string_view alias = "valuta");

// The "!!!" input format: upper case, at most three characters.
std::string valuta_format(std::string_view typed);

// What the drop-down list shows of a row: the code and, after it, the rate.
std::string valuta_item_text(const ValutaRow& row);

// The rate of `code` (compared trimmed, in any case) among `rows`; 0 when it is not there.
rt::Decimal valuta_rate(const std::vector<ValutaRow>& rows, std::string_view code);

class CmbValuta : public ui::Cmb1 {
 public:
  explicit CmbValuta(QWidget* parent = nullptr);

  // Fills the list from the currency table (see valuta_rows); the list stays as it was when
  // that fails.
  rt::Status load(rt::Session& session, std::string_view alias = "valuta");
  // Fills the list from rows read before (a cell's combo takes its column's).
  void set_rows(std::vector<ValutaRow> rows);
  const std::vector<ValutaRow>& rows() const { return rows_; }
  // The rate of the chosen currency; 0 when none is chosen.
  rt::Decimal vcurs() const;

 private:
  std::vector<ValutaRow> rows_;
};

}  // namespace grid
