/*
 * Shows a document's number and totals read-only and passes the user's choices of destination,
 * page format and PDF to an invoicing::Lisfv object, which holds the state and makes the
 * decisions. Choosing a destination or format writes to that object; refresh() then reads it back
 * and sets the checks and enabled states, so the widgets follow it. The form keeps only a
 * reference, so the object must outlive it; show() ensures this by running the form to its end
 * before returning.
 */
#include "ui/invoicing/lisfv_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "lib/values/text_helpers.h"
#include "runtime/value/format.h"
#include "ui/base/display/qt_text.h"

namespace ui {
namespace {

constexpr const char* kMoney = "9,999,999.99";

// These boxes are display only: read-only and out of the tab order. They are filled once, as
// refresh() does not touch them; the object name is what box() looks them up by.
QLineEdit* shown(QWidget* parent, const char* name, const std::string& text, int width = 0) {
  auto* b = child<QLineEdit>(to_q(text), parent);
  b->setObjectName(name);
  b->setReadOnly(true);
  b->setFocusPolicy(Qt::NoFocus);
  if (width > 0) b->setMinimumWidth(width);
  return b;
}

std::string money(const rt::Decimal& n, const rt::Settings& s) {
  return rt::transform(rt::Value::numeric(n), kMoney, s);
}

}  // namespace

LisfvForm::LisfvForm(invoicing::Lisfv& dialog, const rt::Settings& settings, QWidget* parent)
    : QDialog(parent), dialog_(dialog) {
  setObjectName("lisfv");
  setWindowTitle(to_q(invoicing::kLisfvCaption));
  setModal(true);
  const trans::Document& d = dialog.state().doc;
  auto* layout = child<QVBoxLayout>(this);

  auto* doc = child<QGridLayout>();
  doc->addWidget(child<QLabel>("Numar doc:", this), 0, 0);
  auto* number = child<QHBoxLayout>();
  QLineEdit* form = shown(this, "txtM_fldo25", d.fldo);
  QLineEdit* nrdo = shown(this, "txtM_nrdo26", d.nrdo.to_string());
  // The form and the number stand out until the document is both printed and validated.
  if (!(d.listat && d.vali)) {
    // One copied font serves both boxes; the text stays plain only when both flags are set.
    QFont bold = form->font();
    bold.setBold(true);
    form->setFont(bold);
    nrdo->setFont(bold);
  }
  number->addWidget(form);
  number->addWidget(nrdo);
  number->addWidget(child<QLabel>("/", this));
  number->addWidget(shown(this, "txtM_data27", d.data.dtoc(settings)));
  doc->addLayout(number, 0, 1);
  doc->addWidget(shown(this, "TxtDest", lib::trimmed(d.bene), 280), 1, 0, 1, 2);
  layout->addLayout(doc);

  auto* totals = child<QHBoxLayout>();
  totals->addWidget(child<QLabel>("Fara TVA:", this));
  totals->addWidget(shown(this, "txtM_vtftva28", money(d.vtftva, settings)));
  totals->addWidget(child<QLabel>("+TVA:", this));
  totals->addWidget(shown(this, "txtM_vttva29", money(d.vttva, settings)));
  totals->addWidget(child<QLabel>("Total:", this));
  // The total is added here from the two amounts before formatting, so it is not a sum of rounded
  // texts.
  totals->addWidget(shown(this, "txtM_vtftva30", money(d.vtftva + d.vttva, settings)));
  layout->addLayout(totals);

  auto* options = child<QHBoxLayout>();
  auto* where = child<QGroupBox>(this);
  where->setObjectName("opgLla50");
  auto* where_lay = child<QVBoxLayout>(where);
  auto* where_group = child<QButtonGroup>(where);
  const char* destinations[] = {"pe &ecran", "la im&primanta"};
  for (int i = 0; i < 2; ++i) {
    auto* r = child<QRadioButton>(destinations[i], where);
    r->setObjectName(QString("lla%1").arg(i + 1));
    // Ids are given from 1 to match `lla`; without them the group would assign negative ids of its
    // own.
    where_group->addButton(r, i + 1);
    where_lay->addWidget(r);
    lla_[static_cast<size_t>(i)] = r;
  }
  // idClicked comes from user clicks and not from setChecked(), so refresh() can set the buttons
  // without starting this again.
  connect(where_group, &QButtonGroup::idClicked, this, [this](int id) {
    dialog_.values().lla = id;
    refresh();
  });
  options->addWidget(where);

  auto* page = child<QGroupBox>(this);
  page->setObjectName("OptgFormat");
  auto* page_lay = child<QVBoxLayout>(page);
  auto* page_group = child<QButtonGroup>(page);
  const char* formats[] = {"variabil", "A5", "A4"};
  for (int i = 0; i < 3; ++i) {
    auto* r = child<QRadioButton>(formats[i], page);
    r->setObjectName(QString("format%1").arg(i + 1));
    page_group->addButton(r, i + 1);
    page_lay->addWidget(r);
    format_[static_cast<size_t>(i)] = r;
  }
  connect(page_group, &QButtonGroup::idClicked, this, [this](int id) {
    dialog_.set_format(id);
    refresh();
  });
  options->addWidget(page);

  auto* checks = child<QVBoxLayout>();
  checks->addWidget(shown(this, "txtPadl_all59", dialog.positions()));
  checks->addWidget(shown(this, "txtIif_m_ef60", dialog.excess()));
  pdf_ = child<QCheckBox>("&PDF", this);
  pdf_->setObjectName("ChkPdf");
  pdf_->setToolTip("click dreapta pt configurare");
  pdf_->installEventFilter(this);
  connect(pdf_, &QCheckBox::clicked, this, [this](bool on) { dialog_.topdf = on; });
  checks->addWidget(pdf_);
  // The invoice print configuration, where the firm offers it.
  if (dialog.lfvcfg_enabled()) {
    auto* config = child<QPushButton>("Config", this);
    config->setObjectName("cmgLfvcfg56");
    // Push buttons in a QDialog are auto-default; switching that off keeps Enter from choosing
    // this one when it has the focus.
    config->setAutoDefault(false);
    connect(config, &QPushButton::clicked, this, [this] { dialog_.lfvcfg(); });
    checks->addWidget(config);
  }
  options->addLayout(checks);
  layout->addLayout(options);

  auto* row = child<QHBoxLayout>();
  const char* captions[] = {"\\<Listare", "\\<Continua", "\\<Stergere", "Sc\\<himba"};
  for (int i = 0; i < 4; ++i) {
    auto* b = child<QPushButton>(caption(captions[i]), this);
    b->setObjectName(QString("cmgLcs49_%1").arg(i + 1));
    b->setAutoDefault(false);
    row->addWidget(b);
    buttons_[static_cast<size_t>(i)] = b;
    // `i` is captured by value, since the loop variable is gone when the click comes. A true
    // answer ends the dialog; a false one keeps it open and shows whatever the call changed.
    connect(b, &QPushButton::clicked, this, [this, i] {
      if (dialog_.button(i + 1)) {
        accept();
      } else {
        refresh();
      }
    });
  }
  buttons_[0]->setDefault(true);
  layout->addLayout(row);
  // Comes last because refresh() uses control pointers that are set throughout the constructor.
  refresh();
}

QLineEdit* LisfvForm::box(const char* name) const { return findChild<QLineEdit*>(name); }

bool LisfvForm::eventFilter(QObject* watched, QEvent* e) {
  if (watched == pdf_ && e->type() == QEvent::ContextMenu) {
    dialog_.pdf_cfg();
    return true;
  }
  return QDialog::eventFilter(watched, e);
}

void LisfvForm::refresh() {
  // Any value but 1 shows as the second button: 0 gives index 1. The stored value is not changed.
  const int lla = dialog_.values().lla == 1 ? 1 : 2;
  lla_[static_cast<size_t>(lla - 1)]->setChecked(true);
  for (int f = 1; f <= 3; ++f)
    format_[static_cast<size_t>(f - 1)]->setEnabled(dialog_.format_enabled(f));
  // A format outside 1 to 3 would index past the array, so the checked button is then left as it
  // is.
  if (dialog_.format() >= 1 && dialog_.format() <= 3)
    format_[static_cast<size_t>(dialog_.format() - 1)]->setChecked(true);
  pdf_->setChecked(dialog_.topdf);
  buttons_[2]->setEnabled(dialog_.sterge_enabled());
  buttons_[3]->setEnabled(dialog_.schimba_enabled());
}

void LisfvWindows::show(invoicing::Lisfv& dialog) {
  LisfvForm form(dialog, settings_, parent_);
  form.exec();
}

}  // namespace ui
