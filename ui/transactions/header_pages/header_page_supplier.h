// The supplier pages' own header fields; the frame places the supplier and fiscal-code boxes,
// the document type, issue code, partner VAT, totals and "IMPORT" around them.
// - ui_tr::HeaderPage1Fields (receipt, "re"): the primary document `txtNrdp17` ("DocPrimar:",
//   ten digits) and `txtDtdp18` (right click: calendar), the one-line note `txtNota21`
//   ("Nota:", Enter leads to the article field).
// - HeaderPage10Fields (primary receipt, "rp"): the labelled boxes `CtbDocpri` ("DocPrimar:",
//   no mask), `CtbDtdp` ("/", whose calendar starts on the document date while it is empty) and
//   `CtbNota` ("Nota:", Enter leads to the article field).
// - HeaderPage9Fields (supplier order, "cf"): the one-line note `txtNota21` (no check on
//   leaving) and the long note `EdbNotam` (Enter or Tab leads to the article field; Ctrl+Enter
//   or a double click opens the memo editor).
#pragma once

#include <QWidget>
#include <functional>

#include "lib/messages/messages.h"
#include "transactions/document/document_state.h"
#include "ui/base/controls/cntn.h"
#include "ui/base/controls/ctb.h"
#include "ui/base/controls/edb.h"
#include "ui/base/forms/tb.h"

namespace ui_tr {

struct SupplierPageSettings {
  // Puts the focus on the line page's article field.
  std::function<void()> article = {};
  // Opens the memo editor on the long note.
  std::function<void()> memo = {};
};

// A date box whose calendar starts on the document's date while the box is empty.
class DocumentDateTb : public ui::Tb {
 public:
  DocumentDateTb(const trans::State& state, QWidget* parent = nullptr);

 protected:
  void contextMenuEvent(QContextMenuEvent* e) override;

 private:
  const trans::State& state_;
};

class HeaderPage1Fields : public QWidget {
 public:
  HeaderPage1Fields(trans::State& state, lib::Messages& messages, SupplierPageSettings settings,
                    QWidget* parent = nullptr);
  ui::Tb& nrdp() { return *nrdp_; }
  ui::Tb& dtdp() { return *dtdp_; }
  ui::Tb& nota() { return *nota_; }
  void refresh();
  QWidget* first_control() const { return nrdp_; }
  QWidget* last_control() const { return nota_; }

 private:
  ui::Tb *nrdp_, *dtdp_, *nota_;
};

class HeaderPage10Fields : public QWidget {
 public:
  HeaderPage10Fields(trans::State& state, lib::Messages& messages, SupplierPageSettings settings,
                     QWidget* parent = nullptr);
  ui::Tb& nrdp() { return *docpri_->tb1; }
  ui::Tb& dtdp() { return *dtdp_; }
  ui::Tb& nota() { return *nota_->tb1; }
  void refresh();
  QWidget* first_control() const { return docpri_->tb1; }
  QWidget* last_control() const { return nota_->tb1; }

 private:
  ui::Ctb *docpri_, *nota_;
  DocumentDateTb* dtdp_;
};

class HeaderPage9Fields : public QWidget {
 public:
  HeaderPage9Fields(trans::State& state, lib::Messages& messages, SupplierPageSettings settings,
                    QWidget* parent = nullptr);
  ui::Tb& nota() { return *nota_; }
  ui::Edb& notam() { return *notam_; }
  void refresh();
  QWidget* first_control() const { return nota_; }
  QWidget* last_control() const { return notam_; }

 private:
  ui::Tb* nota_;
  ui::Edb* notam_;
};

}  // namespace ui_tr
