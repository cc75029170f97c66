/*
 * Shows a work area in two linked table panes and turns clicks, keys and buttons into calls on a
 * ResultView, which holds the settings. A handler changes the view first, then refresh() or
 * apply_panes() brings the widgets in line with it, so the view's state decides what is shown.
 * Both panes sit on one model, directly or through a transposing proxy. On leaving, done() hands
 * the scroll position to the view before closing it. prezult() runs the whole as a modal dialog on
 * the session's current area.
 */
#include "ui/result/result_viewer_window.h"

#include <QApplication>
#include <QBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QTransposeProxyModel>
#include <algorithm>

#include "runtime/value/ascii.h"
#include "ui/base/display/qt_text.h"
#include "ui/base/work_areas/work_area_model.h"
#include "ui/result/frozen_columns.h"
#include "ui/result/table_window.h"

namespace ui {

namespace {

QToolButton* add_button(QWidget* parent, QBoxLayout* row, const char* name, const char* text,
                        const char* tip) {
  auto* b = child<QToolButton>(parent);
  // button() finds the buttons by this name, so it must be unique in the window and match the
  // names used in the connections and in update_buttons().
  b->setObjectName(name);
  b->setText(QString::fromUtf8(text));
  b->setToolTip(QString::fromUtf8(tip));
  row->addWidget(b);
  return b;
}

// A button's picture: the file name kept on the button (property "picture") and its picture
// shown from the picture folder; a missing file leaves the button without one.
void set_picture(QToolButton* b, const char* file) {
  const QString name = QString::fromUtf8(file);
  // update_buttons() runs on each focus change of a pane, so an unchanged name returns before the
  // icon is built again.
  if (b->property("picture").toString() == name) return;
  b->setProperty("picture", name);
  b->setIcon(QIcon(name));
}

// The value shown in the quick filter's list.
QString shown(const rt::Value& v) {
  if (v.is_null()) return QStringLiteral(".NULL.");
  if (v.is_text()) return to_q(v.text());
  if (v.is_number()) return QString::fromStdString(v.number().to_string(4));
  if (v.type() == rt::Type::Logical) return v.logical() ? ".T." : ".F.";
  if (v.type() == rt::Type::Date) return QString::fromStdString(v.date().dtos());
  // Other types give an empty line, but still take a row in the list, so row numbers keep matching
  // the positions of the values.
  return {};
}

}  // namespace

// The window owns the view but merely refers to the area, which must stay open for as long as the
// window exists.
ResultViewerWindow::ResultViewerWindow(std::unique_ptr<ResultView> view, rt::WorkArea& area,
                                       int level, QWidget* parent)
    : QDialog(parent), view_(std::move(view)), area_(area) {
  setObjectName("prezult1");
  setModal(true);
  setWindowTitle(level >= 3 ? to_q(area_.alias()) : to_q(area_.dbf()));
  auto* layout = child<QVBoxLayout>(this);
  auto* bar = child<QHBoxLayout>();
  filtexpr_ = child<QLineEdit>(this);
  filtexpr_->setObjectName("filtexpr");
  filtexpr_->setToolTip("CLICK DREAPTA pe antet pt FILTRU RAPID");
  filtexpr_->setStatusTip("ALT+CLICK  DREAPTA pe antet afiseaza/ascunde NUMAI RANDURI GOALE");
  bar->addWidget(filtexpr_, 1);
  add_button(this, bar, "fontup", "A+", "Marire font");
  add_button(this, bar, "fontdown", "A-", "Micsorare font");
  add_button(this, bar, "rfilt", "x", "Remove filter");
  add_button(this, bar, "chlinkmode", "L", "legatura intre ferestre");
  add_button(this, bar, "setdefault", "H", "configuratie  implicita/personalizata");
  add_button(this, bar, "chview", "V", "campuri pe orizontala");
  add_button(this, bar, "tabel", "T", "Tabel");
  add_button(this, bar, "search", "?", "Cautare (CTRL+G)");
  layout->addLayout(bar);

  model_ = child<WorkAreaModel>(area_, this);
  // One column per field, in field order: field() relies on this when it uses a column number as
  // an index into afields().
  for (const rt::FieldInfo& f : area_.afields())
    (void)model_->add_column({rt::ascii_upper(f.name), f.name, 0, false, {}, {}, {}});
  // Each pane has its own proxy that swaps rows and columns of the shared model, so either pane
  // can be turned without affecting the other.
  right_down_ = child<QTransposeProxyModel>(this);
  right_down_->setSourceModel(model_);
  left_down_ = child<QTransposeProxyModel>(this);
  left_down_->setSourceModel(model_);
  split_ = child<QSplitter>(this);
  left_ = child<QTableView>(split_);
  left_->setObjectName("Grd1_left");
  left_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_ = child<QTableView>(split_);
  grid_->setObjectName("Grd1");
  grid_->setModel(model_);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  left_frozen_ = child<FrozenColumns>(left_, split_);
  right_frozen_ = child<FrozenColumns>(grid_, split_);
  split_->addWidget(left_frozen_->container());
  split_->addWidget(right_frozen_->container());
  for (QTableView* pane : {left_, grid_}) pane->installEventFilter(this);
  // The selection model exists once setModel has run, so this connection must come after it. The
  // left pane gets its model, and with it the same connection, in apply_panes().
  connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this] { moved(grid_); });
  grid_->setStatusTip(
      "[ctrl.click.dreapta pe antet=blocare coloana] [dublu.click=panel stanga da/nu]");
  auto* header = grid_->horizontalHeader();
  header->setToolTip("ordonare/filtrare");
  header->setSectionsClickable(true);
  header->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(header, &QHeaderView::sectionClicked, this, [this](int c) { header_clicked(c); });
  connect(header, &QWidget::customContextMenuRequested, this, [this, header](const QPoint& p) {
    // A point beside the sections gives -1, for which field() returns an empty name and the
    // handler does nothing.
    header_right_clicked(header->logicalIndexAt(p), QApplication::keyboardModifiers());
  });
  // The frozen columns' own header and cells answer as the pane's.
  for (FrozenColumns* frozen : {left_frozen_, right_frozen_}) {
    QTableView* v = frozen->view();
    QTableView* pane = frozen == left_frozen_ ? left_ : grid_;
    v->installEventFilter(this);
    // Passing the double click on as the pane's own signal leaves one handler for both views. That
    // handler needs just the field's position from the index.
    connect(v, &QAbstractItemView::doubleClicked, this,
            [this, pane](const QModelIndex& i) { Q_EMIT pane->doubleClicked(i); });
    auto* h = v->horizontalHeader();
    h->setContextMenuPolicy(Qt::CustomContextMenu);
    if (pane == grid_) {
      h->setSectionsClickable(true);
      connect(h, &QHeaderView::sectionClicked, this, [this](int c) { header_clicked(c); });
    }
    connect(h, &QWidget::customContextMenuRequested, this, [this, pane, h](const QPoint& p) {
      // This must be set first, because freeze_to() acts on the active pane, and a right click on
      // a header need not have moved the focus there.
      view_->left_active = pane == left_;
      header_right_clicked(h->logicalIndexAt(p), QApplication::keyboardModifiers());
    });
  }
  for (QTableView* pane : {left_, grid_}) {
    connect(pane, &QAbstractItemView::doubleClicked, this, [this, pane](const QModelIndex& i) {
      const int field = across(pane) ? i.column() : i.row();
      view_->cell_double_click(from_q(header_caption(field)));
      apply_panes();
      update_buttons();
    });
  }
  layout->addWidget(split_, 1);
  // The two scroll bars set each other without looping, since a bar set to the value it already
  // has emits no signal. Both panes must show records across, as a vertical step means the next
  // record there and the next field otherwise.
  connect(left_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
    if (view_->links_panes() && across(left_) && across(grid_))
      grid_->verticalScrollBar()->setValue(v);
  });
  connect(grid_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
    if (view_->links_panes() && across(left_) && across(grid_))
      left_->verticalScrollBar()->setValue(v);
  });

  connect(filtexpr_, &QLineEdit::editingFinished, this, [this] { filter_box_left(); });
  connect(button("rfilt"), &QToolButton::clicked, this, [this] {
    view_->rfilt();
    refresh();
  });
  connect(button("chlinkmode"), &QToolButton::clicked, this, [this] {
    view_->cycle_linkmode();
    update_buttons();
  });
  connect(button("setdefault"), &QToolButton::clicked, this, [this] {
    // The first visible column comes last, because refresh() may change the layout and the frozen
    // columns, and scrolling depends on both.
    view_->set_default(!view_->is_default());
    refresh();
    show_leftcolumn();
  });
  connect(button("chview"), &QToolButton::clicked, this, [this] {
    view_->flip_view();
    apply_panes();
    update_buttons();
  });
  connect(button("tabel"), &QToolButton::clicked, this, [this] { tabel(false); });
  connect(button("search"), &QToolButton::clicked, this, [this] { tabel(true); });
  for (const char* name : {"fontup", "fontdown"}) {
    // The character at index 4 tells the two names apart: u in fontup, d in fontdown. Both panes
    // take the right pane's size plus or minus one, with a floor of one point.
    const int delta = name[4] == 'u' ? 1 : -1;
    connect(button(name), &QToolButton::clicked, this, [this, delta] {
      QFont f = grid_->font();
      f.setPointSize(std::max(1, f.pointSize() + delta));
      for (QTableView* pane : {left_, grid_}) {
        pane->setFont(f);
        pane->resizeColumnsToContents();
      }
    });
  }
  refresh();
}

