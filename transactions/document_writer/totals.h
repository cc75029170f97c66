// trans::Totals: the totals of the document in entry from its saved lines (calcvt/CALCVT),
// and the small counts the invoicing and the header pages ask of the engine.
//
// Each line's value and VAT are rounded to 2 decimals, half away from zero, before they are
// summed: the value is quantity x price after the line discount `redu`; on a form whose prices
// include VAT (the forms of a_doctvm, "cod" + range type) that value holds the VAT, which is
// value x rate / (100 + rate), else the VAT is value x rate / 100. The header's discount `disc`
// then lowers the two sums (each rounded again): `vtftva` (without VAT) and `vttva` (VAT);
// `vtfac` (also read as `v_fac`) is their sum. `vtbco` is the value at cost, sum of
// cost x quantity rounded per line; `admediu` = round((vtftva - cost) / cost x 100, 2), 0 when
// the cost is 0. The sale kinds (va, vr, to, cc, cf) are valued at the sale price `prva`, the
// others at the unit cost `prun`, the order lines of ctran (cc, cf, ac) at `prva`; an external
// receipt `rx` is its currency price `pret` times the quantity, with no VAT. Money is exact;
// nothing is computed in binary floating point.
//
// The lines are read from the line table of the kind (tran; ctran for orders, ftran for fc,
// tran_rx for rx), locally by the document key through the line tag (a transfer's issuing
// halves only), on the server by one bound SELECT.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/base/error.h"
#include "runtime/session/session.h"
#include "runtime/value/decimal.h"
#include "transactions/document/document_state.h"
#include "transactions/line_writer/line_writer.h"

namespace trans {

// What one saved line gives the totals.
struct TotalLine {
  rt::Decimal cant, price, redu, tva, prun;
};

struct DocumentTotals {
  rt::Decimal vtftva, vttva, vtfac, vtbco, admediu;
};

// The totals of `lines`, with VAT in the price when `vat_included`, after the header discount.
DocumentTotals sum_lines(const std::vector<TotalLine>& lines, bool vat_included,
                         const rt::Decimal& disc);

struct TotalsSettings {
  std::vector<std::string> doctvm = {};  // a_doctvm: form + range type of the forms with VAT
  std::string line_tag = "ffn";
  std::string variant = {};  // the program variant
  // EFNRPO of the invoicing: printed lines of the document on form fd, print type td.
  std::function<int(std::string_view fd, std::string_view td, bool addmem)> efnrpo = {};
};

// The green-tax summary of the document (filled by the invoicing).
class GreenTax {
 public:
  virtual ~GreenTax() = default;
  virtual bool summary_open() const { return false; }
  // The user confirms the green-tax lines of the document and they are inserted.
  virtual bool confirm_and_insert() { return false; }
};

class Totals {
 public:
  Totals(rt::Session& session, State& state, TotalsSettings settings = {});
  void set_server(ServerLink* server) { server_ = server; }
  TotalsSettings& settings() { return settings_; }

  // The lines of the state's document as the totals read them.
  rt::Result<std::vector<TotalLine>> lines();
  // calcvt: the state's totals recomputed.
  rt::Status calcvt();
  bool vat_included() const;

  // EFNRPO: 0 on the server or without the invoicing's count.
  int EFNRPO(std::string_view fd, std::string_view td, bool addmem) const;
  // nrbonuri: the receipt-count box applies (variant "a", kind va, forms "MN" and "RF").
  bool nrbonuri() const;
  // punetaxa: on the server with the summary open, the confirmed lines inserted; locally
  // whether the summary is open.
  bool punetaxa(GreenTax& tax) const;

 private:
  rt::Result<std::vector<TotalLine>> local_lines(const std::string& alias);
  rt::Result<std::vector<TotalLine>> server_lines(const std::string& table);

  rt::Session& session_;
  State& state_;
  TotalsSettings settings_;
  ServerLink* server_ = nullptr;
};

// The header's fields that follow from the lines: calcvt's totals (where the header keeps
// them) and the sum paid, which a receipt or card payment takes from them.
std::vector<std::string> totals_fields();

}  // namespace trans
