// stock::MonthlyTotals: the monthly totals ("Total tranzactii pe luna"): month by month and
// storage place by storage place, the management value of what came in and went out, with
// the partner of the transfers, hand-overs, internal receipts and consumptions, the running
// stock value of the place (soldlp) and of the firm (sold) after every row.
//
// The movements come from one grouped statement per line table (a row per day, kind, place
// and partner), folded here into months; the present stock value of each place from the
// built-in summary calcstoc. The balances are walked backwards from the present value, so
// the balance of a month's last row is the stock value at that month's end.
//
// Places are told apart by type and code; their display name is only shown. The rows go to
// the session's cursor `total`, in the report's order (month, place name, type, code).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/messages/messages.h"
#include "stockreports/stock_balance/balance_reads.h"

namespace stock {

namespace monthly_text {
inline constexpr const char* kTitle = "Total tranzactii pe luna";
inline constexpr const char* kWait = kReportWait;
inline constexpr const char* kNoData = kReportNoData;
inline constexpr const char* kGather = "Centralizare rulaje..";
inline constexpr const char* kCursor = "total";
}  // namespace monthly_text

// The amount columns of a row; a line kind adds into one of them.
enum class MonthColumn { re, rer, ti, trit, tsit, va, to, co, tso, tsot };
inline constexpr int kMonthColumns = 10;
inline constexpr const char* kMonthColumnNames[kMonthColumns] = {"re", "rer", "ti", "trit", "tsit",
                                                                 "va", "to",  "co", "tso",  "tsot"};

// The summary a kind belongs to (its row's partner comes from the header by it) and the
// column it adds into; nullopt for a kind the totals do not list (removed lines, orders,
// customer returns, "tp").
enum class MonthSource { moves, ti, to, tso, tro, co, filler };
struct MonthPlacement {
  MonthSource source;
  MonthColumn column;
};
std::optional<MonthPlacement> month_placement(std::string_view kind);

// luna: the month key "YYYYMM" of a date.
std::string month_key(rt::Date d);
rt::Date month_first(rt::Date d);
rt::Date month_last(rt::Date d);

// The names a place or a partner is shown by.
struct MonthNames {
  std::map<int64_t, std::string> own, lopae, fur, fur_dcod, cli, cli_dcod, scoco;
  // A place by its type: own places and suppliers in capitals, places held by clients and
  // suppliers' places in custody in small letters; "[" + type + code + "]" otherwise.
  std::string place(std::string_view tl, int64_t lp) const;
  // The partner of a row of `source` (td and the partner's code from the header).
  std::string partner(MonthSource source, std::string_view td, int64_t code) const;
};

struct MonthRow {
  std::string luna, tl;
  int64_t lp = 0;
  std::string lopa, fetr, extern_;
  MonthSource source = MonthSource::filler;
  std::string td;  // the partner's type and code (not for moves and filler rows)
  int64_t partner = 0;
  std::array<rt::Decimal, kMonthColumns> amount{};
  rt::Decimal sold{0}, ru{0}, soldlp{0}, rulp{0};
  bool has_place_balance = false;  // its place has a present stock value

  const rt::Decimal& at(MonthColumn c) const { return amount[static_cast<int>(c)]; }
  // The movement for the firm (transfers between own places cancel out) and for the place.
  rt::Decimal firm_movement() const;
  rt::Decimal place_movement() const;
};

class MonthlyTotals {
 public:
  // ik: program variant "ik" (its own layout).
  MonthlyTotals(BalanceSource source, bool ik, lib::Messages& messages);

  // IENV: false when the firm has no document (told) or a read failed (error()).
  bool start();
  const std::optional<rt::Error>& error() const { return error_; }

  // Every row of `total`, in the report's order.
  const std::vector<MonthRow>& rows() const { return rows_; }
  // The firm's present stock value.
  const rt::Decimal& soldf() const { return soldf_; }

  // The period: each date moved to the first / last day of its month.
  rt::Date dat1, dat2;
  void set_dat1(rt::Date d) { dat1 = month_first(d); }
  void set_dat2(rt::Date d) { dat2 = month_last(d); }
  // "global": every month; off, the months of dat1 to dat2.
  bool global = false;

  std::string repof() const { return ik_ ? "totallp" : "totallp1"; }
  // The report's scope, empty for every month.
  std::string range() const;
  std::vector<MonthRow> printed() const;

 private:
  bool fail(rt::Error e);
  rt::Status write_cursor();

  BalanceSource src_;
  bool ik_;
  lib::Messages& messages_;
  std::optional<rt::Error> error_;
  std::vector<MonthRow> rows_;
  rt::Decimal soldf_{0};
};

}  // namespace stock
