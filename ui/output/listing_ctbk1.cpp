#include "ui/output/listing_ctbk1.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLayout>

namespace ui {

Ctbk1::Ctbk1(QWidget* parent) : grid::Ctbk(parent) {
  chk1 = new QCheckBox(this);
  chk1->setObjectName("chk1");
  chk1->setToolTip(QString::fromUtf8(kCtbk1Tip));
  if (layout()) layout()->addWidget(chk1);
  chk1->installEventFilter(this);
  tb1->installEventFilter(this);
  connect(chk1, &QCheckBox::toggled, this, [this](bool on) { set_sel(on); });
  show_state();
}

void Ctbk1::set_sel(bool on) {
  sel_ = on;
  show_state();
}

void Ctbk1::set_flt_mode(int mode) {
  flt_mode_ = ((mode % 3) + 3) % 3;
  show_state();
}

void Ctbk1::chk_right_click() {
  if (!sel_) set_flt_mode(flt_mode_ - 1);
}

void Ctbk1::set_notsel_disabled(bool on) {
  notsel_disabled_ = on;
  show_state();
}

void Ctbk1::show_state() {
  if (chk1->isChecked() != sel_) {
    const QSignalBlocker block(chk1);
    chk1->setChecked(sel_);
  }
  std::string caption = kCtbk1CaptionSel;
  if (!sel_) {
    const std::string& notsel = flt_mode_ == 0   ? flt0_caption_notsel
                                : flt_mode_ == 1 ? flt1_caption_notsel
                                                 : flt2_caption_notsel;
    caption = notsel.empty() ? kCtbk1CaptionNotsel : notsel;
  }
  const QString text = QString::fromUtf8(caption.c_str());
  chk1->setText(flt_mode_ == 0 ? text.toLower() : text.toUpper());
  QFont f = chk1->font();
  f.setBold(flt_mode_ == 1);
  f.setItalic(flt_mode_ != 0);
  chk1->setFont(f);
  QPalette p = tb1->palette();
  p.setColor(QPalette::Text, sel_ ? colorsel : color0);
  tb1->setPalette(p);
  tb1->setEnabled(sel_ || !notsel_disabled_);
}

bool Ctbk1::eventFilter(QObject* watched, QEvent* e) {
  if (watched == chk1 && e->type() == QEvent::ContextMenu) {
    chk_right_click();
    return true;
  }
  if (watched == tb1 && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Space && (k->modifiers() & Qt::ControlModifier)) {
      set_mode((mode() + 1) % 4);
      return true;
    }
  }
  return grid::Ctbk::eventFilter(watched, e);
}

}  // namespace ui
