// flows::of2f::Of2f (`of2f_`): the automatic program of the kind fc, the supplier documents in
// currency: offers (OF), orders (CD) and the form OC, whose proposed prices come from the
// articles' sale prices. The currency of the run (prices.h) is worked out where prices are made.
//
// - "addfsd1": passed. A new offer entered while the key object of flow page 2 holds no chain
//   becomes the key document of its own chain (chkfirstkey of its number). A CD or OC entered
//   without a chain starts none: it is never linked to an offer that bears its number.
// - "addfsd2": when the key object holds a chain, its key document and the new document get
//   the key object's link and the header variables take it; the key object reads the chain
//   again. The same local steps on both back ends, over the key object's header source.
// - "sel" (sel()): the work table traut rebuilt from the query result table `oqdbf`, opened
//   through the table openers under the alias oq (its name never enters the statement's text),
//   by one statement joined to the articles (fismat, open under the alias fma) and
//   outer-joined to their groups (grdic),
//   ordered by article name and code. The rows of quantity 0 are marked deleted. For the form
//   OC the price in currency comes from the sale price less the group's margin, and the price
//   in lei and the margin are taken back from it after its rounding; other forms propose 0
//   and have no pretlei, prva, adaos columns. An article whose group is missing gets null
//   prices and margin.
// - "detalii": traut in the detail window, titled "DETALII " + form + "-" + number + " " +
//   the supplier's name.
// - "urm" (and no word): URM.
//
// URM writes one line per row of traut not marked deleted, in table order, through the
// engine's line writer (which numbers it after the document's lines): article, quantity
// `cantit`, the price in currency `pftva` in the line's `pret`, and the delivery dates and
// description of the currency lines page. The status line shows
// "n/m" (8 positions each). Then the document's fdfc row, when that table is in use and the
// document has none yet; the tables flushed and the network status released on every way
// out. The answer counts the lines written and refused; it is a success only when none was
// refused (the engine then takes back the whole run). The totals are the engine's.
// Every action leaves the selected work area as it found it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "data/network/network_status.h"
#include "data/table_opening/table_openers.h"
#include "flows/flow_frame.h"
#include "flows/of2f/prices.h"
#include "lib/messages/messages.h"
#include "runtime/session/session.h"
#include "transactions/auto_docs/auto_docs.h"
#include "transactions/line_writer/line_writer.h"

namespace flows::of2f {

class Of2f;

// The detail window CDET1 as the program reaches it: shown modally over traut; every edit
// stays in traut when it closes.
class Of2fDetails {
 public:
  virtual ~Of2fDetails() = default;
  virtual void show(Of2f& program, const std::string& title) = 0;
};

// The header page's values written into the document's fdfc row.
struct FcHeader {
  std::string clivr;  // delivery conditions
  std::string cert;   // certificate
};

struct Of2fServices {
  rt::Session& session;
  lib::Messages& messages;
  FlowFrame* frame = nullptr;  // the flow pages; the key object of page 2 is used
  // The value of the currency combo of the currency lines page; nullopt: no such combo.
  std::function<std::optional<std::string>()> combo = {};
  Of2fDetails* details = nullptr;
  data::TableOpeners* openers = nullptr;  // "sel" opens its result table through them
  data::NetworkStatus* status = nullptr;
  trans::ServerLink* link = nullptr;       // the SQL back end
  std::function<std::string()> furn = {};  // the supplier's name on the header page
  // A property of the field object `tran` of the currency lines page (the delivery dates
  // tlivr, tlivr1, the description descr); nullopt: none, the line takes a blank.
  std::function<std::optional<rt::Value>(std::string_view column)> line_page = {};
  std::function<FcHeader()> fc_header = {};
  std::function<void()> refresh = {};  // the flow page shown again after the link
  std::string oqdbf = {};              // the result table of "sel" when the engine sends it
  std::string dpath = {};              // the data folder (the network status)
  std::string folder = {};             // where traut is made
  std::string traut = "traut";
  std::string valuta = "valuta";
  std::string tran = "tran", tran_tag = "ffn";  // the lines table (ftran) and its line key
  std::string fdfc = "fdfc", fdfc_tag = "ffn";  // the header extension and its document key
};

// What URM wrote.
struct Of2fPosted {
  int written = 0;
  int refused = 0;
  std::string message;  // the first refusal's reason
};

class Of2f : public trans::AutoDocProgram {
 public:
  explicit Of2f(Of2fServices services) : s_(std::move(services)) {}

  trans::AutoResult action(std::string_view act, trans::AutoDocContext& ctx) override;

  // The currency of the run, worked out again.
  rt::Result<RunCurrency> currency();
  rt::Status sel(const trans::State& state, const std::string& oqdbf);
  bool addfsd1(const trans::State& state);
  rt::Status addfsd2(trans::State& state);
  Of2fPosted URM(trans::AutoDocContext& ctx);
  static bool DETALIIOK() { return true; }
  // The detail window's title.
  std::string details_title(const trans::State& state) const;
  // The rate of a currency code for a row of the detail window (1 for an empty or unknown one).
  rt::Decimal row_rate(const std::string& code);
  static bool form_oc(const trans::State& state);

  Of2fServices& services() { return s_; }

 private:
  // The line's values that the engine's line does not carry: the price and the page's fields.
  rt::NameValues page_values(const rt::Decimal& pret) const;
  // Locally: those values into the line the writer just numbered `no`.
  rt::Status write_page_values(const trans::State& state, int no, const rt::NameValues& values);
  rt::Status write_fdfc(const trans::State& state);

  Of2fServices s_;
};

inline constexpr std::string_view kOf2fName = "of2f_";
inline constexpr std::string_view kSursaFaraColoana = "Tabela sursa nu are coloana ";
inline constexpr std::string_view kPozitiiNeadaugate = " pozitii nu s-au adaugat: ";

}  // namespace flows::of2f
