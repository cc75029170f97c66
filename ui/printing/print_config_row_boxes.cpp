/*
 * Puts the fields of a configuration row into named widgets on a caller's form and gathers them
 * again. The widgets belong to the parent and are found later by object name, so the names and
 * widget types used by the constructor and by row() must agree.
 */
#include "ui/printing/print_config_row_boxes.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSpinBox>

#include "ui/base/display/qt_text.h"

namespace ui {
namespace {

void add_box(QFormLayout* layout, QWidget* parent, const char* name, int width,
             const std::string& value) {
  auto* b = child<QLineEdit>(to_q(value), parent);
  b->setObjectName(name);
  // setMaxLength() also cuts text already in the box: a nine-letter rfile in a width of 8 keeps
  // its first eight letters, and row() returns those.
  b->setMaxLength(width);
  layout->addRow(name, b);
}

void add_number(QFormLayout* layout, QWidget* parent, const char* name, const char* caption,
                int max, int value) {
  auto* n = child<QSpinBox>(parent);
  n->setObjectName(name);
  // The range comes before the value because a spin box clamps to its current range, 0 to 99 by
  // default: a hi of 250 set first would become 99.
  n->setRange(0, max);
  n->setValue(value);
  layout->addRow(caption, n);
}

void add_check(QFormLayout* layout, QWidget* parent, const char* name, bool value) {
  auto* c = child<QCheckBox>(name, parent);
  c->setObjectName(name);
  c->setChecked(value);
  layout->addRow(c);
}

}  // namespace

PrintConfigRowBoxes::PrintConfigRowBoxes(QFormLayout* layout, QWidget* parent,
                                         const printing::PrintConfigRow& row)
    : parent_(parent), row_(row) {
  add_box(layout, parent, "rfile", 8, row.rfile);
  add_box(layout, parent, "port", 20, row.port);
  add_number(layout, parent, "nrex", "nrex", 99, row.nrex);
  // For hi, of and tm the caption differs from the object name, and row() looks them up by the
  // latter.
  add_number(layout, parent, "hi", "r_pag", 999, row.hi);
  add_number(layout, parent, "of", "m_stg", 99, row.of);
  add_number(layout, parent, "tm", "m_sus", 99, row.tm);
  add_number(layout, parent, "mxpoz", "mxpoz", 999, row.mxpoz);
  add_box(layout, parent, "pp", 30, row.pp);
  add_number(layout, parent, "format", "format", 9, row.format);
  add_check(layout, parent, "duplex", row.duplex);
  add_check(layout, parent, "contract", row.contract);
}

printing::PrintConfigRow PrintConfigRowBoxes::row() const {
  // Starting from the stored copy carries the fields that have no box through unchanged.
  printing::PrintConfigRow r = row_;
  // findChild() gives null for an unknown name or another widget type, so each name read below
  // needs its box, and the parent must still be alive.
  auto text = [this](const char* n) { return from_q(parent_->findChild<QLineEdit*>(n)->text()); };
  auto number = [this](const char* n) { return parent_->findChild<QSpinBox*>(n)->value(); };
  auto check = [this](const char* n) { return parent_->findChild<QCheckBox*>(n)->isChecked(); };
  r.rfile = text("rfile");
  r.port = text("port");
  r.pp = text("pp");
  r.nrex = number("nrex");
  r.hi = number("hi");
  r.of = number("of");
  r.tm = number("tm");
  r.mxpoz = number("mxpoz");
  r.format = number("format");
  r.duplex = check("duplex");
  r.contract = check("contract");
  return r;
}

}  // namespace ui
