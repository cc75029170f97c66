// ui::ListareWindow: the window of output::Listare. Period boxes ctbdela ("Perioada: ") and
// ctbpanala ("– ") bound to o.dat1 / o.dat2 (dd.mm.yyyy), Cmd_d12 ("toata perioada"), the
// partner box CtbkExtern (a Ctbk1 labelled externc + ":", lookup form "frmgkext", callback
// module "liste", double click clears), the filter container Cntn_flt1 made by the factory
// the creator gives, the list type Lst1 over liste.titlu bound to o.lstip with its
// description in the read-only Edb11, Cmg21 ("Listare", "Renunta"), CmdOk "OK", and the
// disabled boxes "PDF" (a right click opens the PDF settings), "DBF", "XLS", "draft",
// "antet" and the disabled button "Config". The first showing places it at the top of the
// screen, runs readwh and puts the focus on the first period box; closing it closes all
// tables.
#pragma once

#include <QDialog>
#include <functional>

#include "output/listing_listare.h"
#include "ui/output/listing_ctbk1.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace ui {

class ListareWindow : public QDialog {
 public:
  using Factory = std::function<QWidget*(QWidget* parent)>;
  ListareWindow(output::Listare& form, Factory cntn_flt, std::function<void()> open_pdf_cfg,
                QWidget* parent = nullptr);
  ~ListareWindow() override;

  QLineEdit* ctbdela() const { return dela_; }
  QLineEdit* ctbpanala() const { return panala_; }
  Ctbk1* ctbk_extern() const { return extern_; }
  QWidget* cntn_flt1() const { return flt_; }
  QComboBox* lst1() const { return lst1_; }
  QPlainTextEdit* edb11() const { return edb11_; }
  QPushButton* button(
      const char* name) const;               // "listare", "renunta", "Cmd_d12", "CmdOk", "Config"
  QCheckBox* check(const char* name) const;  // "ChkPdf", "ChkDbf", "ChkXls", "ChkDraft", "ChkAntet"

  // Shows o's values in the boxes.
  void refresh_boxes();

 protected:
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void take_dates();
  output::Listare& form_;
  std::function<void()> open_pdf_cfg_;
  QLineEdit* dela_;
  QLineEdit* panala_;
  Ctbk1* extern_;
  QWidget* flt_ = nullptr;
  QComboBox* lst1_;
  QPlainTextEdit* edb11_;
};

}  // namespace ui
