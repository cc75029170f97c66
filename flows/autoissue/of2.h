// flows::Of2 (`of2_`): the automatic program of the client chain. It makes a client order from
// an offer, and a preparation list, an invoice or (with `avdflow`) a hand-over from an offer or
// a client order picked on flow page 1.
//
// - "sel" (Of2::sel, called by the flow page's pick): the work table traut of the session
//   folder rebuilt from the source's lines (the order lines `ctran` for a client-order source,
//   else the document lines `tran`): one row per article in the order of the source's line
//   numbers, the quantities summed, price, VAT rate, discount and number from the article's
//   first line (on the SQL back end read from the server, the source's kind, form and number
//   bound); `denumire` the article's name and catalogue code; `cantit` the quantity as
//   text. The price written (`pftva`) by `traut_pret`: "tr" the source's price, "nm" the
//   article's current price for the client, anything else the source's price while the source
//   is recent (the new document's date minus the source's below `ujcmd_zile` days), else the
//   current price.
// - "addfsd1": in the current-document mode of the lines grid the source counts as usable;
//   otherwise the key object's use test (xlevel below the new document's level), refused with
//   "Documentul sursa a fost deja folosit."; then passed when the detail window's own Add
//   already passed, else DETALIIOK.
// - "addfsd2": the new document linked into the source's chain (linking.h); the key object
//   reads the chain again and the page is refreshed. On the server, while the lines grid adds
//   to the document shown, the source is moved into that document's chain instead
//   (addfsd21(source, chain key), skipped when either is blank) and the header variables take
//   the chain key.
// - "detalii": the allocation kinds (va, vr, to with `avdflow`) open the detail window; the
//   other kinds show the requested lines with each article's total stock, its average unit
//   cost (cost x stock summed over its stock rows, divided by the stock, to 4 decimals) and the
//   margin of `pftva` over that cost (none when the cost is 0).
// - "urm" (and no word): URM.
//
// URM writes through the engine's line writer, so a line goes in only after its stock step
// passed. Allocation kinds: one line per lot of `cout` with a quantity, `hostrn` above 0 and a
// requested line not marked deleted, numbered after the document's lines in writing order; the
// price is the requested line's (less `redu1` with `cout_redu1`), with VAT for a form whose
// prices include it (2 decimals on a cash-register receipt "BO", 4 otherwise), less the
// document discount. Other kinds: one line per requested line not marked deleted, keeping its
// number, with no place, unit cost or lot. The answer says what was written and refused; it is
// a success only when nothing was refused. An empty traut shows "Nu exista date.." and writes
// nothing. The network status is released on every way out.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "flows/flow_frame.h"
#include "flows/generation/fetrqry.h"
#include "lib/messages/messages.h"
#include "runtime/session/session.h"
#include "transactions/auto_docs/auto_docs.h"
#include "transactions/line_writer/line_writer.h"

