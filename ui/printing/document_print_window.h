// ui::DocumentPrintWindow: the window of a print dialog's logic (printing::DocumentPrint and
// its kinds), as the listing dialogs of ui/output look: the destination choices "pe ecran",
// "la imprimanta", "in fisier text", "PDF" (offered as the logic says), "Start" (prints,
// the window stays open) and "Renunta" (closes). The dialogs' own controls are added for the
// kinds that have them: "achitari" (order and receipt dialogs), "Ciorna" (receipts), "Salvare"
// (hand-overs), "Config" (the receipt form) and the annex text (read only).
#pragma once

#include <QDialog>
#include <array>

#include "printing/dialogs/document_print.h"

class QCheckBox;
class QPushButton;
class QRadioButton;

namespace ui {

class DocumentPrintWindow : public QDialog {
 public:
  DocumentPrintWindow(printing::DocumentPrint& dialog, lib::Messages& messages,
                      QWidget* parent = nullptr);

  QRadioButton* choice(int lla) const { return choices_[static_cast<size_t>(lla - 1)]; }
  QCheckBox* pdf() const { return pdf_; }
  QPushButton* start() const { return start_; }
  QPushButton* cancel() const { return cancel_; }
  // By object name: "achitari"; buttons "ciorna", "salvare", "config"; null when the dialog
  // has none.
  QCheckBox* check(const char* name) const;
  QPushButton* button(const char* name) const;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void refresh();
  printing::DocumentPrint& dialog_;
  lib::Messages& messages_;
  std::array<QRadioButton*, 3> choices_{};
  QCheckBox* pdf_;
  QPushButton* start_;
  QPushButton* cancel_;
};

}  // namespace ui
