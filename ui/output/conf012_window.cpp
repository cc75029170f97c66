#include "ui/output/conf012_window.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>

#include "ui/base/display/qt_text.h"

namespace ui {

Conf012Window::Conf012Window(output::Conf012& form, const std::array<std::string, 3>& captions,
                             lib::Messages& messages, QWidget* parent)
    : QDialog(parent), form_(form), messages_(messages) {
  setObjectName("conf_012");
  setWindowTitle(to_q(form.caption()));
  setModal(true);
  auto* grid = new QGridLayout(this);
  for (int i = 0; i < 3; ++i) {
    auto* num = new QPushButton(QString::number(i), this);
    num->setObjectName(output::Conf012::kNumberButtons[static_cast<size_t>(i)]);
    num->setAutoDefault(false);
    num->setFocusPolicy(Qt::NoFocus);
    auto* chk = new QCheckBox(to_q(captions[static_cast<size_t>(i)]), this);
    chk->setObjectName(to_q(output::Conf012::radio_nr(i)));
    grid->addWidget(num, i, 0);
    grid->addWidget(chk, i, 1);
    numbers_[static_cast<size_t>(i)] = num;
    chks_[static_cast<size_t>(i)] = chk;
    connect(chk, &QCheckBox::clicked, this, [this, i] {
      form_.click(i);
      for (int k = 0; k < 3; ++k) chks_[static_cast<size_t>(k)]->setChecked(form_.p(k));
    });
  }
  auto* row = new QHBoxLayout;
  auto* save = new QPushButton("&Salvare", this);
  save->setObjectName("salvare");
  auto* ok = new QPushButton("&Ok", this);
  ok->setObjectName("ok");
  auto* implicit = new QPushButton("&Implicit", this);
  implicit->setObjectName("CmImplicit");
  for (QPushButton* b : {save, ok, implicit}) {
    b->setAutoDefault(false);
    row->addWidget(b);
  }
  grid->addLayout(row, 3, 0, 1, 2);
  connect(save, &QPushButton::clicked, this, [this] {
    if (form_.salvare(messages_)) accept();
  });
  connect(ok, &QPushButton::clicked, this, [this] {
    form_.ok_click();
    accept();
  });
  form_.on_paint = [this](int n) { paint(n); };
  for (int i = 0; i < 3; ++i) {
    chks_[static_cast<size_t>(i)]->setChecked(form_.p(i));
    paint(i);
  }
}

Conf012Window::~Conf012Window() { form_.on_paint = nullptr; }

QPushButton* Conf012Window::button(const char* name) const { return findChild<QPushButton*>(name); }

void Conf012Window::paint(int n) {
  QPushButton* b = numbers_[static_cast<size_t>(n)];
  if (!b) return;
  const output::Rgb c = form_.button_color(n);
  QPalette p = b->palette();
  p.setColor(QPalette::ButtonText, QColor(c.r, c.g, c.b));
  b->setPalette(p);
  QFont f = b->font();
  f.setBold(form_.statusbold());
  b->setFont(f);
}

int Conf012Window::run() {
  exec();
  return form_.unload();
}

}  // namespace ui
