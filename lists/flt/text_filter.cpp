/*
 * Edits a condition text by adding and removing fixed fragments, while the picked values stay in
 * variables that the resolver supplies at evaluation. run() loads the text, derives the boxes from
 * it and shows the form, whose events change the variables and lead through totiv or prefinal to
 * the text and, for the stock list, the table's filter. A picker positions its table, runs the
 * browse and copies the chosen row into the variables. Button 1 keeps the result; any other ending
 * brings back the saved variables.
 */
#include "lists/flt/text_filter.h"

#include "data/documents/place_names.h"
#include "data/shell_procs/text_procs.h"
#include "lib/values/text_helpers.h"
#include "lists/flt/picker_seek.h"
#include "runtime/value/ascii.h"

namespace lists {

namespace {

// The variables the fragments may name, by slot.
constexpr std::array<std::string_view, 8> kNames = {"tl",   "lp",   "grup", "artnr",
                                                    "dema", "lopa", "den",  "ctl"};
constexpr rt::Slot kFirst = INT64_MIN;

// An empty part counts as absent, although find would report it at 0. Otherwise a host with no
// table prefix would seem to hold the place fragment, and rdflt would set totl to 0.
bool contains(std::string_view text, std::string_view part) {
  return !part.empty() && text.find(part) != std::string_view::npos;
}

}  // namespace

// An alias other than m goes past these variables: in stoc.lp=m.lp, m.lp gets slot kFirst + 1
// while stoc.lp is left to outer_. The index in kNames is also the case number in value(), so both
// must keep the same order.
rt::Result<rt::Slot> TextFilterVars::bind(const rt::NameRef& ref) {
  if (ref.alias.empty() || ref.alias == "m") {
    for (size_t i = 0; i < kNames.size(); ++i)
      if (ref.name == kNames[i]) return kFirst + static_cast<rt::Slot>(i);
  }
  if (!outer_) return rt::Error(rt::err::kVariableNotFound, std::string(ref.name));
  return outer_->bind(ref);
}

rt::Result<rt::Value> TextFilterVars::value(rt::Slot slot) {
  // Slots of the outer resolver lie far above ours: compare before subtracting.
  const bool ours = slot >= kFirst && slot < kFirst + static_cast<rt::Slot>(kNames.size());
  switch (ours ? slot - kFirst : -1) {
    case 0:
      return rt::Value::character(tl);
    case 1:
      return rt::Value::numeric(lp);
    case 2:
      return rt::Value::numeric(grup);
    case 3:
      return rt::Value::numeric(artnr);
    case 4:
      return rt::Value::character(dema);
    case 5:
      return rt::Value::character(lopa);
    case 6:
      return rt::Value::character(den);
    case 7:
      return rt::Value::numeric(ctl);
    default:
      break;
  }
  if (!outer_) return rt::Error(rt::err::kVariableNotFound, "variable");
  return outer_->value(slot);
}

std::optional<rt::Result<rt::Value>> TextFilterVars::call(const rt::ExternalCall& call) {
  return outer_ ? outer_->call(call) : std::nullopt;
}

std::string table_prefix(std::string_view host) {
  const std::string h = rt::ascii_lower(host);
  if (h == "listoc" || h == "fisa") return "stoc";
  if (contains(h, "tot")) return "tran";
  return {};
}

std::string stls(std::string_view host) {
  const std::string p = table_prefix(host);
  return p.empty() ? std::string() : " and " + p + ".tl=m.tl";
}

std::string slps(std::string_view host) {
  const std::string p = table_prefix(host);
  return p.empty() ? std::string() : " and " + p + ".lp=m.lp";
}

std::string group_fragment() { return " and fma.grup=m.grup"; }

std::string article_fragment() {
  return " and alltrim(fma.dema)+' '+alltrim(fma.cath)=alltrim(m.dema)";
}

void iniflt(TextFilterVars& v) { v.totl = v.totg = v.totd = 1; }

// Copies the same members that popmem writes back; one added here must be added there and to
// SavedFilter. The boxes are left out, since run derives them from the text through rdflt.
SavedFilter pushmem(const TextFilterVars& v) {
  SavedFilter s;
  s.cond = v.cond;
  s.tl = v.tl;
  s.lp = v.lp;
  s.grup = v.grup;
  s.artnr = v.artnr;
  s.lopa = v.lopa;
  s.den = v.den;
  s.dema = v.dema;
  s.ctl = v.ctl;
  return s;
}

void popmem(TextFilterVars& v, const SavedFilter& s) {
  v.cond = s.cond;
  v.tl = s.tl;
  v.lp = s.lp;
  v.grup = s.grup;
  v.artnr = s.artnr;
  v.lopa = s.lopa;
  v.den = s.den;
  v.dema = s.dema;
  v.ctl = s.ctl;
}

// For listoc, ".t. and stoc.tl=m.tl and fma.grup=m.grup" gives totl 1, totg 0 and totd 1, and
// leaves ctl alone. The text does not tell types 1 to 3 apart, so the host must still hold ctl.
void rdflt(TextFilterVars& v, std::string_view host) {
  v.totl = contains(v.cond, slps(host)) ? 0 : 1;
  v.totg = contains(v.cond, group_fragment()) ? 0 : 1;
  v.totd = contains(v.cond, article_fragment()) ? 0 : 1;
  if (!contains(v.cond, stls(host))) v.ctl = kTxtGlobal;
}

TextFilter::TextFilter(rt::Session& session, TextFilterVars& vars, std::string host,
                       bool per_supplier)
    : s_(session), v_(vars), host_(rt::ascii_lower(host)), per_supplier_(per_supplier) {}

std::string TextFilter::run(std::string condition, TextFilterForm& form) {
  stls_ = stls(host_);
  slps_ = slps(host_);
  v_.cond = std::move(condition);
  // Saved before rdflt can set ctl to 4, so that abandoning the dialog restores the host's own
  // ctl. flpb then starts at 0, so a form closed without flpbv counts as abandoned.
  const SavedFilter saved = pushmem(v_);
  rdflt(v_, host_);
  flpb = 0;
  form_ = &form;
  form.show_modal();
  form_ = nullptr;
  if (flpb != 1) {
    popmem(v_, saved);
    // The stock list followed every change; it follows the way back too.
    if (host_ == "listoc") prefinal();
  }
  return v_.cond;
}

void TextFilter::rdwh() {
  place_all_enabled_ = v_.ctl != kTxtGlobal;
  if (form_) form_->set_place_all_enabled(place_all_enabled_);
}

// Brings the text to the wanted state whatever it was: a fragment already present is not added
// again, and removal takes out each occurrence. ".t." with the group on becomes ".t. and
// fma.grup=m.grup", and with it off ".t." again.
void TextFilter::toggle(const std::string& fragment, bool on) {
  if (fragment.empty()) return;
  const bool present = contains(v_.cond, fragment);
  if (on && !present) v_.cond += fragment;
  if (!on && present) {
    for (size_t at = v_.cond.find(fragment); at != std::string::npos; at = v_.cond.find(fragment))
      v_.cond.erase(at, fragment.size());
  }
}

void TextFilter::totiv(char which) {
  if (stls_.empty()) {
    stls_ = stls(host_);
    slps_ = slps(host_);
  }
  switch (which) {
    case 'l':
      // The type fragment follows ctl, the place fragment totl. For listoc, ctl 2 with totl 1
      // leaves stoc.tl=m.tl alone, which takes the goods of every supplier.
      toggle(stls_, v_.ctl != kTxtGlobal);
      toggle(slps_, v_.totl != 1);
      break;
    case 'g':
      toggle(group_fragment(), v_.totg != 1);
      break;
    case 'd':
      toggle(article_fragment(), v_.totd != 1);
      break;
    default:
      return;
  }
  if (host_ == "listoc") prefinal();
}

rt::WorkArea* TextFilter::top_area(std::string_view alias) {
  rt::WorkArea* a = s_.area(alias);
  if (a && a->eof()) (void)a->go_top();
  return a;
}

// Sets the type letter, table and code column together, because lp has a meaning only along with
// its tl; the table's current row becomes the place. A table that is not open gives an empty lopa
// and lp 0. Choice 4 forces totl to 1, so the closing totiv removes both fragments.
void TextFilter::ctlv(int choice) {
  v_.ctl = choice;
  rt::WorkArea* a = nullptr;
  std::string code_field = "lp", name_field = "lopa";
  if ((choice == kTxtPropriu && !per_supplier_) || choice == kTxtGlobal) {
    v_.tl = " ";
    a = top_area("lopa");
  } else if (choice == kTxtPropriu) {
    v_.tl = "s";
    a = top_area("dfur");
    code_field = "codi";
    name_field = "denu";
  } else if (choice == kTxtFurnizor) {
    v_.tl = "f";
    a = top_area("dfur");
    code_field = "dcod";
    name_field = "denu";
  } else {
    v_.tl = "c";
    a = top_area("dcli");
    code_field = "dcod";
    name_field = "denu";
  }
  v_.lopa = text_of(a, name_field);
  v_.lp = number_of(a, code_field);
  if (choice == kTxtGlobal) v_.totl = 1;
  place_all_enabled_ = choice != kTxtGlobal;
  if (form_) {
    form_->set_place_all_enabled(place_all_enabled_);
    form_->refresh();
  }
  totiv('l');
}

std::string TextFilter::place_type_caption(int choice) {
  return data::eflt(2, choice, data::ListFilter{});
}

const std::array<std::string_view, 4>& TextFilter::option_captions() {
  static const std::array<std::string_view, 4> c = {"prop", "fur", "benef", "global"};
  return c;
}

const std::array<std::string_view, 4>& TextFilter::option_messages() {
  static const std::array<std::string_view, 4> m = {"Marfa proprie", "Marfa furnizorului",
                                                    "Marfa la beneficiari", "Situatie globala"};
  return m;
}

// The host's captions are made on button 1 only. flpb is set before the close, since run reads it
// once show_modal returns.
void TextFilter::flpbv(int button) {
  flpb = button;
  if (button == 1) {
    data::ListFilter f;
    f.tol = v_.tol;
    f.tog = v_.tog;
    f.top = v_.top;
    f.lopa = v_.lopa;
    f.den = v_.den;
    f.dema = v_.dema;
    v_.denlopa = lib::trimmed(data::eflt(1, v_.totl, f));
    v_.tiplopa = lib::trimmed(data::eflt(2, v_.ctl, f));
    v_.dengrup = lib::trimmed(data::eflt(3, v_.totg, f));
    v_.denmat = lib::trimmed(data::eflt(4, v_.totd, f));
  }
  if (form_) form_->close();
}

bool TextFilter::demawh() { return true; }

void TextFilter::demav() { ksoabl(); }

// Needed after a pick even when the text is unchanged, because the filter names variables such as
// m.grup whose values have moved. A bare ".t." or an empty text becomes an empty filter.
void TextFilter::prefinal() {
  if (host_ != "listoc") return;
  rt::WorkArea* a = s_.area("stoc");
  if (!a) return;
  const std::string c = lib::trimmed(v_.cond);
  (void)a->set_filter(c == ".t." || c.empty() ? std::string() : v_.cond);
  (void)a->go_top();
  (void)s_.select("stoc");
  if (show_table) show_table();
}

void TextFilter::lksoabl() {
  rt::WorkArea* area = s_.area("lopa");
  // Built before position, which selects the table and changes its order. The destructor undoes
  // both on every return, after totiv, so the caller's area is selected again even when prefinal
  // has selected stoc.
  KeepOrder keep(s_, area);
  rt::WorkArea* a = position(s_, "lopa", "lopa", v_.lopa);
  if (!a) return;
  if (browse && !browse({"Loc_pastrare", "wflt", "bkildnfl", 0, {}})) return;
  if (a->eof()) return;
  v_.lopa = text_of(a, "lopa");
  v_.lp = number_of(a, "lp");
  if (form_) form_->refresh();
  totiv('l');
}

void TextFilter::grksoabl() {
  rt::WorkArea* area = s_.area("grdic");
  KeepOrder keep(s_, area);
  rt::WorkArea* a = position(s_, "grdic", "den", v_.den);
  if (!a) return;
  if (browse && !browse({"Grupe de materiale", "wflt", "bkgrdnfl", 35, v_.den})) return;
  if (a->eof()) return;
  v_.grup = number_of(a, "cod");
  v_.den = text_of(a, "den");
  if (form_) form_->refresh();
  // No box changes here, so totiv is not needed: a group fragment already in the text reads the
  // new m.grup.
  prefinal();
}

void TextFilter::dbksoabl() {
  rt::WorkArea* area = s_.area("dcli");
  KeepOrder keep(s_, area);
  rt::WorkArea* a = position(s_, "dcli", "dden", std::string());
  if (!a) return;
  if (browse &&
      !browse({"Dealeri", "wflt", host_ == "listoc" ? "bklsdc" : "bklcdc", 23, std::string()}))
    return;
  if (a->eof()) return;
  v_.lp = number_of(a, "dcod");
  v_.lopa = text_of(a, "denu");
  if (form_) form_->refresh();
  totiv('l');
}

void TextFilter::dfksoabl() {
  rt::WorkArea* area = s_.area("dfur");
  KeepOrder keep(s_, area);
  rt::WorkArea* a = position(s_, "dfur", "dden", std::string());
  if (!a) return;
  if (browse &&
      !browse({"Dealeri", "wflt", host_ == "listoc" ? "bklsdf" : "bklcdf", 23, std::string()}))
    return;
  if (a->eof()) return;
  v_.lp = number_of(a, "dcod");
  v_.lopa = v_.furn = text_of(a, "denu");
  if (form_) form_->refresh();
  totiv('l');
}

// Differs from dfksoabl in browsing by denu and in taking codi as the place number, as ctlv does
// for type s.
void TextFilter::fksoabl() {
  rt::WorkArea* area = s_.area("dfur");
  KeepOrder keep(s_, area);
  rt::WorkArea* a = position(s_, "dfur", "denu", std::string());
  if (!a) return;
  if (browse &&
      !browse({"Dealeri", "wflt", host_ == "listoc" ? "bklsdf" : "bklcdf", 23, std::string()}))
    return;
  if (a->eof()) return;
  v_.lp = number_of(a, "codi");
  v_.lopa = v_.furn = text_of(a, "denu");
  if (form_) form_->refresh();
  totiv('l');
}

// For choices 1 to 3 the picker must fill lp from the column ctlv uses for that type, or the place
// fragment would compare codes of different kinds.
void TextFilter::place_picker() {
  if (v_.ctl == kTxtFurnizor) return dfksoabl();
  if (v_.ctl == kTxtBeneficiar) return dbksoabl();
  if (per_supplier_) return fksoabl();
  lksoabl();
}

void TextFilter::ksoabl() {
  if (status) status("Asteptati va rog...");
  const bool stock = host_ == "listoc";
  const std::string alias = stock ? "stoc" : "fma";
  rt::WorkArea* area = s_.area(alias);
  if (!area) return;
  const std::string filter = area->filter();
  KeepOrder keep(s_, area);
  // Lifted so that the browse is not limited to the filtered stock, and put back after setmemv has
  // read the chosen row; prefinal then sets the current condition, even when nothing was chosen.
  if (stock) (void)area->set_filter({});
  (void)s_.select(alias);
  (void)area->set_order(stock ? "idx0" : dnk);
  const bool chosen = !browse || browse({"Nomenclator", "wflt", "bklis", 35, std::string()});
  if (chosen && !area->eof()) setmemv();
  if (stock) (void)area->set_filter(filter);
  if (form_) form_->refresh();
  prefinal();
}

void TextFilter::setmemv() {
  const bool stock = host_ == "listoc";
  rt::WorkArea* fma = s_.area("fma");
  rt::WorkArea* st = stock ? s_.area("stoc") : nullptr;
  if (stock && st && fma && !st->eof()) {
    // The article of the stock row (the relation may not be there).
    rt::Settings& set = s_.settings();
    const bool near = set.near;
    // Near is off for the seek, so that a missing article is not replaced by its neighbour; the
    // group lookup below does the same.
    set.near = false;
    (void)fma->set_order("artnr");
    (void)fma->seek(rt::Value::numeric(number_of(st, "artnr")));
    set.near = near;
  }
  v_.artnr = number_of(fma, "artnr");
  v_.grup = number_of(fma, "grup");
  // The single space must match article_fragment: dema "TEAVA" and cath "DN20" give "TEAVA DN20",
  // as its left side does.
  v_.dema = lib::trimmed(text_of(fma, "dema")) + " " + lib::trimmed(text_of(fma, "cath"));
  v_.den.clear();
  if (rt::WorkArea* g = s_.area("grdic")) {
    const std::string order = g->order();
    rt::Settings& set = s_.settings();
    const bool near = set.near;
    set.near = false;
    if (g->set_order("cod")) {
      auto found = g->seek(rt::Value::numeric(v_.grup));
      if (found && *found) v_.den = text_of(g, "den");
    }
    set.near = near;
    (void)g->set_order(order);
  }
  if (stock && st) {
    v_.tl = text_of(st, "tl");
    v_.lp = number_of(st, "lp");
    const std::string t = lib::trimmed(v_.tl);
    // The stock row, not the dialog, decides the place type here: a blank tl gives 1, f gives 2, c
    // gives 3.
    v_.ctl = t.empty() ? kTxtPropriu : t == "f" ? kTxtFurnizor : kTxtBeneficiar;
    place_all_enabled_ = true;
    if (form_) form_->set_place_all_enabled(true);
    auto name = data::xlopa(s_, v_.tl, rt::Decimal(v_.lp));
    v_.lopa = name ? *name : std::string();
  }
}

}  // namespace lists
