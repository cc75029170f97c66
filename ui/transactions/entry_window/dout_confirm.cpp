/*
 * Adapts the docked window's callbacks and inputs to the shared issue rules. dout_adauga wraps the
 * steps in a host that adauga_object calls in its own order, while dout_detok builds the settings
 * and look-up facts for one Detok run and returns its answer.
 */
#include "ui/transactions/entry_window/dout_confirm.h"

#include "flows/autoissue/detok.h"
#include "ui/flows/autoissue/of2_confirm.h"

namespace ui_tr {
namespace {

class AddSteps : public flows::CoutDetAddHost {
 public:
  explicit AddSteps(const DoutAddSteps& s) : s_(s) {}
  // A missing record step counts as not recorded, whereas the other steps are simply skipped when
  // empty.
  bool record() override { return s_.record && s_.record(); }
  void hide() override { run(s_.hide); }
  void close_environments() override { run(s_.close_environments); }
  void trautclose() override { run(s_.trautclose); }
  void focus_listare() override { run(s_.focus_listare); }

 private:
  static void run(const std::function<void()>& f) {
    if (f) f();
  }
  // Held by reference, so the steps must outlive the host, which lives for one dout_adauga call.
  const DoutAddSteps& s_;
};

}  // namespace

std::unique_ptr<flows::CoutDetFacts> dout_facts(const flows::CoutDetLookup& lookup) {
  return ui::issue_lookup_facts(lookup);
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
  // The stock, total stock and groups read through the window's look-ups.
  const std::unique_ptr<flows::CoutDetFacts> facts = ui::issue_lookup_facts(lookup);
  // Detok is given *facts, so facts is declared before it and released after it.
  flows::Detok check(session, messages, passwords, *facts, s);
  return check.run({input.v_admediu, input.v_total});
}

}  // namespace ui_tr
