/*
 * Carries column widths and positions between the live grid and the stored layout: saveconfig
 * reads them off the header, applyconfig rewrites the declaration rows in a, and deleconfig
 * removes what was stored. The flag nosaveconfig links the last to the first, as saveconfig
 * returns at once when it is set.
 */
#include "ui/grid/page_frame_grid/pgfg_layout.h"

#include <QHeaderView>

#include "ui/grid/grid_form/grid_server.h"
#include "ui/grid/layout/grid_layout.h"
#include "ui/grid/layout/grid_layout_table.h"
#include "ui/grid/page_frame_grid/pgfg.h"

namespace grid {

bool Pgfg::saveconfig() {
  if (nosaveconfig || userdir.empty() || scxf.empty() || !model_ || cols_.empty()) return false;
  grd1_->setCursor(Qt::WaitCursor);
  std::vector<LayoutColumn> columns;
  for (int i = 0; i < static_cast<int>(cols_.size()); ++i) {
    std::string field = cols_[static_cast<size_t>(i)].source;
    if (configmode == 1) {
      // Cuts up to the first dot: "fismat.artnr" is stored as "artnr".
      const size_t dot = field.find('.');
      if (dot != std::string::npos) field.erase(0, dot + 1);
    }
    // The loop index is the logical column and visualIndex its place on screen. A third column
    // dragged to the far left is stored with number 3 and position 1.
    columns.push_back({i + 1, std::move(field), grd1_->columnWidth(i),
                       grd1_->horizontalHeader()->visualIndex(i) + 1});
  }
  const rt::Status s = save_layout(session_, userdir, scxf, name_, columns);
  grd1_->unsetCursor();
  if (!s) {
    if (messages_) messages_->ww(-1, s.error().message);
    return false;
  }
  return true;
}

void Pgfg::applyconfig() {
  if (userdir.empty()) return;
  auto saved = read_layout(session_, userdir);
  // An unreadable table counts as no saved layout, without a message.
  if (!saved || saved->empty()) return;
  LayoutContext ctx;
  ctx.form = name_;
  ctx.scxf = scxf;
  ctx.query_mode = rstype_now_ > 1 || rstyp_ > 1;
  ctx.server = issqs || (server_services && server_services->issqs);
  ctx.configmode = configmode;
  ctx.fixorder = grd_fixorder;
  ctx.lower_sources = true;
  a.rows() = apply_layout(a.rows(), *saved, ctx);
}

void Pgfg::deleconfig(std::string_view window, std::string_view frame) {
  if (!messages_) return;
  const int answer = messages_->msgbox1(
      kDeleconfigTitle, {" Doriti sa stergeti configurarile ", " (ordinea si latimea coloanelor) ",
                         " pentru acest tabel ? "});
  if (answer != lib::kYes) return;
  const rt::Status s = delete_layout(session_, userdir, window, frame);
  if (!s) {
    messages_->ww(-1, s.error().message);
    return;
  }
  nosaveconfig = true;
  messages_->msgbox("OK.", {"Operatia va avea efect", " dupa repornirea programului"});
}

}  // namespace grid
