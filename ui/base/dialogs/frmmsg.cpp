/*
 * Stacks two edit boxes above a button in a dialog and ties the button to accept(), so a modal run
 * returns Accepted. The strings passed in are only stored: the caption stays fixed and neither box
 * is filled from them here.
 */
#include "ui/base/dialogs/frmmsg.h"

#include <QVBoxLayout>

#include "ui/base/controls/edb1.h"
#include "ui/base/controls/small_classes.h"
#include "ui/base/display/qt_text.h"

namespace ui {

Frmmsg::Frmmsg(std::string t, std::string d, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      titl(std::move(t)),
      descr(std::move(d)) {
  setObjectName("frmmsg");
  setWindowTitle("Form1");
  auto* layout = child<QVBoxLayout>(this);
  edb1 = child<Edb1>(this);
  edb1->setObjectName("edb1");
  Edb2 = child<Edb1>(this);
  Edb2->setObjectName("Edb2");
  cmd1 = child<Cmd>(this);
  cmd1->setObjectName("cmd1");
  cmd1->setText("OK");
  layout->addWidget(edb1);
  layout->addWidget(Edb2);
  layout->addWidget(cmd1);
  connect(cmd1, &QPushButton::clicked, this, [this] { accept(); });
}

}  // namespace ui
