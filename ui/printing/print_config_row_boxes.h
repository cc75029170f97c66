// ui::PrintConfigRowBoxes: the boxes of a print configuration row in a form layout, captioned as
// the configuration grid's columns: "rfile", "port", "nrex", "r_pag", "m_stg", "m_sus",
// "mxpoz", "pp", "format", "duplex", "contract" (object names: the fields' own). Each box
// holds no more than its field does.
#pragma once

#include "printing/config/print_config_row.h"

class QFormLayout;
class QWidget;

namespace ui {

class PrintConfigRowBoxes {
 public:
  PrintConfigRowBoxes(QFormLayout* layout, QWidget* parent, const printing::PrintConfigRow& row);
  // The row with what the boxes hold (form and type as given).
  printing::PrintConfigRow row() const;

 private:
  QWidget* parent_;
  printing::PrintConfigRow row_;
};

}  // namespace ui
