// What the issue detail window (cout_det) reads of an automatic issue: the requested lines of
// traut, their candidate lots of cout, and the look-ups by article and stock key (articles,
// their groups, stock rows, the total stock of tstoc).
//
// The window's view model never holds a work area: it keeps a copy of the rows that refresh()
// reads again on demand. Whoever changes traut or cout (the editing rules, a refresh of the
// lots, a line added by hand) calls refresh() afterwards, or the model's refresh(), and the
// window shows the change. The few things the window itself writes (the det flags when lines
// are expanded or collapsed, the shown-lot positions g_c1, the line margins) go through the
// write calls here, which change the rows kept and the table at once.
//
// CoutDetLookup is apart because the aliases behind it (stock, articles, groups, places) are
// opened by the window's environment and differ by back end and source kind; the rows of
// traut and cout are always the session folder's tables.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "flows/autoissue/cout_row.h"
#include "runtime/base/error.h"
#include "runtime/session/session.h"
#include "runtime/value/decimal.h"

namespace flows {

// A requested line of traut.
struct CoutDetLine {
  int32_t recno = 0;     // record number in traut (cout.hostrn)
  bool deleted = false;  // delete mark: the line is left out
  bool det = false;      // the line's lots are hidden
  rt::Decimal artnr;
  rt::Decimal cant;    // requested quantity
  rt::Decimal tcant_;  // quantity of the source document
  rt::Decimal pftva;   // sale price without VAT
  rt::Decimal pvofer;  // price on the source document
  rt::Decimal prvr;    // reference sale price
  rt::Decimal tva, redu, redu1;
  rt::Decimal prre;  // unit cost on the source receipt
  std::string lpre;  // storage place on the source receipt
  // Scanner-document source: the line's own name, characteristic and bar code, passive and
  // new flags, and whether its article is known (ncrt not 0).
  std::string dema, cath, codbar;
  bool pasiv = false, isnew = false, known = true;
  int t_c = 0;   // candidate lots
  int t_c1 = 0;  // lots with a quantity
  rt::Decimal adaosmin, adaosmed;
};

// A candidate lot of cout with its record number.
struct CoutDetLot {
  int32_t recno = 0;
  CoutRow row;
};

// An article (fismat) with its group (grdic).
struct CoutDetArticle {
  std::string dema, cath, codbar;
  rt::Decimal prva, prv1;  // sale price, second sale price
  rt::Decimal masa;        // unit mass
  rt::Decimal cutie, bax, palet;
  std::string grupa;     // the group's name
  rt::Decimal ada_grup;  // the group's minimum margin
};

// A stock row (stoc) by stock key.
struct CoutDetStock {
  rt::Decimal stoc, prun;
  std::string dtre;  // receipt date as text
  std::string lot;
};

class CoutDetRows;

class CoutDetLookup {
 public:
  virtual ~CoutDetLookup() = default;
  // The look-ups read again for the lines and lots now held (after rows.refresh()).
  virtual rt::Status refresh(const CoutDetRows& /*rows*/) { return rt::Status::ok(); }
  virtual const CoutDetArticle* article(const rt::Decimal& artnr) const = 0;
  // Only stock rows the window shows (a non-zero stock, or zero ones when they stay visible).
  virtual const CoutDetStock* stock(std::string_view stkey) const = 0;
  // The article's stock summed over its stock rows (tstoc); nullopt: not totalled.
  virtual std::optional<rt::Decimal> total_stock(const rt::Decimal& artnr) const = 0;
};

class CoutDetRows {
 public:
  virtual ~CoutDetRows() = default;
  // traut and cout read again.
  virtual rt::Status refresh() = 0;
  // Requested lines in record order.
  virtual const std::vector<CoutDetLine>& lines() const = 0;
  // Every lot attached to a line (hostrn above 0), by line and then g_c.
  virtual const std::vector<CoutDetLot>& lots() const = 0;
  virtual rt::Status write_det(int32_t line, bool det) = 0;
  virtual rt::Status write_g_c1(int32_t lot, int g_c1) = 0;
  virtual rt::Status write_margins(int32_t line, const rt::Decimal& adaosmin,
                                   const rt::Decimal& adaosmed) = 0;
};

// The rows of the session folder's traut and cout, under the engine's aliases or second work
// areas on them (traut1, cout1). Reading keeps the areas' order, filter and record.
class CoutDetTableRows : public CoutDetRows {
 public:
  CoutDetTableRows(rt::Session& session, std::string traut = "traut", std::string cout = "cout")
      : s_(session), traut_(std::move(traut)), cout_(std::move(cout)) {}
  rt::Status refresh() override;
  const std::vector<CoutDetLine>& lines() const override { return lines_; }
  const std::vector<CoutDetLot>& lots() const override { return lots_; }
  rt::Status write_det(int32_t line, bool det) override;
  rt::Status write_g_c1(int32_t lot, int g_c1) override;
  rt::Status write_margins(int32_t line, const rt::Decimal& adaosmin,
                           const rt::Decimal& adaosmed) override;

 private:
  rt::Status write(const std::string& alias, int32_t recno, rt::NameValues values);
  rt::Session& s_;
  std::string traut_, cout_;
  std::vector<CoutDetLine> lines_;
  std::vector<CoutDetLot> lots_;
};

// Rows held in memory (tests, benchmarks, a host that keeps traut elsewhere).
class CoutDetMemoryRows : public CoutDetRows {
 public:
  rt::Status refresh() override;
  const std::vector<CoutDetLine>& lines() const override { return lines_; }
  const std::vector<CoutDetLot>& lots() const override { return lots_; }
  rt::Status write_det(int32_t line, bool det) override;
  rt::Status write_g_c1(int32_t lot, int g_c1) override;
  rt::Status write_margins(int32_t line, const rt::Decimal& adaosmin,
                           const rt::Decimal& adaosmed) override;

  // What refresh() reads: the "tables" an editor changes.
  std::vector<CoutDetLine> traut;
  std::vector<CoutDetLot> cout;

 private:
  std::vector<CoutDetLine> lines_;
  std::vector<CoutDetLot> lots_;
};

// Look-ups held in memory, by article number and stock key.
class CoutDetMemoryLookup : public CoutDetLookup {
 public:
  const CoutDetArticle* article(const rt::Decimal& artnr) const override;
  const CoutDetStock* stock(std::string_view stkey) const override;
  std::optional<rt::Decimal> total_stock(const rt::Decimal& artnr) const override;

  std::map<std::string, CoutDetArticle> articles;  // by artnr without decimals
  std::map<std::string, CoutDetStock, std::less<>> stocks;
  std::map<std::string, rt::Decimal> tstoc;  // by artnr without decimals
};

}  // namespace flows
