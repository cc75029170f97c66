// ui_tr::HeaderPage3Fields: the client-order page's own header fields ("cc"): the check box
// "Pt stoc" `chkPtstoc4`, the price-group box `txtgpret` (every user may change it) with its
// label `Lbl1`, and the eight balance boxes.
//
// "Pt stoc" is hidden and disabled until set_automatic() says the automatic mode is on (with
// the firm's `use_cstoc`); a change by the user runs the check (ptstocv), then the client box
// the frame places is made usable exactly while the box is clear (`client_enabled`) and the page
// is refreshed. The frame runs the same check with ptstoc_check() on entering the page of a new
// document and on every change of the automatic mode; switching the mode off clears the box.
#pragma once

#include <QWidget>
#include <functional>
#include <optional>
#include <string>

#include "lib/messages/messages.h"
#include "transactions/document/document_state.h"
#include "ui/base/controls/chk.h"
#include "ui/base/controls/cntn.h"
#include "ui/base/forms/tb.h"
#include "ui/transactions/header_pages/header_page_balances.h"
#include "ui/transactions/header_pages/header_page_sale.h"

namespace ui_tr {

struct ClientOrderPageSettings {
  ClientPageSettings page;
  // Reads the current client's fields again (rdclflds 1).
  std::function<void(trans::Document&)> reread_client = {};
  // The client box of the page: usable or not.
  std::function<void(bool)> client_enabled = {};
};

class HeaderPage3Fields : public QWidget {
 public:
  HeaderPage3Fields(trans::State& state, lib::Messages& messages, ClientOrderPageSettings settings,
                    QWidget* parent = nullptr);

  ui::Chk& ptstoc() { return *chkptstoc_; }
  ui::Lbl& gpret_label() { return *lbl1_; }
  ui::Tb& gpret() { return *txtgpret_; }
  HeaderBalanceBoxes& balances() { return *balances_; }

  // The automatic mode of the frame (with the firm's use_cstoc); a change of the mode runs the
  // check, switching it off clears the box first.
  void set_automatic(bool on, bool use_cstoc);
  // The "Pt stoc" check: ptstocv from the document's ptstoc, the client box, the refresh.
  void ptstoc_check();
  void refresh();
  QWidget* first_control() const;
  QWidget* last_control() const { return txtgpret_; }

 private:
  void gpret_taken();
  trans::State& state_;
  ClientOrderPageSettings settings_;
  ui::Chk* chkptstoc_;
  ui::Lbl* lbl1_;
  ui::Tb* txtgpret_;
  HeaderBalanceBoxes* balances_;
  std::optional<std::string> last_gpret_;
  std::optional<bool> automatic_;  // the mode last told
};

}  // namespace ui_tr