ResultViewerWindow::~ResultViewerWindow() {
  // The dialog hides itself after the members are gone: the focus leaving the filter box or a
  // pane must not reach the view any more.
  for (QObject* o : findChildren<QObject*>()) {
    // This cuts the connections from a child to the window, lambdas included, since they were made
    // with this as their context object. view_ is destroyed before the QDialog base, so a late
    // signal would otherwise use a dead view.
    QObject::disconnect(o, nullptr, this, nullptr);
    o->removeEventFilter(this);
  }
}

QToolButton* ResultViewerWindow::button(const char* name) const {
  return findChild<QToolButton*>(name);
}

std::string ResultViewerWindow::field(int column) const {
  const auto fields = area_.afields();
  // An empty name means that no field was hit, and the header handlers return on it without
  // touching the view.
  if (column < 0 || static_cast<size_t>(column) >= fields.size()) return {};
  return fields[static_cast<size_t>(column)].name;
}

QString ResultViewerWindow::header_caption(int column) const {
  const std::string f = field(column);
  QString caption = to_q(rt::ascii_upper(f));
  if (!f.empty() && rt::ascii_iequal(f, view_->icol()) && view_->icoli() != 0)
    caption += view_->icoli() == 1 ? QStringLiteral(" \u2193") : QStringLiteral(" \u2191");
  return caption;
}

