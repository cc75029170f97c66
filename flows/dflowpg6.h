// flows::Dflowpg6 (`dflowpg6`): the host of flow page 6, the supplier chain (offer fc/OF 1,
// order fc/CD 2, external receipt rx 3, receipt re 4). Its three lookups are frmgkdf6nr1..3;
// box n opens lookup n, and the lookup's close on a row runs KBRE.
//
// - KBRE(lookup, row): the lines page's program becomes rx2re_ for a receipt being entered (re,
//   rp), else fc2rx_ (the first time this makes the generator in pgtrd; it is kept). The target
//   is the level of the document being entered (rx 3, re 4, others 0). No row: the chain is
//   cleared and the lines page shows its default page. A row is a source while the box is not
//   at the target's level and the row's level is empty or below the target: with
//   `pgdflow_furall` a row of another supplier (boxes 1 to 3) becomes the document's supplier;
//   the chain of the row is shown with the row in the box's step (a row without a chain starts
//   one at that level); the `sql` switch goes off; SEL; the proposed-lines page shows under
//   "+cf." + the source's kind, form and number. Any other row only shows its chain.
// - SEL(fetr, fldo, nrdo): pgtrd.rx2re.SEL('rx', 'FE', nrdo) for a receipt being entered,
//   pgtrd.fc2rx.SEL(fetr, fldo, nrdo) otherwise; a generator that is not there says so.
//   The source's kind, form and number are the query's bound parameters while SEL runs.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "flows/flow_frame.h"
#include "flows/generation/fetrqry.h"
#include "flows/pgtrd.h"
#include "lib/values/local_names.h"

namespace flows {

// A row of a page-6 lookup as KBRE reads it.
struct Page6Row {
  std::string fetr, fldo;
  int64_t nrdo = 0;
  rt::Date data;
  std::optional<int> level;  // empty when the lookup gave none
  int64_t surs = 0;          // the row's supplier
  Link doc() const { return {fetr, fldo, nrdo}; }
};

// The memory variables the generators publish, answered to the source query by name while
// SEL runs; every other name goes to the resolver the session had.
class GeneratorVariables : public Variables {
 public:
  void set(std::string_view name, rt::Value value) override {
    values_[std::string(name)] = value;
    if (names_) names_->set(std::string(name), std::move(value));
  }
  // The variables in front of `outer`, for the span of one SEL.
  lib::LocalNames& over(rt::Resolver* outer) {
    names_.emplace(outer);
    for (const auto& [name, value] : values_) names_->set(name, value);
    return *names_;
  }

 private:
  std::map<std::string, rt::Value> values_;
  std::optional<lib::LocalNames> names_;
};

struct Dflowpg6Services {
  FlowFrame& frame;
  FlowFormHost& host;
  PGTRD& pgtrd;
  rt::Session& session;
  lib::Messages& messages;
  GeneratorVariables* vars = nullptr;  // null: the session resolves the query's names itself
  // ft01, fd01, nd01 of the engine := the source handed to the generator.
  std::function<void(const Link&)> set_source = {};
};

class Dflowpg6 {
 public:
  explicit Dflowpg6(Dflowpg6Services s) : s_(std::move(s)) {}

  // The close of lookup `lookup` (frmgkdf6nr1..3) on `row` (nullopt: on none).
  rt::Result<PickOutcome> KBRE(std::string_view lookup, const std::optional<Page6Row>& row,
                               const Entering& entering);
  // The chosen document to the generator of the document being entered; false when none took it.
  bool SEL(const std::string& fetr, const std::string& fldo, int64_t nrdo,
           const Entering& entering);

  // The program the page sets for the kind being entered.
  static std::string program_for(std::string_view fetr);
  static bool receipt(std::string_view fetr);

  static constexpr std::string_view kNoReceiptGenerator =
      "Receptia din receptia externa nu este disponibila in aceasta versiune: nu se propun "
      "linii.";
  static constexpr std::string_view kServerOnly =
      "Documentele lantului de furnizori se aleg numai pe serverul SQL.";
  static constexpr std::string_view kNoGenerator =
      "Programul pentru receptia externa nu este disponibil: nu se propun linii.";

 private:
  Dflowpg6Services s_;
};

}  // namespace flows
