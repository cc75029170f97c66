// stock::BalanceReads: what the stock balance and the management report ask of the firm's
// tables, each as one statement that the engine in charge runs: the local engine over the
// open tables, or the server through sqcmd. The engine groups and sums; what comes back is a
// row per kind and stock key (or per document and place), never a row per line, so a
// million lines cost the server one pass and the program a few thousand rows.
//
// On the server the transfer lines of `tran` keep the header's two letters ("ts", "tr") and
// their receiving halves are the rows of `tran_tsi`; the reads give them the kinds of the
// local lines ("tso"/"tsi", "tro"/"tri"), so both back ends hand the same rows on.
//
// A statement that fails comes back as an error with the engine's text; nothing is shown.
#pragma once

#include <compare>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/sql/commands/sqcmd.h"
#include "lib/messages/messages.h"
#include "runtime/base/error.h"
#include "runtime/value/date.h"
#include "runtime/value/decimal.h"

namespace stock {

// The fields of the stock key besides artnr, tl, lp and prun.
struct StockKeyShape {
  bool ia = false;     // program variant "ia": the sale price prvp is part of the key
  bool islot = false;  // stock lots: the lot is part of the key
};

struct StockKey {
  int64_t artnr = 0;
  std::string tl;  // storage-place type, trailing blanks cut
  int64_t lp = 0;
  rt::Decimal prun{0};
  rt::Decimal prvp{0};
  std::string lot;  // trailing blanks cut
  auto operator<=>(const StockKey&) const = default;
  bool operator==(const StockKey&) const = default;
};

struct BalanceSource {
  sql::SqcmdEnv& env;
  bool server = false;  // the SQL back end (tran_tsi holds the receiving halves)
  StockKeyShape shape;
};

// calcper: the first and last document date of fisdoc; nullopt when it has no header.
rt::Result<std::optional<std::pair<rt::Date, rt::Date>>> calcper(BalanceSource& src);
// The period a report starts on: calcper with "Asteptati va rog.." shown meanwhile; nullopt,
// with "Nu aveti date!" said, when the firm has no document.
inline constexpr const char* kReportWait = "Asteptati va rog..";
inline constexpr const char* kReportNoData = "Nu aveti date!";
rt::Result<std::optional<std::pair<rt::Date, rt::Date>>> report_period(BalanceSource& src,
                                                                       lib::Messages& messages);

// The quantity of the lines of one kind and stock key, in documents dated d1 to d2.
struct KindMove {
  std::string fetr;
  StockKey key;
  rt::Decimal cant{0};
};
rt::Result<std::vector<KindMove>> kind_moves(BalanceSource& src, rt::Date d1, rt::Date d2);

// A stock row with its article (rows whose article is missing are not read).
struct StockRow {
  StockKey key;
  rt::Decimal stoc{0};
  std::string dema, cath, unma;
  int64_t grup = 0;
};
rt::Result<std::vector<StockRow>> stock_rows(BalanceSource& src);

// The value per storage place of `table` (stoc or kstoc): sum of prun times stoc, and of
// prvp times stoc.
struct PlaceValue {
  std::string tl;
  int64_t lp = 0;
  rt::Decimal value{0}, value_v{0};
};
rt::Result<std::vector<PlaceValue>> place_values(BalanceSource& src, const char* table);

// The decimals of tran.cant, read from the table's structure.
rt::Result<int> cant_decimals(BalanceSource& src);

// A line of any date whose kind the caller picks out (for the check of undefined kinds).
struct KindLine {
  std::string fetr, fldo;
  int64_t nrdo = 0;
};
// The lines of tran whose kind is one of `kinds`, in kind, form and number order.
rt::Result<std::vector<KindLine>> lines_of_kinds(BalanceSource& src,
                                                 const std::vector<std::string>& kinds);
// The distinct line kinds of tran (server kinds as the local lines write them).
rt::Result<std::vector<std::string>> line_kinds(BalanceSource& src);

// One document's lines of one kind at one place, dated d1 to d2, with its header.
struct DocumentMove {
  rt::Date data;
  std::string hfetr;  // the header's kind
  std::string fetr, fldo;
  int64_t nrdo = 0;
  std::string tl;
  int64_t lp = 0;
  std::string td, tipd;
  int64_t dest = 0, surs = 0;
  rt::Decimal prva_cant{0};      // sum of prva * cant
  rt::Decimal prva_cant_tva{0};  // sum of prva * cant * tva
  rt::Decimal vgest{0};          // sum of prun * cant
  rt::Decimal vgestv{0};         // sum of prvp * cant
};
rt::Result<std::vector<DocumentMove>> document_moves(BalanceSource& src, rt::Date d1, rt::Date d2);

// The management value of the lines of one day, header kind, line kind, place and partner
// (the header's td, dest and surs), over every date.
struct DayMove {
  rt::Date data;
  std::string hfetr, fetr, tl;
  int64_t lp = 0;
  std::string td;
  int64_t dest = 0, surs = 0;
  rt::Decimal vgest{0};  // sum of prun * cant
};
rt::Result<std::vector<DayMove>> day_moves(BalanceSource& src);

// The quantity of the lines of one article name, document and line kind (with the
// header's partner and the line's place), over every date; with `lp` only the lines of that
// place code, with `grup` only the articles of that group.
struct NameMove {
  std::string dema;
  rt::Date data;
  std::string hfetr, fetr, fldo;
  int64_t nrdo = 0;
  std::string td;
  int64_t dest = 0, surs = 0;
  std::string tl;
  rt::Decimal cant{0};
};
rt::Result<std::vector<NameMove>> name_moves(BalanceSource& src, std::optional<int64_t> lp,
                                             std::optional<int64_t> grup);
// The quantity of `table` (stoc or kstoc) per article name and place, filtered the same way.
struct NameStock {
  std::string dema, tl;
  rt::Decimal stoc{0};
};
rt::Result<std::vector<NameStock>> name_stocks(BalanceSource& src, const char* table,
                                               std::optional<int64_t> lp,
                                               std::optional<int64_t> grup);

// The distinct (tl, lp) of the lines.
rt::Result<std::vector<std::pair<std::string, int64_t>>> line_places(BalanceSource& src);

// A small code -> name table (`code` and `name` columns of `table`); an empty map when the
// firm has no such table.
rt::Result<std::map<int64_t, std::string>> names_of(BalanceSource& src, const char* table,
                                                    const char* code, const char* name);

// The server's kind of a line as the local lines write it.
std::string local_kind(std::string_view fetr, bool receiving_half);

}  // namespace stock
