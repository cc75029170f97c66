// flows::FC2RX (program fc2rx_, object pgtrd.fc2rx): the external receipt (rx, form FE) made
// out of a supplier order (fc, CD) chosen on flow page 6. A generator on FETRQRY with the
// source adapter CA_RX and the detail window CDETRX; 'private' work table, no error rules,
// the source always accepted. It needs the SQL back end.
//
// - CA_RX: the order's header (fisdoc) with its lines (ftran), each line with its article
//   (fismat, left join on artnr) and with the external-receipt lines that took it (tran_rx,
//   left join on trno = the order line's No), ordered by the line's No: one row per order
//   line, or one per receipt line that took it. The document read is the one the flow page
//   passes, kind, form and number bound, so an offer proposes its own lines.
// - SEL: the base's, then every row already taken (onrdo not null) is marked deleted, shown
//   grey and never written; the table stands on the first untaken row, else on its first row.
// - URM1 (each row not marked deleted): one line of the receipt in tran_rx: its kind, form and
//   number, the row's article (left out when the article left the nomenclature), the quantity
//   `cant` and price `pret` as the window left them (the price through the `pret` field of the
//   receipt's line page), trno = the order line's No; the server numbers `No`. A line the
//   server refuses counts as refused.
// - URM2: the receipt's one cost row in fisdrx (txvam, tsport, txserv, ovrin, total from the
//   fisdrx object of the receipt's line page), inserted or, when the receipt has one already,
//   rewritten; then the base's (mark released, ok, totals). Nothing is written into fisdrx
//   when a line was refused.
// - A run that refused a line takes back the lines it wrote, so the engine's take-back of the
//   new header leaves nothing of the run on the server.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "flows/generation/fetrqry.h"
#include "flows/pgtrd_page.h"
#include "transactions/line_writer/line_writer.h"

namespace flows {

// The source query of fc2rx_ (alias traut).
class CA_RX : public GenerationAdapter {
 public:
  explicit CA_RX(sql::AdapterServices services);

 protected:
  // ncrt: the row's running number in the result.
  void fill_row(rt::WorkArea& w, int32_t recno) override;
};

struct Fc2rxServices {
  trans::ServerLink* server = nullptr;  // the engine's link to the SQL back end
  // The receipt's line page (page 5 of pgtrd); null when it was not made.
  std::function<LinePage*()> rx_page = {};
};

class FC2RX : public FETRQRY {
 public:
  FC2RX(GenerationServices services, Fc2rxServices rx);

  trans::AutoResult action(std::string_view action, trans::AutoDocContext& ctx) override;
  bool SEL(const std::string& fetr, const std::string& fldo, int64_t nrdo) override;

 protected:
  std::unique_ptr<GenerationAdapter> make_adapter() override;
  Urm1Result URM1(trans::AutoDocContext& ctx) override;
  void URM2(trans::AutoDocContext& ctx) override;

 private:
  rt::Status write_costs(const trans::Document& doc);
  void take_back();

  Fc2rxServices rx_;
  std::vector<long long> written_;  // the line numbers this run wrote
  bool refused_ = false;            // a line of this run was refused
};

// The program fc2rx_ made known: the generator class among pgtrd's generators (made the first
// time the lines page asks for it, with the services `services` gives then) and the module
// entry among the engine's automatic programs, forwarding to the object pgtrd holds.
void add_fc2rx(PgtrdSettings& settings, std::function<GenerationServices()> services,
               Fc2rxServices rx);
void add_fc2rx_entry(trans::AutoDocRegistry& programs, PGTRD& pgtrd);

inline constexpr std::string_view kFc2rxServer =
    "Receptia externa din comanda se face numai pe serverul SQL.";

}  // namespace flows
