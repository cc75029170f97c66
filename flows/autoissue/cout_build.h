// The candidate stock lots of an automatic issue: the table cout in the session folder, one row
// per requested line of traut and stock lot of its article, in the firm's issue order.
//
// - CRCOUT: the empty table (the columns of CoutRow; stkey as wide as the firm's stock key).
// - MKCOUT: under the network mark "IESIRE.AUTOMATA" (refused: "Nu se pot bloca fisierele pt
//   tranzactia automata" for 3 seconds, false, the stock as it was), the stock of the requested
//   articles read once in the issue order, in one pass of the tag ad of stoc in article order
//   (a seek only where the next article asked does not follow; place names by the tag of lpk)
//   or, on the server, by bound selects over the stock and place views;
//   one row per lot (I2COUT), lines without stock deleted from traut, the place rules and phase
//   codes (REPL_FAZAX), t_c, the allocation (through CoutAllocator; none: no quantity), t_c1,
//   the tags pky, gcd, k1operat and k1gc (the last one the order), the mark released, and the
//   total check "CANTITATI CALCULATE INCORECT! " with both totals.
// - RFRCOUT: the lots of every line (or of the line hrn) read again from the current stock:
//   rows found by stkey refreshed (G2COUT: a forced row keeps all but its position), new lots
//   added with the line's share, rows whose stock is now 0 or missing detached (hostrn -1,
//   a forced quantity going back to the share), t_c recomputed.
// - REALLOC: the allocation again, in refresh mode and quietly, over the rows as they are.
// - Zero-stock lots are candidates only for scanner documents whose negative stock is allowed
//   or warned (sf2st0); the scanner object then learns that the build let them in.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/documents/keys.h"
#include "data/network/network_status.h"
#include "flows/autoissue/cout_row.h"
#include "flows/autoissue/cout_rules.h"
#include "flows/autoissue/coutrplc.h"
#include "flows/autoissue/issue_mark.h"
#include "lib/messages/messages.h"
#include "runtime/dbf/structure.h"
#include "runtime/session/session.h"
#include "transactions/line_writer/line_writer.h"

namespace flows {

inline constexpr std::string_view kNuSePotBloca =
    "Nu se pot bloca fisierele pt tranzactia automata";
inline constexpr std::string_view kCantitatiIncorecte = "CANTITATI CALCULATE INCORECT! ";

// A stock lot as the stock and place tables give it.
struct StockLot {
  rt::Decimal artnr;
  std::string tl = "  ";
  rt::Decimal lp, prun, prvp;
  std::string lot;
  rt::Decimal stoc;
  std::string lopa;          // the place's name
  rt::Decimal palet, cutie;  // the article's sizes
};

// The stock lots of some articles, each article's in the issue order.
class CandidateStock {
 public:
  virtual ~CandidateStock() = default;
  // Lots of `articles` (each once), grouped by article; zero-stock lots only with keep_zero.
  virtual rt::Result<std::unordered_map<std::string, std::vector<StockLot>>> lots(
      const std::vector<rt::Decimal>& articles, bool keep_zero) = 0;
};

// The scanner document object, as far as the build sees it (its flag cout_det_din0).
class ScannerDocument {
 public:
  virtual ~ScannerDocument() = default;
  virtual bool cout_det_din0() const = 0;
  virtual void set_cout_det_din0(bool on) = 0;
};

// The phase allocation as the build and the refresh run it (coutrplc).
class CoutAllocator {
 public:
  virtual ~CoutAllocator() = default;
  // refreshonly false: the build (the orderings are taken from the settings now); hrn above 0:
  // that line only.
  // `receipt`: for a receipt source, the lot each line starts at (null: none).
  virtual AllocationResult allocate(std::vector<CoutRow>& rows, bool refreshonly, int32_t hrn,
                                    int lines, const ReceiptPoints* receipt) = 0;
  // quiet: no progress on the status line.
  virtual void set_quiet(bool on) { (void)on; }
};

// The allocation of coutrplc with the settings of the automatic-issue object.
class PhaseAllocator : public CoutAllocator {
 public:
  PhaseAllocator(AllocationSettings& settings, bool surubdb, lib::Messages* messages = nullptr)
      : settings_(settings), surubdb_(surubdb), messages_(messages) {}
  AllocationResult allocate(std::vector<CoutRow>& rows, bool refreshonly, int32_t hrn, int lines,
                            const ReceiptPoints* receipt) override;
  void set_quiet(bool on) override { quiet_ = on; }
  const PhaseOrderings& orderings() const { return orderings_; }

 private:
  AllocationSettings& settings_;
  bool surubdb_;
  lib::Messages* messages_;
  bool quiet_ = false;
  PhaseOrderings orderings_;
};

struct CoutServices {
  rt::Session& session;
  lib::Messages& messages;
  data::NetworkStatus* status = nullptr;
  std::string dpath = {};   // the data folder (the network mark)
  std::string folder = {};  // the session's working folder (cout.dbf)
  CandidateStock* stock = nullptr;
  CoutAllocator* allocator = nullptr;  // null: nothing is allocated
  ScannerDocument* scanner = nullptr;
  data::StockKeyLayout layout = {};
  PlaceRules rules = {};
  bool mobilscan = false;  // scanner documents on
  int stnegw = 3;          // negative stock: 1 allowed, 2 warned, 3 refused
  // The source document is a receipt: each line's allocation starts at the lot of its receipt
  // line's unit cost and place (traut's prre and lpre).
  bool receipt_source = false;
  std::string traut = "traut";
  std::string cout = "cout";
  // The local stock alias whose order and filter the build keeps (empty on the server).
  std::string stoc = "stoc";
};

// The rows of a cout table with their record numbers: every one (a deleted one with hostrn -1)
// when only is 0, else the live ones of the line `only`; the table's order, filter and record are
// kept.
struct CoutRecords {
  std::vector<CoutRow> rows;
  std::vector<int32_t> recno;
};
rt::Result<CoutRecords> read_cout_records(rt::Session& session, const std::string& alias,
                                          int32_t only = 0);

class Cout {
 public:
  explicit Cout(CoutServices services) : s_(std::move(services)) {}