void ResultViewerWindow::header_clicked(int column) {
  const std::string f = field(column);
  if (f.empty()) return;
  (void)view_->header_click(f);
  refresh();
}

void ResultViewerWindow::header_right_clicked(int column, Qt::KeyboardModifiers modifiers) {
  const std::string f = field(column);
  if (f.empty()) return;
  if (modifiers & Qt::ControlModifier) {
    // The view counts columns from 1, the header from 0: a click on column 2 freezes three. Ctrl
    // is tested before Alt, so it wins when both are held.
    view_->freeze_to(column + 1);
    apply_panes();
  } else if (modifiers & Qt::AltModifier) {
    view_->toggle_empty_rows(f);
  } else {
    auto values = view_->quick_filter_values(f);
    // An error or an empty list, as for a memo column, opens no dialog. Otherwise the chosen row
    // indexes the values directly, since they were added in the same order; leaving the dialog
    // without accepting it keeps the old filter.
    if (values && !values->empty()) {
      QDialog pick(this);
      pick.setObjectName("qfilt");
      pick.setWindowTitle(to_q(kQuickFilterTitle));
      auto* l = child<QVBoxLayout>(&pick);
      auto* list = child<QListWidget>(&pick);
      list->setObjectName("qfilt_list");
      list->setFont(QFont("Lucida Console", 8));
      for (const rt::Value& v : *values) list->addItem(shown(v));
      list->setCurrentRow(0);
      l->addWidget(list);
      connect(list, &QListWidget::itemDoubleClicked, &pick, &QDialog::accept);
      if (pick.exec() == QDialog::Accepted && list->currentRow() >= 0)
        view_->apply_quick_filter(f, (*values)[static_cast<size_t>(list->currentRow())]);
    }
  }
  refresh();
}

