/*
 * Keeps the filter of a list as keyed fragments and writes it as a SQL condition with its
 * parameters. Switching a fragment goes through flx_check, which updates flx and joins it into one
 * text for set_flt; a changed text re-queries the list, but only once booted is set. A condition
 * typed by hand comes in through set_flt_typed and stays in typed_ as long as the text is still
 * its own. where reads whichever form is current and binds the values held at that moment.
 */
#include "lists/flt/flt.h"

#include "lib/values/text_helpers.h"

namespace lists {

namespace {

constexpr std::string_view kTlKey = "tl";

std::string joined(const lib::COLL_LIST& list, std::string_view glue) {
  std::string out;
  for (const auto& e : list.entries()) {
    if (!out.empty()) out += glue;
    out += e.item.text();
  }
  return out;
}

}  // namespace

Flt::Flt(sql::ServerKind kind)
    : flx(lib::COLL_LIST::create()), grx(lib::COLL_LIST::create()), kind_(kind) {}

void Flt::set_flt(std::string text) {
  // Compared before the move overwrites flt_; a difference in outer blanks alone is stored but
  // does not re-query.
  const bool changed = lib::trimmed(text) != lib::trimmed(flt_);
  flt_ = std::move(text);
  if (typed_ && flt_ != typed_->text()) typed_.reset();
  if (!changed || !booted) return;
  if (c_flt) c_flt->refresh_bound();
  hrefr();
}

rt::Status Flt::set_flt_typed(std::string_view text) {
  auto cond = data::Condition::parse(text, condition_names());
  if (!cond) return cond.error();
  // The values must be there when the statement is written; a parameter of the object always
  // has one, so this only refuses what the host could not run.
  auto sql = cond->to_sql(kind_, [this](std::string_view n) { return param_of_name(n); });
  if (!sql) return sql.error();
  // typed_ goes first because set_flt drops a typed condition whose text differs from the new one.
  // A refused text has returned above and leaves the filter as it was.
  typed_ = std::move(*cond);
  set_flt(std::string(text));
  return rt::Status::ok();
}

void Flt::set_ctl(int choice) {
  if (ctbkx) {
    if (FltBox* place = ctbkx->box("lopa")) {
      place->set_check_enabled(choice != kCtlGlobal);
      // With the tick cleared, chk_click takes the lopa fragment out, so a place chosen under the
      // former choice no longer filters.
      totl = 0;
      ctbkx->chk_click(*place);
      place->set_kform(choice == kCtlTerti      ? "frmgkcl"
                       : choice == kCtlCustodie ? "frmgkfu"
                                                : "frmgklp");
    }
  }
  // ctl_ must be set before set_tl, which reads it to decide whether the tl fragment applies.
  ctl_ = choice;
  set_tl(choice == kCtlTerti ? "c" : choice == kCtlCustodie ? "f" : " ");
  if (c_flt) c_flt->refresh_bound();
}

std::string Flt::tl_fragment() const { return row_alias() + ".tl = ?flt_tl"; }

void Flt::set_tl(std::string value) {
  const std::string before = flt_;
  tl_ = std::move(value);
  flx_check(ctl_ != kCtlGlobal, kTlKey, tl_fragment());
  // Going from c to f changes only the bound value, not the fragment's text, so set_flt sees no
  // change and the list is refreshed here.
  if (flt_ == before) refresh_list();
}

void Flt::flx_check(bool on, std::string_view key, std::string_view fragment) {
  const bool present = flx->getkey(key) > 0;
  if (!on || fragment.empty()) {
    if (present) (void)flx->remove(lib::At(key));
  } else if (present) {
    flx->repl(key, rt::Value::character(std::string(fragment)));
  } else {
    (void)flx->add(rt::Value::character(std::string(fragment)), key);
  }
  // The text is rebuilt from flx alone, so a hand-typed condition gives way to the fragments.
  set_flt(joined(*flx, " and "));
}

std::optional<rt::Value> Flt::param_of_name(std::string_view name) const {
  if (name == "tl") return rt::Value::character(tl_);
  if (name == "lp") return rt::Value::numeric(lp);
  if (name == "grup") return rt::Value::numeric(grup);
  if (name == "artnr") return rt::Value::numeric(artnr);
  if (name == "lopa") return rt::Value::character(lopa);
  if (name == "den") return rt::Value::character(den);
  if (name == "dema") return rt::Value::character(dema);
  return std::nullopt;
}

// The three name texts are bound as escaped patterns; other names lose the prefix, flt_artnr being
// read as artnr.
std::optional<rt::Value> Flt::param(std::string_view name) const {
  if (name == "flt_lopa") return rt::Value::character(pattern_value(lopa, false));
  if (name == "flt_den") return rt::Value::character(pattern_value(den, false));
  if (name == "flt_dema") return rt::Value::character(pattern_value(dema, true));
  if (name.substr(0, 4) == "flt_") return param_of_name(name.substr(4));
  return std::nullopt;
}

data::ConditionNames Flt::condition_names() const {
  data::ConditionNames names;
  names.fields = {{"artnr", 'N'},  {"tl", 'C'},   {"lp", 'N'},   {"prun", 'N'}, {"lot", 'C'},
                  {"dema", 'C'},   {"cath", 'C'}, {"grup", 'N'}, {"unma", 'C'}, {"tva", 'N'},
                  {"codbar", 'C'}, {"lopa", 'C'}, {"cod", 'N'},  {"den", 'C'}};
  if (row_alias() == "tr") {
    for (const auto& [f, t] : std::initializer_list<std::pair<const char*, char>>{
             {"fetr", 'C'}, {"fldo", 'C'}, {"nrdo", 'N'}, {"cant", 'N'}})
      names.fields[f] = t;
  } else {
    names.fields["stoc"] = 'N';
  }
  names.aliases = {row_alias(), "nm", "lp", "gr"};
  names.params = {{"tl", 'C'},   {"lp", 'N'},  {"grup", 'N'}, {"artnr", 'N'},
                  {"lopa", 'C'}, {"den", 'C'}, {"dema", 'C'}};
  return names;
}

rt::Result<data::SqlCondition> Flt::where() const {
  if (typed_ && flt_ == typed_->text()) {
    if (typed_->empty()) return data::SqlCondition{};
    return typed_->to_sql(kind_, [this](std::string_view n) { return param_of_name(n); });
  }
  data::SqlCondition out;
  // ".t.", the text before any fragment was switched, holds for every row.
  if (flt_ == ".t." || lib::trimmed(flt_).empty()) return out;
  out.where = flt_;
  // No name here begins another, so the plain search does not take flt_lopa for flt_lp; param
  // knows each of them, which the dereference relies on.
  for (const char* p :
       {"flt_tl", "flt_lp", "flt_grup", "flt_artnr", "flt_lopa", "flt_den", "flt_dema"}) {
    if (flt_.find(std::string("?") + p) != std::string::npos) out.params[p] = *param(p);
  }
  return out;
}

std::string Flt::grfld(std::string_view label) {
  if (label == "loc pastrare") return "lopa";
  if (label == "grupa") return "GRUPA";
  return {};
}

void Flt::grx_check() {
  (void)grx->remove(-1);
  if (c_grp) {
    // The labels loc pastrare and grupa, in that order, give lopa,GRUPA; unknown labels and
    // repeats are skipped.
    for (const std::string& label : c_grp->selected_labels()) {
      const std::string f = grfld(label);
      if (!f.empty() && grx->getkey(f) == 0) (void)grx->add(rt::Value::character(f), f);
    }
  }
  oby = joined(*grx, ",");
}

void Flt::refresh_list() {
  if (booted) dorefresh();
}

}  // namespace lists
