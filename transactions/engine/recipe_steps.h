// trans::RecipeSteps: the recipe consumption of the recipe kinds (rer, vr, tr) around the line
// writer, through the Recipes interface that the recipes module fills.
//
// - Saving a line (as the line writer's hooks before_stock / line_not_recorded): `gmb_cr`
//   cleared, then actmags; false refuses the line before any stock moves; a line refused after
//   it (its stock step or record) cancels that consumption again (clmags). The line keeps
//   `ogm` (whether materials were consumed) and `manrd` (the consumption number, 0 when
//   gmb_cr stayed off).
// - Correcting a line (correct()): when its article or quantity changed, the old consumption
//   is cancelled (clmags(old manrd, old ogm)), `manrd` takes the old number and actmags
//   consumes again; when its date changed, chamnrdd(new date, document key). For vr and tr,
//   rpmx := max(manrd, rpmx) and, online, manrd := rpmx + 1.
// - Deleting lines (removed()): clmags(manrd, ogm) for each deleted line of the three kinds.
// Other kinds pass through untouched. Every other hook goes to the hooks it wraps.
#pragma once

#include <string>

#include "runtime/base/error.h"
#include "runtime/value/date.h"
#include "runtime/value/decimal.h"
#include "transactions/document/document_state.h"
#include "transactions/line_writer/line_writer.h"

namespace trans {

// What a line's consumption is.
struct Consumption {
  rt::Decimal manrd;    // the consumption document's number (0: none)
  bool ogm = false;     // materials were consumed
  bool gmb_cr = false;  // the consumption made a number
};

// The recipes module.
class Recipes {
 public:
  virtual ~Recipes() = default;
  // actmags(force): consumes the materials of the line's product; sets c.
  virtual rt::Result<bool> actmags(State& state, Consumption& c, bool force = false) = 0;
  // clmags(n, om): cancels consumption n when om.
  virtual rt::Result<bool> clmags(const rt::Decimal& manrd, bool ogm) = 0;
  // chamnrdd(d, fky): the date d given to the consumptions of the document fky.
  virtual rt::Status chamnrdd(const rt::Date& d, const std::string& fky) = 0;
  virtual bool online() const = 0;
};

bool recipe_kind(std::string_view fetr);

class RecipeSteps : public Hooks {
 public:
  RecipeSteps(Recipes& recipes, Hooks* inner = nullptr) : recipes_(recipes), inner_(inner) {}

  // The consumption of the line just saved.
  const Consumption& consumption() const { return current_; }

  rt::Result<bool> before_stock(State& state) override;
  void line_not_recorded(State& state) override;

  // A correction of a saved line whose consumption was `old`, its article, quantity and
  // date before the change given; `rpmx` the document's highest consumption number.
  rt::Result<bool> correct(State& state, const Consumption& old, const rt::Decimal& old_artnr,
                           const rt::Decimal& old_cant, const rt::Date& old_date,
                           rt::Decimal& rpmx);
  // A deleted line of kind `fetr` whose consumption was `c`.
  rt::Result<bool> removed(std::string_view fetr, const Consumption& c);

  bool vstm(State& s) override { return inner_ ? inner_->vstm(s) : true; }
  bool qmatnou(State& s, int a) override { return inner_ ? inner_->qmatnou(s, a) : true; }
  rt::Result<bool> new_document(State& s) override {
    return inner_ ? inner_->new_document(s) : rt::Result<bool>(true);
  }
  rt::Result<bool> after_line(State& s) override {
    return inner_ ? inner_->after_line(s) : rt::Result<bool>(true);
  }
  void first_line_refused(State& s) override {
    if (inner_) inner_->first_line_refused(s);
  }
  rt::Result<bool> line_in(State& s, int no, const Line* old, std::string& refusal) override {
    return inner_ ? inner_->line_in(s, no, old, refusal) : rt::Result<bool>(true);
  }

 private:
  Recipes& recipes_;
  Hooks* inner_;
  Consumption current_;
};

}  // namespace trans
