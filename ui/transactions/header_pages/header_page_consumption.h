// ui_tr::HeaderPage7Fields: the consumption page's own header fields ("co"): the purpose box
// `txtCdenu4` ("Pentru:", bound to `cdenu`; the frame binds its lookup "SCOP CONSUM") and the
// total `txtM_vtbco6`, which shows the consumption value `vtbco`, never the sale total.
#pragma once

#include <QWidget>

#include "lib/messages/messages.h"
#include "transactions/document/document_state.h"
#include "ui/base/controls/cntn.h"
#include "ui/base/forms/tb.h"

namespace ui_tr {

class HeaderPage7Fields : public QWidget {
 public:
  HeaderPage7Fields(trans::State& state, lib::Messages& messages, QWidget* parent = nullptr);

  ui::Tb& purpose() { return *cdenu_; }
  ui::Tb& total() { return *total_; }
  void refresh();
  QWidget* first_control() const { return cdenu_; }
  QWidget* last_control() const { return cdenu_; }

 private:
  ui::Tb* cdenu_;
  ui::Tb* total_;
};

inline constexpr const char* kVtbcoMask = "99,999,999.99";

}  // namespace ui_tr
