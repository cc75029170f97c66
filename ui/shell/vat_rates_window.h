// ui::VatRatesWindow: the edit list of the allowed VAT rates (shell/settings/vat_rates_edit.h), titled
// "Cote TVA admise ESC=IESIRE": one row per tvaini row, the name read-only (10 wide) and the
// rate in a box that takes whole numbers from 0 to 99; rows are neither added nor deleted.
// Changes go into the rows at once; Escape (or closing) ends the list. The window's geometry
// is kept in `layout` between uses.
//
// vat_rates_list() runs it modally and is the edit hook of shell::tvaini_edit.
#pragma once

#include <QByteArray>
#include <QDialog>
#include <QTableWidget>
#include <vector>

#include "shell/settings/vat_rates_edit.h"

namespace ui {

class VatRatesWindow : public QDialog {
 public:
  VatRatesWindow(std::vector<shell::VatRow>& rows, QByteArray& layout, QWidget* parent = nullptr);
  ~VatRatesWindow() override;

  QTableWidget* table() const { return table_; }

 private:
  std::vector<shell::VatRow>& rows_;
  QByteArray& layout_;
  QTableWidget* table_ = nullptr;
};

void vat_rates_list(std::vector<shell::VatRow>& rows, QByteArray& layout,
                    QWidget* parent = nullptr);

}  // namespace ui
