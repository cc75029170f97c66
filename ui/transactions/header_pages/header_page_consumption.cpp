/*
 * Lays out the consumption page's two fields, an editable text and a total, both bound by name to
 * document variables and read again by refresh().
 */
#include "ui/transactions/header_pages/header_page_consumption.h"

#include <QHBoxLayout>

#include "ui/base/display/qt_text.h"

namespace ui_tr {

HeaderPage7Fields::HeaderPage7Fields(trans::State&, lib::Messages&, QWidget* parent)
    : QWidget(parent) {
  setObjectName("wtrco_fields");
  auto* layout = ui::child<QHBoxLayout>(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* pentru = ui::child<ui::Lbl>("Pentru:", this);
  pentru->setObjectName("lblPentru_2");
  cdenu_ = ui::child<ui::Tb>(this);
  cdenu_->setObjectName("txtCdenu4");
  cdenu_->set_control_source("cdenu");
  auto* lbl = ui::child<ui::Lbl>("Total:", this);
  lbl->setObjectName("lblTotal_23");
  total_ = ui::child<ui::Tb>(this);
  total_->setObjectName("txtM_vtbco6");
  total_->set_control_source("vtbco");
  total_->set_picture(kVtbcoMask);
  // The total is only displayed: it takes no typing, and without a focus policy Tab passes over
  // it.
  total_->setReadOnly(true);
  total_->setFocusPolicy(Qt::NoFocus);
  layout->addWidget(pentru);
  layout->addWidget(cdenu_);
  layout->addWidget(lbl);
  layout->addWidget(total_);
}

void HeaderPage7Fields::refresh() {
  cdenu_->refresh();
  total_->refresh();
}

}  // namespace ui_tr
