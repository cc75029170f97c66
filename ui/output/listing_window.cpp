/*
 * Builds two small dialogs that let the user pick one of three outputs and start a listing. Both
 * share the helpers for the option group and the button row, and both write a choice into the
 * model object as soon as it is clicked. The first closes on cancel; the second just hides, and
 * reads its model again each time it is shown.
 */
#include "ui/output/listing_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ui/base/display/qt_text.h"

namespace ui {

namespace {

constexpr const char* kChoices[] = {"pe &ecran", "la &imprimanta", "in &fisier text"};

// The option group; `chosen` runs with the choice's number on a click.
std::array<QRadioButton*, 3> add_choices(QDialog* d, QVBoxLayout* layout, int current,
                                         const std::function<void(int)>& chosen) {
  auto* box = new QGroupBox(d);
  box->setObjectName("lla");
  auto* lay = new QVBoxLayout(box);
  auto* group = new QButtonGroup(box);
  std::array<QRadioButton*, 3> out{};
  for (int i = 0; i < 3; ++i) {
    out[static_cast<size_t>(i)] = new QRadioButton(kChoices[i], box);
    out[static_cast<size_t>(i)]->setObjectName(QString("lla%1").arg(i + 1));
    group->addButton(out[static_cast<size_t>(i)], i + 1);
    lay->addWidget(out[static_cast<size_t>(i)]);
  }
  // A stored choice outside 1 to 3 leaves all three buttons unchecked instead of indexing past the
  // array.
  if (current >= 1 && current <= 3) out[static_cast<size_t>(current - 1)]->setChecked(true);
  // The callback is copied into the connection, because the parameter is a reference that may be
  // gone by the first click. idClicked follows clicks and not setChecked, so setting a button from
  // code does not call back.
  QObject::connect(group, &QButtonGroup::idClicked, d, [chosen](int id) { chosen(id); });
  layout->addWidget(box);
  return out;
}

std::pair<QPushButton*, QPushButton*> add_buttons(QDialog* d, QVBoxLayout* layout) {
  auto* row = new QHBoxLayout;
  auto* start = new QPushButton("Start", d);
  start->setObjectName("start");
  start->setDefault(true);
  auto* cancel = new QPushButton("Renunta", d);
  cancel->setObjectName("renunta");
  cancel->setAutoDefault(false);
  row->addWidget(start);
  row->addWidget(cancel);
  layout->addLayout(row);
  return {start, cancel};
}

}  // namespace

LisWindow::LisWindow(output::Lis& lis, QWidget* parent) : QDialog(parent), lis_(lis) {
  setObjectName("lis");
  setWindowTitle(output::Lis::kCaption);
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  choices_ = add_choices(this, layout, lis.lla, [this](int id) { lis_.lla = id; });
  std::tie(start_, cancel_) = add_buttons(this, layout);
  connect(start_, &QPushButton::clicked, this, [this] { lis_.start(); });
  connect(cancel_, &QPushButton::clicked, this, [this] {
    // The value is in place before reject ends the dialog, so code waiting for the close can
    // already read it.
    lis_.sr = 2;
    reject();
  });
}

Lis1Window::Lis1Window(output::Lis1& lis1, QWidget* parent) : QDialog(parent), lis1_(lis1) {
  setObjectName(to_q(lis1.name()));
  setWindowTitle(output::Lis::kCaption);
  auto* layout = new QVBoxLayout(this);
  choices_ = add_choices(this, layout, lis1.ps().lla, [this](int id) {
    lis1_.set_lla(id);
    show_choice();
  });
  auto* row = new QHBoxLayout;
  pdf_ = new QCheckBox("PDF", this);
  pdf_->setObjectName("ChkPdf");
  xls_ = new QCheckBox("XLS", this);
  xls_->setObjectName("ChkXls");
  row->addWidget(pdf_);
  row->addWidget(xls_);
  layout->addLayout(row);
  // toggled also fires when show_choice sets the box, but it then stores the value that was just
  // read from the same setting.
  connect(pdf_, &QCheckBox::toggled, this, [this](bool on) { lis1_.ps().set_topdf(on); });
  connect(xls_, &QCheckBox::toggled, this, [this](bool on) { lis1_.ps().set_toxls(on); });
  std::tie(start_, cancel_) = add_buttons(this, layout);
  connect(start_, &QPushButton::clicked, this, [this] { lis1_.start(); });
  connect(cancel_, &QPushButton::clicked, this, &QWidget::hide);
  // This comes last because show_choice uses the option buttons and both tick boxes, which must
  // exist by now.
  show_choice();
}

// Copies the model into the widgets, so it has to run after each change made behind them. A choice
// outside 1 to 3 leaves the option buttons as they were. Whether the two boxes can be used follows
// the model's exports_enabled.
void Lis1Window::show_choice() {
  const int lla = lis1_.ps().lla;
  if (lla >= 1 && lla <= 3) choice(lla)->setChecked(true);
  pdf_->setChecked(lis1_.ps().topdf());
  xls_->setChecked(lis1_.ps().toxls());
  pdf_->setEnabled(lis1_.exports_enabled());
  xls_->setEnabled(lis1_.exports_enabled());
}

void Lis1Window::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // activate runs before show_choice so that the widgets show whatever state it leaves in the
  // model.
  lis1_.activate();
  show_choice();
}

void Lis1Window::hideEvent(QHideEvent* e) {
  QDialog::hideEvent(e);
  // Focus moves after the base class has handled the hide, and only with akgo set and ak not null.
  if (akgo && ak) ak->setFocus();
}

}  // namespace ui