namespace flows {

class Of2;

// A row of the stock list of "detalii" for the kinds without a split: a requested line with its
// article's total stock, average unit cost and the margin of its price over that cost.
struct Of2StockRow {
  std::string denumire;  // the article's name and catalogue code
  rt::Decimal cant, pftva, stoc, prun, adaos;
};

// The issue detail window as of2_ reaches it: "show" (the user sees and edits the split) and
// "check" (hidden: the totals and the confirmation checks).
class Of2Details {
 public:
  virtual ~Of2Details() = default;
  virtual void show(Of2& program) = 0;
  virtual bool check(Of2& program) = 0;
  // The read-only list "apasati ESC pt a continua.." (layout "of2_2"); returns once it closed.
  virtual void stock_list(const std::vector<Of2StockRow>& rows) { (void)rows; }
};

struct Of2Settings {
  std::string traut_pret;  // "", "tr" or "nm"
  int ujcmd_zile = 15;
  bool avdflow = false;
  bool cout_redu1 = false;
  bool redutran = false;  // line discounts on
  bool zp_sm = false;     // decimals cut from the price without VAT
  int zpftva = 2;
};

// An article of the source, as the current price reads it.
struct Of2Article {
  rt::Decimal artnr, prva, tva;
  std::string dema, cath;
};

struct Of2Services {
  rt::Session& session;
  lib::Messages& messages;
  Of2Settings settings = {};
  FlowFrame* frame = nullptr;     // the flow pages; the active page's key object is used
  Of2Details* details = nullptr;  // null: the split cannot be shown
  Thermometer* thermometer = nullptr;
  data::NetworkStatus* status = nullptr;
  bool server = false;  // the SQL back end: the server numbers the lines
  // The server link the source's lines are read through on the SQL back end.
  trans::ServerLink* link = nullptr;
  // The lines grid adds to the document shown (doccurent).
  std::function<bool()> doccurent = {};
  // The detail window's own Add already passed its checks (detaliiadd).
  std::function<bool()> detaliiadd = {};
  // The article's current sale price for the document's client (none: the article's price).
  std::function<rt::Decimal(const Of2Article&)> current_price = {};
  // The document's form keeps prices with VAT (doctvm(1)).
  std::function<bool()> prices_with_vat = {};
  // The document discount of a cash-register receipt "BO" (the drafts page's key object's, or
  // the source client's on the server); none: 0.
  std::function<rt::Decimal()> discount = {};
  // The record of operation-password overrides cleared and its summary rebuilt.
  std::function<void()> meminfos = {};
  // The flow page shown again after the link.
  std::function<void()> refresh = {};
  // The picked source becomes the engine's ft01, fd01, nd01.
  std::function<void(const Link&)> set_source = {};
  // The engine's ft01, fd01, nd01.
  std::function<Link()> source = {};
  std::string dpath = {};   // the data folder (the network status)
  std::string folder = {};  // where traut is made (the session's working folder)
  std::string traut = "traut";
  std::string cout = "cout";
  std::string fma = "fmdc";
  std::string tran = "tran", tran_tag = "ffn";
  std::string ctran = "ctran", ctran_tag = "ffnn";
  std::string fisdoc = "fisdoc";
  std::string stoc = "stoc";
};

// What URM wrote.
struct Of2Posted {
  int written = 0;
  int refused = 0;
  std::string message;  // the first refusal's reason
};

class Of2 : public trans::AutoDocProgram {
 public:
  explicit Of2(Of2Services services) : s_(std::move(services)) {}

  trans::AutoResult action(std::string_view act, trans::AutoDocContext& ctx) override;

  // "sel": traut from the source `selkey` for the document being entered.
  rt::Status sel(const trans::State& state, const std::string& selkey);
  bool DETALIIOK(const trans::State& state);
  Of2Posted URM(trans::AutoDocContext& ctx);
  // The requested line `rn`'s price and discount; nullopt when `rn` is no row of traut.
  struct HostRow {
    rt::Decimal prva, redu, sdrn;
  };
  std::optional<HostRow> HOSTREAD(int32_t rn);
  static rt::Decimal PADAOS(const rt::Decimal& pv, const rt::Decimal& pu);
  // tstoc: per requested line not marked deleted, its article over the whole stock.
  rt::Result<std::vector<Of2StockRow>> tstoc();

  // va, vr, and to with avdflow.
  bool allocation_kind(const trans::State& state) const;
  Of2Services& services() { return s_; }
  // The candidate lots were built in this run; every action starts a run with it false.
  bool& mkcout() { return mkcout_; }

 private:
  Of2Posted urm_lots(trans::AutoDocContext& ctx);
  Of2Posted urm_lines(trans::AutoDocContext& ctx);
  bool addfsd1(const trans::State& state);
  rt::Status addfsd2(trans::State& state);

  Of2Services s_;
  bool mkcout_ = false;
};

// The pick of flow page 1: of2_'s "sel" on the picked source, for the document being entered.
class Of2Pick : public PickHandler {
 public:
  Of2Pick(std::function<Of2Services()> services, const trans::State& state)
      : services_(std::move(services)), state_(state) {}
  void sel(int page, const std::string& program, const std::string& source_key) override;

 private:
  std::function<Of2Services()> services_;
  const trans::State& state_;
};

inline constexpr std::string_view kAdaugareDocument = "Adaugare document";

}  // namespace flows
