// ui_tr::PgtrdCalls: the form's line-page calls (trans::LinePageCalls) carried to the flow
// pages' object flows::PGTRD with the window's currency line pages 3 and 5, and the page
// frames PGTRD asks which line page is active (flows::PageFrames: page 3 or 5 while the form
// shows it) and which header page is (the window's page 8 or 11 while the header frame shows
// it, once set_header_page was given it). Init of pages 3 and 5 asked before the window's pages
// exist runs when they are attached. A value typed on page 3 runs its step of the price chain
// ("PretVt:" PRETVTV, "PretLei:" PRETLV, the margin ADAOSV), on page 5 the receipt's ("P1000:"
// P1000V, "PretVlt:" RX.PRETVTV). A line saved from page 3 or 5 gets the page's extra fields of the
// line (GATH of the tran object) into the row just written.
#pragma once

#include <string>
#include <string_view>

#include "flows/pgtrd.h"
#include "transactions/form/entry_form.h"

namespace ui_tr {

class Pgtrand;
class CurrencyHeaderPage;

class PgtrdCalls : public trans::LinePageCalls, public flows::PageFrames {
 public:
  // `lookup_alias`: the article lookup an article is chosen from (SETMEMV).
  PgtrdCalls(flows::PGTRD& pgtrd, trans::State& state, std::string lookup_alias);
  ~PgtrdCalls() override;

  // The window's lines page frame and the form whose active page it follows.
  void attach(Pgtrand& frame, trans::EntryForm& form);

  void FETRQRY_ASSIGN(std::string_view value) override;
  void SETMEMV(std::string_view kind) override;
  void SCATT(bool blnk, std::string_view olst, std::string_view elst) override;
  void GATH(std::string_view olst, std::string_view elst) override;
  void PGXRDWH(int page) override;
  void Pg3Init() override;
  void Pg3Activate() override;
  void Pg5Init() override;
  void Pg5Activate() override;

  flows::LinePage* active_line_page() override;
  bool has_active_page() override { return active_line_page() != nullptr; }
  flows::HeaderPage* active_header_page() override;
  // The header frame's currency pages (null: none, as while the window is taken down).
  void set_header_page(CurrencyHeaderPage* page) { header_page_ = page; }

  // A box of page 3 or 5 took a typed value: its price step.
  bool price_changed(int page, const std::string& source);
  // A line was saved from the active page: its extra fields written into its row.
  bool line_saved();

 private:
  flows::LinePage* page(int n);

  flows::PGTRD& pgtrd_;
  trans::State& state_;
  std::string lookup_alias_;
  Pgtrand* frame_ = nullptr;
  trans::EntryForm* form_ = nullptr;
  CurrencyHeaderPage* header_page_ = nullptr;
  bool init3_ = false, init5_ = false;
};

}  // namespace ui_tr
