// trans::Settlement: the client-order reservations of cstoc and their settlement by supplier
// orders and receipts, on local tables, with the firm's use_cstoc on.
//
// cstoc holds one row per client order, supplier order, state and article (tag nnsa:
// STR(nrdo,7)+STR(nrcf,7)+status+STR(artnr,8)); the state is blank (to be ordered), "o"
// (ordered from supplier order nrcf) or "r" (received through it). ctrana records each
// settlement (tag ffnn: the settling line's document key and line number).
//
// As the stock step of a line (SettlementStep::run):
// - a client-order line (cc, form CD) adds its quantity to the order's blank row, made when
//   missing;
// - a supplier-order line (cf) runs ach(" o"): the blank rows of the article with a quantity,
//   of client orders cc/CD whose header exists, oldest order date first, each take the smaller
//   of the rest of the line and their quantity; the user corrects the proposals through
//   SettlementPick (BR_ACH; each between 0 and the open quantity); then each moves from the
//   blank row to (client order, this supplier order, "o") (ats);
// - a receipt line (re, not rp) runs ach("or") the same way from the "o" rows to the "r" rows
//   of the same supplier order, without the pick.
// The ctrana rows need the line's number, which the line table gives after the stock step:
// they are written by recorded(); abandon() takes the moves back when the line is not written.
//
// ach_ reverses the settlement of one line: each live ctrana row moves its quantity back ("o"
// to blank for cf, "r" to "o" for re) and gets its kind in capitals. unreserve takes a client
// order line's quantity back from its blank row.
//
// Promises: a cstoc row changes only under its record lock, from its value read again under
// the lock (a missing row is sought again under the table's append lock), so two stations
// settling one order never lose or double a quantity. ats refuses a quantity above what the
// source row holds now ("Cantitatea propusa pt. achitare prea mare ") and a missing source row
// ("Nu exista comanda stocata: [" + key + "]"). A step refused or failing part way takes back
// what it moved: nothing is left half-settled. Errors are values.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "lib/messages/messages.h"
#include "runtime/base/error.h"
#include "runtime/session/session.h"
#include "runtime/value/date.h"
#include "runtime/value/decimal.h"
#include "transactions/document/document_state.h"
#include "transactions/line_writer/line_writer.h"
#include "transactions/line_writer/stock.h"

namespace trans {

// One row of the proposals cursor ach.
struct Proposal {
  rt::Decimal nrda;  // client order
  rt::Decimal nrcf;  // supplier order of the source row (0 for a blank row)
  rt::Decimal artnr;
  rt::Date data;          // the client order's date
  rt::Decimal dest;       // the client order's client (0: for stock)
  rt::Decimal open;       // what the source row holds
  rt::Decimal se_achita;  // what is settled
  int no = 0;             // the settling line's number, when the proposal was made for one
  bool operator==(const Proposal&) const = default;
};

// The check of one corrected quantity: between 0 and the open quantity; otherwise the text
// "Valori intre 0 si " + open quantity.
bool se_achita_valid(const Proposal& p, std::string* message = nullptr);

// BR_ACH: lets the user correct the proposals (titled "SE VOR ACHITA COMENZILE:"); false when
// the edits were cancelled (the proposals then stand as proposed).
class SettlementPick {
 public:
  virtual ~SettlementPick() = default;
  virtual bool pick(std::vector<Proposal>& rows) = 0;
};

struct SettlementSettings {
  bool use_cstoc = false;
  std::string cstoc_alias = "cstoc";
  std::string ctrana_alias = "ctrana";
  std::string header_alias = "fisdoc";
  std::string header_tag = "ffn";  // the document key (the key macro tnk of fisdoc)
};

class Settlement : public SettlementStep {
 public:
  Settlement(rt::Session& session, lib::Messages& messages, SettlementSettings settings,
             SettlementPick* pick = nullptr);

  void set_pick(SettlementPick* pick) { pick_ = pick; }
  // The SQL back end (null: local tables). There the line's settlement step does nothing (the
  // engine calls settle_on_server after the line is in); ach_s reads the open reservations in
  // one statement, ach_v moves each proposal in cstoc as locally and inserts one ctrana row per
  // proposal, adding to the quantity of a row that exists, and ach_ moves the line's
  // settlements back in cstoc and deletes its ctrana rows.
  void set_server(ServerLink* server) { server_ = server; }
  // While deferred a supplier-order line settles nothing as it is saved: its caller proposes
  // (ach_s) and confirms (ach_v) the settlements of many lines at once.
  void set_deferred(bool deferred) { deferred_ = deferred; }

  rt::Result<bool> run(State& state) override;
  rt::Status recorded(State& state, int no) override;
  void abandon(State& state) override;
  // A saved line changed or deleted: its reservation (cc) or settlement (cf, re: ach_) taken
  // back first; unwound() puts it back when the change or deletion does not happen.
  rt::Result<bool> unsettle(State& state, const Line& old) override;
  void unwound(State& state) override;

