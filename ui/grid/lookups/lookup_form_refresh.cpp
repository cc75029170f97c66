// The lookup grid form's refresh control: norefresh_assign and the refresh button
// (lookup_form.h).
#include <QStyle>
#include <QTimer>
#include <QToolButton>

#include "ui/grid/lookups/lookup_box.h"
#include "ui/grid/lookups/lookup_form.h"

namespace grid {

void FrmgK::hook_refresh_button() {
  QToolButton* b = button("CmdRefresh");
  b->setToolTip("Actualizare ecran (dezactivare cu click dreapta sau ctrl+space)");
  disconnect(b, &QToolButton::clicked, this, nullptr);
  connect(b, &QToolButton::clicked, this, [this] { refresh_click(); });
  b->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(b, &QWidget::customContextMenuRequested, this,
          [this](const QPoint&) { refresh_rclick(); });
  b->setProperty("picture", "refresh");
}

void FrmgK::set_norefresh(bool on) {
  QToolButton* b = button("CmdRefresh");
  b->setProperty("picture", on ? "norefresh" : "refresh");
  b->setIcon(style()->standardIcon(on ? QStyle::SP_BrowserStop : QStyle::SP_BrowserReload));
  // The host container's label shows its background while refresh is off.
  if (Tbk* box = host_box(); box && box->container()) {
    box->container()->lbl1->setAutoFillBackground(on);
  }
  norefresh = on;
  if (refreshtime > 0 && refresh_timer()) {
    refresh_timer()->setInterval(refreshtime * 1000);
    // A hidden lookup does not refresh: its next opening reads its rows anyway.
    if (on || !isVisible()) {
      refresh_timer()->stop();
    } else {
      refresh_timer()->start();
    }
  }
}

void FrmgK::refresh_click() {
  if (issqs || issqs1) {
    Frmg::dorefresh();
    return;
  }
  rt::WorkArea* area = model() ? model()->area() : nullptr;
  const int32_t at = area && !area->eof() ? area->recno() : 0;
  Frmg::dorefresh();
  grd1().setFocus();
  area = model() ? model()->area() : nullptr;
  if (area && at >= 1 && static_cast<uint32_t>(at) <= area->reccount() && area->go(at)) {
    model()->reload();
    grd1().sync_to_pointer();
  }
}

void FrmgK::refresh_rclick() {
  set_norefresh(!norefresh);
  grd1().setFocus();
}

}  // namespace grid
