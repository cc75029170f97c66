// Key macros and VAT rates: the installation tables that drive the compound keys and the
// allowed VAT rates, read once per session.
//
// gprog rows (makro "&k", expr "fetr+fldo+STR(nrdo,7)") become variables named after the
// row without its "&", holding the trimmed expression, plus the derived macros of the
// payment and source documents (tk_pl, tmk_pl, tnk_pl, tk_, tmk_, tnk_, tkpl_, tmkpl_,
// tnkpl_). With the firm's lot switch known, the stock-key rows &k and &mk are first brought
// in line with it (+lot / +m.lot added or removed) and written back, so the station copy
// matches the firm. "lot" counts only as a whole name, so a field such as lotnr is not
// taken for the lot.
//
// tvaini rows (nume, valoare) set the rate variables (ktva, ntva, ntva1, ktva0, ntva0,
// ktva3, all 0 before) and give atva (distinct rates ascending) and atva1 (the same as
// two-character texts, right-aligned).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/base/error.h"
#include "runtime/session/session.h"
#include "runtime/value/decimal.h"

namespace shell {

struct MacroRow {
  std::string makro;  // with its leading "&"
  std::string expr;
};

struct KeyMacros {
  std::vector<std::pair<std::string, std::string>> vars;  // name -> expression, in order
  // The expression of a macro, empty when there is none.
  std::string get(std::string_view name) const;
};

// Whether an expression names the field lot (or m.lot) as a whole name.
bool mentions_lot(std::string_view expr);

// The expression of a &k / &mk row brought in line with the lot switch; others unchanged.
std::string lot_adjusted(std::string_view makro, std::string expr, bool islot);

// Adjusts `rows` in place (when `islot` is known) and gives the variables.
KeyMacros build_key_macros(std::vector<MacroRow>& rows, std::optional<bool> islot);

// The folder whose gprog the session reads: the firm folder when the current folder is the
// firm folder, else the parent of the current folder (the station copy).
std::string gprog_folder(const std::string& current, const std::string& ppath);

// gprogt: reads the open gprog, or opens `gprog_path` and closes it again; writes the lot
// adjustment back into the table; restores the selected work area.
rt::Result<KeyMacros> gprogt(rt::Session& session, const std::string& gprog_path,
                             std::optional<bool> islot);

struct VatRates {
  std::vector<std::pair<std::string, rt::Decimal>> vars;  // rate variables by name
  std::vector<rt::Decimal> atva;
  std::vector<std::string> atva1;
  rt::Decimal get(std::string_view name) const;
};

VatRates vat_rates(const std::vector<std::pair<std::string, rt::Decimal>>& rows);

// tvaini('read'): the open tvaini, or `tvaini_path` opened and closed again.
rt::Result<VatRates> tvaini_read(rt::Session& session, const std::string& tvaini_path);

}  // namespace shell
