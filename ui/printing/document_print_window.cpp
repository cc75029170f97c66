/*
 * Builds one window for the different kinds of print dialog logic, finding out by dynamic_cast
 * which extra controls the given object needs. Clicks go straight into that object, which holds
 * the real state, and refresh copies its destination and PDF state back to the widgets. The window
 * keeps only a reference, and its handlers keep pointers to the same object, so the logic must
 * outlive the window.
 */
#include "ui/printing/document_print_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "printing/dialogs/document_dialogs.h"
#include "printing/dialogs/invoice_followups.h"
#include "ui/base/display/qt_text.h"

namespace ui {
namespace {

// The order is the meaning: the entry at index i stands for destination i + 1.
constexpr const char* kChoices[] = {"pe &ecran", "la &imprimanta", "in &fisier text"};

QPushButton* add_button(QWidget* parent, QHBoxLayout* row, const char* name,
                        const char* caption_text) {
  auto* b = child<QPushButton>(caption(caption_text), parent);
  b->setObjectName(name);
  b->setAutoDefault(false);
  row->addWidget(b);
  return b;
}

}  // namespace

DocumentPrintWindow::DocumentPrintWindow(printing::DocumentPrint& dialog, lib::Messages& messages,
                                         QWidget* parent)
    : QDialog(parent), dialog_(dialog), messages_(messages) {
  setObjectName(to_q(dialog.name()));
  setWindowTitle(to_q(output::Lis::kCaption));
  setModal(true);
  auto* layout = child<QVBoxLayout>(this);

  if (auto* annex = dynamic_cast<printing::Lisanexa*>(&dialog)) {
    auto* text = child<QPlainTextEdit>(to_q(annex->notam()), this);
    text->setObjectName("notam");
    text->setReadOnly(true);
    layout->addWidget(text);
  }

  auto* box = child<QGroupBox>(this);
  box->setObjectName("lla");
  auto* lay = child<QVBoxLayout>(box);
  auto* group = child<QButtonGroup>(box);
  for (int i = 0; i < 3; ++i) {
    auto* r = child<QRadioButton>(kChoices[i], box);
    r->setObjectName(QString("lla%1").arg(i + 1));
    // Explicit ids 1 to 3 let the handler store the id in lla as it is; ids that Qt assigns by
    // itself would be negative.
    group->addButton(r, i + 1);
    lay->addWidget(r);
    choices_[static_cast<size_t>(i)] = r;
  }
  layout->addWidget(box);
  // idClicked comes from a user's click and not from setChecked, so the refresh called here cannot
  // set it off again. The refresh is needed because the PDF offer is asked for anew after the
  // choice.
  connect(group, &QButtonGroup::idClicked, this, [this](int id) {
    dialog_.lla = id;
    refresh();
  });
  pdf_ = child<QCheckBox>("PDF", this);
  pdf_->setObjectName("pdf");
  layout->addWidget(pdf_);
  connect(pdf_, &QCheckBox::clicked, this, [this](bool on) { dialog_.topdf = on; });

  auto* extras = child<QHBoxLayout>();
  // These tests are independent of each other, so an object that is several of these kinds gets
  // the controls of each.
  if (auto* s = dynamic_cast<printing::WithSettlements*>(&dialog)) {
    auto* achitari = child<QCheckBox>("achitari", this);
    achitari->setObjectName("achitari");
    achitari->setEnabled(s->achitari_enabled());
    extras->addWidget(achitari);
    // The click has already toggled the box, so it is set again to what the logic answers.
    // setChecked emits no clicked signal, so this does not recurse.
    connect(achitari, &QCheckBox::clicked, this,
            [s, achitari](bool on) { achitari->setChecked(s->achitari_click(on)); });
  }
  if (auto* re = dynamic_cast<printing::Lisre*>(&dialog)) {
    QPushButton* ciorna = add_button(this, extras, "ciorna", "Ciorna");
    ciorna->setToolTip("salvare continut in 'drafts'");
    ciorna->setEnabled(re->ciorna_enabled());
    connect(ciorna, &QPushButton::clicked, this, [re] { re->ciorna(); });
  }
  if (auto* ho = dynamic_cast<printing::HandOverPrint*>(&dialog)) {
    QPushButton* salvare = add_button(this, extras, "salvare", "\\<Salvare");
    connect(salvare, &QPushButton::clicked, this, [ho] { ho->salvare(); });
  }
  if (auto* ch = dynamic_cast<printing::Lisch*>(&dialog)) {
    QPushButton* config = add_button(this, extras, "config", "Config");
    connect(config, &QPushButton::clicked, this, [this, ch] {
      // A failed configuration is shown in a message, and the print window stays as it was.
      if (rt::Status st = ch->config(); !st) messages_.msgbox("-!!!- ", {st.error().message});
    });
  }
  layout->addLayout(extras);

  auto* buttons = child<QHBoxLayout>();
  start_ = child<QPushButton>("Start", this);
  start_->setObjectName("start");
  // Makes Enter start the print; the other buttons here give up auto-default so that they do not
  // take it over.
  start_->setDefault(true);
  cancel_ = child<QPushButton>("Renunta", this);
  cancel_->setObjectName("renunta");
  cancel_->setAutoDefault(false);
  buttons->addWidget(start_);
  buttons->addWidget(cancel_);
  layout->addLayout(buttons);
  connect(start_, &QPushButton::clicked, this, [this] { dialog_.print(); });
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  // Has to come last, since it uses the radio buttons and the PDF box created above.
  refresh();
}

QCheckBox* DocumentPrintWindow::check(const char* name) const {
  return findChild<QCheckBox*>(name);
}
QPushButton* DocumentPrintWindow::button(const char* name) const {
  return findChild<QPushButton*>(name);
}

// Runs on each showing, not just the first. A hand-over is activated before refresh, so the
// widgets show the state it has afterwards.
void DocumentPrintWindow::showEvent(QShowEvent* e) {
  if (auto* ho = dynamic_cast<printing::HandOverPrint*>(&dialog_)) ho->activate();
  refresh();
  QDialog::showEvent(e);
}

void DocumentPrintWindow::refresh() {
  // A destination outside 1 to 3 leaves the radio buttons alone instead of indexing past the
  // array; lla 2 checks choices_[1].
  if (dialog_.lla >= 1 && dialog_.lla <= 3)
    choices_[static_cast<size_t>(dialog_.lla - 1)]->setChecked(true);
  bool offered = dialog_.pdf_enabled();
  // For hand-overs this answer replaces the general one, it is not combined with it.
  if (auto* ho = dynamic_cast<printing::HandOverPrint*>(&dialog_)) offered = ho->pdf_offered();
  pdf_->setEnabled(offered);
  // The tick follows topdf even while the box is disabled.
  pdf_->setChecked(dialog_.topdf);
}

}  // namespace ui
