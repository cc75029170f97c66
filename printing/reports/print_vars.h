// printing::PrintVars (`vars`) and the line values of a document print.
//
// The line values (LineFunctions) read one document line: quantity `cant`, cost `prun`, sale
// price `prva`, line discount `redu`, VAT rates `tva` and `tvai` (the rate of a receipt line
// "re"), location type `tl`; `tvam` says the document's prices include VAT. None rounds:
//   GTVA  = tvai for a line of kind "re", else tva
//   PRVAR = 0 when tvam, else prva * (1 - redu/100)      net unit price
//   FTVA  = PRVAR * cant                                   value without VAT
//   FTVAG = prun * cant                                    cost value
//   VTVAG = FTVAG * GTVA/100                               VAT of the cost value
//   CCOR  = VTVAG when tl is "fc" and not tvam, else 0     VAT correction
//   VTVA  = FTVA * GTVA/100 - CCOR                         VAT of the line
//   CTVA  = FTVA * (1 + GTVA/100) - CCOR                   value with VAT
//
// The report totals are defined once, in totals_table(): each is the sum over the printed
// lines of one line value, with the document discount `disc` taken as a part where the
// total is a discount part, and for ct0/ctk/ctk3 only the lines of their VAT rates. Per VAT
// rate the values without VAT, the VAT and the values with VAT are kept as well (per_rate).
// A report calls vars() once per line (from a report variable or a field that prints
// nothing); the totals then read as names of the report's scope.
//
// PrintVars is a resolver: the totals and the line functions (FTVA(), VTVA(), CTVA(),
// PRVAR(), GTVA(), FTVAG(), VTVAG(), CCOR(), and vars()) answer there, reading the line
// fields of the current row through the expression's resolver; every other name goes to the
// outer resolver.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/base/error.h"
#include "runtime/expr/resolver.h"
#include "runtime/value/decimal.h"

namespace printing {

struct LineValues {
  std::string fetr, tl;
  rt::Decimal cant, prun, prva, redu, tva, tvai;
};

struct LineFunctions {
  static rt::Decimal GTVA(const LineValues& l);
  static rt::Decimal PRVAR(const LineValues& l, bool tvam);
  static rt::Decimal FTVA(const LineValues& l, bool tvam);
  static rt::Decimal FTVAG(const LineValues& l);
  static rt::Decimal VTVAG(const LineValues& l);
  static rt::Decimal CCOR(const LineValues& l, bool tvam);
  static rt::Decimal VTVA(const LineValues& l, bool tvam);
  static rt::Decimal CTVA(const LineValues& l, bool tvam);
};

// Which lines a total takes, by their VAT rate.
enum class RateFilter { All, Zero, Standard, Other };

struct TotalDef {
  const char* name;
  const char* meaning;
  // The line's part of the total, from its values and the document discount.
  rt::Decimal (*part)(const LineValues& l, bool tvam, const rt::Decimal& disc);
  RateFilter rates;
};

// sftve, svtve, sctve, sdftve, sdvtve, sftv1, prft, prct, ftv, vtv, ct0, ctk, ctk3.
const std::vector<TotalDef>& totals_table();

struct RateTotals {
  rt::Decimal ftva, vtva, ctva;
};

class PrintVars : public rt::Resolver {
 public:
  struct Settings {
    rt::Decimal disc;           // the document discount, percent
    bool tvam = false;          // the document's prices include VAT
    rt::Decimal standard_rate;  // the VAT rate of ctk
  };
  explicit PrintVars(Settings settings, rt::Resolver* outer = nullptr);

  // Adds one line to every total; reset() sets them all to 0.
  void vars(const LineValues& line);
  void reset();

  rt::Decimal total(std::string_view name) const;
  const std::map<rt::Decimal, RateTotals>& per_rate() const { return rates_; }

  rt::Result<rt::Slot> bind(const rt::NameRef& ref) override;
  rt::Result<rt::Value> value(rt::Slot slot) override;
  bool is_array(std::string_view name) override;
  rt::Result<rt::Value> array_element(std::string_view name, int row, int col) override;
  rt::Array* array(std::string_view name) override;
  rt::Result<rt::Array*> declare_array(std::string_view name) override;
  std::optional<rt::Result<rt::Value>> call(const rt::ExternalCall& call) override;

 private:
  Settings settings_;
  rt::Resolver* outer_;
  std::vector<rt::Decimal> totals_;  // in the order of totals_table()
  std::map<rt::Decimal, RateTotals> rates_;
};

}  // namespace printing
