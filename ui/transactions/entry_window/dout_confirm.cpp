#include "ui/transactions/entry_window/dout_confirm.h"

#include "flows/autoissue/detok.h"
#include "lib/values/text_helpers.h"

namespace ui_tr {
namespace {

// The editing and confirmation rules' reading of the stock, the total stock and the article
// groups: the detail window's look-ups over its environment's aliases.
class LookupFacts : public flows::CoutDetFacts {
 public:
  explicit LookupFacts(const flows::CoutDetLookup& lookup) : l_(lookup) {}
  rt::Decimal article_stock(const rt::Decimal& artnr) override {
    return l_.total_stock(artnr).value_or(rt::Decimal(0));
  }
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
  bool has_stock_row(const rt::Decimal& artnr) override {
    return l_.total_stock(artnr).has_value();
  }

 private:
  const flows::CoutDetLookup& l_;
};

class AddSteps : public flows::CoutDetAddHost {
 public:
  explicit AddSteps(const DoutAddSteps& s) : s_(s) {}
  bool record() override { return s_.record && s_.record(); }
  void hide() override { run(s_.hide); }
  void close_environments() override { run(s_.close_environments); }
  void trautclose() override { run(s_.trautclose); }
  void focus_listare() override { run(s_.focus_listare); }

 private:
  static void run(const std::function<void()>& f) {
    if (f) f();
  }
  const DoutAddSteps& s_;
};

}  // namespace

std::unique_ptr<flows::CoutDetFacts> dout_facts(const flows::CoutDetLookup& lookup) {
  return std::make_unique<LookupFacts>(lookup);
}

bool dout_adauga(const DoutAddSteps& steps) {
  AddSteps host(steps);
  return flows::adauga_object(host);
}

bool dout_detok(rt::Session& session, lib::Messages& messages, data::OperationPasswords& passwords,
                const flows::CoutDetLookup& lookup, const DoutDetokInput& input) {
  flows::DetokSettings s;
  s.path = flows::IssuePath::object;
  s.prvfix = input.prvfix;
  s.stnegw = input.stnegw;
  s.client = input.client;
  LookupFacts facts(lookup);
  flows::Detok check(session, messages, passwords, facts, s);
  return check.run({input.v_admediu, input.v_total});
}

}  // namespace ui_tr
