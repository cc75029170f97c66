// ui_tr::HeaderPage2Fields: the sale page's own header fields ("va", also kind vr): the
// price-group box `txtgpret` with its label `Lbl1` (the receipts count under "NrBonuri:" while
// the frame's `nrbonuri` holds) and the eight balance boxes. The frame places the shared boxes
// (client, fiscal code, document type, notes, totals) around it.
//
// Every change of the price group, typed or read from the state by refresh(), is passed to
// `gpret_changed` (the frame's `gpret`). install_toctbkcli binds Ctrl+Backspace of a window to
// the client box for the kinds va and cc.
#pragma once

#include <QWidget>
#include <functional>
#include <optional>
#include <string>

#include "lib/messages/messages.h"
#include "transactions/document/document_state.h"
#include "transactions/header/header_pages_sale.h"
#include "ui/base/controls/cntn.h"
#include "ui/base/forms/tb.h"
#include "ui/transactions/header_pages/header_page_balances.h"

namespace ui_tr {

struct ClientPageSettings {
  std::optional<int> user_level;  // the logged-in user's level
  std::function<void(const std::string& gpret)> gpret_changed = {};
  std::function<void(const rt::Decimal& ccod)> show_detsold = {};
};

class HeaderPage2Fields : public QWidget {
 public:
  HeaderPage2Fields(trans::State& state, lib::Messages& messages, ClientPageSettings settings,
                    QWidget* parent = nullptr);

  ui::Lbl& gpret_label() { return *lbl1_; }
  ui::Tb& gpret() { return *txtgpret_; }
  HeaderBalanceBoxes& balances() { return *balances_; }

  // The frame's `nrbonuri`: the box holds the receipts count while it is set.
  void set_nrbonuri(bool on);
  // Shows the state's values.
  void refresh();
  // The fiscal-code box the frame places: usable only on a new document or in a correction.
  void apply_codf(QWidget& codf) const;
  // The section's first and last control in the Tab order (nullptr: none takes the focus).
  QWidget* first_control() const;
  QWidget* last_control() const { return first_control(); }

 private:
  void gpret_taken();
  trans::State& state_;
  ClientPageSettings settings_;
  ui::Lbl* lbl1_;
  ui::Tb* txtgpret_;
  HeaderBalanceBoxes* balances_;
  bool nrbonuri_ = false;
  std::optional<std::string> last_gpret_;
};

// Ctrl+Backspace anywhere on `window` puts the focus on the client box `client()` gives while
// the document's kind is va or cc.
void install_toctbkcli(QWidget& window, const trans::State& state,
                       std::function<QWidget*()> client);

}  // namespace ui_tr
