/*
 * Builds the supplier pages' rows of bound header boxes, plus a date box that opens its own
 * calendar while the document has no primary date. The constructors create the controls as
 * children, name them, tie them to document fields by source name and attach a NoteKeys to one
 * note box. They load no values: whoever places a section calls its refresh, which passes the call
 * on to the boxes.
 */
#include "ui/transactions/header_pages/header_page_supplier.h"

#include <QHBoxLayout>

#include "transactions/header/header_pages_supplier.h"
#include "ui/base/display/qt_text.h"
#include "ui/base/forms/calendar.h"
#include "ui/transactions/header_pages/header_page_note_keys.h"

namespace ui_tr {
namespace {

QHBoxLayout* row(QWidget* w) {
  auto* layout = ui::child<QHBoxLayout>(w);
  layout->setContentsMargins(0, 0, 0, 0);
  return layout;
}

ui::Lbl* label(QWidget* parent, const char* name, const char* text) {
  auto* l = ui::child<ui::Lbl>(ui::to_q(text), parent);
  l->setObjectName(name);
  return l;
}

ui::Tb* box(QWidget* parent, const char* name, const char* source) {
  auto* tb = ui::child<ui::Tb>(parent);
  tb->setObjectName(name);
  tb->set_control_source(source);
  return tb;
}

}  // namespace

// Only a reference to the state is kept, so the state must outlive this box; in return, a right
// click sees the document as it is at that moment.
DocumentDateTb::DocumentDateTb(const trans::State& state, QWidget* parent)
    : ui::Tb(parent), state_(state) {}

// Emptiness is judged by the document's dtdp, not by the text in the box. A filled date goes to
// the base class, which opens the calendar on that date.
void DocumentDateTb::contextMenuEvent(QContextMenuEvent* e) {
  if (!state_.doc.dtdp.is_empty()) {
    ui::Tb::contextMenuEvent(e);
    return;
  }
  const std::optional<rt::Date> chosen =
      ui::monthview(calendar_caption(), trans::dtdp_calendar_start(state_.doc), this);
  // The calendar has already been shown by now, so a read-only box still lets the user look but
  // drops the choice. No choice means the calendar was dismissed, and the document stays
  // untouched.
  if (isReadOnly() || !chosen) return;
  set_value(rt::Value::date(*chosen));
  // set_ich follows only a write that succeeded, while the refresh below runs either way.
  if (write_source(value())) set_ich(true);
  refresh();
}

HeaderPage1Fields::HeaderPage1Fields(trans::State&, lib::Messages&, SupplierPageSettings settings,
                                     QWidget* parent)
    : QWidget(parent) {
  setObjectName("wtrre_fields");
  auto* layout = row(this);
  layout->addWidget(label(this, "lblNrdpri_14", "DocPrimar:"));
  nrdp_ = box(this, "txtNrdp17", "nrdp");
  // The mask holds ten digits: typing 98765432101 leaves 9876543210. The primary receipt's box has
  // no such mask.
  nrdp_->set_input_mask(std::string(trans::kNrdpMask));
  layout->addWidget(nrdp_);
  dtdp_ = box(this, "txtDtdp18", "dtdp");
  layout->addWidget(dtdp_);
  layout->addWidget(label(this, "lblNota_12", "Nota:"));
  nota_ = box(this, "txtNota21", "nota");
  layout->addWidget(nota_);
  // Only the article callback is handed on here; settings.memo matters just to the page with a
  // long note.
  ui::child<NoteKeys>(*nota_, "re", "nota", settings.article);
}

void HeaderPage1Fields::refresh() {
  nrdp_->refresh();
  dtdp_->refresh();
  nota_->refresh();
}

HeaderPage10Fields::HeaderPage10Fields(trans::State& state, lib::Messages&,
                                       SupplierPageSettings settings, QWidget* parent)
    : QWidget(parent) {
  setObjectName("wtrrp_fields");
  auto* layout = row(this);
  docpri_ = ui::child<ui::Ctb>("DocPrimar:", "nrdp", this);
  docpri_->setObjectName("CtbDocpri");
  layout->addWidget(docpri_);
  auto* slash = label(this, "CtbDtdp_label", "/");
  layout->addWidget(slash);
  dtdp_ = ui::child<DocumentDateTb>(state, this);
  dtdp_->setObjectName("CtbDtdp");
  dtdp_->set_control_source("dtdp");
  dtdp_->calendar_title.assign(1, '/');
  layout->addWidget(dtdp_);
  nota_ = ui::child<ui::Ctb>("Nota:", "nota", this);
  nota_->setObjectName("CtbNota");
  layout->addWidget(nota_);
  // The keys are attached to tb1, the inner box that takes the typing, and not to the labelled
  // control around it.
  ui::child<NoteKeys>(*nota_->tb1, "rp", "nota", settings.article);
}

void HeaderPage10Fields::refresh() {
  docpri_->tb1->refresh();
  dtdp_->refresh();
  nota_->tb1->refresh();
}

HeaderPage9Fields::HeaderPage9Fields(trans::State&, lib::Messages&, SupplierPageSettings settings,
                                     QWidget* parent)
    : QWidget(parent) {
  setObjectName("wtrcf_fields");
  auto* layout = row(this);
  layout->addWidget(label(this, "lblNota_12", "Nota:"));
  nota_ = box(this, "txtNota21", "nota");
  layout->addWidget(nota_);
  notam_ = ui::child<ui::Edb>(this);
  notam_->setObjectName("EdbNotam");
  notam_->set_control_source("notam");
  layout->addWidget(notam_);
  // The long note alone gets the keys. Attaching them to nota_ as well would make Enter in the
  // one-line note jump to the article field, which this page must not do.
  ui::child<NoteKeys>(*notam_, "cf", "notam", settings.article, settings.memo);
}

void HeaderPage9Fields::refresh() {
  nota_->refresh();
  notam_->refresh();
}

}  // namespace ui_tr
