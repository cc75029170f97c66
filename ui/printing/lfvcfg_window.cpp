#include "ui/printing/lfvcfg_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "ui/base/qt_text.h"

namespace ui {
namespace {

inline constexpr std::string_view kCaption = "CONFIGURARE LISTARE FACTURA";

QLineEdit* add_box(QFormLayout* layout, QWidget* parent, const char* name, int width,
                   const std::string& value) {
  auto* b = child<QLineEdit>(to_q(value), parent);
  b->setObjectName(name);
  b->setMaxLength(width);
  layout->addRow(name, b);
  return b;
}

QSpinBox* add_number(QFormLayout* layout, QWidget* parent, const char* name, const char* caption,
                     int max, int value) {
  auto* n = child<QSpinBox>(parent);
  n->setObjectName(name);
  n->setRange(0, max);
  n->setValue(value);
  layout->addRow(caption, n);
  return n;
}

QCheckBox* add_check(QFormLayout* layout, QWidget* parent, const char* name, const char* caption,
                     bool value) {
  auto* c = child<QCheckBox>(caption, parent);
  c->setObjectName(name);
  c->setChecked(value);
  layout->addRow(c);
  return c;
}

}  // namespace

LfvcfgWindow::LfvcfgWindow(printing::Lfvcfg& cfg, Messages& messages, QWidget* parent)
    : QDialog(parent), cfg_(cfg), messages_(messages) {
  setObjectName("lfvcfg_scx");
  setWindowTitle(to_q(kCaption));
  auto* layout = child<QFormLayout>(this);
  const printing::ConfdrsRow& r = cfg.row;
  add_box(layout, this, "rfile", 8, r.rfile);
  add_box(layout, this, "port", 20, r.port);
  add_number(layout, this, "nrex", "nrex", 99, r.nrex);
  add_number(layout, this, "hi", "r_pag", 999, r.hi);
  add_number(layout, this, "of", "m_stg", 99, r.of);
  add_number(layout, this, "tm", "m_sus", 99, r.tm);
  add_number(layout, this, "mxpoz", "mxpoz", 999, r.mxpoz);
  add_box(layout, this, "pp", 30, r.pp);
  add_number(layout, this, "format", "format", 9, r.format);
  add_check(layout, this, "duplex", "duplex", r.duplex);
  add_check(layout, this, "contract", "contract", r.contract);
  add_check(layout, this, "lfv_preg", "lista de preg.", cfg.lfv_preg());
  QCheckBox* icli = add_check(layout, this, "lfv_icli", "informatii client", cfg.lfv_icli());
  QCheckBox* rad = add_check(layout, this, "rad_rad", "restrictie adaos", cfg.rad_rad());
  add_check(layout, this, "rad_cnota", "nr.contr apare in nota", cfg.rad_cnota());
  ok_ = child<QPushButton>(caption("\\<Ok"), this);
  ok_->setObjectName("ok");
  layout->addRow(ok_);
  connect(icli, &QCheckBox::clicked, this,
          [this, icli](bool checked) { icli->setChecked(cfg_.icli_click(checked)); });
  connect(rad, &QCheckBox::clicked, this, [this, rad](bool) { rad->setChecked(cfg_.rad_click()); });
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
}

QLineEdit* LfvcfgWindow::box(const char* name) const { return findChild<QLineEdit*>(name); }
QSpinBox* LfvcfgWindow::number(const char* name) const { return findChild<QSpinBox*>(name); }
QCheckBox* LfvcfgWindow::check(const char* name) const { return findChild<QCheckBox*>(name); }

void LfvcfgWindow::take_row() {
  printing::ConfdrsRow& r = cfg_.row;
  r.rfile = from_q(box("rfile")->text());
  r.port = from_q(box("port")->text());
  r.pp = from_q(box("pp")->text());
  r.nrex = number("nrex")->value();
  r.hi = number("hi")->value();
  r.of = number("of")->value();
  r.tm = number("tm")->value();
  r.mxpoz = number("mxpoz")->value();
  r.format = number("format")->value();
  r.duplex = check("duplex")->isChecked();
  r.contract = check("contract")->isChecked();
  cfg_.set_lfv_preg(check("lfv_preg")->isChecked());
  cfg_.set_rad_cnota(check("rad_cnota")->isChecked());
}

void LfvcfgWindow::done(int r) {
  if (!closed_) {
    closed_ = true;
    take_row();
    if (rt::Status st = cfg_.close(); !st) messages_.warn(st.error().message);
  }
  QDialog::done(r);
}

void lfvcfg(printing::Lfvcfg& cfg, Messages& messages, QWidget* parent) {
  LfvcfgWindow w(cfg, messages, parent);
  w.exec();
}

}  // namespace ui
