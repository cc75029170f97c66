/*
 * Passes the form's line-page calls on to the PGTRD object and answers its questions about which
 * page is active. The constructor registers this object with PGTRD, and attach later supplies the
 * frame and form. Until then page lookups give null, and the calls that need a page do nothing or,
 * for the two inits, wait. Typed prices come back through the callback that attach installs.
 */
#include "ui/transactions/entry_window/pgtrd_calls.h"

#include "ui/transactions/entry_window/line_page.h"
#include "ui/transactions/header_frame/currency_header_page.h"

namespace ui_tr {

PgtrdCalls::PgtrdCalls(flows::PGTRD& pgtrd, trans::State& state, std::string lookup_alias)
    : pgtrd_(pgtrd), state_(state), lookup_alias_(std::move(lookup_alias)) {
  pgtrd_.set_frames(this);
}

// PGTRD was given a pointer to this object, so it is cleared here; PGTRD must therefore outlive
// this object.
PgtrdCalls::~PgtrdCalls() { pgtrd_.set_frames(nullptr); }

void PgtrdCalls::attach(Pgtrand& frame, trans::EntryForm& form) {
  frame_ = &frame;
  form_ = &form;
  frame.price_changed = [this](int n, const std::string& source) {
    return price_changed(n, source);
  };
  // Must follow the setting of frame_, or page(3) and page(5) would still be null and the inits
  // would be put off again.
  if (init3_) Pg3Init();
  if (init5_) Pg5Init();
}

flows::LinePage* PgtrdCalls::page(int n) {
  return frame_ != nullptr ? &frame_->currency_page(n) : nullptr;
}

flows::LinePage* PgtrdCalls::active_line_page() {
  if (form_ == nullptr) return nullptr;
  const int n = form_->activepage();
  // Another page number, such as 8, gives null, which also makes has_active_page false.
  return n == 3 || n == 5 ? page(n) : nullptr;
}

flows::HeaderPage* PgtrdCalls::active_header_page() {
  return header_page_ != nullptr && header_page_->shown() ? header_page_ : nullptr;
}

void PgtrdCalls::FETRQRY_ASSIGN(std::string_view value) {
  pgtrd_.FETRQRY_ASSIGN(std::string(value));
}

void PgtrdCalls::SETMEMV(std::string_view kind) { (void)pgtrd_.SETMEMV(kind, lookup_alias_); }

void PgtrdCalls::SCATT(bool blnk, std::string_view olst, std::string_view elst) {
  (void)pgtrd_.SCATT(blnk, olst, elst);
}

void PgtrdCalls::GATH(std::string_view olst, std::string_view elst) {
  (void)pgtrd_.GATH(olst, elst);
}

void PgtrdCalls::PGXRDWH(int n) {
  if (n == 5 && frame_ != nullptr) pgtrd_.rx.PGXRDWH(*page(5));
}

void PgtrdCalls::Pg3Init() {
  flows::LinePage* p = page(3);
  if (p == nullptr) {
    init3_ = true;
    return;
  }
  init3_ = false;
  pgtrd_.Pg3Init(*p);
  // Only the field sets that are PageFields are bound to the page; for others the cast gives null
  // and they are skipped.
  for (flows::DbFields* f : p->fields())
    if (auto* pf = dynamic_cast<flows::PageFields*>(f)) pgtrd_.bind(pf->fields(), *p);
}

void PgtrdCalls::Pg5Init() {
  flows::LinePage* p = page(5);
  if (p == nullptr) {
    init5_ = true;
    return;
  }
  init5_ = false;
  pgtrd_.Pg5Init(*p);
  for (flows::DbFields* f : p->fields())
    if (auto* pf = dynamic_cast<flows::PageFields*>(f)) pgtrd_.bind(pf->fields(), *p);
}

void PgtrdCalls::Pg3Activate() {
  if (flows::LinePage* p = page(3)) pgtrd_.Pg3Activate(*p);
}

void PgtrdCalls::Pg5Activate() {
  if (flows::LinePage* p = page(5)) pgtrd_.Pg5Activate(*p);
}

// Matches the page and the box's source name to a price step; an unknown source or a missing page
// changes nothing and still returns true.
bool PgtrdCalls::price_changed(int n, const std::string& source) {
  flows::LinePage* p = page(n);
  if (p == nullptr) return true;
  if (n == 3) {
    if (source == "tran.pret") pgtrd_.PRETVTV(*p);
    if (source == "pretl") pgtrd_.PRETLV(*p, pgtrd_.extra().pretl);
    if (source == "adaos") pgtrd_.ADAOSV(*p, state_.line.adaos);
  } else if (n == 5) {
    if (source == "pgtrd.rx.p1000") pgtrd_.rx.P1000V(*p, pgtrd_.rx.p1000);
    if (source == "tran.pret") pgtrd_.rx.PRETVTV(*p, true);
  }
  return true;
}

bool PgtrdCalls::line_saved() {
  if (active_line_page() == nullptr) return true;
  return pgtrd_.GATH("tran");
}

}  // namespace ui_tr
