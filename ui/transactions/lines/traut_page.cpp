/*
 * Shows the proposed lines in a grid built anew on each activation, and turns the buttons, a right
 * click and Ctrl+Enter into calls on the host. The host does the recording and the detail window;
 * the page then changes the shared document state and asks for the default page. Title and total
 * may be set at any time, as the title is kept for the next grid.
 */
#include "ui/transactions/lines/traut_page.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "transactions/auto_docs/traut_lines.h"
#include "transactions/lines/lines_grid_rules.h"
#include "ui/base/display/qt_text.h"

namespace ui {

TrautPage::TrautPage(rt::Session& session, lib::Messages* messages, trans::State& state,
                     TrautPageHost& host, std::string traut, QWidget* parent)
    : QWidget(parent),
      session_(session),
      messages_(messages),
      state_(state),
      host_(host),
      traut_(std::move(traut)) {
  setObjectName("page2");
  layout_ = new QVBoxLayout(this);
  QVBoxLayout* layout = layout_;
  layout->setContentsMargins(0, 0, 0, 0);
  total_ = new QLabel(this);
  total_->setObjectName("wtrana");
  QFont mono("Monospace");
  mono.setStyleHint(QFont::TypeWriter);
  total_->setFont(mono);
  auto* buttons = new QHBoxLayout;
  adauga_ = new QPushButton("&Adauga", this);
  detalii_ = new QPushButton("&Detalii", this);
  renunta_ = new QPushButton("&Renunta", this);
  for (QPushButton* b : {adauga_, detalii_, renunta_}) buttons->addWidget(b);
  buttons->addStretch();
  layout->addWidget(total_);
  layout->addLayout(buttons);
  connect(adauga_, &QPushButton::clicked, this, [this] { (void)adauga(); });
  connect(detalii_, &QPushButton::clicked, this, [this] { detalii(); });
  connect(renunta_, &QPushButton::clicked, this, [this] { renunta(); });
}

// The grid has this page as its Qt parent but belongs to grid_. Releasing it here, before the
// QWidget destructor deletes the remaining children, means it is deleted once.
TrautPage::~TrautPage() { drop_grid(); }

// The grid's widgets stop reporting to this page before the grid goes: while it is being torn
// down its own children would otherwise reach the filter with the grid half destroyed.
void TrautPage::drop_grid() {
  if (grid_view_) grid_view_->removeEventFilter(this);
  if (grid_viewport_) grid_viewport_->removeEventFilter(this);
  // Cleared so that a second call does nothing and no pointer outlives the grid's widgets.
  grid_view_ = grid_viewport_ = nullptr;
  grid_.reset();
}

void TrautPage::set_title(const std::string& text) {
  title_ = text;
  if (grid_) grid_->tba().setText(to_q(text));
}

void TrautPage::set_total(const std::string& line) { total_->setText(to_q(line)); }

void TrautPage::activate() {
  // A fresh grid over what traut holds now: the work table is made again for each document.
  drop_grid();
  rt::WorkArea* w = session_.area(traut_);
  // With traut not open the page stays without a grid, since the old one is already gone.
  if (!w) return;
  grid_ = std::make_unique<grid::Pgfg>(session_, messages_, "pgfgtaut", this);
  grid_->grsource = traut_;
  grid_->fillarray("", "denumire", "Denumire", 300);
  grid_->fillarray("", "pftva", "PFtva", 90);
  grid_->fillarray("", "cantit", "Cantit", 90);
  grid_->init();
  grid_->activate();
  grid_->tba().setText(to_q(title_));
  const bool has_tcant = w->table().field_index("tcant_").has_value();
  if (grid::GridModel* m = grid_->model()) {
    // The colour rule depends on the column's source field and on whether this traut has tcant_,
    // so it is chosen again for every new grid.
    for (int c = 0; c < m->columns(); ++c) {
      m->set_forecolor(c, trans::traut_forecolor(m->column(c).source, has_tcant));
    }
  }
  grid_view_ = &grid_->grd1();
  grid_viewport_ = grid_->grd1().viewport();
  // Both are watched because Qt delivers mouse presses to the viewport of an item view and key
  // presses to the view itself.
  grid_view_->installEventFilter(this);
  grid_viewport_->installEventFilter(this);
  // Index 0 puts the grid above the total line and the buttons; stretch 1 gives it the spare
  // height.
  layout_->insertWidget(0, grid_.get(), 1);
  grid_->show();
}

bool TrautPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched != nullptr && watched == grid_viewport_ &&
      event->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
    detalii();
    // Answering true consumes the press, so the grid does not handle it as well.
    return true;
  }
  if (watched != nullptr && watched == grid_view_ && event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(event);
    if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
        k->modifiers().testFlag(Qt::ControlModifier)) {
      detalii();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

bool TrautPage::adauga() {
  if (trans::countraut(session_, traut_) == 0) {
    if (messages_) messages_->ww(-1, trans::kNuExistaDate);
    return false;
  }
  const trans::AutoResult r = host_.record();
  // Leaves before the note and the page change, so a failed recording alters neither here.
  if (!r.ok) return false;
  state_.doc.nota =
      trans::traut_note_after_add(state_.doc.fetr, state_.doc.nota, host_.flow_note());
  host_.to_default_page();
  return true;
}

void TrautPage::detalii() {
  if (host_.details()) (void)adauga();
}

void TrautPage::renunta() {
  state_.doc.notam.clear();
  state_.doc.txt2.clear();
  host_.to_default_page();
}

void TrautPage::trautclose() {
  // The grid reads traut, so it goes before the table is closed under it.
  drop_grid();
  trans::trautclose(session_, nullptr, traut_);
  host_.clear_mkcout();
}

}  // namespace ui
