/*
 * Builds a row of total boxes and fits it between two neighbours. The constructor takes the
 * geometry and anchor codes from cntn_tbs_boxes but leaves the boxes unanchored; the codes wait in
 * anchors_ until adjust() has given the strip its final size and calls xanchor_().
 */
#include "ui/grid/layout/total_strip.h"

#include <QFont>

#include "ui/base/controls/small_classes.h"
#include "ui/base/display/qt_text.h"
#include "ui/base/forms/frm.h"
#include "ui/grid/layout/layout_helpers.h"

namespace grid {

namespace {

// The lowest byte is red, then green, then blue: 255 gives pure red.
QColor colour_of(int64_t c) {
  return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                static_cast<int>((c >> 16) & 0xFF));
}

}  // namespace

CntnTbs::CntnTbs(const std::vector<Tbsi>& items, int width, QWidget* parent) : ui::Cntn(parent) {
  setObjectName("cntn_tbs");
  resize(width, 19);
  const auto places = cntn_tbs_boxes(static_cast<int>(items.size()), width);
  for (size_t i = 0; i < places.size(); ++i) {
    auto* b = new ui::Tbs(this);
    b->setObjectName(QString("tbs%1").arg(i + 1));
    // An anchored box could be moved by the resizing that adjust() does.
    ui::Frm::set_anchor(b, 0);
    b->setGeometry(places[i].left, 0, places[i].width, height());
    QFont f = b->font();
    f.setPointSize(8);
    b->setFont(f);
    QPalette p = b->palette();
    p.setColor(QPalette::Text, colour_of(items[i].fcolor));
    b->setPalette(p);
    b->set_control_source(items[i].cs);
    b->setToolTip(ui::to_q(items[i].descr));
    b->setStatusTip(ui::to_q(items[i].descr));
    b->setProperty("anchor_", places[i].anchor_);
    boxes_.push_back(b);
    anchors_.push_back(places[i].anchor_);
  }
}

void CntnTbs::xanchor_() {
  for (size_t i = 0; i < boxes_.size(); ++i) ui::Frm::set_anchor(boxes_[i], anchors_[i]);
}

void CntnTbs::adjust(QWidget& left_object, QWidget& right_object, int left_offset,
                     int right_offset) {
  auto* form = dynamic_cast<ui::Frm*>(parentWidget());
  if (form) {
    // Cleared anchors keep the form's controls still during the move; the save must come first, or
    // zeros would be kept.
    form->anchors("save");
    form->anchors("clear");
  }
  const QRect l = left_object.geometry();
  const ui::Rect r = cntn_tbs_place(parentWidget() ? parentWidget()->width() : width(),
                                    {l.left(), l.top(), l.width(), l.height()},
                                    right_object.width(), left_offset, right_offset, height());
  setGeometry(r.left, r.top, r.width, r.height);
  xanchor_();
  if (form) form->anchors("load");
  show();
  anchor = 14;
  // Set after the load, so that the load cannot replace it; 14 is left 2, bottom 4 and right 8.
  // The save that follows takes it in.
  ui::Frm::set_anchor(this, anchor);
  if (form) form->anchors("save");
}

}  // namespace grid