void ResultViewerWindow::filter_box_left() {
  view_->set_flt(from_q(filtexpr_->text()));
  // If the view rejects the text, it keeps its former filter, and refresh() writes that one back
  // into the box. Setting the text from code does not emit editingFinished, so this does not
  // repeat itself.
  refresh();
}

void ResultViewerWindow::refresh() {
  model_->reload();
  filtexpr_->setText(to_q(view_->flt()));
  apply_panes();
  grid_->resizeColumnsToContents();
  right_frozen_->sync();
  update_buttons();
}

QTableView* ResultViewerWindow::frozen_view() const { return right_frozen_->view(); }

int ResultViewerWindow::first_visible_column() const {
  // The column at the pane's left edge, counted from 1; with no column there the answer is 1.
  // Frozen columns are hidden in this pane, so with three of them an unscrolled grid gives 4.
  const int c = grid_->columnAt(0);
  return c < 0 ? 1 : c + 1;
}

void ResultViewerWindow::show_leftcolumn() {
  if (!across(grid_)) return;
  // setleftcolumn: one column at a time to the right until the column is the first visible one;
  // the last column stops it.
  QScrollBar* bar = grid_->horizontalScrollBar();
  // Starting from the left end makes the result independent of the present position. A saved
  // column of 99 in a table of twelve ends at the bar's maximum instead of looping on.
  bar->setValue(bar->minimum());
  while (first_visible_column() < view_->leftcolumn && bar->value() < bar->maximum())
    bar->setValue(bar->value() + 1);
}

void ResultViewerWindow::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Once the panes have their sizes, and so their scroll range.
  QTimer::singleShot(0, this, [this] { show_leftcolumn(); });
}

bool ResultViewerWindow::across(const QTableView* pane) const {
  // view 0 has both panes across, 1 turns the right one down, 2 the left one, and 3 both.
  const int layout = pane == left_ ? view_->view / 2 : view_->view % 2;
  return layout == 0;
}

void ResultViewerWindow::apply_panes() {
  for (QTableView* pane : {left_, grid_}) {
    QAbstractItemModel* m =
        across(pane) ? static_cast<QAbstractItemModel*>(model_)
                     : static_cast<QAbstractItemModel*>(pane == left_ ? left_down_ : right_down_);
    // Setting a model clears the current cell, so a pane that already has the right one is left
    // alone.
    if (pane->model() != m) {
      const int record = current_record(pane);
      pane->setModel(m);
      // setModel gives the pane a new selection model, so the connection made on the earlier one
      // no longer reports its moves.
      connect(pane->selectionModel(), &QItemSelectionModel::currentChanged, this,
              [this, pane] { moved(pane); });
      if (record >= 0) show_record(pane, record);
    }
  }
  left_->setVisible(view_->partition > 0);
  left_frozen_->container()->setVisible(view_->partition > 0);
  // Frozen columns are columns of a pane that shows the records across.
  left_frozen_->set_count(across(left_) ? view_->lockcolumnsleft : 0);
  right_frozen_->set_count(across(grid_) ? view_->lockcolumns : 0);
  if (view_->partition > 0) {
    // The total is at least one more than the partition, so the right pane's share stays positive
    // in a narrow or not yet laid out splitter: width 700 gives 200 and 500, width 100 gives 200
    // and 1.
    const int total = std::max(split_->width(), view_->partition + 1);
    split_->setSizes({view_->partition, total - view_->partition});
  }
}

int ResultViewerWindow::current_record(const QTableView* pane) const {
  const QModelIndex i = pane->currentIndex();
  if (!i.isValid()) return -1;
  return across(pane) ? i.row() : i.column();
}

void ResultViewerWindow::show_record(QTableView* pane, int record) {
  QAbstractItemModel* m = pane->model();
  if (m == nullptr || record < 0 || record >= model_->rowCount()) return;
  const QModelIndex cur = pane->currentIndex();
  // Just the record changes: the current field is kept, or the first one taken if the pane has no
  // current cell.
  const QModelIndex to = across(pane) ? m->index(record, cur.isValid() ? cur.column() : 0)
                                      : m->index(cur.isValid() ? cur.row() : 0, record);
  pane->setCurrentIndex(to);
  pane->scrollTo(to);
}

