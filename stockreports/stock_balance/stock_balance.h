// stock::StockBalance: the stock balance ("Balanta stocurilor") of a period: per stock row
// its stock at the start of the period, its entries and exits in it and its stock, counted
// by the sign rudoc of each line kind.
//
// Three modes share one computation:
//   det   one row per stock row that has a line in the period, with its present stock
//   tot   one row per article, the price weighted by the present stock (the plain mean of the
//         rows' prices when the present stock sums to 0)
//   glob  one row per article name and catalogue code over every stock row, with the stock
//         at the end of the period, the values at the management price and the options
//         "fara stocul nemiscat" and "fara stocul zero"
//
// The summaries run on the engine of the firm's tables (BalanceReads); the balance keeps
// their results per stock key, so a change of place, group or option only filters and totals
// them again (secq), a new end date recomputes the movements and a new start date the
// initial stock and the movements (the recompute flags runmq1 and runmq2).
//
// The report's rows go to the cursor `balsto` of the session, which the report layouts
// print; each session has its own, so balances run at the same time do not meet.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "lib/messages/messages.h"
#include "stockreports/stock_balance/balance_reads.h"

namespace stock {

enum class BalanceMode { det, tot, glob };

// The texts of the balance.
namespace balance_text {
inline constexpr const char* kTitle = " Balanta stocurilor ";
inline constexpr const char* kWait = kReportWait;
inline constexpr const char* kNoData = kReportNoData;
inline constexpr const char* kUndefinedKinds =
    "Documente cu felul tranzactiei nedefinite,  ESC pt continuare";
inline constexpr const char* kWrongStock = "Pozitii cu stocul eronat, porniti verificare stoc.";
inline constexpr const char* kStartBefore = "Introduceti data mai mare ca ";
inline constexpr const char* kCheckingKinds = "Verificare tranzactii gresite..";
inline constexpr const char* kInitialStock = "Calcul stoc initial..";
inline constexpr const char* kMovements = "Calcul rulaje..";
inline constexpr const char* kJoin = "Centralizare date..";
inline constexpr const char* kTotals = "Totalizare..";
inline constexpr const char* kTotalsFilter = "Totalizare,filtrare..";
inline constexpr const char* kCheckingStock = "Verificare stoc..";
inline constexpr const char* kCursor = "balsto";
}  // namespace balance_text

// A row of balsto_: a stock row with its balance.
struct BalanceRow {
  StockKey key;
  std::string dema, cath, unma;
  int64_t grup = 0;
  rt::Decimal kstoc{0}, intr{0}, iesi{0}, stoc{0};
};

// A row of the global balance.
struct GlobalRow {
  int ncrt = 0;
  std::string dema, cath, unma;
  rt::Decimal kstoc{0}, intr{0}, iesi{0}, sstoc{0};
  rt::Decimal vks{0}, vin{0}, vie{0}, vst{0};
  rt::Decimal sprun{0};
  int cprun = 0;
  rt::Decimal prun{0};
};

// A row of the totalised balance.
struct ArticleRow {
  int64_t artnr = 0;
  std::string dema, cath, unma;
  rt::Decimal kstoc{0}, intr{0}, iesi{0}, stoc{0}, prun{0};
};

// A place offered in the dialog (lopak).
struct BalancePlace {
  std::string tl;
  int64_t lp = 0;
  std::string lopa;  // its display name
};

// A line of a kind that counts as neither entry nor exit (fetrerr).
using UndefinedLine = KindLine;

// Names of the storage places: own places (lopa), clients and suppliers by dealer code.
struct PlaceNames {
  std::map<int64_t, std::string> own, clients, suppliers;
  // lopa(): the name of a place, "[" + type + code + "]" when it is not found.
  std::string name(std::string_view tl, int64_t lp) const;
};

// ltip(): "[CUSTO]" for a supplier's place, "[TERTI]" for a client's, nothing for an own one.
std::string ltip(std::string_view tl);

// shtot(n, l, d): with the report's counter above 1, n in l positions with d decimals, its
// blanks taken off and one put in front, right-aligned in l positions; else l blanks.
std::string shtot(const rt::Decimal& n, int l, int d, const rt::Decimal& cnt);

class StockBalance {
 public:
  StockBalance(BalanceSource source, BalanceMode mode, lib::Messages& messages);

