/*
 * Turns the close of a supplier-chain lookup into one of three outcomes: the chain cleared, the
 * chain only shown, or lines proposed. KBRE sets the program first, weighs the row against the
 * target level, and reaches the generator through SEL only for a usable source. The page's key
 * object in the frame carries the chain from one pick to the next.
 */
#include "flows/dflowpg6.h"

#include <optional>

#include "lib/values/text_helpers.h"
#include "runtime/session/outer_is.h"

namespace flows {

bool Dflowpg6::receipt(std::string_view fetr) {
  const std::string k = lib::trimmed(std::string(fetr));
  return k == "re" || k == "rp";
}

std::string Dflowpg6::program_for(std::string_view fetr) {
  return receipt(fetr) ? "rx2re_" : "fc2rx_";
}

rt::Result<PickOutcome> Dflowpg6::KBRE(std::string_view lookup, const std::optional<Page6Row>& row,
                                       const Entering& e) {
  // The box is the last digit of the lookup's name: frmgkdf6nr2 gives 2, while an empty name or
  // another ending gives 0.
  const char last = lookup.empty() ? '0' : lookup.back();
  const int k = last >= '0' && last <= '9' ? last - '0' : 0;
  s_.frame.activepage = 6;
  Dflow& d = s_.frame.key(6);
  s_.host.set_fetrqry(program_for(e.fetr));
  const int target = d.level(e.fetr, e.fldo, e);
  if (!row) {
    d.del();
    s_.host.to_default_page();
    return PickOutcome::Clear;
  }
  auto show_number = [&] {
    if (k < 1 || k > 4) return;
    d.nr[static_cast<size_t>(k)] = row->nrdo;
    d.dt[static_cast<size_t>(k)] = row->data;
  };
  const std::string key = row->doc().key();
  // For an rx the target is 3: box 2 with level 1 is usable, with level 3 it is not, and box 3
  // never is.
  const bool usable = k != target && (!row->level || *row->level < target);
  if (!usable) {
    show_number();
    auto found = d.fill1(key, e);
    if (!found) return found.error();
    s_.host.to_default_page();
    return PickOutcome::Show;
  }
  if (s_.frame.settings().pgdflow_furall && k >= 1 && k <= 3 && row->surs != s_.host.fucod())
    (void)s_.host.furchange(row->surs);
  d.del();
  auto found = d.fill1(key, e);
  if (!found) return found.error();
  // Comes after del, which would wipe the number, and before fill2, which builds the key from it.
  show_number();
  int level = k;
  if (*found) {
    if (d.xlevel > k) level = d.xlevel;
  } else {
    d.fill2(k);
  }
  s_.host.set_sql(false);
  if (s_.set_source) s_.set_source(row->doc());
  if (!SEL(row->fetr, row->fldo, row->nrdo, e)) {
    s_.host.to_default_page();
    return PickOutcome::Show;
  }
  NoteInput in;
  in.ft01 = row->fetr;
  in.fd01 = row->fldo;
  in.nd01 = std::to_string(row->nrdo);
  s_.host.show_proposed(s_.frame.nota(level, s_.session.settings(), in));
  return PickOutcome::Propose;
}

bool Dflowpg6::SEL(const std::string& fetr, const std::string& fldo, int64_t nrdo,
                   const Entering& e) {
  const bool re = receipt(e.fetr);
  // The cast gives null both for an absent generator and for one of another type.
  auto* g = dynamic_cast<FETRQRY*>(re ? s_.pgtrd.rx2re() : s_.pgtrd.fc2rx());
  if (g == nullptr) {
    s_.messages.msgbox(kAtentie, {std::string(re ? kNoReceiptGenerator : kNoGenerator)});
    return false;
  }
  std::optional<rt::OuterIs> names;
  if (s_.vars != nullptr) names.emplace(s_.session, &s_.vars->over(s_.session.outer()));
  return re ? g->SEL("rx", "FE", nrdo) : g->SEL(fetr, fldo, nrdo);
}

}  // namespace flows
