/*
 * Builds the controls over a shell::PrSettings and keeps the two in step. A click writes its value
 * into the settings, then show_values() reads everything back, because one choice can move others:
 * the printer kind also sets the port and can change the report name. Nothing is held here apart
 * from the widgets.
 */
#include "ui/shell/print_settings_window.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace ui {

PrintSettingsWindow::PrintSettingsWindow(FormEnv env, shell::PrSettings& ps, QWidget* parent)
    : Frm(std::move(env), parent), ps_(ps) {
  setObjectName("lis_cfg");
  setWindowTitle(QString::fromStdString("Configurare " + ps.window_name()));
  auto* outer = new QVBoxLayout(this);
  auto* kinds = new QHBoxLayout();
  dos_ = new QRadioButton("Imprimanta DOS", this);
  dos_->setObjectName("port_t_dos");
  win_ = new QRadioButton("Imprimanta Windows", this);
  win_->setObjectName("port_t_win");
  kinds->addWidget(dos_);
  kinds->addWidget(win_);
  outer->addLayout(kinds);
  auto* form = new QFormLayout();
  port_ = new QLineEdit(this);
  port_->setObjectName("port");
  port_->setMaxLength(20);
  form->addRow("Port:", port_);
  grafic_ = new QCheckBox("Grafic", this);
  grafic_->setObjectName("grafic");
  antet_ = new QCheckBox("Antet", this);
  antet_->setObjectName("antet");
  form->addRow(grafic_);
  form->addRow(antet_);
  repofp_ = new QLabel(this);
  repofp_->setObjectName("repofp");
  form->addRow(repofp_);
  outer->addLayout(form);
  auto* buttons = new QHBoxLayout();
  auto* save = new Cmd(this);
  save->setObjectName("salvare");
  save->setText("Salvare");
  auto* ok = new Cmd(this);
  ok->setObjectName("ok");
  ok->setText("Ok");
  buttons->addWidget(save);
  buttons->addWidget(ok);
  outer->addLayout(buttons);

  // The handlers listen to clicked and not toggled: setChecked() in show_values() emits toggled
  // but not clicked, so redrawing does not write into the settings again.
  QObject::connect(dos_, &QRadioButton::clicked, this, [this] {
    shell::choose_printer_kind(ps_, 1);
    show_values();
  });
  QObject::connect(win_, &QRadioButton::clicked, this, [this] {
    shell::choose_printer_kind(ps_, 2);
    show_values();
  });
  // textEdited comes only from the user, not from setText(). There is no show_values() here, as
  // resetting the text would throw the cursor to the end while typing.
  QObject::connect(port_, &QLineEdit::textEdited, this,
                   [this](const QString& t) { ps_.set_port(t.toStdString()); });
  QObject::connect(grafic_, &QCheckBox::clicked, this, [this](bool on) {
    ps_.set_grafic(on);
    show_values();
  });
  QObject::connect(antet_, &QCheckBox::clicked, this, [this](bool on) {
    ps_.set_antet(on);
    show_values();
  });
  QObject::connect(save, &QAbstractButton::clicked, this, [this] {
    // save() needs a message object to report to, so without one the click does nothing.
    if (messages()) (void)ps_.save(*messages());
  });
  QObject::connect(ok, &QAbstractButton::clicked, this, [this] { accept(); });
  show_values();
}

void PrintSettingsWindow::show_values() {
  // Kind 1 is DOS and 2 is Windows. Radio buttons under one parent exclude each other, so checking
  // one clears the other.
  dos_->setChecked(ps_.port_t() == 1);
  win_->setChecked(ps_.port_t() == 2);
  port_->setText(QString::fromStdString(ps_.port()));
  grafic_->setChecked(ps_.grafic());
  antet_->setChecked(ps_.antet());
  repofp_->setText(QString::fromStdString(ps_.repofp()));
}

}  // namespace ui
