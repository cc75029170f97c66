// flows::Ts2to (`ts2to`, "Predare pe baza de transfer"): the goods that transfers of form BF
// brought into one internal storage place during a period become one hand-over (kind `to`, form
// BF) from that place to a beneficiary (an external place of `lopae`).
//
// Tables (opened by the caller, shared): the lines `tran`, the headers `fisdoc` (tag `data`),
// the stock `stoc` (tag of the stock key), the articles `fmdc` (tag `artnr`), the internal places
// under the alias `lopad` and the external ones `lopae` (both in their tag `lopa`), `intrfac`.
//
// What it promises:
// - begin(): the proposal of place and beneficiary (ini()), the period from the first to the
//   last header date, famx the highest to/BF number (0 when none), nrdo = famx + 1, the date
//   today, the choosing state.
// - select(): the transfer lines (kinds tso and tro, form BF) of the headers dated in the period
//   whose destination is the internal place and whose destination type is blank. A line whose
//   own stock row is missing goes into `erori` and blocks the selection; otherwise the lines are
//   grouped by article, source place type and place, management price, lot, sale price and
//   discount into `avize`, each group with the stock now held at the internal place for its
//   article, price (and lot); groups without such a row take no part. Only the headers of the
//   period are read (tag `data`) and only their lines (the line key), never the whole line table.
// - eerr(): the groups whose stock row at the internal place would go below 0: the groups of one
//   stock row are counted together (two source places of one article and price share it), so
//   no group that passes alone hides a shortfall of their sum.
// - generate(): the number tested again right before writing ("Document existent !" and the next
//   number proposed when another station took it), the date through the engine's date check;
//   then each group becomes one line through the engine (its stock step first: a line refused
//   there is not written, counted and said), the header kept by the engine; the written data
//   forced to disk when the firm's `safe` is on; the next number proposed.
// - The work cursors `erori` and `avize` are the session's own, never files of the current
//   folder.
// Every step keeps the caller's selected work area.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/documents/keys.h"
#include "lib/messages/messages.h"
#include "runtime/base/error.h"
#include "runtime/session/session.h"
#include "runtime/value/date.h"
#include "runtime/value/decimal.h"
#include "transactions/engine/engine.h"
#include "transactions/header/header_fields.h"

