/*
 * Passes a refresh on to the header frame's sections only while page 8 or 11 is active; otherwise
 * it does nothing.
 */
#include "ui/transactions/header_frame/currency_header_page.h"

#include "ui/transactions/header_frame/header_frame.h"
#include "ui/transactions/header_frame/header_frame_pages.h"

namespace ui_tr {

bool CurrencyHeaderPage::shown() const {
  const int page = frame_.activepage();
  return page == 8 || page == 11;
}

void CurrencyHeaderPage::refresh() {
  if (shown()) frame_.sections().refresh(frame_.activepage());
}

}  // namespace ui_tr
