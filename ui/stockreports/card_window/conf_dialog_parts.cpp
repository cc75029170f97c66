/*
 * Builds and updates the controls that two dialogs have in common. add_conf_options hands back the
 * boxes it made, and the dialog passes them to show_conf_options whenever the choice or its look
 * changes; Qt's parent ownership deletes the widgets with the dialog.
 */
#include "ui/stockreports/card_window/conf_dialog_parts.h"

#include <QGridLayout>
#include <QHBoxLayout>

namespace stockui {

QString conf_title(const std::string& user) {
  return QString::fromStdString("CONFIGURARE FISA MAGAZIE" +
                                (user.empty() ? std::string() : "  (" + user + ")"));
}

ConfOptionBoxes add_conf_options(QWidget* dialog, QGridLayout* grid,
                                 std::span<const char* const> captions,
                                 const std::function<void(int)>& chosen) {
  ConfOptionBoxes out;
  for (int i = 0; i < static_cast<int>(captions.size()); ++i) {
    auto* n = new QPushButton(QString::number(i), dialog);
    // The row i = 0 gives the number button Chk11 and its option Chk1.
    n->setObjectName(QString("Chk%1%2").arg(i + 1).arg(1));
    n->setFixedWidth(24);
    n->setFocusPolicy(Qt::NoFocus);
    n->setEnabled(false);  // an indicator only
    auto* o = new QCheckBox(QString::fromLatin1(captions[static_cast<size_t>(i)]), dialog);
    o->setObjectName(QString("Chk%1").arg(i + 1));
    // The signal clicked comes from the user only. The setChecked in show_conf_options does not
    // raise it, so showing a choice never calls chosen again.
    QObject::connect(o, &QCheckBox::clicked, dialog, [chosen, i] { chosen(i); });
    out.numbers.push_back(n);
    out.options.push_back(o);
    grid->addWidget(n, i, 0);
    grid->addWidget(o, i, 1);
  }
  return out;
}

void show_conf_options(const ConfOptionBoxes& boxes, int ticked, const QColor& colour, bool bold) {
  for (size_t i = 0; i < boxes.options.size(); ++i) {
    const bool on = static_cast<int>(i) == ticked;
    boxes.options[i]->setChecked(on);
    QPushButton* n = boxes.numbers[i];
    QPalette p = n->palette();
    const QColor c = on ? colour : QColor(0, 0, 0);
    p.setColor(QPalette::ButtonText, c);
    // The numbers stay disabled, so the colour seen on them is the one of the Disabled group.
    p.setColor(QPalette::Disabled, QPalette::ButtonText, c);
    n->setPalette(p);
    QFont f = n->font();
    f.setBold(bold);
    n->setFont(f);
  }
}

ConfButtons add_conf_buttons(QWidget* dialog, QBoxLayout* box) {
  auto* buttons = new QHBoxLayout;
  ConfButtons out{new QPushButton("&Salvare", dialog), new QPushButton("&Ok", dialog),
                  new QPushButton("&Implicit", dialog)};
  out.save->setObjectName("salvare");
  out.ok->setObjectName("ok");
  out.implicit->setObjectName("CmImplicit");
  for (QPushButton* b : {out.save, out.ok, out.implicit}) {
    // Without this, Enter in the dialog could press whichever button had become the default.
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  box->addLayout(buttons);
  return out;
}

}  // namespace stockui
