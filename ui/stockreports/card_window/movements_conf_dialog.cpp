#include "ui/stockreports/card_window/movements_conf_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "stockreports/card_window/fisamag_settings.h"

namespace stockui {

namespace {

constexpr const char* kOptions[stock::kMovementModes] = {
    "detaliat (ACCES DIRECT)",
    "detaliat (SELECTIE)",
    "DATA,TRANZACTIE, TIP.DOC, (# nrdoc.numarat in cadrul zilei , apare data,pret)",
    "TRANZACTIE, TIP.DOC, (# nrdoc.numarat pe toata perioada/tip.doc, fara data, "
    "pret->valoare)",
    "TRANZACTIE, (# nrdoc.numarat pe toata perioada/tranzactie , fara data, fara tip.doc)",
};

}  // namespace

MovementsConfDialog::MovementsConfDialog(const stock::FisamagState& card, std::string user,
                                         std::string userdir, lib::Messages& messages,
                                         QWidget* parent)
    : QDialog(parent), card_(card), conf_(card), userdir_(std::move(userdir)), messages_(messages) {
  setObjectName("fisamag_conf2");
  setModal(true);
  setWindowTitle(QString::fromStdString("CONFIGURARE FISA MAGAZIE" +
                                        (user.empty() ? std::string() : "  (" + user + ")")));
  auto* box = new QVBoxLayout(this);
  box->addWidget(new QLabel("GRUPARE DUPA:", this));
  auto* area = new QHBoxLayout;
  auto* side = new QLabel("T\nR\nA\nN\nZ\nA\nC\nT\nI\nI", this);
  area->addWidget(side);
  auto* grid = new QGridLayout;
  for (int i = 0; i < stock::kMovementModes; ++i) {
    auto* n = new QPushButton(QString::number(i), this);
    n->setObjectName(QString("Chk%1%2").arg(i + 1).arg(1));
    n->setFixedWidth(24);
    n->setFocusPolicy(Qt::NoFocus);
    n->setEnabled(false);  // an indicator only
    auto* o = new QCheckBox(QString::fromLatin1(kOptions[i]), this);
    o->setObjectName(QString("Chk%1").arg(i + 1));
    connect(o, &QCheckBox::clicked, this, [this, i] {
      conf_.choose(i);
      shown();
    });
    numbers_[static_cast<size_t>(i)] = n;
    options_[static_cast<size_t>(i)] = o;
    grid->addWidget(n, i, 0);
    grid->addWidget(o, i, 1);
  }
  area->addLayout(grid, 1);
  box->addLayout(area);
  auto* buttons = new QHBoxLayout;
  auto* save = new QPushButton("&Salvare", this);
  save->setObjectName("salvare");
  auto* ok = new QPushButton("&Ok", this);
  ok->setObjectName("ok");
  auto* implicit = new QPushButton("&Implicit", this);
  implicit->setObjectName("CmImplicit");
  for (QPushButton* b : {save, ok, implicit}) {
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  box->addLayout(buttons);
  connect(save, &QPushButton::clicked, this, [this] {
    (void)stock::save_fisamag_settings(conf_.to_save(card_), userdir_, messages_);
  });
  connect(ok, &QPushButton::clicked, this, [this] {
    conf_.ok();
    accept();
  });
  connect(implicit, &QPushButton::clicked, this, [this] {
    conf_.implicit();
    shown();
  });
  shown();
}

void MovementsConfDialog::shown() {
  for (int i = 0; i < stock::kMovementModes; ++i) {
    const bool on = i == conf_.pg2mode();
    QCheckBox* o = options_[static_cast<size_t>(i)];
    o->setChecked(on);
    QPushButton* n = numbers_[static_cast<size_t>(i)];
    QPalette p = n->palette();
    const QColor c = on ? QColor(255, 0, 0) : QColor(0, 0, 0);
    p.setColor(QPalette::ButtonText, c);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, c);
    n->setPalette(p);
  }
}

}  // namespace stockui
