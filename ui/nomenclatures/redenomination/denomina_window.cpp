/*
 * Lays out the dialog for choosing the number of decimals and sends its three buttons through one
 * routine, pbv, by number. The dialog does no redenomination itself: it calls the actions it was
 * given, and an action left empty is skipped. Only the first two buttons close it.
 */
#include "ui/nomenclatures/redenomination/denomina_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "nomenclatures/redenomination/denomina.h"
#include "ui/base/display/qt_text.h"

namespace ui {

DenominaWindow::DenominaWindow(DenominaActions actions, QWidget* parent)
    : QDialog(parent), actions_(std::move(actions)) {
  setObjectName("denomina");
  setWindowTitle(to_q(nom::kDenominaTitle));
  setWhatsThis(to_q(nom::kDenominaHelpTopic));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setModal(true);
  auto* column = new QVBoxLayout(this);
  auto* line = new QHBoxLayout;
  line->addWidget(new QLabel("Se va rotunji la:", this));
  zdnm_ = new QLineEdit("2", this);
  zdnm_->setObjectName("zdnm");
  zdnm_->setMaxLength(1);
  // The pattern also accepts an empty box, so the digit can be deleted before another is typed;
  // pbv deals with a box left empty.
  zdnm_->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-4]?"), zdnm_));
  zdnm_->setMaximumWidth(40);
  line->addWidget(zdnm_);
  line->addWidget(new QLabel("zecimale", this));
  line->addStretch();
  column->addLayout(line);
  auto* row = new QHBoxLayout;
  const std::pair<const char*, const char*> captions[] = {
      {"start", "&Start"}, {"renunta", "&Renunta"}, {"help", "&Help"}};
  for (int i = 0; i < 3; ++i) {
    auto* b = new QPushButton(captions[i].second, this);
    b->setObjectName(captions[i].first);
    // Otherwise a focused button would take over as the default, and Enter would no longer mean
    // Start.
    b->setAutoDefault(false);
    row->addWidget(b);
    buttons_[i] = b;
    // Array places count from 0 and button numbers from 1, so place 0 calls pbv(1).
    connect(b, &QPushButton::clicked, this, [this, i] { pbv(i + 1); });
  }
  buttons_[0]->setDefault(true);
  column->addLayout(row);
}

QPushButton* DenominaWindow::button(int pb) const {
  return pb >= 1 && pb <= 3 ? buttons_[pb - 1] : nullptr;
}

void DenominaWindow::pbv(int pb) {
  switch (pb) {
    case 1: {
      // An emptied box keeps the first proposal.
      const QString t = zdnm_->text().trimmed();
      // An empty box gives 2, but "0" gives 0 and is a real choice.
      const int z = t.isEmpty() ? 2 : t.toInt();
      // The dialog is out of sight during the run, and accept() comes only after the action has
      // returned.
      hide();
      if (actions_.start) actions_.start(z);
      accept();
      break;
    }
    case 2:
      reject();
      break;
    case 3:
      if (actions_.help) actions_.help();
      break;
    default:
      break;
  }
}

}  // namespace ui
