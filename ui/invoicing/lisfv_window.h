// ui::LisfvWindows and ui::LisfvForm: the invoice print dialog "LISTARE FACTURA" (`lisfv`) over
// the driver's logic (invoicing::Lisfv). It shows the document's form, number and date, its
// client and its totals without VAT, VAT and with VAT (read only), the printed positions of
// the invoice against those of its form, the destination "pe ecran" / "la imprimanta", the
// page format "variabil" / "A5" / "A4" (offered as the positions fit), "PDF" (a right click
// opens the PDF settings), "Config" (`cmgLfvcfg56`, the invoice print configuration, where the
// driver offers it) and the buttons "Listare", "Continua", "Stergere", "Schimba".
// "Listare" prints and the dialog stays; the others close it as the driver answers; Esc
// closes it.
#pragma once

#include <QDialog>
#include <QPointer>
#include <array>

#include "invoicing/lisfv.h"
#include "runtime/value/settings.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ui {

class LisfvForm : public QDialog {
 public:
  LisfvForm(invoicing::Lisfv& dialog, const rt::Settings& settings, QWidget* parent = nullptr);

  QLineEdit* box(const char* name) const;
  QRadioButton* lla(int n) const { return lla_[static_cast<size_t>(n - 1)]; }
  QRadioButton* format(int f) const { return format_[static_cast<size_t>(f - 1)]; }
  QCheckBox* pdf() const { return pdf_; }
  QPushButton* button(int lcs) const { return buttons_[static_cast<size_t>(lcs - 1)]; }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void refresh();
  invoicing::Lisfv& dialog_;
  std::array<QRadioButton*, 2> lla_{};
  std::array<QRadioButton*, 3> format_{};
  QCheckBox* pdf_ = nullptr;
  std::array<QPushButton*, 4> buttons_{};
};

class LisfvWindows : public invoicing::LisfvWindow {
 public:
  LisfvWindows(const rt::Settings& settings, QWidget* parent = nullptr)
      : settings_(settings), parent_(parent) {}
  void show(invoicing::Lisfv& dialog) override;
  void set_parent(QWidget* parent) { parent_ = parent; }

 private:
  const rt::Settings& settings_;
  QPointer<QWidget> parent_;
};

}  // namespace ui
