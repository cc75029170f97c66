// stock::MovementTotals: the movement centraliser's figures. The stock value now and at the
// start, the full range of the stock documents' dates, and for a period the values moved per
// kind (management price times quantity of every line whose header lies in the period), from
// which the net turnover, the computed initial value and the transfer error follow. The title
// text (tstatus) says whether the whole range is coherent.
//
// The figures are read through a MovementSource: the firm's local tables, or the server, where
// each sum is one statement and no line travels to the station. Either way a line counts only
// through a header of one of the stock kinds, so a removed line (kind in capitals) or one
// without its header is never counted. Amounts are exact decimals.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "runtime/base/error.h"
#include "runtime/odbc/connection.h"
#include "runtime/value/date.h"
#include "runtime/value/decimal.h"
#include "stockreports/kind_signs/kind_signs.h"

namespace stock {

// Values moved in a period, one per CentraliserBucket.
struct MovementValues {
  std::array<rt::Decimal, kCentraliserBuckets> v{};

  rt::Decimal& operator[](CentraliserBucket b) { return v[static_cast<size_t>(b)]; }
  rt::Decimal operator[](CentraliserBucket b) const { return v[static_cast<size_t>(b)]; }
  // A line of `kind` and value prun x cant.
  void add(std::string_view kind, const rt::Decimal& value);

  rt::Decimal in() const;   // re + ti + tsin
  rt::Decimal ou() const;   // va + to + co + tsout
  rt::Decimal pr() const;   // tro + vr + rer
  rt::Decimal ru() const;   // in - ou
  rt::Decimal ets() const;  // tsout + tro - tsin
};

// The header kinds whose lines the centraliser counts and whose dates bound its range.
inline constexpr std::string_view kCentraliserKinds[] = {"co", "re", "ti", "to", "tp",
                                                         "tr", "ts", "va", "vr"};

// Where the figures come from.
class MovementSource {
 public:
  virtual ~MovementSource() = default;
  // Sum of prun x stoc over every row of `table` (stoc or kstoc).
  virtual rt::Result<rt::Decimal> stock_value(std::string_view table) = 0;
  // Earliest and latest date of the headers of kCentraliserKinds; both empty without any.
  virtual rt::Result<std::pair<rt::Date, rt::Date>> range() = 0;
  // The values moved by the lines whose header date lies in [d1, d2].
  virtual rt::Result<MovementValues> moved(rt::Date d1, rt::Date d2) = 0;
  // The firm's closed-period date (empty when none).
  virtual rt::Result<rt::Date> idata() = 0;
};

// The firm's local tables in the data folder `dpath` (with its separator). Every call reads
// the files afresh, shared, so other stations go on writing meanwhile. `received`: the folder
// holds a server's copy, whose tran_tsi.dbf lines are the receiving halves of transfers.
std::unique_ptr<MovementSource> local_movements(std::string dpath, bool received = false);
// The copies of a server's tables in `folder` (see centraliser_clone.h), with the closed date
// read from the server.
std::unique_ptr<MovementSource> cloned_movements(std::string folder,
                                                 rt::odbc::Connection& connection);
// The firm's database on the server behind `connection`; the receiving halves of transfers
// are the rows of tran_tsi and count as entered whatever their kind.
std::unique_ptr<MovementSource> server_movements(rt::odbc::Connection& connection);

// What the window shows and the listing reads, by the names of the window.
struct CentraliserFigures {
  rt::Decimal st;         // stock value now
  rt::Decimal kst;        // initial stock value
  rt::Date dat1, dat2;    // period of the next recalculation
  rt::Date dat1i, dat2i;  // full range
  bool calc = false;      // recalculated at least once
  MovementValues moved;
  rt::Date idata;  // closed-period date
  bool clone = false;

  rt::Decimal ist() const { return st - moved.ru(); }
};

// ENV: the stock values, the full range (the period starts as it) and the closed date.
rt::Result<CentraliserFigures> centraliser_env(MovementSource& source);
// TOTALV(1): the values of the period dat1..dat2; calc becomes true.
rt::Status recalc(MovementSource& source, CentraliserFigures& f);
// TSTATUS: "rulaj necalculat", "statistica", "date coerente" or the differences.
std::string tstatus(const CentraliserFigures& f);
// The window's caption: "CENTRALIZATOR (" + tstatus + ")".
std::string centraliser_caption(const CentraliserFigures& f);

}  // namespace stock
