/*
 * Builds the five pages on which a document line is typed and carries a finished line into the
 * document. The constructor makes the fixed frame and buttons, while build() fills in the line
 * boxes and must run again when the document's kind changes. The boxes are listed in placed_,
 * which lookup, refreshing, the event filter and the tab order all share. Values live in the
 * form's state, so after an action changes that state refresh_boxes() has to run for the active
 * page to show it.
 */
#include "ui/transactions/entry_window/line_page.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

#include "ui/base/display/qt_text.h"
#include "ui/grid/lookups/lookup_box.h"
#include "ui/grid/lookups/lookup_form.h"

namespace ui_tr {

Pgtrand::Pgtrand(trans::EntryForm& form, QWidget* parent) : ui::Pgf(parent), form_(form) {
  setObjectName("pgtrand1");
  // the form switches the pages (trand); the user does not pick them
  hide_tabs();
  // Each pass adds exactly one entry to containers_, page 2 included, so page n is found at index
  // n - 1; build() relies on this.
  for (int n = 1; n <= 5; ++n) {
    ui::Page* p = add_page("Page" + std::to_string(n));
    auto* layout = new QVBoxLayout(p);
    if (n == 2) {
      pgfgtaut_ = new QFrame(p);
      pgfgtaut_->setObjectName("pgfgtaut");
      layout->addWidget(pgfgtaut_);
      containers_.push_back(pgfgtaut_);
    } else {
      auto* c = new QWidget(p);
      c->setObjectName(QString("boxes%1").arg(n));
      new QFormLayout(c);
      layout->addWidget(c);
      containers_.push_back(c);
    }
    if (n == 1) {
      auto* row = new QWidget(p);
      auto* h = new QHBoxLayout(row);
      h->setContentsMargins(0, 0, 0, 0);
      cmg31_ = new ui::Cmg({"\\<Adauga", "\\<Listare"}, row);
      cmg31_->setObjectName("cmg31");
      cmg31_->on_click = [this](int b) {
        if (b == 1) adauga();
        if (b == 2 && on_listare) on_listare();
      };
      sql_ = new ui::Chk(row);
      sql_->setObjectName("sql");
      sql_->setText("SQL");
      sql_->setToolTip(ui::caption(kSqlTooltip));
      sql_->set_value(rt::Value::logical(false));
      connect(sql_, &QCheckBox::clicked, this, [this] {
        // set_sql answers with the state the form accepted. If the user ticks the box and the
        // answer is false, the box is set back to the form's value.
        if (form_.set_sql(sql_->isChecked()) != sql_->isChecked())
          sql_->set_value(rt::Value::logical(form_.sql));
      });
      h->addWidget(cmg31_);
      h->addWidget(sql_);
      h->addStretch();
      layout->addWidget(row);
    }
    if (n == 3) {
      // A line typed on the currency lines page is recorded as on the first page.
      auto* row = new QWidget(p);
      auto* h = new QHBoxLayout(row);
      h->setContentsMargins(0, 0, 0, 0);
      cmg33_ = new ui::Cmg({"\\<Adauga"}, row);
      cmg33_->setObjectName("cmg33");
      cmg33_->on_click = [this](int b) {
        if (b == 1) adauga();
      };
      h->addWidget(cmg33_);
      h->addStretch();
      layout->addWidget(row);
    }
    layout->addStretch();
    // refresh_boxes() skips the boxes of inactive pages, so a page catches up with the state when
    // it is activated.
    p->on_activate = [this, n] {
      form_.page_activate(n);
      refresh_boxes();
    };
  }
  // placed_ is still empty here, so box() and check() give null until build() has run.
  page3_ = std::make_unique<CurrencyLinePage>(*this, 3, "fc", form_.session());
  page5_ = std::make_unique<CurrencyLinePage>(*this, 5, "rx", form_.session());
  form_.page_init(3);
  form_.page_init(5);
}

void Pgtrand::build() {
  // Cleared before the old boxes are taken down: they live on until their deferred deletion, and
  // the event filter, finding no entry for them, leaves their events to the base class.
  placed_.clear();
  typed_ = false;
  for (int n = 1; n <= 5; ++n) {
    if (n == 2) continue;
    QWidget* c = containers_[static_cast<size_t>(n - 1)];
    auto* rows = static_cast<QFormLayout*>(c->layout());
    // The old boxes go once the event that changed the kind is over: the kind box's leaving
    // may be the first half of the focus moving into one of them (a click on a line box).
    while (rows->rowCount() > 0) {
      // takeRow hands over the layout items without deleting their widgets. The items are deleted
      // at once below, the widgets later; the row widget takes its box and check along as
      // children.
      const QFormLayout::TakeRowResult row = rows->takeRow(0);
      for (QLayoutItem* item : {row.labelItem, row.fieldItem}) {
        if (!item) continue;
        if (QWidget* w = item->widget()) {
          w->hide();
          w->deleteLater();
        }
        delete item;
      }
    }
    build_page(n, c);
  }
  // Made before the boxes, the buttons and the SQL box still follow them when Tab moves on.
  QWidget* last = nullptr;
  for (const Placed& p : placed_)
    if (p.page == 1) last = p.check ? static_cast<QWidget*>(p.check) : p.box;
  // With two buttons the chain becomes last line box (or its check), Adauga, Listare, SQL.
  if (last) {
    for (int b = 1; b <= cmg31_->count(); ++b) {
      QWidget::setTabOrder(last, cmg31_->button(b));
      last = cmg31_->button(b);
    }
    QWidget::setTabOrder(last, sql_);
  }
  refresh_boxes();
}

void Pgtrand::build_page(int page, QWidget* container) {
  auto* form = static_cast<QFormLayout*>(container->layout());
  // The set of boxes depends on fetr, and the order of this list becomes both the row order and
  // the order in placed_.
  for (const trans::LineBox& spec : trans::line_boxes(page, form_.state().doc.fetr)) {
    auto* row = new QWidget(container);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    ui::Tb* tb = nullptr;
    if (spec.source == "dema" && page != 5) {
      // The article name opens "CAUTARE ARTICOL" as the host program's name box does.
      auto* tbk = new grid::Tbk(row);
      tbk->setObjectName("txtDema91");
      tbk->kform = "FRMGKDEX";
      tbk->hostproc = "comtranz";
      tb = tbk;
    } else {
      tb = new ui::Tb(row);
      tb->setObjectName(QString::fromStdString(spec.source));
    }
    tb->set_control_source(spec.source);
    tb->setReadOnly(spec.read_only);
    h->addWidget(tb);
    ui::Chk* chk = nullptr;
    if (!spec.check.empty()) {
      chk = new ui::Chk(row);
      chk->setObjectName(QString::fromStdString(spec.check));
      chk->set_control_source(spec.check);
      h->addWidget(chk);
    }
    if ((page == 3 || page == 5) && spec.source != "dema") {
      // The source is captured as a copy because the callback runs long after this loop's spec is
      // gone. Without a price_changed hook every value is accepted.
      tb->valid = [this, page, source = spec.source] {
        return !price_changed || price_changed(page, source);
      };
    } else if (spec.source == "pftva") {
      tb->valid = [this] {
        form_.pftvav();
        return true;
      };
    }
    // textEdited and clicked come from the user only, not from setText or setChecked, so
    // refreshing the boxes does not count as typing.
    connect(tb, &QLineEdit::textEdited, this, [this] { typed_ = true; });
    if (chk) connect(chk, &QCheckBox::clicked, this, [this] { typed_ = true; });
    tb->installEventFilter(this);
    auto* label = new QLabel(ui::caption(spec.caption), container);
    form->addRow(label, row);
    // shown at once, so that a box of the page being laid out can take the focus now
    label->show();
    row->show();
    placed_.push_back({page, spec, tb, chk});
  }
}

ui::Tb* Pgtrand::box(int page, std::string_view source) const {
  for (const Placed& p : placed_)
    if (p.page == page && p.spec.source == source) return p.box;
  return nullptr;
}

ui::Chk* Pgtrand::check(int page, std::string_view source) const {
  for (const Placed& p : placed_)
    if (p.page == page && p.spec.check == source) return p.check;
  return nullptr;
}

void Pgtrand::refresh_boxes() {
  const int page = form_.activepage();
  const auto look = form_.margin_look();
  for (const Placed& p : placed_) {
    if (p.page != page) continue;
    p.box->refresh();
    if (p.check) p.check->refresh();
    if (p.spec.source == "adaos" || p.spec.source == "pgtrd.rx.adaov") {
      // Starting from the standard palette each time drops the colour of an earlier look, so a red
      // box returns to normal once the margin no longer asks for red.
      QPalette pal = p.box->style()->standardPalette();
      if (look == trans::EntryForm::MarginLook::Red)
        pal.setColor(QPalette::Base, QColor(255, 0, 0));
      if (look == trans::EntryForm::MarginLook::LightCyan)
        pal.setColor(QPalette::Base, QColor(224, 255, 255));
      p.box->setPalette(pal);
    }
  }
  const bool can_sql = form_.sql_enabled();
  sql_->setEnabled(can_sql);
  // The switch may not stay on when the form no longer allows it; form and box are turned off
  // together.
  if (!can_sql && form_.sql) {
    form_.sql = false;
    sql_->set_value(rt::Value::logical(false));
  }
}

void Pgtrand::focus_article() {
  if (ui::Tb* b = box(form_.activepage(), "dema")) b->setFocus();
}

void Pgtrand::article_chosen() {
  const int page = form_.activepage();
  form_.prvchk(form_.state().line.pftva);
  refresh_boxes();
  const std::string next = trans::scobj(trans::line_boxes(page, form_.state().doc.fetr), "dema");
  // After the lookup has given the focus back to the name box.
  QTimer::singleShot(0, this, [this, page, next] {
    if (ui::Tb* b = box(page, next)) b->setFocus();
  });
}

void Pgtrand::show_trand() {
  set_activepage(form_.trand());
  refresh_boxes();
}

const Pgtrand::Placed* Pgtrand::placed_of(const QObject* o) const {
  for (const Placed& p : placed_)
    if (p.box == o) return &p;
  return nullptr;
}

bool Pgtrand::eventFilter(QObject* watched, QEvent* e) {
  // Returning true below swallows the event; whatever is not handled here goes on to the base
  // class.
  const Placed* p = placed_of(watched);
  if (!p) return ui::Pgf::eventFilter(watched, e);
  // Only a plain Ins counts. Without a new_article hook the key continues to the tests below.
  if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Insert &&
      static_cast<QKeyEvent*>(e)->modifiers() == Qt::NoModifier && p->spec.source == "dema" &&
      new_article) {
    new_article();
    refresh_boxes();
    return true;
  }
  // In the article name box itself Esc is not taken here, so it keeps its usual effect.
  if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape &&
      p->spec.source != "dema" && box(p->page, "dema")) {
    box(p->page, "dema")->setFocus();
    return true;
  }
  if (p->spec.price == trans::PriceField::None || !open_line_dialog)
    return ui::Pgf::eventFilter(watched, e);
  bool open = e->type() == QEvent::ContextMenu;
  if (e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    open = (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
           (k->modifiers() & Qt::ControlModifier);
  }
  if (!open) return ui::Pgf::eventFilter(watched, e);
  // page is copied because p points into placed_: a build() while the dialog is open would leave p
  // dangling, so nothing after the call reads it.
  const int page = p->page;
  const std::optional<std::string> next = open_line_dialog(p->spec.source, page, *p->box);
  refresh_boxes();
  if (next) {
    if (ui::Tb* b = box(page, *next)) b->setFocus();
  }
  return true;
}