void ResultViewerWindow::leftpanelrefresh() {
  const int record = current_record(grid_);
  if (record < 0 || record >= model_->rowCount()) return;
  const bool was = linking_;
  linking_ = true;
  show_record(left_, record);
  linking_ = was;
}

void ResultViewerWindow::moved(QTableView* pane) {
  // show_record() changes the other pane's current cell, which calls this method again; linking_
  // stops that echo. With partition 0 the left pane is closed and there is nothing to link. Mode 1
  // works both ways, mode 2 moves the left after the right while the left is not active, and mode
  // 0 does nothing.
  if (linking_ || view_->partition == 0) return;
  linking_ = true;
  if (view_->linkmode == 1) {
    show_record(pane == grid_ ? left_ : grid_, current_record(pane));
  } else if (view_->linkmode == 2 && pane == grid_ && !view_->left_active) {
    show_record(left_, current_record(grid_));
  }
  linking_ = false;
}

void ResultViewerWindow::tabel(bool find) {
  {
    TableWindow t(area_, messages, this);
    // exec() blocks until the table window closes, so the find dialog is queued beforehand and
    // opens once the modal loop runs. Using t as the context drops the call if t is gone by then.
    if (find) QTimer::singleShot(0, &t, [&t] { t.open_find(); });
    t.exec();
  }
  refresh();
}

bool ResultViewerWindow::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::FocusIn && (watched == left_ || watched == grid_)) {
    view_->left_active = watched == left_;
    update_buttons();
  }
  if (e->type() == QEvent::KeyPress && watched == grid_) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_G && (k->modifiers() & Qt::ControlModifier)) {
      tabel(true);
      // Returning true keeps the pane from handling the key as well.
      return true;
    }
  }
  return QDialog::eventFilter(watched, e);
}

void ResultViewerWindow::update_buttons() {
  static const char* const link_tips[] = {"ferestre fara legatura", "ferestre legate (standard)",
                                          "ferestre legate (avansat)"};
  static const char* const link_pictures[] = {"link 0.jpg", "link 1.jpg", "link 2.jpg"};
  // linkmode can be set from outside this class, so it is held within the arrays: 5 would show the
  // text and picture of mode 2.
  const int mode = std::clamp(view_->linkmode, 0, 2);
  button("chlinkmode")->setToolTip(link_tips[mode]);
  set_picture(button("chlinkmode"), link_pictures[mode]);
  button("setdefault")
      ->setToolTip(view_->is_default() ? "configuratie implicita"
                                       : "configuratie personalizata de utilizator");
  set_picture(button("setdefault"),
              view_->is_default() ? "haz szurke 17.gif" : "haz szines 17.gif");
  button("chview")->setToolTip(view_->active_pane_across() ? "campuri pe orizontala"
                                                           : "campuri pe verticala");
  set_picture(button("chview"),
              view_->active_pane_across() ? "mode browse.jpg" : "mode change.jpg");
}

void ResultViewerWindow::done(int r) {
  // accept() and reject() both end here, so the position is recorded on either way out, and before
  // close(), which saves it. With records down, the horizontal position is a record and the stored
  // column stays as it was.
  if (across(grid_)) view_->leftcolumn = first_visible_column();
  (void)view_->close();
  QDialog::done(r);
}

void prezult(rt::Session& session, lib::Messages& messages, QWidget* main_window,
             const std::filesystem::path& users_root, std::string_view uname, int level,
             const std::filesystem::path& rspath) {
  rt::WorkArea* area = session.current();
  if (area == nullptr) return;
  const std::string alias = area->alias();
  // The main window's title gains the alias, as in Main [REZ], while the dialog runs. The inner
  // block destroys the dialog and its view before the old title is put back.
  const QString caption = main_window != nullptr ? main_window->windowTitle() : QString();
  if (main_window != nullptr)
    main_window->setWindowTitle(caption + " [" + to_q(rt::ascii_upper(alias)) + "]");
  {
    auto view = std::make_unique<ResultView>(session, messages, alias, rspath,
                                             ResultView::option_file_for(users_root, uname, alias));
    ResultViewerWindow w(std::move(view), *area, level, main_window);
    w.messages = &messages;
    w.exec();
  }
  if (main_window != nullptr) main_window->setWindowTitle(caption);
}

}  // namespace ui
