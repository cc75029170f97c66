/*
 * Keeps the two price boxes of page 5, the lei price and both margins in step. Either box ends in
 * margins(), which takes the rate from the page and prun from the engine's line, and writes pretl
 * into the shared extra_. The page objects are looked up by name on each call, and a missing one
 * counts as 0.
 */
#include "flows/pgtrd_rx.h"

#include "flows/pgtrd_prices.h"
#include "runtime/value/ascii.h"

namespace flows {

rt::Decimal field_number(const DbFields* object, std::string_view column) {
  if (object == nullptr) return {};
  const rt::Value v = object->get(column);
  if (v.is_null() || !v.is_number()) return {};
  return v.number();
}

rt::Decimal page_rate(LinePage& page) { return field_number(page_object(page, "fisdoc"), "dcurs"); }

DbFields* page_object(LinePage& page, std::string_view name) {
  const std::string wanted = rt::ascii_lower(std::string(name));
  for (DbFields* f : page.fields())
    if (f != nullptr && rt::ascii_lower(f->name()) == wanted) return f;
  return nullptr;
}

void RX::PGXRDWH(LinePage& page) {
  px = &page;
  view_.boxes_enabled = true;
  // Comes last because it sends view_ to px, so both must be set by then.
  PMODE_ASSIGN(1000);
}

void RX::PMODE_ASSIGN(int v) {
  p1 = v == 1000;
  p2 = !p1;
  view_.p1 = p1;
  view_.p2 = p2;
  view_.p1000_tabstop = p1;
  view_.unit_tabstop = p2;
  view_.p1000_color = p1 ? kBlack : kGrey;
  view_.unit_color = p2 ? kBlack : kGrey;
  pmode = v;
  if (px != nullptr) px->show_pmode(view_);
}

void RX::margins(LinePage& page, const rt::Decimal& pret) {
  // pretl comes first, since both margins are computed from it.
  extra_.pretl = PRETL2(pret, page_rate(page));
  adaos = FCADAOS(extra_.pretl, line_.prun);
  adaov = ADAOV(extra_.pretl, prva);
}

void RX::P1000V(LinePage& page, const rt::Decimal& typed, bool changed) {
  p1000 = typed.rescale(4);
  // Divides the typed value, not the four-decimal p1000, so no digits are lost before the
  // seven-decimal rounding: 1234.5 gives 1.2345000.
  const rt::Decimal pret = typed.divide(1000, rt::Decimal::kMaxScale).round(kRxDecimals);
  if (DbFields* tran = page_object(page, "tran")) tran->set("pret", rt::Value::numeric(pret));
  margins(page, pret);
  if (changed) PMODE_ASSIGN(1000);
  page.refresh();
}

void RX::PRETVTV(LinePage& page, bool changed) {
  const rt::Decimal pret = field_number(page_object(page, "tran"), "pret");
  p1000 = (pret * 1000).round(4);
  margins(page, pret);
  if (changed) PMODE_ASSIGN(1);
  page.refresh();
}

void RX::TCH(HeaderPage* header, LinePage* page) {
  if (page == nullptr) page = px;
  const DbFields* costs = page != nullptr ? page_object(*page, "fisdrx") : nullptr;
  tchelt = (field_number(costs, "txvam") + field_number(costs, "tsport") +
            field_number(costs, "txserv") + field_number(costs, "ovrin"))
               .rescale(2);
  if (header != nullptr) header->refresh();
}

}  // namespace flows
