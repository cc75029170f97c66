/*
 * Keeps the currency price, lei price and margin of a line in step whichever of them changes, and
 * moves line data between the pages' field objects and their tables. The currency price lives in
 * the page's tran object and the rate in its fisdoc object, while the lei price is in extra_ and
 * the margin and cost price are in state_.line. Events on page 5 go on to rx; those of page 3 are
 * worked out here. Pages come from frames_, so set_frames has to be called before the methods that
 * use the active page can do anything. Pg3Init and Pg5Init record the pages that currency and rate
 * changes are written to.
 */
#include "flows/pgtrd.h"

#include <fmt/format.h>

#include "flows/pgtrd_prices.h"
#include "lib/values/text_helpers.h"
#include "runtime/session/keep_selected.h"
#include "runtime/value/ascii.h"
#include "transactions/auto_docs/auto_docs.h"

namespace flows {
namespace {

// A failed read, a null and a non-number all give 0, so a lookup table may lack a column without
// stopping SETMEMV.
rt::Decimal number_of(const rt::Result<rt::Value>& v) {
  if (!v || v->is_null() || !v->is_number()) return {};
  return v->number();
}

std::string text_of(const rt::Result<rt::Value>& v) {
  if (!v || v->is_null() || !v->is_text()) return {};
  return v->text();
}

// The names of a comma list, trimmed and in lower case.
std::set<std::string> name_list(std::string_view list) {
  std::set<std::string> out;
  size_t start = 0;
  while (start <= list.size()) {
    // Without a further comma the name runs to the end of the list and start moves past it, ending
    // the loop. "tran, FISDOC" gives tran and fisdoc; an empty list gives one empty name, which is
    // not kept, so the set stays empty.
    const size_t comma = std::min(list.find(',', start), list.size());
    std::string name =
        rt::ascii_lower(lib::trimmed(std::string(list.substr(start, comma - start))));
    if (!name.empty()) out.insert(std::move(name));
    start = comma + 1;
  }
  return out;
}

}  // namespace

std::unique_ptr<DocumentGenerator> GeneratorFactories::make(const std::string& program) const {
  auto it = factories_.find(program);
  if (it == factories_.end() || !it->second) return nullptr;
  return it->second();
}

PGTRD::PGTRD(rt::Session& session, trans::State& state, PgtrdSettings settings)
    : rx(state.line, extra_), session_(session), state_(state), settings_(std::move(settings)) {}

LinePage* PGTRD::active() { return frames_ != nullptr ? frames_->active_line_page() : nullptr; }

HeaderPage* PGTRD::header() { return frames_ != nullptr ? frames_->active_header_page() : nullptr; }

// Read from the document flags at each call; fefc wins if both are set, and an empty answer means
// neither kind.
std::string PGTRD::kind() const {
  if (state_.flags.fefc) return "fc";
  if (state_.flags.ferx) return "rx";
  return {};
}

void PGTRD::bind(shell::DbFields& fields, LinePage& page) {
  // The hook captures the page by reference and uses that page's rate even when another page is
  // active, so the page must outlive the fields object's use of the hook.
  fields.on_pret = [this, &page](const rt::Value& pret) {
    const rt::Decimal p = pret.is_number() && !pret.is_null() ? pret.number() : rt::Decimal();
    extra_.pretl = PRETL2(p, page_rate(page));
  };
  fields.on_fisdrx = [this, &page] { rx.TCH(header(), &page); };
}

void PGTRD::Pg3Init(LinePage& pg) {
  for (const char* name : {"tran", "fisdoc", "fdfc"}) pg.add_fields(name, "fc");
  page3_ = &pg;
}

void PGTRD::Pg5Init(LinePage& pg) {
  for (const char* name : {"tran", "fisdoc", "fisdrx"}) pg.add_fields(name, "rx");
  page5_ = &pg;
  rx.px = &pg;
}

void PGTRD::activate(LinePage& pg) {
  for (DbFields* f : pg.fields())
    if (f != nullptr) f->initialize();
}

void PGTRD::set_pret(LinePage& pg, const rt::Decimal& pret) {
  if (DbFields* tran = page_object(pg, "tran")) tran->set("pret", rt::Value::numeric(pret));
}

void PGTRD::PRETVTV(LinePage& pg) {
  const rt::Decimal pret = field_number(page_object(pg, "tran"), "pret");
  extra_.pretl = PRETL2(pret, page_rate(pg));
  state_.line.adaos = FCADAOS(extra_.pretl, state_.line.prun);
  pg.refresh();
}

// Both the margin and the currency price are worked out from the lei price after it is rescaled,
// so they agree with the stored value.
void PGTRD::PRETLV(LinePage& pg, const rt::Decimal& lei_price) {
  if (lei_price.is_zero()) return;
  extra_.pretl = lei_price.rescale(kLeiDecimals);
  state_.line.adaos = FCADAOS(extra_.pretl, state_.line.prun);
  set_pret(pg, PRETVT(extra_.pretl, page_rate(pg)));
  pg.refresh();
}

// The typed margin is stored as it is and not recalculated from the resulting price, so rounding
// cannot change what the user entered.
void PGTRD::ADAOSV(LinePage& pg, const rt::Decimal& margin) {
  if (state_.line.prun.is_zero()) return;
  state_.line.adaos = margin;
  extra_.pretl = PRETL1(state_.line.prun, margin);
  set_pret(pg, PRETVT(extra_.pretl, page_rate(pg)));
  pg.refresh();
}

void PGTRD::currency_chosen(std::string_view kind, const std::string& vta,
                            const rt::Decimal& curs) {
  // The target is the page of that kind, active or not; any kind other than "rx" means page 3. The
  // document state below is updated even when that page was never created.
  LinePage* target = kind == "rx" ? page5_ : page3_;
  if (target != nullptr) {
    if (DbFields* fisdoc = page_object(*target, "fisdoc"))
      fisdoc->set("dvta", rt::Value::character(vta));
  }
  // The header is written with the document's currency and rate.
  state_.doc.dvta = vta;
  rate_changed(kind, curs);
}

void PGTRD::rate_changed(std::string_view kind, const rt::Decimal& curs) {
  LinePage* target = kind == "rx" ? page5_ : page3_;
  if (target != nullptr) {
    // The new rate must be in the fisdoc object before the price chain runs, because the chain
    // takes its rate from there.
    if (DbFields* fisdoc = page_object(*target, "fisdoc"))
      fisdoc->set("dcurs", rt::Value::numeric(curs));
  }
  state_.doc.dcurs = curs;
  LinePage* pg = active();
  if (pg == nullptr) return;
  if (kind == "rx") {
    rx.PRETVTV(*pg);
  } else {
    // Passing the current lei price back in keeps it and moves the currency price: 6 lei is 1.2 at
    // a rate of 5 and 1 at a rate of 6. With a lei price of 0, PRETLV returns at once and nothing
    // moves.
    PRETLV(*pg, extra_.pretl);
  }
}

rt::Status PGTRD::SETMEMV(std::string_view kind, std::string_view lookup_alias) {
  LinePage* pg = active();
  if (pg == nullptr) return rt::Status::ok();
  rt::KeepSelected keep(session_);
  rt::WorkArea* look = session_.area(lookup_alias);
  // Both checks come before the first assignment, so an error leaves the current line unchanged.
  if (look == nullptr)
    return rt::Error(rt::err::kAliasNotFound, fmt::format("{}: alias not found", lookup_alias));
  if (look->eof())
    return rt::Error(rt::err::kEndOfFile, fmt::format("{}: no current row", lookup_alias));
  trans::Line& line = state_.line;
  line.artnr = number_of(look->value("artnr"));
  std::optional<rt::Decimal> average;
  line.dema = text_of(look->value("dema"));
  extra_.cath = text_of(look->value("cath"));
  extra_.cutie = number_of(look->value("cutie"));
  extra_.grup = number_of(look->value("grup"));
  extra_.dema1 = text_of(look->value("dema1"));
  if (settings_.average != nullptr) {
    average = settings_.average->average(line.artnr);
    line.prun = average ? *average : rt::Decimal::from_units(0, kLeiDecimals);
    extra_.stoc = number_of(look->value("stoc"));
  } else {
    // Here average stays empty even when the stock row has a price, so the choices below treat the
    // article as one without an average. A stock table that is not open or has no current row
    // gives 0 for both values.
    rt::WorkArea* stock = session_.area(settings_.stock_alias);
    const bool on_row = stock != nullptr && !stock->eof();
    extra_.stoc = on_row ? number_of(stock->value("stoc")) : rt::Decimal();
    line.prun = on_row ? number_of(stock->value("prun")) : rt::Decimal();
  }
  if (kind == "rx") rx.prva = number_of(look->value("prva"));
  line.adaos = rt::Decimal::from_units(0, kMarginDecimals);
  if (kind == "rx") {
    rx.PRETVTV(*pg);
  } else if (average) {
    ADAOSV(*pg, pg->margin_box());
  } else {
    // PRETVTV reads the price from the tran object, so it is zeroed first; otherwise the previous
    // article's price would be applied to this one.
    set_pret(*pg, rt::Decimal::from_units(0, kCurrencyDecimals));
    PRETVTV(*pg);
  }
  // Cleared before the search, so an article whose group is not found does not show the previous
  // article's group name and margins.
  extra_.den.clear();
  extra_.ada_grup = {};
  extra_.ada_gr1 = {};
  if (rt::WorkArea* groups = session_.area(settings_.groups_alias)) {
    if (groups->locate(fmt::format("cod = {}", extra_.grup.to_string())) && groups->found()) {
      extra_.den = text_of(groups->value("den"));
      extra_.ada_grup = number_of(groups->value("ada_grup"));
      extra_.ada_gr1 = number_of(groups->value("ada_gr1"));
    }
  }
  if (kind == "rx") {
    pg->focus(rx.pmode == 1000 ? PageField::P1000 : PageField::CurrencyPrice);
  } else {
    // With an average the prices are already worked out from the margin box, so the quantity is
    // next; without one the price must still be typed.
    pg->focus(average ? PageField::Quantity : PageField::CurrencyPrice);
  }
  pg->refresh();
  return rt::Status::ok();
}

// Takes the first row of the currency table as the starting currency and rate, and writes them to
// both the document state and the active page so that the two agree. If the table is empty or not
// open, the old values stay.
void PGTRD::VALUTAINI1() {
  LinePage* pg = active();
  rt::WorkArea* currencies = session_.area(settings_.currency_alias);
  if (pg == nullptr || currencies == nullptr) return;
  if (!currencies->go_top() || currencies->eof()) return;
  state_.doc.dvta = text_of(currencies->value("vta"));
  state_.doc.dcurs = number_of(currencies->value("curs"));
  if (DbFields* fisdoc = page_object(*pg, "fisdoc")) {
    fisdoc->set("dvta", rt::Value::character(state_.doc.dvta));
    fisdoc->set("dcurs", rt::Value::numeric(state_.doc.dcurs));
  }
  if (HeaderPage* h = header()) h->refresh();
}

void PGTRD::MEMVINI1() {
  if (!kind().empty()) VALUTAINI1();
}

void PGTRD::RESMAFTU() {
  const std::string k = kind();
  LinePage* pg = active();
  if (k == "fc") {
    // Reset before the page check, so the cost price is cleared even when no line page is active.
    // The rx branch does the same with prva.
    state_.line.prun = {};
    if (pg == nullptr) return;
    set_pret(*pg, rt::Decimal::from_units(0, kCurrencyDecimals));
    PRETVTV(*pg);
  } else if (k == "rx") {
    state_.line.prun = {};
    state_.line.prva = {};
    if (pg == nullptr) return;
    set_pret(*pg, rt::Decimal::from_units(0, kRxDecimals));
    rx.PRETVTV(*pg);
  }
}

void PGTRD::LMCLEAR() {
  const std::string k = kind();
  if (k.empty()) return;
  VALUTAINI1();
  if (k != "rx") return;
  state_.doc.vtfac = {};
  if (page5_ != nullptr) {
    // The costs are blanked before TCH adds them up again, so that the total starts from the blank
    // values.
    if (DbFields* costs = page_object(*page5_, "fisdrx")) (void)costs->scatt(false);
  }
  rx.TCH(nullptr);
  if (HeaderPage* h = header()) h->refresh();
}

// Objects come in the page's order, not the list's, and elst wins over olst: "tran,fisdoc" without
// "fisdoc" leaves tran. A name the page does not have is ignored, so SCATT and GATH answer true
// when nothing matches.
std::vector<DbFields*> PGTRD::chosen(std::string_view olst, std::string_view elst) {
  std::vector<DbFields*> out;
  LinePage* pg = active();
  if (pg == nullptr) return out;
  const std::set<std::string> only = name_list(olst), except = name_list(elst);
  for (DbFields* f : pg->fields()) {
    if (f == nullptr) continue;
    const std::string name = rt::ascii_lower(f->name());
    if (!only.empty() && !only.contains(name)) continue;
    if (except.contains(name)) continue;
    out.push_back(f);
  }
  return out;
}

bool PGTRD::SCATT(bool blnk, std::string_view olst, std::string_view elst) {
  if (frames_ == nullptr || !frames_->has_active_page()) return false;
  bool ok = true;
  for (DbFields* f : chosen(olst, elst)) {
    // A failed object does not stop the others, but its derived values are skipped, so pretl or
    // the costs total keeps its earlier value.
    if (!f->scatt(blnk)) {
      ok = false;
      continue;
    }
    const std::string name = rt::ascii_lower(f->name());
    if (name == "tran") {
      // Dereferencing active() is sound here because chosen returns no objects without an active
      // line page.
      extra_.pretl = PRETL2(field_number(f, "pret"), page_rate(*active()));
    } else if (name == "fisdrx") {
      rx.TCH(header(), active());
    }
  }
  return ok;
}

bool PGTRD::GATH(std::string_view olst, std::string_view elst) {
  if (frames_ == nullptr || !frames_->has_active_page()) return false;
  bool ok = true;
  // gath() stands left of && on purpose: the other way round, the first failure would keep the
  // remaining objects from being written.
  for (DbFields* f : chosen(olst, elst)) ok = f->gath() && ok;
  return ok;
}

std::optional<rt::Value> PGTRD::line_value(std::string_view column) {
  LinePage* pg = active();
  DbFields* line = pg != nullptr ? page_object(*pg, "tran") : nullptr;
  if (line == nullptr) return std::nullopt;
  rt::Value v = line->get(column);
  if (v.is_null()) return std::nullopt;
  return v;
}

void PGTRD::FETRQRY_ASSIGN(const std::string& v) {
  // The frame receives the text even when it names no program. A generator is made once and kept;
  // if no factory is registered the pointer stays null and the next assignment tries again.
  if (frames_ != nullptr) frames_->set_fetrqry(v);
  const std::optional<std::string> program = trans::program_name(v);
  if (!program) return;
  if (*program == "fc2rx_" && !fc2rx_) fc2rx_ = settings_.generators.make("fc2rx_");
  if (*program == "rx2re_" && !rx2re_) rx2re_ = settings_.generators.make("rx2re_");
}

}  // namespace flows
