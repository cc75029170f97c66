// The rules of the header boxes of a document: the document date check (datav), the partner a
// pick chose (tscv, tsfv), the client's fields (rdclflds), the marks of a stored document
// (scatm), the blocked client (cliblocat), the transfer destination during a correction
// (operal) and the information box (leftinfo).
//
// - datav: a new document's date must be after the closed-period date `idata`; a changed one
//   may not move from after `idata` to a date up to it; a kind that takes today's date only
//   wants today on a new document. A refused date asks "Se modifica perioada inchisa!
//   Continuati?" (or "Data invalida! Continuati?" when only the today rule fails); on "Da"
//   the operation password of the check decides; without it, or on "Nu", the previous date
//   comes back and the answer is false.
// - tscv/tsfv take the partner the pick has just chosen, passed in, never a table's current
//   row.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "lib/messages/messages.h"
#include "runtime/value/date.h"
#include "runtime/value/decimal.h"
#include "transactions/document/document_state.h"

namespace trans {

struct DateRules {
  rt::Date idata;           // the firm's closed-period date (empty: none)
  bool today_only = false;  // the kind's new documents bear today's date
  rt::Date today;
  // The operation password of the date check (passw_a), with its reason and the date.
  std::function<bool(std::string_view reason, std::string_view value)> password = {};
};

// `previous` is the date before the edit (the stored one for a saved document).
bool datav(State& state, lib::Messages& messages, const DateRules& rules, const rt::Date& previous);

// A partner as a pick gives it: a client, a dealer client, a supplier or a place.
struct Partner {
  std::string name;
  rt::Decimal code;  // client code, the dealer's location code, supplier code or place code
  rt::Decimal ccod;  // the client's code (0 for a place)
  std::string tred;  // the discount class
};

// tscv: the destination of a transfer (`tsc2` a dealer client, else a storage place) or of a
// hand-over (`tsc1` a client, else an external place). tsfv: the source of an internal receipt
// (`tsf` a supplier, else an external place).
void tscv(State& state, const Partner& chosen);
void tsfv(State& state, const Partner& chosen);

// The client's fields rdclflds reads.
struct ClientFields {
  rt::Decimal codi;
  std::string den, gpret, tred;
  rt::Decimal tplata;  // negative: no term
  rt::Decimal acod, disc, stva;
  std::string contract;  // the contract note
  bool blocat = false;
  // The balances of clsd, when the client has a row there.
  struct Balance {
    rt::Decimal soldl, t_doc, t_inca, t_sold;
  };
  std::optional<Balance> balance;
};

struct ClientRules {
  bool dsc_i = false;          // the client's discount is included in the prices
  bool contract_note = false;  // the firm writes the contract note into the header
};

// rdclflds(1): the client's fields into the header; rdclflds(0): blanked.
void rdclflds(State& state, int mode, const ClientFields& client, const ClientRules& rules);

// scatm: the marks of a stored document from its destination type, after it was opened.
void scatm(State& state);

// cliblocat: for a blocked client of va, vr or to the "Adauga" button is disabled, otherwise
// enabled; the flag comes back.
bool cliblocat(State& state, bool flag, const std::function<void(bool enabled)>& adauga);

// operal: whether the transfer destination and its check box are disabled while a transfer's
// line is corrected (not, on the server, for an empty draft header whose note is "!!").
bool operal(const State& state, bool server, bool header_has_lines);

// leftinfo: "CVerde:" + the line's green tax (seven positions, two decimals), else "Disc:" + the
// discount (the included one with `dsc_i`) + "%", else empty.
std::string leftinfo(const State& state, bool dsc_i);

inline constexpr std::string_view kPerioadaInchisa = "Se modifica perioada inchisa!";
inline constexpr std::string_view kDataInvalida = "Data invalida!";

}  // namespace trans
