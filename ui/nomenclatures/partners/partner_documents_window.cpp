#include "ui/nomenclatures/partners/partner_documents_window.h"

#include "runtime/value/ascii.h"
#include "ui/base/display/qt_text.h"
#include "ui/grid/grid_widget/grid_model.h"

namespace ui {

DocumenteWindow::DocumenteWindow(FormEnv env, rt::Session& session, const grid::HostRegistry& hosts,
                                 std::string heading, QWidget* parent)
    : grid::Wbr1(std::move(env), session, hosts, "sqlresult", "documente", parent),
      heading_(std::move(heading)) {}

void DocumenteWindow::defaults() { p.title = heading_; }

void DocumenteWindow::readwh() {
  grid::Wbr1::readwh();
  grd1().setToolTip(to_q(kDocumenteTip));
}

QColor DocumenteWindow::cell_forecolor(int row, int /*column*/) const {
  const grid::GridModel* m = model();
  if (!m) return {};
  for (size_t c = 0; c < declared().size(); ++c) {
    if (!rt::ascii_iequal(declared()[c].field, "fldo")) continue;
    const std::string fldo =
        from_q(m->data(m->index(row, static_cast<int>(c)), Qt::DisplayRole).toString());
    if (fldo != rt::ascii_upper(fldo)) return QColor(128, 128, 128);
    return {};
  }
  return {};
}

bool PartnerDocumentsWindows::show(std::string_view alias, std::string_view heading,
                                   nom::PartnerKind) {
  (void)alias;  // the list is always over sqlresult
  DocumenteWindow w(env_, session_, hosts_, std::string(heading), parent_);
  if (!w.init()) return false;
  return w.show_modal();
}

}  // namespace ui
