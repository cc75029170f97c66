/*
 * Connects of2_'s detail window to the shared confirmation rules, without depending on the
 * window's own types. LookupFacts answers the rules' questions about stock and articles from the
 * window's look-ups, and OkSteps turns the rules' requests into the caller's optional callbacks.
 * of2_detok runs only the questions over totals it is given; of2_adauga runs the whole add, which
 * takes its totals through the c_tot callback.
 */
#include "ui/flows/autoissue/of2_confirm.h"

#include "flows/autoissue/detok.h"
#include "lib/values/text_helpers.h"

namespace ui {
namespace {

// Keeps only a reference, so the look-up must outlive this object. An article that is not found
// gives 0 for stock and group, and its number for the subject.
class LookupFacts : public flows::CoutDetFacts {
 public:
  explicit LookupFacts(const flows::CoutDetLookup& lookup) : l_(lookup) {}
  rt::Decimal article_stock(const rt::Decimal& artnr) override {
    return l_.total_stock(artnr).value_or(rt::Decimal(0));
  }
  // An unknown lot gives nullopt, which stays distinct from a known lot whose stock is 0.
  std::optional<rt::Decimal> lot_stock(const std::string& stkey) override {
    const flows::CoutDetStock* s = l_.stock(stkey);
    if (s == nullptr) return std::nullopt;
    return s->stoc;
  }
  rt::Decimal ada_grup(const rt::Decimal& artnr) override {
    const flows::CoutDetArticle* a = l_.article(artnr);
    return a ? a->ada_grup : rt::Decimal(0);
  }
  std::string article_subject(const rt::Decimal& artnr) override {
    const flows::CoutDetArticle* a = l_.article(artnr);
    if (a == nullptr) return artnr.to_string();
    return lib::trimmed(a->dema) + " " + lib::trimmed(a->cath);
  }
  // Tells a missing stock row from a zero one, which article_stock reports alike as 0.
  bool has_stock_row(const rt::Decimal& artnr) override {
    return l_.total_stock(artnr).has_value();
  }

 private:
  const flows::CoutDetLookup& l_;
};

flows::DetokSettings of2_settings(const Of2DetokInput& input) {
  flows::DetokSettings s;
  s.path = flows::IssuePath::procedure;
  s.prvfix = input.prvfix;
  s.stnegw = input.stnegw;
  s.client = input.client;
  s.source_kind = input.source_kind;
  s.rad_glob = input.rad_glob;
  return s;
}

// Every callback may be empty: an absent action does nothing, an absent doccurent counts as false
// and absent totals are default ones. The steps are held by reference and must outlive the call.
class OkSteps : public flows::CoutDetOkHost {
 public:
  explicit OkSteps(const Of2AddSteps& s) : s_(s) {}
  flows::DetokTotals c_tot() override {
    const Of2Totals t = s_.c_tot ? s_.c_tot() : Of2Totals{};
    return {t.v_admediu, t.v_total};
  }
  bool doccurent() override { return s_.doccurent && s_.doccurent(); }
  void redraw_transaction() override { run(s_.redraw); }
  void set_detaliiadd(bool on) override {
    if (s_.set_detaliiadd) s_.set_detaliiadd(on);
  }
  void release() override { run(s_.release); }

 private:
  static void run(const std::function<void()>& f) {
    if (f) f();
  }
  const Of2AddSteps& s_;
};

}  // namespace

// The caller owns the result but must keep `lookup` alive as long as it is used.
std::unique_ptr<flows::CoutDetFacts> issue_lookup_facts(const flows::CoutDetLookup& lookup) {
  return std::make_unique<LookupFacts>(lookup);
}

bool of2_detok(rt::Session& session, lib::Messages& messages, data::OperationPasswords& passwords,
               const flows::CoutDetLookup& lookup, const Of2DetokInput& input,
               const Of2Totals& totals) {
  LookupFacts facts(lookup);
  flows::Detok check(session, messages, passwords, facts, of2_settings(input));
  return check.run({totals.v_admediu, totals.v_total});
}

bool of2_adauga(rt::Session& session, lib::Messages& messages, data::OperationPasswords& passwords,
                const flows::CoutDetLookup& lookup, const Of2DetokInput& input,
                const Of2AddSteps& steps) {
  LookupFacts facts(lookup);
  flows::Detok check(session, messages, passwords, facts, of2_settings(input));
  OkSteps host(steps);
  // The rules get the same `check` that of2_detok would run, plus the host for the steps around
  // it; all of these are locals that live until adauga() returns.
  flows::CoutDetOk ok(messages, steps.numbering, steps.state, check, host);
  auto passed = ok.adauga();
  // An error is different from a refusal: the error's message is shown here, while a plain refusal
  // comes back as false with nothing more said.
  if (!passed) {
    messages.ww(-1, passed.error().message);
    return false;
  }
  return *passed;
}

}  // namespace ui