namespace flows {

inline constexpr std::string_view kTs2toTitle = "Predare pe baza de transfer";
inline constexpr std::string_view kTs2toInitializare = "Initializare..";
inline constexpr std::string_view kTs2toVerificare = "Verificare..";
inline constexpr std::string_view kTs2toSelectie = "Selectie date..";
inline constexpr std::string_view kTs2toInexistente =
    "Exista pozitii transferate dar inexistente in stoc!";
inline constexpr std::string_view kTs2toNiciOPozitie =
    "Nici o pozitie nu indeplineste criteriile de selectie.";
inline constexpr std::string_view kTs2toContinuati =
    "Vreti sa continuati generarea documentelor? (Daca alegeti <Da> se vor crea stocuri "
    "negative!)";
inline constexpr std::string_view kTs2toNuSauCreat = "Nu s-au creat documente. Apasati o tasta..";
inline constexpr std::string_view kTs2toGenerare = "Generare documente..";
inline constexpr std::string_view kTs2toListareErori = "Listare erori...";
inline constexpr std::string_view kTs2toDocumentExistent = "Document existent !";
inline constexpr std::string_view kTs2toAvizat = "Avizat";
inline constexpr std::string_view kTs2toDestinatii = "Destinatii";
inline constexpr std::string_view kTs2toErrorReport = "av2faerr";
// The list's scope: the groups whose stock row the hand-over would take below 0.
inline constexpr std::string_view kTs2toErrorScope = "for nec_tot>stoc";

// The fields and buttons of the screen in a state (CHGETS).
struct Ts2toControls {
  bool lopad = true;  // "Transferat la:"
  bool bene = false;  // "Predare la:"
  std::string button1 = "Select";
  bool erori = false;
  bool operator==(const Ts2toControls&) const = default;
};
Ts2toControls ts2to_controls(bool sel);

// The fields of the cursors, in order.
inline constexpr std::string_view kEroriFields =
    "artnr N(8), dema C(50), cath C(50), tl C(2), lp N(5), lot C({lotwi}), prun N(18,8), "
    "fetr C(3), fldo C(2), nrdo N(7), data D";
inline constexpr std::string_view kAvizeFields =
    "artnr N(8), dema C(50), cath C(50), tl C(2), lp N(5), prun N(18,8), lot C({lotwi}), "
    "prva N(14,4), tva N(2), redu N(5,1), sum_cant N(14,3), stoc N(14,3), nec_tot N(14,3)";

// One group of `avize`.
struct Aviz {
  rt::Decimal artnr;
  std::string tl;  // the source's place type and place
  rt::Decimal lp;
  rt::Decimal prun;
  std::string lot;
  rt::Decimal prva, tva, redu;
  rt::Decimal sum_cant;   // the transferred quantity
  rt::Decimal stoc;       // the stock now at the internal place
  rt::Decimal nec_tot;    // what every group of that stock row takes
  std::string stock_key;  // the internal place's stock row
};

// What a generation did.
struct Ts2toWritten {
  int written = 0;
  int refused = 0;
  rt::Decimal nrdo;  // the number the document got (0: none written)
};

struct Ts2toDeps {
  rt::Session* session = nullptr;
  lib::Messages* messages = nullptr;
  trans::Engine* engine = nullptr;
  trans::State* state = nullptr;  // the engine's entry state
  data::StockKeyLayout layout;
  trans::DateRules dates;                // the engine's date check (today set by begin())
  std::function<rt::Date()> today = {};  // default: the system's
  std::string stock_tag = "alp";         // the stock key's tag (key macro nk)
  std::string document_tag = "ffn";      // the document key's tag of headers and lines (tnk)
  // chknrdo over the engine's numbering ranges for kind to, form BF and the number; false
  // refuses the number (none: every number passes).
  std::function<rt::Result<bool>(const rt::Decimal& nrdo)> chknrdo = {};
};

class Ts2to {
 public:
  explicit Ts2to(Ts2toDeps deps);

  // The screen's memory.
  std::string lopad, bene;  // names of the internal place and of the beneficiary
  rt::Decimal dest, dest1;  // their codes
  rt::Date dat1, dat2;
  std::string fetr = "to", fldo = "BF";
  rt::Decimal nrdo, famx;
  rt::Date data;
  bool sel = false;

  rt::Status begin();
  rt::Status ini();
  // The row the pick windows chose (alias lopad or lopae): the name and code taken.
  rt::Status take_internal();
  rt::Status take_beneficiary();

  enum class Selection { Errors, Selected, Empty };
  // SELAV with the message of an empty selection; true `sel` when it selected.
  rt::Result<Selection> select();
  const std::vector<Aviz>& avize() const { return avize_; }
  size_t erori() const { return erori_; }
  int eerr() const;

  // Start while selected: with shortfalls "Exista n erori..", `list_errors`, the question; "Nu"
  // writes nothing. Answers what was written (nothing when refused or stopped). The choosing
  // state follows in every case but a number or date refused before writing.
  rt::Result<Ts2toWritten> start(const std::function<void()>& list_errors);
  rt::Result<Ts2toWritten> generate();
  // Renunta: true when the screen closes (choosing state), false when it dropped the selection.
  bool renunta();
  // NRDOV: the number typed, `previous` the one on entry.
  rt::Status nrdov(const rt::Decimal& previous);

 private:
  rt::Status fill_erori(const std::vector<rt::NameValues>& rows);
  rt::Status fill_avize();
  rt::Result<rt::Decimal> highest_number();
  rt::Result<bool> number_taken(const rt::Decimal& n);
  rt::Date today() const;

  Ts2toDeps d_;
  rt::Session& s_;
  lib::Messages& m_;
  std::vector<Aviz> avize_;
  size_t erori_ = 0;
  bool safe_ = false;  // the firm's intrfac.safe: written data forced to disk
};

}  // namespace flows
