#include "ui/base/pgf.h"

#include <QTabBar>

#include "ui/base/qt_text.h"

namespace ui {

Pgf::Pgf(QWidget* parent) : QTabWidget(parent) {
  connect(this, &QTabWidget::currentChanged, this, [this](int i) {
    if (Page* p = page(i + 1); p && p->on_activate) p->on_activate();
  });
}

Page* Pgf::add_page(const std::string& cap) {
  auto* p = child<Page>(this);
  p->setObjectName(QString("Page%1").arg(count() + 1));
  addTab(p, caption(cap));
  return p;
}

void Pgf::hide_tabs() {
  tabBar()->hide();
  tabBar()->setFocusPolicy(Qt::NoFocus);
  setFocusPolicy(Qt::NoFocus);
}

Page* Pgf::page(int n) const { return dynamic_cast<Page*>(widget(n - 1)); }

}  // namespace ui
