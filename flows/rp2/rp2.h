// flows::rp2::Rp2 (`rp2_`, "Receptie - inscriere preturi"): the receipt (re/FA) made from a
// primary receipt (rp) picked on flow page 3. The primary receipt already carries quantities,
// unit costs and proposed sale prices; the user reviews each sale price in the detail window
// CDETRP, checking it against the article's earlier receipts that still have stock (the check
// window PRVCHECK), and the receipt's lines are written with their stock effect.
//
// Actions, in any case, "urm" without one; every other word does nothing; the selected work
// area is the same after each:
// - sel() (run by Rp2Pick, the pick of flow page 3, with the source key; the engine has no key
//   to give with the word "sel", which does nothing): the work table traut of the session
//   folder from the source's lines (one row per line in line-number order; article, storage place
//   and group joined keeping lines without a match), its margins and prices computed by the price
//   functions inside the query: locally by the local SQL engine with the functions registered,
//   on the SQL back end by the server with the functions written as expressions, the source's
//   kind, form and number bound.
// - "detalii": traut in the detail window, titled "DETALII " + form + "-" + number + " " +
//   supplier; then `cantit` shows `cant` with all its decimals; traut stands on its first row.
// - "addfsd1": the chain of the page's key read again; refused ("Documentul sursa a fost deja
//   folosit.") once it reached the receipt's level; the page's first document becomes the key.
// - "addfsd2": the source's key document and the new receipt linked, the receipt validated
//   (vali), the network mark "ADAUGARE DOCUMENT NOU" kept for "urm" (keeplock).
// - "urm": per row not marked deleted, in table order: the receipt's line with the primary
//   receipt's line number (on the server the server numbers it), unit cost `pretin` and sale
//   price `pctva` (in `prvp`; also in `prva` when the stock key holds no sale price), through
//   the engine's line writer (the stock step first: a refused line writes nothing); for a
//   written line the automatic revaluation (with schpretaut, on local tables whose stock key
//   holds the sale price) and the article's sale price. The network mark is released on every
//   way out of "urm", a failing one included; the answer is a success only when no line was
//   refused, and names the refused lines (the engine then takes back the whole run).
// - The check of a price (Rp2Check): the receipt lines of the article (kind re) whose stock
//   row still holds stock, with their suppliers, ordered by the margin the price leaves over
//   each line's cost, the smallest first; with bravon the lines and headers come from the
//   archive folder beside the firm's folder (locally; the server has one set of tables).
//
// The four price functions round half away from zero; a cost of 0 gives a margin of 0.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/documents/keys.h"
#include "data/network/network_status.h"
#include "flows/flow_frame.h"
#include "flows/generation/fetrqry.h"
#include "lib/messages/messages.h"
#include "runtime/expr/resolver.h"
#include "runtime/session/session.h"
#include "runtime/value/decimal.h"
#include "transactions/auto_docs/auto_docs.h"
#include "transactions/engine/spa1.h"
#include "transactions/lines/prices.h"

namespace flows::rp2 {

// Margin over the cost in percent, 2 decimals; 0 when the cost is 0.
rt::Decimal PADAOS(const rt::Decimal& pftva, const rt::Decimal& prin);
// Price without VAT from the price with VAT, 4 decimals.
rt::Decimal PFTVA_(const rt::Decimal& pctva, const rt::Decimal& tva);
// Price with VAT from the price without VAT, 4 decimals.
rt::Decimal PCTVA(const rt::Decimal& pftva, const rt::Decimal& tva);
// Price without VAT from the cost and the margin, 4 decimals.
rt::Decimal PFTVA(const rt::Decimal& prin, const rt::Decimal& padaos);

// The four functions as the local SQL engine calls them by name (padaos, pftva_, pctva, pftva);
// every other name is unknown to it.
class Rp2Functions : public rt::Resolver {
 public:
  rt::Result<rt::Slot> bind(const rt::NameRef& ref) override;
  rt::Result<rt::Value> value(rt::Slot slot) override;
  std::optional<rt::Result<rt::Value>> call(const rt::ExternalCall& call) override;
};

// The same functions as server expressions over two SQL expressions.
std::string rp2_padaos_sql(const std::string& pftva, const std::string& prin);
std::string rp2_pftva__sql(const std::string& pctva, const std::string& tva);

class Rp2;

// The detail window CDETRP as the program reaches it; show() returns once it closed.
class Rp2Details {
 public:
  virtual ~Rp2Details() = default;
  virtual void show(Rp2& program, const std::string& title) = 0;
};

struct Rp2Services {
  rt::Session& session;
  lib::Messages& messages;
  FlowFrame* frame = nullptr;  // the key object of page 3 is used
  Rp2Details* details = nullptr;
  Thermometer* thermometer = nullptr;
  data::NetworkStatus* status = nullptr;
  trans::ServerLink* link = nullptr;  // the SQL back end; null on local tables
  trans::Spa1* spa1 = nullptr;        // the automatic revaluation
  bool schpretaut = false;            // automatic price change on receipt
  bool bravon = false;                // the earlier receipts are read from the archive folder
  trans::ArticlePriceSettings prices = {};
  data::StockKeyLayout layout = {};  // the stock key (prvp on lines with variant "ia", lot)
  int user_level = 1;                // 1 has the most rights
  std::function<void(const Link&)> set_source = {};  // ft01, fd01, nd01 of the engine
  std::function<void()> refresh = {};                // the flow page shown again
  std::string dpath = {};                            // the data folder (tables not open)
  std::string folder = {};                           // where traut is made
  std::string traut = "traut";
  std::string tran = "tran", fisdoc = "fisdoc", fismat = "fmdc", stoc = "stoc";
  std::string lpk = "lpk", grdic = "grdic", fur = "fur";
};

// What "urm" wrote.
struct Rp2Posted {
  int written = 0;
  int refused = 0;
  std::string message;  // the first refusal's reason
};

class Rp2 : public trans::AutoDocProgram {
 public:
  explicit Rp2(Rp2Services services) : s_(std::move(services)) {}

