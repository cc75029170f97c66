/*
 * Shows a partner's documents in a modal browse and turns a right click on a row into a call with
 * that row's document. The cells are read back as displayed text, both to colour a row and to
 * build the document. PartnerDocumentsWindows makes a new window for each showing and adds the
 * partner kind to the document before passing it on.
 */
#include "ui/nomenclatures/partners/partner_documents_window.h"

#include <QCursor>
#include <QTimer>
#include <cstdlib>

#include "lib/values/text_helpers.h"
#include "runtime/value/ascii.h"
#include "ui/base/display/qt_text.h"
#include "ui/grid/grid_widget/grid_model.h"

namespace ui {

DocumenteWindow::DocumenteWindow(FormEnv env, rt::Session& session, const grid::HostRegistry& hosts,
                                 std::string heading, QWidget* parent)
    : grid::Wbr1(std::move(env), session, hosts, "sqlresult", "documente", parent),
      heading_(std::move(heading)) {
  noclose_on_rclick = true;
}

void DocumenteWindow::defaults() { p.title = heading_; }

void DocumenteWindow::readwh() {
  grid::Wbr1::readwh();
  grd1().setToolTip(to_q(kDocumenteTip));
}

// The field is matched without regard to case, and its place in declared() serves as the model
// column, so the two must keep the same order. Without a model or such a field the text is empty.
std::string DocumenteWindow::row_text(int row, std::string_view field) const {
  const grid::GridModel* m = model();
  if (!m) return {};
  for (size_t c = 0; c < declared().size(); ++c) {
    if (!rt::ascii_iequal(declared()[c].field, field)) continue;
    return from_q(m->data(m->index(row, static_cast<int>(c)), Qt::DisplayRole).toString());
  }
  return {};
}

// The column is ignored, so the whole row gets one colour: "fa" differs from its capitals "FA" and
// gives grey, while "FA" gives an invalid colour, meaning none of its own.
QColor DocumenteWindow::cell_forecolor(int row, int /*column*/) const {
  const std::string fldo = row_text(row, "fldo");
  if (fldo != rt::ascii_upper(fldo)) return QColor(128, 128, 128);
  return {};
}

nom::ListedDocument DocumenteWindow::document(int row) const {
  nom::ListedDocument d;
  d.fetr = lib::trimmed(row_text(row, "fetr"));
  d.fldo = lib::trimmed(row_text(row, "fldo"));
  // Blank text gives number 0.
  d.nrdo = std::atoi(lib::trimmed(row_text(row, "nrdo")).c_str());
  return d;
}

void DocumenteWindow::t_rclick(int /*column*/) {
  // The row under the pointer becomes the current one (the grid keeps its row on a right
  // click).
  const QModelIndex at = grd1().indexAt(grd1().viewport()->mapFromGlobal(QCursor::pos()));
  // Off the rows the current row stays, and its document is the one shown.
  if (at.isValid()) grd1().setCurrentIndex(at);
  const QModelIndex cur = grd1().currentIndex();
  if (!cur.isValid() || !show_document) return;
  show_document(document(cur.row()));
  activateWindow();
  // Focus is taken at once and again after 100 ms. With this window as the timer's context, Qt
  // drops the late call if the window is destroyed first.
  grd1().setFocus(Qt::OtherFocusReason);
  // Once the windows shown meanwhile have settled, the list is the active one again.
  QTimer::singleShot(100, this, [this] {
    activateWindow();
    raise();
    grd1().setFocus(Qt::OtherFocusReason);
  });
}

bool PartnerDocumentsWindows::show(std::string_view alias, std::string_view heading,
                                   nom::PartnerKind kind) {
  (void)alias;  // the list is always over sqlresult
  DocumenteWindow w(env_, session_, hosts_, std::string(heading), parent_);
  if (!w.init()) return false;
  // The inner callback is set only when the outer one is: t_rclick tests just the inner one, and
  // calling an empty std::function throws.
  if (show_document)
    w.show_document = [this, kind](const nom::ListedDocument& d) { show_document(d, kind); };
  return w.show_modal();
}

}  // namespace ui
