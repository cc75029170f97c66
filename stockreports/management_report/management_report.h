// stock::ManagementReport: the management report ("Raport de gestiune"): the stock documents
// of the firm day by day, each with its value at the management price (vgest), the sale
// value with VAT of an exit (vvctva) and the stock value after it (soldlp), from the value of
// the initial stock to that of the present stock, per storage place (rapgest) or for the whole
// firm (rapgestg).
//
// Everything is computed once, when the report starts, over the whole span of the documents:
// the dialog's period only limits the rows printed (range()) and its place only picks the
// place's rows, so a shorter period shows the same running values on fewer rows.
//
// The sums run on the engine of the firm's tables (BalanceReads: one grouped statement per
// line table); the running values are walked here. A place whose running value ends more than
// 0.5 from its present stock value is told twice (the difference, then the repair to run) and
// the report is still produced.
//
// The rows go to the cursor `totaldoc` of the session, in the report's order (date, then the
// documents of sign 0, the entries, the exits), each with its day's opening value soldprec.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "lib/messages/messages.h"
#include "stockreports/stock_balance/balance_reads.h"
#include "stockreports/stock_balance/stock_balance.h"

namespace stock {

namespace report_text {
inline constexpr const char* kTitle = " Raport de gestiune ";
inline constexpr const char* kWait = kReportWait;
inline constexpr const char* kNoData = kReportNoData;
inline constexpr const char* kNoTurnover =
    "Documente care nu afecteaza rulajul,  ESC pt continuare";
inline constexpr const char* kDifferenceAt = " diferenta la gestiunea [";
inline constexpr const char* kDifferenceAtV = " diferenta (v) la gestiunea [";
inline constexpr const char* kDifference = " diferenta ";
inline constexpr const char* kDifferenceV = " diferenta (v)";
inline constexpr const char* kRepair = "Pt rezolvarea erorilor porniti \"Verificare stoc\"";
inline constexpr const char* kCursor = "totaldoc";
inline constexpr const char* kPlaces = "lpk";
inline constexpr const char* kPlaceCaption = "Loc_pastrare";
}  // namespace report_text

// do_qpr(name): one built-in summary into the session's cursor of its table, replacing it:
//   calcper   calcper: one row, dat1 / dat2 the first and last document date (none without one)
//   calcstoc  calcstoc: per storage place of stoc, stoc = sum of prun * stoc, to 2 decimals
//   calkstoc  calkstoc: the same from the initial stock kstoc
//   calcstia  calcstoc, with stocv = sum of prvp * stoc as well
//   calkstia  calkstoc, with stocv as well
// Any other name computes nothing and gives false. The status line shows the name and "..".
rt::Result<bool> do_qpr(BalanceSource& src, std::string_view name, lib::Messages& messages);

// vvctva of a document's lines: the sale value with VAT of an exit (sign -1), prva * cant
// plus the VAT unless the form keeps its prices with VAT; 0 for entries and sign 0.
rt::Decimal vvctva(int sign, const rt::Decimal& prva_cant, const rt::Decimal& prva_cant_tva,
                   bool prices_with_vat);

// The partners that name a document's counterpart.
struct Counterparts {
  std::map<int64_t, std::string> scoco, cli, tdcli, lopa, lopae, fur;
};
// extern(): the counterpart's name of a row, cut to 24 characters; empty when not found.
std::string extern_name(std::string_view fetr, std::string_view td, int64_t dest, int64_t surs,
                        const Counterparts& c);

// A row of totaldoc.
struct TotalDoc {
  rt::Date data;
  std::string fetr, fldo;
  int64_t nrdo = 0;
  std::string td;
  int64_t dest = 0, surs = 0;
  std::string extern_;
  rt::Decimal vvctva{0}, vgest{0}, vgestv{0};
  int rudoc = 0;
  rt::Decimal soldlp{0}, soldlpv{0};
  std::string tl;
  int64_t lp = 0;
  rt::Decimal soldprec{0}, soldprecv{0};  // the day's opening value (the soldlp table)
};

class ManagementReport {
 public:
  // global: rapgestg (one running value for the firm); a_doctvm: the forms whose prices
  // include VAT (form + price kind).
  ManagementReport(BalanceSource source, bool global, std::vector<std::string> a_doctvm,
                   lib::Messages& messages);

  // ienv: false when the firm has no document (told) or a read failed (error()).
  bool start();
  const std::optional<rt::Error>& error() const { return error_; }

  // Rows of kinds with sign 0 in lower case (fetrerr), for the browse.
  const std::vector<TotalDoc>& undefined_rows() const { return fetrerr_; }
  // Every row, in the report's order.
  const std::vector<TotalDoc>& rows() const { return rows_; }
  // The places offered (lpk: own places first), also as the session's cursor lpk (tl, lp,
  // lopa) that the place lookup shows; the place chosen.
  const std::vector<BalancePlace>& places() const { return lpk_; }
  BalancePlace place;
  rt::Date dat1, dat2;
  bool global() const { return global_; }
  std::string repof() const { return src_.shape.ia ? "rapgstia" : "rapgest"; }
  // The report's scope: the period, and in rapgest the chosen place.
  std::string range() const;
  // The rows the report prints: those of range().
  std::vector<TotalDoc> printed() const;
  // kbri: the first place whose name, in capitals, begins with `typed` in capitals.
  std::optional<BalancePlace> place_starting(std::string_view typed) const;

 private:
  bool fail(rt::Error e);
  void fillsold(const std::vector<PlaceValue>& now, const std::vector<PlaceValue>& initial);
  rt::Status write_cursor();

  BalanceSource src_;
  bool global_;
  std::vector<std::string> a_doctvm_;
  lib::Messages& messages_;
  std::optional<rt::Error> error_;
  std::vector<TotalDoc> rows_, fetrerr_;
  std::vector<BalancePlace> lpk_;
};

}  // namespace stock
