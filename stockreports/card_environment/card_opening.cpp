/*
 * Opens the local tables of the stock card and links them. sttr runs the first group through emn,
 * then opens the rest and sets the relations last, when the aliases of both groups exist. open and
 * cww write each alias to the log before its table opens, and the first failing step returns its
 * error to the caller.
 */
#include "stockreports/card_environment/card_opening.h"

#include <chrono>

#include "runtime/session/keep_selected.h"
#include "runtime/value/ascii.h"

namespace stock {

namespace {

// Returns the failed status from the enclosing function. The do-while makes it a single statement,
// so it can stand as the body of an unbraced for loop, as in relations().
#define TRY(expr)                               \
  do {                                          \
    if (rt::Status s_ = (expr); !s_) return s_; \
  } while (0)

double steady_seconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// " IG " gives "ig". A blank variant returns early, because substr would throw on a start of npos.
std::string CardSwitches::variant() const {
  const size_t b = pvar.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  return rt::ascii_lower(pvar.substr(b, pvar.find_last_not_of(' ') - b + 1));
}

CardOpening::CardOpening(rt::Session& session, data::TableOpeners& openers, lib::Messages& messages,
                         CardSwitches sw, std::function<double()> clock)
    : session_(session),
      openers_(openers),
      messages_(messages),
      sw_(std::move(sw)),
      clock_(clock ? std::move(clock) : std::function<double()>(steady_seconds)) {}

// The status line gets the whole log, not just the new line.
void CardOpening::cww(std::string_view alias, double seconds) {
  messages_.ww(seconds, log_.cww(alias, clock_()));
}

rt::Status CardOpening::open(std::string_view db, std::string_view al, std::string_view od) {
  cww(al);
  auto r = openers_.dcu(db, al, od);
  if (!r) return r.error();
  return rt::Status::ok();
}

rt::Status CardOpening::rel(std::string_view parent, std::string_view expr,
                            std::string_view target) {
  rt::WorkArea* p = session_.area(parent);
  if (p == nullptr) {
    return rt::Error(rt::err::kAliasNotFound, "Alias " + std::string(parent) + " is not found");
  }
  // An opener that reused the alias keeps the relations it had: none is set twice.
  for (const rt::Relation& r : p->relations()) {
    // The target is compared without regard to case but the expression exactly, so the same
    // expression in other letters would be set as a second relation.
    if (rt::ascii_iequal(r.target, target) && r.expression == expr) return rt::Status::ok();
  }
  return p->set_relation(expr, target, true);
}

rt::Status CardOpening::emn() {
  TRY(open("valuta", "valuta", "valuta"));
  TRY(open("intrfac", "intrfac"));
  TRY(open("unma", "unma", "unma"));
  TRY(open("grdic", "grdic", "cod"));
  TRY(open("fismat", "fmdc", "dc"));
  TRY(open("fismat", "fma", "artnr"));
  TRY(open("fismat", "fma1", "artnr"));
  TRY(open("lopa", "lopa", "lp"));
  TRY(open("lopa", "fmlopa", "lp"));
  TRY(open("fur", "fur", "codi"));
  // The variant changes the table behind dfur, not the alias or the order.
  TRY(open(sw_.variant() == "ig" ? "fisdoc" : "fur", "dfur", "dcod"));
  TRY(open("cli", "dcli", "dcod"));
  TRY(open("stoc", "stoc", sw_.nk));
  TRY(open("stoc", "stnoskip", sw_.nk));
  TRY(open("tran", "tran", sw_.nk));
  TRY(open("ctran", "tran_", sw_.nk));
  TRY(rel("fmdc", sw_.k1, "stoc"));
  TRY(rel("fmdc", "grup", "grdic"));
  TRY(rel("fmdc", sw_.k1, "stnoskip"));
  session_.area("fmdc")->set_skip("stoc");
  return rt::Status::ok();
}

rt::Status CardOpening::relations() {
  // After sttr's first group these three relations exist already and rel skips them; the block
  // sets them when relations() is called without emn.
  if (rt::WorkArea* fmdc = session_.area("fmdc")) {
    TRY(rel("fmdc", sw_.k1, "stoc"));
    TRY(rel("fmdc", "grup", "grdic"));
    TRY(rel("fmdc", sw_.k1, "stnoskip"));
    fmdc->set_skip("stoc");
  }
  for (const char* t : {"cli", "tdcli", "lopad", "lopaed", "scoco"}) TRY(rel("fisdoc", "dest", t));
  for (const char* t : {"fur", "lopas", "lopaes"}) TRY(rel("fisdoc", "surs", t));
  TRY(rel("tran", sw_.tk, "fisdoc"));
  TRY(rel("tran", "left(fetr,2)", "fetr"));
  TRY(rel("stoc", sw_.k, "kstoc"));
  TRY(rel("stoc", "tl+str(lp,5)", "lpk"));
  return rt::Status::ok();
}

rt::Status CardOpening::sttr() {
  // Restores the selected work area on the error returns as well.
  rt::KeepSelected keep(session_);
  messages_.ww(1, "Asteptati..");
  log_.start(clock_());
  TRY(emn());
  // Clearing drops the text but not the start time, so the seconds go on counting from the start
  // of sttr.
  log_.clear();
  cww("fetr");
  // Opened by another opener than the rest, so the log line is written separately just above.
  if (auto r = openers_.pcug("fetr", "fetr", "cdetr"); !r) return r.error();
  TRY(open("lopa", "lopad", "lp"));
  TRY(open("lopa", "lopas", "lp"));
  TRY(open("scoco", "scoco", "codi"));
  TRY(open("lopae", "lopaed", "lp"));
  TRY(open("lopae", "lopaes", "lp"));
  TRY(open("cli", "cli", "codi"));
  TRY(open("cli", "tdcli", "dcod"));
  TRY(open("kstoc", "kstoc", sw_.nk));
  TRY(open("fisdoc", "fisdoc", sw_.tnk));
  // Does not go through open(), which would pass the default of 1 second to the status line.
  cww("lpk", 1.1);
  if (auto r = openers_.dcu("lpk", "lpk", "ci"); !r) return r.error();
  // Must follow both groups: fisdoc, kstoc and lpk are opened just above, while tran and stoc come
  // from emn.
  TRY(relations());
  TRY(session_.area("tran")->set_order(sw_.nk));
  return rt::Status::ok();
}

}  // namespace stock