  // ienv and the first computation (whole span, all places, all groups): false when the firm
  // has no document (told) or a read failed (the error in error()).
  bool start();
  const std::optional<rt::Error>& error() const { return error_; }

  // The lines of kinds with sign 0 (not vr), and the rows failing the stock check, found by
  // start(); the window browses them.
  const std::vector<UndefinedLine>& undefined_lines() const { return fetrerr_; }
  const std::vector<BalanceRow>& stock_errors() const { return stocerr_; }

  // The period.
  rt::Date dat1, dat2, per1, per2;
  // Place and group chosen; totl / totg: all places, all groups.
  BalancePlace place;
  std::string grupa;
  int64_t grup = 0;
  bool totl = true, totg = true;
  // The options of the global balance.
  bool bstg_fnumi = false;  // "fara stocul nemiscat"
  bool bstg_fstz = false;   // "fara stocul zero"
  bool runmq1 = true, runmq2 = true;
  int cant_dec = 3;

  // The global balance's options in its option file bstg of the firm folder `ppath`
  // (wbstg.mem in the windowed program): restored at the start when the file exists, saved
  // when the dialog closes.
  rt::Status restore_options(const std::string& ppath);
  rt::Status save_options(const std::string& ppath) const;

  // dat1v: a start date before the first document is refused with the message; a changed
  // start date marks both summaries.
  bool set_dat1(rt::Date d, const rt::Settings& settings);
  // dat2v: a changed end date marks the movements.
  void set_dat2(rt::Date d);

  // mainq: the marked summaries and the join.
  bool mainq();
  // secq: the report's rows from balsto_, filtered by place and group, into the cursor.
  bool secq();
  // "OK": mainq and secq.
  bool refresh() { return mainq() && secq(); }

  BalanceMode mode() const { return mode_; }
  std::string repof() const;
  // fltval(): the filter's caption for the report.
  std::string fltval() const;

  const std::vector<BalanceRow>& joined() const { return balsto_; }
  const std::vector<BalanceRow>& detail() const { return detail_; }
  const std::vector<ArticleRow>& articles() const { return articles_; }
  const std::vector<GlobalRow>& globals() const { return globals_; }
  const std::vector<BalancePlace>& places() const { return lopak_; }
  const std::vector<std::pair<int64_t, std::string>>& groups() const { return grdic_; }
  const PlaceNames& place_names() const { return names_; }
  // How many times the summaries ran (initial stock, movements): a test reads them.
  int initial_runs() const { return initial_runs_; }
  int movement_runs() const { return movement_runs_; }

 private:
  bool fail(rt::Error e);
  bool check_kinds();
  bool okstoc();
  rt::Status write_cursor();

  BalanceSource src_;
  BalanceMode mode_;
  lib::Messages& messages_;
  std::optional<rt::Error> error_;
  std::vector<StockRow> stoc_;
  std::map<StockKey, rt::Decimal> ks_;
  struct Move {
    rt::Decimal intr{0}, iesi{0};
  };
  std::map<StockKey, Move> ru_;
  std::vector<BalanceRow> balsto_, detail_, stocerr_;
  std::vector<ArticleRow> articles_;
  std::vector<GlobalRow> globals_;
  std::vector<UndefinedLine> fetrerr_;
  std::vector<BalancePlace> lopak_;
  std::vector<std::pair<int64_t, std::string>> grdic_;
  PlaceNames names_;
  int initial_runs_ = 0, movement_runs_ = 0;
};

}  // namespace stock
