/*
 * Places the members of the captioned memo box by hand: the constructor, both icon setters and
 * each resize end in relayout(), which works from the flags kept by Cedb. A flag therefore has to
 * be set in the base before relayout() runs.
 */
#include "ui/base/controls/cedb2.h"

#include <QLayout>
#include <QToolButton>
#include <algorithm>

#include "ui/base/controls/chk.h"
#include "ui/base/controls/edb.h"
#include "ui/base/forms/tb.h"

namespace ui {

Cedb2::Cedb2(QWidget* parent) : Cedb(parent) {
  setObjectName("cedb2");
  // The members are placed by relayout(), not by the base's row.
  delete layout();
  // relayout() moves the buttons and reads their widths but never sizes them, so they get their
  // sizes here first.
  chkf->resize(chkf->sizeHint());
  cmds->resize(cmds->sizeHint());
  Cedb::set_filtericon(false);
  Cedb::set_nexticon(false);
  relayout();
}

void Cedb2::set_filtericon(bool on) {
  Cedb::set_filtericon(on);
  relayout();
}

void Cedb2::set_nexticon(bool on) {
  Cedb::set_nexticon(on);
  relayout();
}

void Cedb2::relayout() {
  const int w = width();
  const int buttons = (filtericon() ? chkf->width() : 0) + (nexticon() ? cmds->width() : 0);
  // With w = 300 and only a 20 wide chkf shown this gives 282; with no button shown min() holds
  // 302 back to 300.
  const int caption = std::max(0, std::min(w, w - buttons + 2));
  const int row = std::max({tb1->sizeHint().height(), filtericon() ? chkf->height() : 0,
                            nexticon() ? cmds->height() : 0});
  tb1->setGeometry(0, 0, caption, row);
  chkf->move(nexticon() ? caption : caption - 1, 0);
  cmds->move(w - cmds->width(), 0);
  // A box lower than the caption row gives an edit box of height 0, not a negative one.
  edb1->setGeometry(0, row, w, std::max(0, height() - row));
}

void Cedb2::resizeEvent(QResizeEvent* e) {
  Cedb::resizeEvent(e);
  relayout();
}

}  // namespace ui
