/*
 * Shows and edits the grouping and filter settings of the stock card's articles. The widgets do
 * not decide anything: a click is passed to the settings object conf_, and shown() then redraws
 * the controls from its values. Ordinary clicks arrive through signals, while clicks on the mode
 * marks and right clicks on the ticks come through the event filter. Settings are written to the
 * user's folder on the save button alone; Ok commits them in conf_ and closes the window.
 */
#include "ui/stockreports/card_window/articles_conf_dialog.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "stockreports/card_window/fisamag_settings.h"
#include "ui/stockreports/card_window/conf_dialog_parts.h"

namespace stockui {

namespace {

// The position is the mode number handed to conf_.choose(), so reordering the texts changes what
// each option selects.
constexpr const char* kOptions[stock::kArticleModes] = {
    "detaliat",
    "DENUMIRE, LOC PASTRARE SI PRET   (cumulat pe loturi)",
    "DENUMIRE SI LOC PASTRARE   (loc pastrare apare separat, pret mediu)",
    "DENUMIRE   (pret mediu, locuri de pastrare numarate)",
};

struct LookupRow {
  stock::CardField field;
  const char* title;
  const char* name;
};
// The row index is shared with marks_ and ticks_, and the constructor addresses ticks 0, 2 and 3
// directly, so the code has to stay at index 1. The last text forms the object names, as in
// chkDema and lblDema.
constexpr LookupRow kRows[4] = {{stock::CardField::kDema, "Denumire", "Dema"},
                                {stock::CardField::kCodart, "CodArticol", "Codart"},
                                {stock::CardField::kGrupa, "Grupa", "Grupa"},
                                {stock::CardField::kLopa, "LocPastr", "Lopa"}};

constexpr const char* kFltTip = "click dreapta pe [-]";

QString tick_tip(bool on) {
  return on ? QString("in starea selectata \nnu se schimba modul")
            : QString("CLICK DREAPTA: schimba mod");
}

}  // namespace

ArticlesConfDialog::ArticlesConfDialog(const stock::FisamagState& card, std::string user,
                                       std::string userdir, lib::Messages& messages,
                                       QWidget* parent)
    : QDialog(parent), conf_(card), userdir_(std::move(userdir)), messages_(messages) {
  setObjectName("fisamag_conf");
  setModal(true);
  setWindowTitle(conf_title(user));
  auto* box = new QVBoxLayout(this);
  box->addWidget(new QLabel("GRUPARE DUPA:", this));
  auto* grid = new QGridLayout;
  boxes_ = add_conf_options(this, grid, kOptions, [this](int i) {
    conf_.choose(i);
    shown();
  });
  box->addLayout(grid);
  fullnm_ = new QCheckBox("nomenclator complet", this);
  fullnm_->setObjectName("chkFullnm");
  nstz_ = new QCheckBox("fara stocuri nule", this);
  nstz_->setObjectName("chkNstz");
  nstz_->setStatusTip(" (CTRL+H)");
  // clicked is emitted for user actions and not by setChecked(), so the redraw in shown() does not
  // call back into this handler.
  connect(fullnm_, &QCheckBox::clicked, this, [this](bool on) {
    conf_.set_fullnm(on);
    shown();
  });
  connect(nstz_, &QCheckBox::clicked, this, [this](bool on) {
    conf_.set_nstz(on);
    shown();
  });
  box->addWidget(fullnm_);
  box->addWidget(nstz_);

  auto* frame = new QGroupBox(this);
  auto* framed = new QHBoxLayout(frame);
  framed->addWidget(new QLabel("N\nO\nM\nE\nN\nC\nL\nA\nT\nO\nR", frame));
  auto* rows = new QGridLayout;
  auto* flt_label = new QLabel("Mod de filtrare:", frame);
  flt_label->setEnabled(false);
  flt_text_ = new QLineEdit(frame);
  flt_text_->setObjectName("txtFltMode");
  flt_text_->setReadOnly(true);
  flt_tick_ = new QCheckBox(frame);
  flt_tick_->setObjectName("chkFltMode");
  for (QWidget* w : std::initializer_list<QWidget*>{flt_label, flt_text_, flt_tick_})
    w->setToolTip(kFltTip);
  rows->addWidget(flt_tick_, 0, 0);
  rows->addWidget(flt_label, 0, 1);
  rows->addWidget(flt_text_, 0, 2);
  for (size_t i = 0; i < 4; ++i) {
    const LookupRow& r = kRows[i];
    // Grid row 0 already holds the filter mode, so lookup row i goes to row i + 1.
    const int at = static_cast<int>(i) + 1;
    // The code row gets no tick, which leaves ticks_[1] null; later loops over the ticks have to
    // allow for that.
    if (r.field != stock::CardField::kCodart) {
      auto* t = new QCheckBox(frame);
      t->setObjectName(QString("chk") + r.name);
      ticks_[i] = t;
      rows->addWidget(t, at, 0);
      connect(t, &QCheckBox::toggled, this, [t](bool on) { t->setToolTip(tick_tip(on)); });
      // A new box emits no toggled signal, so the text for the unticked state is set once by hand.
      t->setToolTip(tick_tip(false));
    }
    auto* m = new QLabel(frame);
    m->setObjectName(QString("lbl") + r.name);
    marks_[i] = m;
    auto* title = new QLineEdit(r.title, frame);
    title->setEnabled(false);
    rows->addWidget(m, at, 1);
    rows->addWidget(title, at, 2);
  }
  // The right click has its own meaning on these boxes, so they offer no context menu.
  for (QWidget* w : std::initializer_list<QWidget*>{flt_tick_, ticks_[0], ticks_[2], ticks_[3]})
    w->setContextMenuPolicy(Qt::NoContextMenu);
  for (QObject* o : std::initializer_list<QObject*>{flt_tick_, ticks_[0], ticks_[2], ticks_[3],
                                                    marks_[0], marks_[1], marks_[2], marks_[3]})
    o->installEventFilter(this);
  framed->addLayout(rows, 1);
  box->addWidget(frame);

  const ConfButtons b = add_conf_buttons(this, box);
  // Saving writes the current values and leaves the window open, so it can be followed by further
  // changes.
  connect(b.save, &QPushButton::clicked, this,
          [this] { (void)stock::save_fisamag_settings(conf_.values(), userdir_, messages_); });
  // The settings are committed before accept() ends the dialog, so whoever waits for it finds them
  // ready in conf().
  connect(b.ok, &QPushButton::clicked, this, [this] {
    conf_.ok();
    accept();
  });
  connect(b.implicit, &QPushButton::clicked, this, [this] {
    conf_.implicit();
    shown();
  });
  // The first redraw comes last because it touches widgets created throughout the constructor.
  shown();
}

// Takes left clicks on the marks and right presses on the ticks. Other events go on to the base
// class, so a left click on a tick still toggles it.
bool ArticlesConfDialog::eventFilter(QObject* watched, QEvent* e) {
  const bool press = e->type() == QEvent::MouseButtonPress;
  const bool dbl = e->type() == QEvent::MouseButtonDblClick;
  if (!press && !dbl) return QDialog::eventFilter(watched, e);
  const Qt::MouseButton button = static_cast<QMouseEvent*>(e)->button();
  for (size_t i = 0; i < 4; ++i) {
    // Qt sends a press before the double-click event, so a double click reaches this call twice,
    // first with dbl false and then with dbl true.
    if (watched == marks_[i] && button == Qt::LeftButton) {
      conf_.step_search_mode(kRows[i].field, dbl);
      shown();
      return true;
    }
  }
  if (button != Qt::RightButton || !press) return QDialog::eventFilter(watched, e);
  auto* tick = qobject_cast<QCheckBox*>(watched);
  if (tick == flt_tick_) {
    (void)conf_.tick_right_click(std::nullopt, tick->isChecked());
  } else {
    // A right press on a mark also gets here, with tick null after the cast. Without the null test
    // it would match the empty slot of the code row.
    for (size_t i = 0; i < 4; ++i)
      if (tick != nullptr && tick == ticks_[i])
        (void)conf_.tick_right_click(kRows[i].field, tick->isChecked());
  }
  shown();
  return true;
}

// Redraws the option boxes, the two switches, the filter text and the marks from conf_. The lookup
// ticks are not touched: their state lives in the widgets and is passed along on a right click.
void ArticlesConfDialog::shown() {
  const stock::FisamagState& v = conf_.values();
  show_conf_options(boxes_, v.pg1mode, v.fullnm ? QColor(0, 0, 255) : QColor(255, 0, 0), v.nstz);
  fullnm_->setChecked(v.fullnm);
  nstz_->setChecked(v.nstz);
  flt_text_->setText(QString::fromLatin1(stock::flt_mode_text(v.flt_mode)));
  for (size_t i = 0; i < 4; ++i)
    marks_[i]->setText(v.search_mode(kRows[i].field) == 0 ? QString::fromUtf8("\u00bb")
                                                          : QString("%"));
}

}  // namespace stockui
