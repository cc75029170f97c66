/*
 * Builds the period and list-type window in code and keeps its boxes in step with the form object,
 * which holds the state and does the work. Typed dates go to the form through take_dates, and
 * refresh_boxes brings the form's values back after a call that may have changed them. The first
 * showing loads the form and fills the boxes; later showings leave them alone. Buttons and tick
 * boxes are looked up by object name, so those names are part of the window's contract.
 */
#include "ui/output/listing_listare_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

#include "ui/base/display/date_text.h"
#include "ui/base/display/qt_text.h"

namespace ui {

namespace {

// Splits at the dots and passes year, month, day: "15.01.2026" becomes from_ymd(2026, 1, 15). Text
// without exactly three parts, such as "01.2026", and a date that from_ymd refuses both give an
// empty date.
rt::Date parse_date(const QString& text) {
  const QStringList parts = text.trimmed().split('.');
  if (parts.size() != 3) return {};
  return rt::Date::from_ymd(parts[2].toInt(), parts[1].toInt(), parts[0].toInt())
      .value_or(rt::Date());
}

}  // namespace

ListareWindow::ListareWindow(output::Listare& form, Factory cntn_flt,
                             std::function<void()> open_pdf_cfg, QWidget* parent)
    : QDialog(parent), form_(form), open_pdf_cfg_(std::move(open_pdf_cfg)) {
  setObjectName("listare_");
  auto* grid = new QGridLayout(this);
  auto* period = new QHBoxLayout;
  period->addWidget(new QLabel("Perioada: ", this));
  dela_ = new QLineEdit(this);
  dela_->setObjectName("ctbdela");
  period->addWidget(dela_);
  period->addWidget(new QLabel(QString::fromUtf8("\u2013 "), this));
  panala_ = new QLineEdit(this);
  panala_->setObjectName("ctbpanala");
  period->addWidget(panala_);
  auto* d12 = new QPushButton("...", this);
  d12->setObjectName("Cmd_d12");
  d12->setToolTip("toata perioada");
  // A dialog makes its push buttons auto-default, so Enter in a period box could press this one;
  // the setting is turned off here and for the lower buttons.
  d12->setAutoDefault(false);
  period->addWidget(d12);
  grid->addLayout(period, 0, 0, 1, 2);

  extern_ = new Ctbk1(this);
  extern_->setObjectName("CtbkExtern");
  extern_->lbl1->setText(to_q(form.partner_label()));
  extern_->tb1->kform = "frmgkext";
  extern_->tb1->hostproc = "liste";
  extern_->tb1->dblclick_clear = true;
  extern_->dblclick_clear = true;
  grid->addWidget(extern_, 1, 0, 1, 2);
  // Both an empty factory and one that returns null are accepted; flt_ then stays null and grid
  // row 2 stays empty.
  if (cntn_flt) {
    flt_ = cntn_flt(this);
    if (flt_) {
      flt_->setObjectName("Cntn_flt1");
      grid->addWidget(flt_, 2, 0, 1, 2);
    }
  }
  lst1_ = new QComboBox(this);
  lst1_->setObjectName("Lst1");
  grid->addWidget(lst1_, 3, 0);
  edb11_ = new QPlainTextEdit(this);
  edb11_->setObjectName("Edb11");
  edb11_->setReadOnly(true);
  grid->addWidget(edb11_, 3, 1);

  auto* checks = new QHBoxLayout;
  const std::pair<const char*, const char*> boxes[] = {{"ChkPdf", "PDF"},
                                                       {"ChkDbf", "DBF"},
                                                       {"ChkXls", "XLS"},
                                                       {"ChkDraft", "draft"},
                                                       {"ChkAntet", "antet"}};
  for (const auto& [name, caption] : boxes) {
    auto* c = new QCheckBox(caption, this);
    c->setObjectName(name);
    c->setEnabled(false);
    checks->addWidget(c);
  }
  check("ChkDbf")->setToolTip("export in fisier DBF");
  check("ChkXls")->setToolTip("export in Excel");
  check("ChkDraft")->setToolTip("format economic");
  // A disabled box gets no mouse events of its own: the window watches the right click.
  check("ChkPdf")->setContextMenuPolicy(Qt::PreventContextMenu);
  installEventFilter(this);
  auto* config = new QPushButton("Config", this);
  config->setObjectName("Config");
  config->setEnabled(false);
  checks->addWidget(config);
  grid->addLayout(checks, 4, 0, 1, 2);

  auto* buttons = new QHBoxLayout;
  auto* listare = new QPushButton("&Listare", this);
  listare->setObjectName("listare");
  auto* renunta = new QPushButton("&Renunta", this);
  renunta->setObjectName("renunta");
  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("CmdOk");
  for (QPushButton* b : {listare, renunta, ok}) {
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  grid->addLayout(buttons, 5, 0, 1, 2);

  connect(d12, &QPushButton::clicked, this, [this] {
    form_.cmd_d12();
    refresh_boxes();
  });
  // The dates are taken first because the list runs on the form's period, and a box still being
  // edited may not have sent editingFinished yet.
  connect(listare, &QPushButton::clicked, this, [this] {
    take_dates();
    form_.cmg21_valid(1);
  });
  connect(renunta, &QPushButton::clicked, this, [this] {
    form_.cmg21_valid(2);
    reject();
  });
  connect(ok, &QPushButton::clicked, this, [this] {
    take_dates();
    form_.cmd_ok();
    refresh_boxes();
  });
  // Combo rows count from 0 and lstip from 1, so row 1 is stored as 2. The activated signal comes
  // from a user's choice and not from clear or setCurrentIndex, so refresh_boxes can refill the
  // list without overwriting lstip.
  connect(lst1_, &QComboBox::activated, this, [this](int index) {
    form_.o().set_lstip(index + 1);
    edb11_->setPlainText(to_q(form_.lst_descr()));
  });
  connect(dela_, &QLineEdit::editingFinished, this, [this] { take_dates(); });
  connect(panala_, &QLineEdit::editingFinished, this, [this] { take_dates(); });
}

// The form is held by reference and is still called here, so it must outlive the window.
ListareWindow::~ListareWindow() { form_.destroy(); }

QPushButton* ListareWindow::button(const char* name) const { return findChild<QPushButton*>(name); }
QCheckBox* ListareWindow::check(const char* name) const { return findChild<QCheckBox*>(name); }

// Both dates are written each time, so a box with unreadable text puts an empty date into the
// form.
void ListareWindow::take_dates() {
  form_.o().set_dat1(parse_date(dela_->text()));
  form_.o().set_dat2(parse_date(panala_->text()));
}

// The list is cleared before it is filled, or each refresh would append the titles again. An lstip
// of 0 gives index -1, which selects nothing.
void ListareWindow::refresh_boxes() {
  dela_->setText(to_q(box_date_text(form_.o().dat1())));
  panala_->setText(to_q(box_date_text(form_.o().dat2())));
  lst1_->clear();
  for (const output::ListeRow& r : form_.o().liste()) lst1_->addItem(to_q(r.titlu));
  lst1_->setCurrentIndex(form_.o().lstip() - 1);
  edb11_->setPlainText(to_q(form_.lst_descr()));
}

void ListareWindow::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // readwh returns false once the form has been loaded, so a window hidden and shown again keeps
  // its typed values and its position. The partner label is set again below because loading can
  // change it after the constructor first used it.
  if (!form_.readwh()) return;
  if (const QScreen* s = screen()) move(x(), s->availableGeometry().top());
  setWindowTitle(to_q(form_.caption()));
  extern_->lbl1->setText(to_q(form_.partner_label()));
  refresh_boxes();
  dela_->setFocus();
}

bool ListareWindow::eventFilter(QObject* watched, QEvent* e) {
  if (watched == this && e->type() == QEvent::ContextMenu) {
    auto* c = static_cast<QContextMenuEvent*>(e);
    QCheckBox* pdf = check("ChkPdf");
    // The box is a direct child of the window, so its geometry and the event position share the
    // same coordinates. Without a settings callback the event goes on to the base class.
    if (pdf && pdf->geometry().contains(c->pos()) && open_pdf_cfg_) {
      open_pdf_cfg_();
      return true;
    }
  }
  return QDialog::eventFilter(watched, e);
}

}  // namespace ui
