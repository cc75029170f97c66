/*
 * Applies the header's rules to the shared State: each function changes state.doc in place or
 * reads it for an answer, and keeps nothing between calls. Partner and client picks write into the
 * same dest, ccod and tred, so the later call wins. The picks also write the two-character code td
 * from the document's flags, and scatm goes the other way, turning a stored td back into those
 * flags.
 */
#include "transactions/header/header_fields.h"

#include <fmt/format.h>

#include "lib/values/text_helpers.h"
#include "transactions/document/kind_set.h"

namespace trans {
namespace {

using lib::trimmed;

// A number as the information box shows it: no trailing zeros after the point.
std::string plain(const rt::Decimal& d) {
  std::string s = d.to_string();
  // Only a number with a point is stripped, so 100 keeps its zeros while "2.500" becomes "2.5" and
  // "4.00" becomes "4".
  if (s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  return s;
}

}  // namespace

bool datav(State& state, lib::Messages& messages, const DateRules& rules, const rt::Date& previous) {
  Document& d = state.doc;
  const bool closed_rule = !rules.idata.is_empty();
  bool closed = false;
  bool not_today = false;
  if (d.first) {
    // The closing day itself counts as closed.
    closed = closed_rule && d.data <= rules.idata;
    not_today = rules.today_only && d.data != rules.today;
  } else {
    // A saved document fails only when it crosses the limit: with idata 20261201, moving 20261210
    // to 20261125 is stopped, but 20261120 to 20261125 passes.
    closed = closed_rule && previous > rules.idata && d.data <= rules.idata;
  }
  if (!closed && !not_today) return true;
  const std::string_view reason = closed ? kPerioadaInchisa : kDataInvalida;
  // The order matters: the password is requested only after answer 2, and a missing password
  // callback counts as a refusal.
  if (messages.nuda(std::string(reason) + " Continuati?") == 2 && rules.password &&
      rules.password(reason, d.data.dtos())) {
    return true;
  }
  // The document already holds the edited date here, so a refusal has to write the old one back.
  d.data = previous;
  return false;
}

void tscv(State& state, const Partner& chosen) {
  Document& d = state.doc;
  const bool handover = is_kind(d.fetr, {"to"});
  // The kind decides which flag counts, because scatm sets tsc1 and tsc2 together.
  const bool to_client = handover ? d.tsc1 : d.tsc2;
  (handover ? d.lopae : d.lopad) = chosen.name;
  d.dest = chosen.code;
  // A place blanks ccod and tred, otherwise those of a client picked earlier would stay with the
  // new destination.
  d.ccod = to_client ? chosen.ccod : rt::Decimal(0);
  d.tred = to_client ? chosen.tred : std::string();
  d.td = to_client ? "c " : "  ";
}

void tsfv(State& state, const Partner& chosen) {
  Document& d = state.doc;
  d.lopae = chosen.name;
  d.surs = chosen.code;
  d.td = d.tsf ? "f " : "  ";
}

void rdclflds(State& state, int mode, const ClientFields& c, const ClientRules& rules) {
  Document& d = state.doc;
  const std::string form = trimmed(d.fldo);
  if (mode != 1) {
    d.ccod = d.dest = 0;
    d.bene.clear();
    d.gpret.clear();
    d.tred.clear();
    d.tplata = 0;
    if (form != "AB") d.dplp = rt::Date{};
    d.acod = d.disc = d.disci = d.stva = 0;
    d.cli_blocat = false;
    d.soldl = d.t_doc = d.t_inca = d.t_sold = 0;
    return;
  }
  d.ccod = d.dest = c.codi;
  d.bene = c.den;
  d.gpret = c.gpret;
  d.tred = c.tred;
  d.tplata = c.tplata;
  if (form == "FA") {
    // A term of 30 from 20270104 gives 20270203; a negative term or an empty document date leaves
    // no due date.
    d.dplp = c.tplata >= rt::Decimal(0) && !d.data.is_empty()
                 ? d.data.plus_days(c.tplata.to_int64())
                 : rt::Date{};
  } else if (form != "AB") {
    d.dplp = rt::Date{};
  }
  d.acod = c.acod;
  // The client's discount goes into one of the two fields and the other is zeroed, so it is not
  // held twice.
  d.disc = rules.dsc_i ? rt::Decimal(0) : c.disc;
  d.disci = rules.dsc_i ? c.disc : rt::Decimal(0);
  d.stva = c.stva;
  if (rules.contract_note) d.nota = c.contract;
  d.cli_blocat = c.blocat;
  // With vfclsd at 1 or less the balances are left as they were; above it, a client without a
  // balance row gets zeros.
  if (d.vfclsd > rt::Decimal(1)) {
    const ClientFields::Balance b = c.balance.value_or(ClientFields::Balance{});
    d.soldl = b.soldl;
    d.t_doc = b.t_doc;
    d.t_inca = b.t_inca;
    d.t_sold = b.t_sold;
  }
}

void scatm(State& state) {
  Document& d = state.doc;
  const std::string td = trimmed(d.td);
  d.ptstoc = is_kind(d.fetr, {"cc"}) && td == "s";
  d.tsf = td == "f";
  d.tsc1 = d.tsc2 = td == "c";
}

bool cliblocat(State& state, bool flag, const std::function<void(bool enabled)>& adauga) {
  const bool blocks = flag && is_kind(state.doc.fetr, {"va", "vr", "to"});
  if (adauga) adauga(!blocks);
  // The flag comes back unchanged even for a kind whose button stays enabled.
  return flag;
}

bool operal(const State& state, bool server, bool header_has_lines) {
  const Document& d = state.doc;
  if (!d.kor || !is_kind(d.fetr, {"ts", "tr"})) return false;
  if (server && !header_has_lines && trimmed(d.nota) == "!!") return false;
  return true;
}

std::string leftinfo(const State& state, bool dsc_i) {
  const Document& d = state.doc;
  // The green tax takes precedence, so a discount shows only when the tax is zero.
  if (!state.line.tverde.is_zero())
    return "CVerde:" + fmt::format("{:>7}", state.line.tverde.to_string(2));
  const rt::Decimal disc = dsc_i ? d.disci : d.disc;
  if (!disc.is_zero()) return "Disc:" + plain(disc) + "%";
  return {};
}

}  // namespace trans
