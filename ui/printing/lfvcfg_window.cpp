/*
 * Shows the invoice print configuration and writes it back whenever the window closes, so there is
 * no way to leave without saving. Two of the check boxes pass each click to the logic at once,
 * while the other two and the row boxes are read at closing by take_row. done is the single place
 * where this happens.
 */
#include "ui/printing/lfvcfg_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <memory>

#include "ui/base/display/qt_text.h"

namespace ui {
namespace {

inline constexpr std::string_view kCaption = "CONFIGURARE LISTARE FACTURA";

QCheckBox* add_check(QFormLayout* layout, QWidget* parent, const char* name, const char* caption,
                     bool value) {
  auto* c = child<QCheckBox>(caption, parent);
  c->setObjectName(name);
  c->setChecked(value);
  layout->addRow(c);
  return c;
}

}  // namespace

LfvcfgWindow::LfvcfgWindow(printing::Lfvcfg& cfg, lib::Messages& messages, QWidget* parent)
    : QDialog(parent), cfg_(cfg), messages_(messages) {
  setObjectName("lfvcfg_scx");
  setWindowTitle(to_q(kCaption));
  auto* layout = child<QFormLayout>(this);
  boxes_ = std::make_unique<PrintConfigRowBoxes>(layout, this, cfg.row);
  // Needs no click handler: its state is picked up by take_row.
  add_check(layout, this, "lfv_preg", "lista de preg.", cfg.lfv_preg());
  QCheckBox* icli = add_check(layout, this, "lfv_icli", "informatii client", cfg.lfv_icli());
  QCheckBox* rad = add_check(layout, this, "rad_rad", "restrictie adaos", cfg.rad_rad());
  add_check(layout, this, "rad_cnota", "nr.contr apare in nota", cfg.rad_cnota());
  ok_ = child<QPushButton>(caption("\\<Ok"), this);
  ok_->setObjectName("ok");
  layout->addRow(ok_);
  // The box has already toggled when the handler runs, so it is set to the state the logic
  // answers, which may undo the click.
  connect(icli, &QCheckBox::clicked, this,
          [this, icli](bool checked) { icli->setChecked(cfg_.icli_click(checked)); });
  // The new state of the box is not passed on; the logic decides from its own state and the box
  // follows.
  connect(rad, &QCheckBox::clicked, this, [this, rad](bool) { rad->setChecked(cfg_.rad_click()); });
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
}

QLineEdit* LfvcfgWindow::box(const char* name) const { return findChild<QLineEdit*>(name); }
QSpinBox* LfvcfgWindow::number(const char* name) const { return findChild<QSpinBox*>(name); }
QCheckBox* LfvcfgWindow::check(const char* name) const { return findChild<QCheckBox*>(name); }

// Leaves out "lfv_icli" and "rad_rad", whose clicks have already gone through the logic; copying
// the boxes here would bypass it.
void LfvcfgWindow::take_row() {
  cfg_.row = boxes_->row();
  cfg_.set_lfv_preg(check("lfv_preg")->isChecked());
  cfg_.set_rad_cnota(check("rad_cnota")->isChecked());
}

// Ok arrives here through accept and the close box through reject, so both save. The flag is set
// before saving, so a repeated call does not write twice.
void LfvcfgWindow::done(int r) {
  if (!closed_) {
    closed_ = true;
    take_row();
    // A failed write is only reported; the window closes all the same.
    if (rt::Status st = cfg_.close(); !st) messages_.warn(st.error().message);
  }
  QDialog::done(r);
}

void lfvcfg(printing::Lfvcfg& cfg, std::string_view form, std::string_view tipd, lib::Messages& messages,
            QWidget* parent) {
  if (rt::Status st = cfg.load(form, tipd); !st) {
    messages.msgbox("-!!!- ", {st.error().message});
    return;
  }
  LfvcfgWindow w(cfg, messages, parent);
  w.exec();
}

}  // namespace ui