  static std::vector<rt::dbf::FieldSpec> fields(const data::StockKeyLayout& layout);
  rt::Result<rt::WorkArea*> CRCOUT();
  // True when the mark was taken and cout built.
  bool MKCOUT(bool nostatus = true);
  rt::Status RFRCOUT(int32_t hrn = 0);
  // The allocation run again over the lots of cout as they are (every line, or the line hrn)
  // in refresh mode, quietly: the build's orderings, forced lots kept; t_c1 counted again.
  rt::Status REALLOC(int32_t hrn = 0);

  // The rows of cout in record order.
  rt::Result<std::vector<CoutRow>> read_rows();
  // The rows the last build made, or those of the lines the last refresh read again.
  const std::vector<CoutRow>& rows() const { return rows_; }
  const AllocationResult& allocation() const { return allocation_; }
  bool mkcout() const { return mkcout_; }
  // The starting lots of a receipt source, from traut (none without receipt_source).
  rt::Result<ReceiptPoints> receipt_points();

 private:
  struct Line {
    int32_t recno;
    rt::Decimal artnr, cant, pftva, tva;
  };
  using Lots = std::unordered_map<std::string, std::vector<StockLot>>;
  // The rows of cout with their record numbers: every one (only 0) or those of line `only`.
  rt::Result<CoutRecords> read_records(int32_t only);
  rt::Result<std::vector<Line>> lines(int32_t only);
  rt::Result<Lots> stock_for(std::vector<Line>& lines, bool keep_zero);
  bool keep_zero() const { return s_.mobilscan && s_.stnegw < 3; }
  rt::Status build();
  // The row of `lot` for `line` at position g_c, into a row as made new.
  void I2COUT(CoutRow& c, const Line& line, const StockLot& lot, int g_c);
  rt::Status write_all(rt::WorkArea& w);
  rt::Status write_row(rt::WorkArea& w, const CoutRow& row, int32_t recno);
  rt::Status index(rt::WorkArea& w);
  rt::Status traut_counts(const std::vector<CoutRow>& rows, int32_t only);

  // The margin of a sale and a unit price, the last few kept by their exact representation:
  // a line's lots repeat a handful of prices.
  rt::Decimal margin(const rt::Decimal& pv, const rt::Decimal& pu);

  CoutServices s_;
  std::vector<CoutRow> rows_;
  std::unordered_map<std::string, CoutRow> places_;
  struct Margin {
    rt::Decimal pv, pu, adaos;
    bool set = false;
  };
  std::array<Margin, 16> margins_;
  AllocationResult allocation_;
  bool mkcout_ = false;
};

// SAFEPACK: rows whose stock (`stock_of` by stkey; nullopt: missing) is 0 or missing are
// detached (hostrn -1); with `lite` only those with no quantity. The quantity of a forced row
// that leaves is added to the share (tcant) of its line's other rows. Answers how many.
int SAFEPACK(std::vector<CoutRow>& rows,
             const std::function<std::optional<rt::Decimal>(const CoutRow&)>& stock_of, bool lite);

// The local stock: the stock alias in its issue-order tag ad, the places by the tag ci of the
// place alias, the sizes by the tag artnr of the article alias; the articles are taken in
// ascending order, each one's rows (and sizes) read on from the previous one's when they follow
// it, sought otherwise.
class LocalStock : public CandidateStock {
 public:
  LocalStock(rt::Session& session, std::string stoc = "stoc", std::string lpk = "lpk",
             std::string fma = "fmdc")
      : s_(session), stoc_(std::move(stoc)), lpk_(std::move(lpk)), fma_(std::move(fma)) {}
  rt::Result<std::unordered_map<std::string, std::vector<StockLot>>> lots(
      const std::vector<rt::Decimal>& articles, bool keep_zero) override;

 private:
  rt::Session& s_;
  std::string stoc_, lpk_, fma_;
};

// The server's stock: the stock and place views the lines page opens, read with the articles
// bound, in the issue order (descending with lifo).
class ServerStock : public CandidateStock {
 public:
  ServerStock(trans::ServerLink& link, data::StockKeyLayout layout, bool lifo,
              std::string stoc = "stoc", std::string lpk = "lpk")
      : link_(link), layout_(layout), lifo_(lifo), stoc_(std::move(stoc)), lpk_(std::move(lpk)) {}
  rt::Result<std::unordered_map<std::string, std::vector<StockLot>>> lots(
      const std::vector<rt::Decimal>& articles, bool keep_zero) override;

 private:
  trans::ServerLink& link_;
  data::StockKeyLayout layout_;
  bool lifo_;
  std::string stoc_, lpk_;
};

}  // namespace flows
