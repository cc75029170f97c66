/*
 * Shows the grouping modes as option boxes and passes each click to a MovementsConf, which holds
 * the choice. The boxes are then redrawn from that object, so what is ticked follows its
 * pg2mode(). Saving leaves the window open, Ok confirms and closes it, and the caller reads the
 * result through conf().
 */
#include "ui/stockreports/card_window/movements_conf_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "stockreports/card_window/fisamag_settings.h"
#include "ui/stockreports/card_window/conf_dialog_parts.h"

namespace stockui {

namespace {

// A text's position is its option index, so reordering the texts changes which mode each box
// selects. The array bound rejects an extra text, but a text left out would leave a null pointer
// at the end.
constexpr const char* kOptions[stock::kMovementModes] = {
    "detaliat (ACCES DIRECT)",
    "detaliat (SELECTIE)",
    "DATA,TRANZACTIE, TIP.DOC, (# nrdoc.numarat in cadrul zilei , apare data,pret)",
    "TRANZACTIE, TIP.DOC, (# nrdoc.numarat pe toata perioada/tip.doc, fara data, "
    "pret->valoare)",
    "TRANZACTIE, (# nrdoc.numarat pe toata perioada/tranzactie , fara data, fara tip.doc)",
};

}  // namespace

// card_ and messages_ are held as references and used again when saving, so both must outlive the
// dialog.
MovementsConfDialog::MovementsConfDialog(const stock::FisamagState& card, std::string user,
                                         std::string userdir, lib::Messages& messages,
                                         QWidget* parent)
    : QDialog(parent), card_(card), conf_(card), userdir_(std::move(userdir)), messages_(messages) {
  setObjectName("fisamag_conf2");
  setModal(true);
  setWindowTitle(conf_title(user));
  auto* box = new QVBoxLayout(this);
  box->addWidget(new QLabel("GRUPARE DUPA:", this));
  auto* area = new QHBoxLayout;
  auto* side = new QLabel("T\nR\nA\nN\nZ\nA\nC\nT\nI\nI", this);
  area->addWidget(side);
  auto* grid = new QGridLayout;
  // The choice goes into conf_ before shown(), which reads it back; the other way round the old
  // option would stay ticked.
  boxes_ = add_conf_options(this, grid, kOptions, [this](int i) {
    conf_.choose(i);
    shown();
  });
  area->addLayout(grid, 1);
  box->addLayout(area);
  const ConfButtons b = add_conf_buttons(this, box);
  connect(b.save, &QPushButton::clicked, this, [this] {
    (void)stock::save_fisamag_settings(conf_.to_save(card_), userdir_, messages_);
  });
  connect(b.ok, &QPushButton::clicked, this, [this] {
    conf_.ok();
    accept();
  });
  connect(b.implicit, &QPushButton::clicked, this, [this] {
    conf_.implicit();
    shown();
  });
  shown();
}

void MovementsConfDialog::shown() { show_conf_options(boxes_, conf_.pg2mode(), QColor(255, 0, 0)); }

}  // namespace stockui
