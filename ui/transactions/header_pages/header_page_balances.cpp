/*
 * Creates the read-only balance boxes a page's table describes and shows or hides them together by
 * the document's balance setting. A double click on one of them passes the document's client code
 * to the callback.
 */
#include "ui/transactions/header_pages/header_page_balances.h"

#include <QEvent>
#include <QHBoxLayout>

#include "ui/base/display/qt_text.h"

namespace ui_tr {

HeaderBalanceBoxes::HeaderBalanceBoxes(trans::State& state, trans::ClientPage page,
                                       std::function<void(const rt::Decimal&)> show_detsold,
                                       QWidget* parent)
    : QWidget(parent), state_(state), show_detsold_(std::move(show_detsold)) {
  auto* layout = ui::child<QHBoxLayout>(this);
  layout->setContentsMargins(0, 0, 0, 0);
  for (const trans::BalanceBox& b : trans::balance_boxes(page)) {
    auto* tb = ui::child<ui::Tb>(this);
    tb->setObjectName(ui::to_q(b.name));
    // A box with a source follows a document variable; one without shows its fixed text.
    if (!b.source.empty()) {
      tb->set_control_source(std::string(b.source));
      if (!b.mask.empty()) tb->set_picture(std::string(b.mask));
    } else {
      tb->set_value(rt::Value::character(std::string(b.text)));
    }
    if (!b.tooltip.empty()) tb->setToolTip(ui::to_q(b.tooltip));
    tb->setReadOnly(true);
    tb->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(tb);
    // The list holds a view of the name, so the characters must outlive this widget.
    boxes_.emplace_back(b.name, tb);
  }
  // The result is used unchecked: each page's table must contain TbsSold.
  box("TbsSold")->installEventFilter(this);
}

ui::Tb* HeaderBalanceBoxes::box(std::string_view name) const {
  for (auto& [n, tb] : boxes_)
    if (n == name) return tb;
  return nullptr;
}

void HeaderBalanceBoxes::refresh() {
  const bool shown = trans::balances_visible(state_.doc);
  setVisible(shown);
  for (auto& [n, tb] : boxes_) {
    tb->setVisible(shown);
    tb->refresh();
  }
}

bool HeaderBalanceBoxes::eventFilter(QObject* watched, QEvent* event) {
  if (watched == box("TbsSold") && event->type() == QEvent::MouseButtonDblClick) {
    // The click counts as handled even when no callback is set.
    if (show_detsold_) show_detsold_(state_.doc.ccod);
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace ui_tr
