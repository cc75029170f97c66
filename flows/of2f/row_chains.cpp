/*
 * Stores an edited value in a row and recomputes the values linked to it. typed() and
 * change_currency() lead into assign(), which stores through slot() and hands on to follow(), and
 * follow() calls assign() again for the neighbours. The recursion ends on the marks in running_,
 * which belong to the object and not to the row, so one object runs one chain at a time.
 */
#include "flows/of2f/row_chains.h"

#include "flows/of2f/prices.h"

namespace flows::of2f {

using rt::Decimal;

namespace {

Decimal& slot(LinkedRow& row, Linked what) {
  switch (what) {
    case Linked::Pftva:
      return row.pftva;
    case Linked::Cantit:
      return row.cantit;
    case Linked::Cpalet:
      return row.cpalet;
    case Linked::Pretlei:
      return row.pretlei;
    case Linked::Prva:
      return row.prva;
    case Linked::Adaos:
      return row.adaos;
  }
  return row.pftva;
}

// Holds a chain's mark while it runs, and takes it off on every way out.
class Running {
 public:
  explicit Running(bool& mark) : mark_(mark) { mark_ = true; }
  ~Running() { mark_ = false; }
  Running(const Running&) = delete;
  Running& operator=(const Running&) = delete;

 private:
  bool& mark_;
};

}  // namespace

Decimal RowChains::row_rate(const LinkedRow& row) const {
  return usable_rate(rate_ ? rate_(row.valuta) : Decimal(1));
}

void RowChains::typed(LinkedRow& row, Linked what, const Decimal& value) {
  if (what == Linked::Cpalet && row.palet.is_zero()) {
    row.cpalet = value;
    return;
  }
  assign(row, what, value);
}

void RowChains::assign(LinkedRow& row, Linked what, const Decimal& value) {
  slot(row, what) = value;
  // The enum's value indexes running_, so the array needs one element per enumerator.
  bool& mark = running_[static_cast<int>(what)];
  // A typed pretlei sets pftva, and in the form OC pftva sets pretlei again: that second value is
  // stored above, then the chain turns back here.
  if (mark) return;
  Running running(mark);
  follow(row, what);
}

void RowChains::follow(LinkedRow& row, Linked what) {
  switch (what) {
    case Linked::Cpalet:
      if (!cant_free) assign(row, Linked::Cantit, CANTIT1(row.cpalet, row.palet, row.cantit));
      return;
    case Linked::Cantit:
      assign(row, Linked::Cpalet, CPALET1(row.cantit, row.palet, row.cpalet));
      return;
    case Linked::Pftva:
      if (oc_) assign(row, Linked::Pretlei, PRETLEI1(row.pftva, row_rate(row)));
      return;
    case Linked::Pretlei:
      assign(row, Linked::Pftva, PFTVA1(row.pretlei, row_rate(row)));
      assign(row, Linked::Adaos, ADAOS1(row.pretlei, row.prva));
      return;
    case Linked::Prva:
    case Linked::Adaos:
      assign(row, Linked::Pretlei, PRETLEI2(row.prva, row.adaos));
      return;
  }
}

void RowChains::change_currency(LinkedRow& row, const std::string& code) {
  row.valuta = code;
  if (!oc_) return;
  // row.valuta already holds the new code here, so row_rate looks up the new currency.
  assign(row, Linked::Pftva, PFTVA1(row.pretlei, row_rate(row)));
}

}  // namespace flows::of2f
