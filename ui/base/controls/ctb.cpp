/*
 * Builds the row's three children in one layout and switches between the text box and the check
 * box. The constructor ends with set_chkmode() and take_background(), so the visible child and the
 * disabled colour are set before the row is first shown.
 */
#include "ui/base/controls/ctb.h"

#include <QEvent>
#include <QHBoxLayout>

#include "ui/base/controls/chk.h"
#include "ui/base/display/qt_text.h"
#include "ui/base/forms/tb.h"

namespace ui {

Ctb::Ctb(const std::string& caption, const std::string& cs, QWidget* parent) : Cntn(parent) {
  auto* layout = child<QHBoxLayout>(this);
  layout->setContentsMargins(0, 0, 0, 0);
  lbl1 = child<Lbl>(QString(), this);
  lbl1->setObjectName("lbl1");
  tb1 = child<Tb>(this);
  tb1->setObjectName("tb1");
  chk1 = child<Chk>(this);
  chk1->setObjectName("chk1");
  chk1->setText(QString::fromUtf8("\u00ab"));
  layout->addWidget(lbl1);
  layout->addWidget(tb1, 1);
  layout->addWidget(chk1);
  set_caption(caption);
  if (!cs.empty()) tb1->set_control_source(cs);
  set_chkmode(false);
  take_background();
}

void Ctb::set_caption(const std::string& caption) {
  lbl1->setText(to_q(caption));
  tb1->calendar_title = caption;
}

void Ctb::set_chkmode(bool on) {
  chkmode_ = on;
  chk1->setVisible(on);
  // The explicit disabling outlasts the row's own: enabling the row again leaves chk1 disabled
  // while check mode is off.
  chk1->setEnabled(on);
  chk1->setFocusPolicy(on ? Qt::StrongFocus : Qt::NoFocus);
  tb1->setVisible(!on);
}

void Ctb::changeEvent(QEvent* e) {
  Cntn::changeEvent(e);
  if (e->type() == QEvent::EnabledChange || e->type() == QEvent::PaletteChange) take_background();
}

void Ctb::take_background() {
  QPalette p = tb1->palette();
  // palette() answers for the row's current state, so changeEvent() calls this again on each
  // enabled or palette change.
  p.setColor(QPalette::Disabled, QPalette::Base, palette().color(QPalette::Window));
  tb1->setPalette(p);
}

}  // namespace ui
