// The linked values of one proposed line of a supplier document in currency, as its detail
// window edits them: typing one value recomputes its neighbours, and each of those runs its own
// recomputation in turn, but a recomputation already running higher up in the same chain does
// not run again (the value assigned to it from below is only stored). So one typed value
// updates every neighbour exactly once and the chain always ends.
//
// Chains (the rate is the row's currency's, 1 when empty):
//   cpalet  -> cantit := CANTIT1 (only while the quantity follows the pallets)
//   cantit  -> cpalet := CPALET1
//   pftva   -> pretlei := PRETLEI1 (form OC only)
//   pretlei -> pftva := PFTVA1, then adaos := ADAOS1
//   prva    -> pretlei := PRETLEI2
//   adaos   -> pretlei := PRETLEI2
//   valuta  -> pftva := PFTVA1(pretlei, the new rate) (form OC only): the price in lei stays
// In the form OC the four prices thus keep lei = currency x rate and lei = sale price x
// (1 - margin / 100) up to their roundings.
#pragma once

#include <functional>
#include <string>

#include "runtime/value/decimal.h"

namespace flows::of2f {

enum class Linked { Pftva, Cantit, Cpalet, Pretlei, Prva, Adaos };

// The values of a row that the chains read and write.
struct LinkedRow {
  rt::Decimal pftva = {}, cantit = {}, cpalet = {}, pretlei = {}, prva = {}, adaos = {};
  rt::Decimal palet = {};   // pallet size; 0: the quantity is free on this row
  std::string valuta = {};  // the row's currency (form OC)
};

class RowChains {
 public:
  // oc: the form OC, whose prices are linked; rate: the rate of a currency code.
  RowChains(bool oc, std::function<rt::Decimal(const std::string&)> rate)
      : oc_(oc), rate_(std::move(rate)) {}

  // false: the quantity follows the pallets; true: free quantity.
  bool cant_free = false;

  // A value typed into a cell of `row` (the cell check): it is stored and its chain runs, except
  // for pallets typed on a row without a pallet size, which are only stored.
  void typed(LinkedRow& row, Linked what, const rt::Decimal& value);
  // A value assigned to `row`: it is stored, then its chain runs unless it is running already.
  void assign(LinkedRow& row, Linked what, const rt::Decimal& value);
  // A new currency chosen on `row` (the combo's valid).
  void change_currency(LinkedRow& row, const std::string& code);

 private:
  rt::Decimal row_rate(const LinkedRow& row) const;
  void follow(LinkedRow& row, Linked what);

  bool oc_;
  std::function<rt::Decimal(const std::string&)> rate_;
  bool running_[6] = {};
};

}  // namespace flows::of2f
