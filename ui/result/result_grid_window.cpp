/*
 * Builds a modal window with two panes over one work area and one shared model, so both panes show
 * the same rows. Filter input goes to rules_, which changes the area's filter; refresh() then
 * reloads the model and copies the filter really in force back into the box. Each pane has a
 * FrozenColumns partner that is synchronised after fonts or column widths change. The constructor
 * relies on its order: panes and partners must exist before set_font_size() and refresh() run.
 */
#include "ui/result/result_grid_window.h"

#include <QApplication>
#include <QBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QSplitter>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <algorithm>

#include "runtime/value/ascii.h"
#include "ui/base/display/qt_text.h"
#include "ui/base/display/value_text.h"
#include "ui/base/work_areas/work_area_model.h"
#include "ui/result/frozen_columns.h"

namespace ui {

namespace {

// The object name is the key by which button() finds the widget again, so it must match the name
// used in the connect calls.
QToolButton* add_button(QWidget* parent, QBoxLayout* row, const char* name, const char* text,
                        const char* tip) {
  auto* b = child<QToolButton>(parent);
  b->setObjectName(name);
  b->setText(QString::fromUtf8(text));
  b->setToolTip(QString::fromUtf8(tip));
  row->addWidget(b);
  return b;
}

}  // namespace

// rules_ is built before the body runs, so the tags of a cursor are already gone when the model
// and the panes are set up.
ResultGridWindow::ResultGridWindow(rt::WorkArea& area, lib::Messages& messages, QWidget* parent)
    : QDialog(parent), rules_(area, messages), area_(area) {
  setObjectName("frmga");
  setModal(true);
  setWindowTitle(to_q(rules_.caption()));
  setWindowState(windowState() | Qt::WindowMaximized);
  auto* layout = child<QVBoxLayout>(this);
  auto* bar = child<QHBoxLayout>();
  filtexpr_ = child<QLineEdit>(this);
  filtexpr_->setObjectName("filtexpr");
  bar->addWidget(filtexpr_, 1);
  add_button(this, bar, "fontup", "A+", "Marire font");
  add_button(this, bar, "fontdown", "A-", "Micsorare font");
  add_button(this, bar, "tabel", "T", "Tabel");
  add_button(this, bar, "rfilt", "x", "Remove filter");
  layout->addLayout(bar);

  model_ = child<WorkAreaModel>(area_, this);
  for (const rt::FieldInfo& f : area_.afields())
    (void)model_->add_column({rt::ascii_upper(f.name), f.name, 0, false, {}, {}, {}});
  split_ = child<QSplitter>(this);
  // "Grd1_left" must come first: it becomes widget 0 of the splitter, which the code below hides,
  // shows and tests as the left pane. The two are told apart by character 4, which is '_' in
  // "Grd1_left" and the terminating zero in "Grd1".
  for (const char* name : {"Grd1_left", "Grd1"}) {
    auto* pane = child<QTableView>(split_);
    pane->setObjectName(name);
    pane->setModel(model_);
    pane->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pane->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    pane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* frozen = child<FrozenColumns>(pane, split_);
    split_->addWidget(frozen->container());
    (name[4] == '_' ? left_ : grid_) = pane;
    (name[4] == '_' ? left_frozen_ : frozen_) = frozen;
    // The cells and headers keep the result viewer's double click and Ctrl + right click.
    for (QTableView* v : {pane, frozen->view()}) {
      // The handlers capture `pane`, not `v`, so a click in the frozen view counts as a click in
      // the pane it belongs to.
      connect(v, &QAbstractItemView::doubleClicked, this,
              [this, pane](const QModelIndex& i) { cell_double_click(pane, i.column()); });
      auto* header = v->horizontalHeader();
      header->setContextMenuPolicy(Qt::CustomContextMenu);
      connect(header, &QWidget::customContextMenuRequested, this,
              [this, pane, header](const QPoint& p) {
                // logicalIndexAt() gives -1 beside the last column; header_right_clicked() ignores
                // that.
                header_right_clicked(pane, header->logicalIndexAt(p),
                                     QApplication::keyboardModifiers());
              });
    }
  }
  split_->widget(0)->hide();
  layout->addWidget(split_, 1);

  connect(filtexpr_, &QLineEdit::editingFinished, this, [this] {
    // editingFinished comes on Enter and on loss of focus, even with the text unchanged; without
    // this test, merely leaving the box would send the grid back to the first row.
    if (from_q(filtexpr_->text()) == area_.filter()) return;
    (void)rules_.filter_box_left(from_q(filtexpr_->text()));
    // Runs for a refused condition too, which is how the box gets the filter in force back.
    refresh();
  });
  connect(button("rfilt"), &QToolButton::clicked, this, [this] {
    rules_.rfilt();
    refresh();
  });
  connect(button("fontup"), &QToolButton::clicked, this,
          [this] { set_font_size(font_size() + 1); });
  connect(button("fontdown"), &QToolButton::clicked, this,
          [this] { set_font_size(font_size() - 1); });
  connect(button("tabel"), &QToolButton::clicked, this, [this] { tabel(); });
  // Applies the present size once, so the headers start out two points smaller than the cells.
  set_font_size(font_size());
  refresh();
}

ResultGridWindow::~ResultGridWindow() = default;

QToolButton* ResultGridWindow::button(const char* name) const {
  return findChild<QToolButton*>(name);
}

int ResultGridWindow::font_size() const { return grid_->font().pointSize(); }

int ResultGridWindow::header_font_size() const {
  return grid_->horizontalHeader()->font().pointSize();
}

// The floor of 3 keeps the header size valid: 3 - 2 = 1, and a point size must be above zero. Both
// panes get the same fonts, and sync() comes last, when the new column widths are known.
void ResultGridWindow::set_font_size(int size) {
  size = std::max(3, size);
  QFont f = grid_->font();
  f.setPointSize(size);
  grid_->setFont(f);
  QFont h = f;
  h.setPointSize(size - 2);
  grid_->horizontalHeader()->setFont(h);
  grid_->resizeColumnsToContents();
  left_->setFont(f);
  left_->horizontalHeader()->setFont(h);
  left_->resizeColumnsToContents();
  frozen_->sync();
  left_frozen_->sync();
}

// The area goes to its first row before the model reloads. setText() does not emit
// editingFinished, so filling the box here does not start the filter handler again.
void ResultGridWindow::refresh() {
  (void)area_.go_top();
  model_->reload();
  filtexpr_->setText(to_q(rules_.filtexpr()));
  grid_->resizeColumnsToContents();
  left_->resizeColumnsToContents();
  frozen_->sync();
  left_frozen_->sync();
}

// Asks isHidden() rather than isVisible(), because the latter is also false for an open pane while
// the window itself is not yet shown.
bool ResultGridWindow::left_pane_open() const { return !split_->widget(0)->isHidden(); }

// A pane other than left_ is answered for the right one.
int ResultGridWindow::frozen_columns(const QTableView* pane) const {
  return (pane == left_ ? left_frozen_ : frozen_)->count();
}

// Either pane toggles the left one; `pane` matters only for the focus when it closes.
void ResultGridWindow::cell_double_click(QTableView* pane, int column) {
  // A column whose caption begins with "_" keeps the double click for itself.
  const QString caption = model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
  if (caption.startsWith('_')) return;
  const bool open = !left_pane_open();
  split_->widget(0)->setVisible(open);
  if (open) {
    // In a splitter 900 wide this asks for 200 and 700; the lower bound of 1 covers a splitter
    // narrower than the left pane.
    split_->setSizes({kLeftPaneWidth, std::max(split_->width() - kLeftPaneWidth, 1)});
  } else if (pane == left_) {
    // The double click came from the pane that has just been hidden, so the keyboard focus moves
    // to the one that remains.
    grid_->setFocus();
  }
}

void ResultGridWindow::header_right_clicked(QTableView* pane, int column,
                                            Qt::KeyboardModifiers modifiers) {
  // Ordering, the quick filter and the empty-rows filter belong to the result viewer.
  if (!(modifiers & Qt::ControlModifier) || column < 0) return;
  FrozenColumns* frozen = pane == left_ ? left_frozen_ : frozen_;
  // Turns the 0-based column into a count: clicking column 1 freezes 2 columns. With 2 already
  // frozen the same click gives 0, while with 1 frozen it extends to 2.
  const int n = column + 1;
  frozen->set_count(frozen->count() == n ? 0 : n);
}

// `record` is a copy of the current record's values taken before the dialog opens, one line per
// field; `rows` shares the window's model. The dialog lives on the stack, and exec() holds this
// method until it closes.
void ResultGridWindow::tabel() {
  QDialog table(this);
  table.setObjectName("tabel");
  table.setWindowTitle(to_q(area_.alias()));
  auto* layout = child<QVBoxLayout>(&table);
  auto* split = child<QSplitter>(&table);
  auto* record = child<QTableWidget>(split);
  record->setObjectName("record");
  const auto fields = area_.afields();
  record->setColumnCount(2);
  record->setRowCount(static_cast<int>(fields.size()));
  record->horizontalHeader()->hide();
  record->verticalHeader()->hide();
  record->setEditTriggers(QAbstractItemView::NoEditTriggers);
  for (size_t i = 0; i < fields.size(); ++i) {
    record->setItem(static_cast<int>(i), 0,
                    child<QTableWidgetItem>(to_q(rt::ascii_upper(fields[i].name))));
    std::string text;
    // Past the last row there is no record to read, so the names appear with empty values; a value
    // that cannot be read is left empty too.
    if (!area_.eof()) {
      if (auto v = area_.value(i)) text = display_text(*v, area_.session().settings());
    }
    record->setItem(static_cast<int>(i), 1, child<QTableWidgetItem>(to_q(text)));
  }
  auto* rows = child<QTableView>(split);
  rows->setObjectName("rows");
  rows->setModel(model_);
  rows->setEditTriggers(QAbstractItemView::NoEditTriggers);
  split->addWidget(record);
  split->addWidget(rows);
  // The left part is 15 character positions wide.
  split->setSizes({15 * table.fontMetrics().averageCharWidth(), 600});
  layout->addWidget(split);
  table.resize(800, 500);
  table.exec();
  // Read again after the dialog closes, since it worked on the same model and area.
  model_->reload();
  grid_->resizeColumnsToContents();
}

// The window keeps a reference to the area, so the area must stay open until exec() returns. A
// filter set in the window stays on the area afterwards.
void frmga(rt::Session& session, lib::Messages& messages, QWidget* parent) {
  rt::WorkArea* area = session.current();
  if (area == nullptr) return;
  ResultGridWindow w(*area, messages, parent);
  w.exec();
}

}  // namespace ui
