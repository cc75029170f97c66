// flows::RX: the state and price chain of the external-receipt line page (page 5, kind rx):
// the price of 1000 units, which of the two price fields is typed (`pmode`), the two margins
// shown and the total of the header's import costs.
//
// - P1000V: pret = p1000 / 1000 (7 decimals), pretl = PRETL2(pret, rate), adaos =
//   FCADAOS(pretl, prun), adaov = ADAOV(pretl, prva); a changed value makes pmode 1000.
// - PRETVTV: p1000 = pret * 1000 (4 decimals), pretl and both margins as above; a changed
//   value makes pmode 1. The rate is dcurs of the page's fisdoc object, so a new rate keeps
//   the unit price and moves the lei price and the margins.
// - PMODE_ASSIGN: the check boxes, the Tab order and the grey label of the field not in use.
// - TCH: tchelt = txvam + tsport + txserv + ovrin of page 5's fisdrx object (a null is 0).
#pragma once

#include "flows/pgtrd_line.h"
#include "flows/pgtrd_page.h"
#include "transactions/document/document_state.h"

namespace flows {

class RX {
 public:
  RX(trans::Line& line, PgtrdLine& extra) : line_(line), extra_(extra) {}

  rt::Decimal p1000 = rt::Decimal::from_units(0, 4);  // currency price of 1000 units
  int pmode = 1000;  // 1000: "P1000:" is typed, 1: "PretVlt:" is typed
  bool p1 = true, p2 = false;
  rt::Decimal adaos = rt::Decimal::from_units(0, 3);   // margin over prun, read-only
  rt::Decimal adaov = rt::Decimal::from_units(0, 3);   // sale price's margin over pretl
  rt::Decimal prva = rt::Decimal::from_units(0, 4);    // "PretVnz:", the chosen article's
  LinePage* px = nullptr;                              // page 5
  rt::Decimal tchelt = rt::Decimal::from_units(0, 2);  // "total cheltuieli"

  // Page 5 shown: px, pmode 1000, both check boxes shown and enabled.
  void PGXRDWH(LinePage& page);
  void PMODE_ASSIGN(int v);
  // Check box of "P1000:" / of "PretVlt:" ticked or cleared.
  void p1000_box(bool ticked) { PMODE_ASSIGN(ticked ? 1000 : 1); }
  void unit_box(bool ticked) { PMODE_ASSIGN(ticked ? 1 : 1000); }
  // "P1000:" Valid with the value typed; `changed` when the user changed it.
  void P1000V(LinePage& page, const rt::Decimal& typed, bool changed = true);
  // "PretVlt:" Valid (the unit price is tran.pret of the page); also the rate's change.
  void PRETVTV(LinePage& page, bool changed = false);
  // Leaving either price field with Enter: the cursor goes to the quantity.
  void enter(LinePage& page) { page.focus(PageField::Quantity); }
  // The four costs of the fisdrx object of `page` (page 5, px, when null) summed; `header`
  // (may be null) shows them again.
  void TCH(HeaderPage* header, LinePage* page = nullptr);

  PmodeView view() const { return view_; }

 private:
  void margins(LinePage& page, const rt::Decimal& pret);

  trans::Line& line_;
  PgtrdLine& extra_;
  PmodeView view_;
};

}  // namespace flows
