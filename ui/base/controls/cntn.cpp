/*
 * Builds small frames of labels, text boxes and options, whose children belong to the parent
 * passed to them. The yes/no row joins two controls: its constructor binds the option group to the
 * control source and makes the row the event filter of the caption box. A double click there ends
 * in the option group's set_value, so the cleared choice reaches the source too.
 */
#include "ui/base/controls/cntn.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QRadioButton>

#include "ui/base/controls/cmg.h"
#include "ui/base/display/qt_text.h"
#include "ui/base/forms/tb.h"

namespace ui {

Lbl::Lbl(const QString& text, QWidget* parent) : QLabel(text, parent) {
  setAutoFillBackground(false);
}

Cntn::Cntn(QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::NoFrame);
  setAutoFillBackground(false);
}

Cfrm::Cfrm(QWidget* parent) : Cntn(parent) {
  auto* layout = child<QHBoxLayout>(this);
  layout->setContentsMargins(0, 0, 0, 0);
  lbl1 = child<Lbl>("Lbl1:", this);
  tb1 = child<Tb>(this);
  lbl2 = child<Lbl>("Lbl2:", this);
  tb2 = child<Tb>(this);
  lbl1->setObjectName("lbl1");
  tb1->setObjectName("tb1");
  lbl2->setObjectName("lbl2");
  tb2->setObjectName("tb2");
  for (QWidget* w : std::initializer_list<QWidget*>{lbl1, tb1, lbl2, tb2}) layout->addWidget(w);
}

CDanu::CDanu(const std::string& caption, const std::string& cs, QWidget* parent) : Cntn(parent) {
  setFrameShape(QFrame::Box);
  setLineWidth(1);
  setStatusTip("dublu click pe antet: ( ) ( )");
  auto* layout = child<QHBoxLayout>(this);
  layout->setContentsMargins(2, 2, 2, 2);
  tb = child<Tb>(this);
  tb->setObjectName("tb");
  tb->setReadOnly(true);
  tb->setFocusPolicy(Qt::NoFocus);
  tb->set_value(rt::Value::character(caption));
  // A double click goes to the box under the mouse, so without this filter the row would not see
  // it.
  tb->installEventFilter(this);
  optg1 = child<Optg>(std::vector<std::string>{"da", "nu"}, this);
  optg1->setObjectName("optg1");
  optg1->set_control_source(cs);
  optg1->layout()->setContentsMargins(0, 0, 0, 0);
  // The cast holds only while Optg lays out its options with a QBoxLayout.
  static_cast<QBoxLayout*>(optg1->layout())->setDirection(QBoxLayout::LeftToRight);
  layout->addWidget(tb);
  layout->addWidget(optg1);
  // Runs last because findChildren lists just the widgets that exist by now, at any depth.
  for (QWidget* w : findChildren<QWidget*>()) w->setStatusTip(statusTip());
}

bool CDanu::eventFilter(QObject* watched, QEvent* e) {
  if (watched == tb && e->type() == QEvent::MouseButtonDblClick) {
    optg1->set_value(0);
    // Returning true keeps the double click from the box's own handling.
    return true;
  }
  return Cntn::eventFilter(watched, e);
}

}  // namespace ui