  trans::AutoResult action(std::string_view act, trans::AutoDocContext& ctx) override;

  // "sel": traut from the source whose key (kind, form, number in seven positions) is selkey.
  rt::Status sel(const std::string& selkey);
  bool ADDFSD1(const trans::State& state);
  rt::Status ADDFSD2(trans::State& state);
  Rp2Posted URM(trans::AutoDocContext& ctx);
  void DTBROW(const trans::State& state);
  static std::string title(const trans::State& state);

  Rp2Services& services() { return s_; }

 private:
  Rp2Services s_;
};

// The pick of flow page 3: rp2_'s "sel" on the picked primary receipt.
class Rp2Pick : public PickHandler {
 public:
  explicit Rp2Pick(std::function<Rp2Services()> services) : services_(std::move(services)) {}
  void sel(int page, const std::string& program, const std::string& source_key) override;

 private:
  std::function<Rp2Services()> services_;
};

// The edits of the detail window CDETRP over the current row of traut.
class Rp2Rows {
 public:
  Rp2Rows(rt::Session& session, std::string traut, int user_level)
      : session_(session), traut_(std::move(traut)), level_(user_level) {}
  // A changed cell: pctva recomputes pftva and padaos; padaos recomputes pftva and pctva;
  // cant is taken as typed (level 1 only). Any other field, or cant above level 1, is refused.
  rt::Status set(std::string_view field, const rt::Decimal& value);
  // The delete mark of the current row switched; level 1 only.
  rt::Status toggle_delete();
  bool may_delete() const { return level_ == 1; }
  bool may_change_quantity() const { return level_ == 1; }

 private:
  rt::Session& session_;
  std::string traut_;
  int level_;
};

// One earlier receipt line of the check window.
struct Rp2CheckRow {
  rt::Date data;
  std::string fldo;
  int64_t nrdo = 0;
  rt::Decimal cant, prun, padaos_, prvp, padaos, pctva, stoc;
  std::string furnizor;
};

// The check window PRVCHECK's model: the earlier receipt lines of an article with stock,
// ordered by the margin the price under check leaves over each, in the cursor `alias`.
class Rp2Check {
 public:
  Rp2Check(const Rp2Services& services, rt::Decimal artnr, rt::Decimal pctva, rt::Decimal tva,
           std::string alias = "prvcheck");
  ~Rp2Check();
  Rp2Check(const Rp2Check&) = delete;
  Rp2Check& operator=(const Rp2Check&) = delete;

  // The query run again with the window's price and VAT rate.
  rt::Status refresh();
  const std::vector<Rp2CheckRow>& rows() const { return rows_; }
  // A price typed on any row: every row takes it with its own margin.
  rt::Status pctva_typed(const rt::Decimal& price);
  // A margin typed on row `row` (0-based): the price it gives over that row's cost goes to
  // every row.
  rt::Status padaos_typed(size_t row, const rt::Decimal& margin);
  const rt::Decimal& pctva() const { return pctva_; }
  const rt::Decimal& artnr() const { return artnr_; }
  const std::string& alias() const { return alias_; }
  // The archive folder: the data folder with its firm's folder named "_ARHIVA"
  // (/x/firma/date/ -> /x/_ARHIVA/date/).
  static std::string archive_path(const std::string& dpath);

 private:
  rt::Status fill_cursor();

  const Rp2Services& s_;
  rt::Decimal artnr_, pctva_, tva_;
  std::string alias_;
  std::vector<Rp2CheckRow> rows_;
};

// The statements as the program runs them: on the server when the services hold a link, else in
// the local dialect over the services' aliases (the check's lines and headers over `tran` and
// `fisdoc`).
std::string rp2_sel_statement(const Rp2Services& s);
std::string rp2_check_statement(const Rp2Services& s, const std::string& tran,
                                const std::string& fisdoc);

inline constexpr std::string_view kRp2Title = "Receptie - inscriere preturi";
inline constexpr std::string_view kRp2Tooltip =
    "CLICK DREAPTA/ctrl+enter: ecran pt VERIFICARE ADAOS";
inline constexpr std::string_view kRp2NotAllowed = "Modificarea nu este permisa.";

}  // namespace flows::rp2