void Pgtrand::adauga() {
  // the box being typed in gives its value first
  if (auto* typing = dynamic_cast<ui::Tb*>(QApplication::focusWidget());
      typing && placed_of(typing)) {
    // A refused value stops the whole add, leaving the line and the focus as they are.
    if (!typing->commit()) return;
  }
  // Only page 1 takes this route. It returns without reaching form_.adauga() or on_recorded, and
  // typed_ is cleared only if the line was added.
  if (form_.sql && form_.activepage() == 1 && manual_line) {
    const bool added = manual_line();
    // a mode that could not start turned the switch off
    sql_->set_value(rt::Value::logical(form_.sql));
    refresh_boxes();
    if (added) {
      typed_ = false;
      focus_article();
    }
    return;
  }
  const trans::LineResult r = form_.adauga();
  refresh_boxes();
  // A line that was not written keeps typed_ and the focus, so the user can correct it and try
  // again.
  if (!r.written) return;
  typed_ = false;
  if (on_recorded) on_recorded(r);
  // Page 3 goes back to the article name, ready for another line; elsewhere the focus moves to the
  // second button, counted from 1.
  if (form_.activepage() == 3) {
    focus_article();
  } else if (QPushButton* listare = cmg31_->button(2)) {
    listare->setFocus();
  }
}

}  // namespace ui_tr
