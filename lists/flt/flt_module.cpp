/*
 * Binds the two containers to a filter object and carries the row picked in a lookup window into
 * it. The filter container has to be bound before a pick can reach a box; until then kbre stores
 * only the name and the code. With a box, the pick goes through flx_check, which rebuilds the
 * condition.
 */
#include "lists/flt/flt_module.h"

#include "lib/values/text_helpers.h"
#include "runtime/value/ascii.h"

namespace lists {

namespace {

std::string text_of(const data::FieldLookup& row, std::string_view field) {
  auto v = row ? row(field) : std::nullopt;
  return v && v->is_text() ? v->text() : std::string();
}

int number_of(const data::FieldLookup& row, std::string_view field) {
  auto v = row ? row(field) : std::nullopt;
  return v && v->is_number() ? v->as_int() : 0;
}

}  // namespace

void afterinit(Flt& o, FltContainer& container) {
  o.c_flt = &container;
  o.ctbkx = std::make_unique<Ctbkx>(o);
  for (FltBox* box : container.filter_boxes()) {
    std::string nev = rt::ascii_lower(box->box_name());
    // The box named ctbklopa gets the key lopa, by which kbre finds it.
    if (nev.rfind("ctbk", 0) == 0) nev.erase(0, 4);
    box->nev = std::move(nev);
    box->flt.clear();
    o.ctbkx->add(*box);
  }
  // Last, so the first condition is made with the boxes in place.
  o.set_ctl(kCtlPropriu);
}

void afterinit(Flt& o, GrpContainer& container) { o.c_grp = &container; }

bool kbre(Flt& o, std::string_view lookup_name, const data::FieldLookup& row) {
  std::string kind = rt::ascii_lower(lookup_name);
  if (kind.rfind("frmgk", 0) == 0) kind.erase(0, 5);
  std::string key;
  if (kind == "lp") {
    o.lopa = text_of(row, "lopa");
    o.lp = number_of(row, "lp");
    key = "lopa";
  } else if (kind == "cl" || kind == "fu") {
    o.lopa = text_of(row, "denu");
    o.lp = number_of(row, "dcod");
    key = "lopa";
  } else if (kind == "gr") {
    o.den = text_of(row, "den");
    o.grup = number_of(row, "cod");
    key = "grupa";
  } else if (kind == "dc") {
    o.dema = lib::trimmed(text_of(row, "dema")) + " " + lib::trimmed(text_of(row, "cath"));
    o.artnr = number_of(row, "artnr");
    key = "dema";
  } else {
    return false;
  }
  FltBox* box = o.ctbkx ? o.ctbkx->box(key) : nullptr;
  if (!box) return true;
  // was_exact and the copy of the text must be taken before the box and the condition change
  // below.
  const bool was_exact = box->exact;
  const bool on = o.ctbkx->tick(*box) != 0;
  const std::string before = o.flt();
  box->flt = o.ctbkx->flti(key, true, on, box->mode());
  box->exact = true;
  o.flx_check(on, key, box->flt);
  if (o.c_flt) o.c_flt->refresh_bound();
  // A text that changed has re-queried already; the same text needs the new value read.
  if (was_exact && on && o.flt() == before) o.refresh_list();
  return true;
}

}  // namespace lists
