// ui_tr::CurrencyHeaderPage: the header frame's page 8 ("fc") or 11 ("rx") as the flow pages'
// object flows::PGTRD reaches it (flows::HeaderPage). PGTRD refreshes the active header page
// after it changed the currency or rate under it; refresh() shows the page's currency, rate
// and costs again from the line pages' buffers. The frame must outlive the adapter.
#pragma once

#include "flows/pgtrd_page.h"

namespace ui {
class HeaderFrame;
}

namespace ui_tr {

class CurrencyHeaderPage : public flows::HeaderPage {
 public:
  explicit CurrencyHeaderPage(ui::HeaderFrame& frame) : frame_(frame) {}

  // Whether the frame shows one of the two currency pages now.
  bool shown() const;
  void refresh() override;

 private:
  ui::HeaderFrame& frame_;
};

}  // namespace ui_tr
