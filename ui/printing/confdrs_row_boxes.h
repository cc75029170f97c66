// ui::ConfdrsRowBoxes: the boxes of a print configuration row in a form layout, captioned as
// the configuration grid's columns: "rfile", "port", "nrex", "r_pag", "m_stg", "m_sus",
// "mxpoz", "pp", "format", "duplex", "contract" (object names: the fields' own). Each box
// holds no more than its field does.
#pragma once

#include "printing/confdrs_row.h"

class QFormLayout;
class QWidget;

namespace ui {

class ConfdrsRowBoxes {
 public:
  ConfdrsRowBoxes(QFormLayout* layout, QWidget* parent, const printing::ConfdrsRow& row);
  // The row with what the boxes hold (form and type as given).
  printing::ConfdrsRow row() const;

 private:
  QWidget* parent_;
  printing::ConfdrsRow row_;
};

}  // namespace ui
