// ui_tr::HeaderBalanceBoxes: the eight client-balance boxes of the sale and client-order
// header pages (read-only, skipped by Tab), bound to the document's balance variables. They are
// shown while the balance setting is above 1; a double click on the total balance `TbsSold`
// asks for the balance detail of the document's client.
#pragma once

#include <QWidget>
#include <functional>
#include <string_view>
#include <vector>

#include "runtime/value/decimal.h"
#include "transactions/document/document_state.h"
#include "transactions/header/header_pages_sale.h"
#include "ui/base/forms/tb.h"

namespace ui_tr {

class HeaderBalanceBoxes : public QWidget {
 public:
  HeaderBalanceBoxes(trans::State& state, trans::ClientPage page,
                     std::function<void(const rt::Decimal& ccod)> show_detsold,
                     QWidget* parent = nullptr);

  // The box named as the page names it ("TbsSold"); nullptr for another name.
  ui::Tb* box(std::string_view name) const;
  // Shows the values and the boxes as the balance setting says.
  void refresh();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  trans::State& state_;
  std::function<void(const rt::Decimal&)> show_detsold_;
  std::vector<std::pair<std::string_view, ui::Tb*>> boxes_;
};

}  // namespace ui_tr