  // ach_s: the proposals of `cant` of `artnr` over the open reservations (`from` the state of
  // the source rows: ' ' or 'o'), oldest client order first.
  rt::Result<std::vector<Proposal>> ach_s(const rt::Decimal& artnr, const rt::Decimal& cant,
                                          char from = ' ');
  // ach_v: the proposals, corrected through the pick, moved from `from` to `to` (nrcf of the
  // target: `nrcf`, or the source row's for 'r'), and recorded in ctrana as settlements of the
  // line (fetr, fldo, nrdo, no; with no 0 each proposal's own line number, or the number the
  // line gets when it is recorded). True when every row moved; false (nothing moved) on a refusal.
  rt::Result<bool> ach_v(std::vector<Proposal> rows, char from, char to, const rt::Decimal& nrcf,
                         std::string_view fetr, std::string_view fldo, const rt::Decimal& nrdo,
                         int no, bool ask = true);
  // ats: `cant` moved from the row of `from` to the row of `to` (each a cstoc key).
  rt::Result<bool> ats(const std::string& from, const std::string& to, const rt::Decimal& cant);
  // ach_: the settlement of the line (fetr, fldo, nrdo, no) taken back.
  rt::Result<bool> ach_(std::string_view fetr, std::string_view fldo, const rt::Decimal& nrdo,
                        int no);
  // A client-order line's reservation taken back (its deletion).
  rt::Result<bool> unreserve(const State& state);
  // On the server: the settlement of the line just inserted as number `no` (the same rules as
  // run), its cstoc moves guarded by the quantity the source row holds now; a refusal or a
  // failure part way takes back what it moved.
  rt::Result<bool> settle_on_server(State& state, int no);
  // On the server: the line `no`, changed from `old` to the state's line, settles the
  // difference: a client order's reservation moves by the change of its quantity (the old
  // article's given back and the new one's made when the article changed); an order's or a
  // receipt's settlement is taken back (ach_) and made again for the new line. A refusal or a
  // failure part way puts back what it moved, the old settlement included.
  rt::Result<bool> resettle_on_server(State& state, const Line& old, int no);
  // The text of the last refusal of a server step (empty when it gave none).
  const std::string& refusal() const { return refusal_; }

 private:
  struct Move {
    std::string key;
    rt::Decimal delta;
  };
  struct Pending {
    std::string fetr, fldo;
    rt::Decimal nrdo, artnr, cant, nrda, nrcf;
    int no = 0;  // the settling line, when known
  };
  rt::Result<bool> add(const std::string& key, const rt::Decimal& delta, bool must_exist,
                       bool check_enough);
  rt::Status take_back();
  rt::Status set_kind(int32_t recno, const std::string& kind);
  rt::Result<std::vector<Proposal>> ach_s_server(const rt::Decimal& artnr, const rt::Decimal& cant,
                                                 char from);
  rt::Result<bool> ach_v_server(const std::vector<Proposal>& rows, char from, char to,
                                const rt::Decimal& nrcf, std::string_view fetr,
                                std::string_view fldo, const rt::Decimal& nrdo, int no);
  rt::Status write_ctrana(const Pending& p, int no);
  // cstoc on the server: `delta` added to the row (nrda, nrcf, status, artnr), made when
  // missing; a negative delta only from a row holding at least as much (false otherwise).
  rt::Result<bool> server_add(const rt::Decimal& nrda, const rt::Decimal& nrcf, char status,
                              const rt::Decimal& artnr, const rt::Decimal& delta);
  struct ServerMove {
    rt::Decimal nrda, nrcf;
    char status;
    rt::Decimal artnr, delta;
  };
  void server_take_back(std::vector<ServerMove>& moves);
  rt::Result<std::optional<std::pair<rt::Date, rt::Decimal>>> client_order(const rt::Decimal& nrda);

  rt::Session& session_;
  lib::Messages& messages_;
  SettlementSettings settings_;
  SettlementPick* pick_;
  ServerLink* server_ = nullptr;
  bool deferred_ = false;
  std::vector<Move> moved_;       // the cstoc moves of the step under way
  std::vector<Pending> pending_;  // its ctrana rows, waiting for the line number
  // The last reversal (ach_, unsettle): its moves and the ctrana rows it marked, with their
  // kinds before.
  std::vector<Move> reversal_moves_;
  std::vector<std::pair<int32_t, std::string>> reversal_marked_;
  // The ctrana rows the last server ach_ deleted, with their cstoc moves, to be put back.
  struct ServerSettled {
    std::string fetr, fldo;
    rt::Decimal nrdo, nrda, nrcf, artnr, cant;
    int no = 0;
    char at, back;
  };
  std::vector<ServerSettled> server_reversed_;
  void server_redo_reversed();
  std::string refusal_;
};

// cstoc's key of (client order, supplier order, state, article).
std::string cstoc_key(const rt::Decimal& nrdo, const rt::Decimal& nrcf, char status,
                      const rt::Decimal& artnr);

inline constexpr std::string_view kSeVorAchita = "SE VOR ACHITA COMENZILE:";
inline constexpr std::string_view kAchitarePreaMare = "Cantitatea propusa pt. achitare prea mare ";
inline constexpr std::string_view kAnulatSchimbari = "S-au anulat schimbarile";

}  // namespace trans
