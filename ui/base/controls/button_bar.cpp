#include "ui/base/controls/button_bar.h"

#include <QAbstractButton>
#include <algorithm>

#include "ui/base/forms/frm.h"

namespace ui {

BarLayout lay_out_bar(const std::vector<BarButton>& buttons, BarPlace bar, bool align_right) {
  BarLayout out;
  int next = 0, width = 0, height = 0;
  for (const BarButton& b : buttons) {
    if (!b.enabled) {
      out.lefts.push_back(-1);
      continue;
    }
    out.lefts.push_back(next);
    next += b.width - 1;
    width += b.width - 1;
    height = std::max(height, b.height);
  }
  out.bar = bar;
  if (height != bar.height) out.bar.height = height;
  if (width != bar.width) {
    out.bar.width = width;
    if (align_right) out.bar.left = bar.left + (bar.width - width);
  }
  return out;
}

CntnCmd::CntnCmd(QWidget* parent) : QFrame(parent) {
  setObjectName("cntn_cmd");
  setFrameShape(QFrame::NoFrame);
}

std::vector<QWidget*> CntnCmd::buttons() const {
  std::vector<QWidget*> out;
  for (QAbstractButton* b : findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
    out.push_back(b);
  return out;
}

void CntnCmd::taborder_init() {
  const std::vector<QWidget*> all = buttons();
  taborder.clear();
  for (size_t i = 0; i < all.size(); ++i) {
    const QVariant tab = all[i]->property("taborder");
    taborder.emplace_back(static_cast<int>(i), tab.isValid() ? tab.toInt() : static_cast<int>(i));
  }
  std::stable_sort(taborder.begin(), taborder.end(),
                   [](const auto& a, const auto& b) { return a.second < b.second; });
}

void CntnCmd::ready() {
  for (QWidget* b : buttons()) Frm::set_anchor(b, 0);
  taborder_init();
  frissit(true);
}

void CntnCmd::frissit(bool keep_anchor) {
  const std::vector<QWidget*> all = buttons();
  std::vector<QWidget*> ordered;
  std::vector<BarButton> specs;
  for (const auto& [position, tab] : taborder) {
    if (position < 0 || position >= static_cast<int>(all.size())) continue;
    QWidget* b = all[position];
    ordered.push_back(b);
    specs.push_back({b->width(), b->height(), b->isEnabled()});
  }
  const BarLayout l = lay_out_bar(specs, {x(), width(), height()}, align_right);
  for (size_t i = 0; i < ordered.size(); ++i) {
    ordered[i]->setVisible(l.lefts[i] >= 0);
    if (l.lefts[i] >= 0) ordered[i]->move(l.lefts[i], 0);
  }
  const int anchor = Frm::anchor(this);
  if (!keep_anchor) Frm::set_anchor(this, 0);
  setGeometry(l.bar.left, y(), l.bar.width, l.bar.height);
  if (!keep_anchor) Frm::set_anchor(this, anchor);
}

}  // namespace ui
