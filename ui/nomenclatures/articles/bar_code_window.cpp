/*
 * Shows a bar-code list in a one-column grid and turns keys, clicks and cell edits into calls on
 * the list it refers to. A change goes to the list first and show_rows() then rebuilds the grid
 * from it, so a grid row number is also the index into list_.rows(). The grid starts read-only,
 * with printable keys searching for a code; config() switches it to editing, and nothing here
 * switches it back. Both ways of closing, leave() and reject(), call list_.deactivate() first.
 */
#include "ui/nomenclatures/articles/bar_code_window.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/base/display/qt_text.h"

namespace ui {

namespace {

QColor qcolor(const nom::Rgb& c) { return QColor(c.r, c.g, c.b); }

}  // namespace

BarCodeWindow::BarCodeWindow(nom::BarCodeList& list, QWidget* parent)
    : QDialog(parent), list_(list) {
  setObjectName("frmgkcb");
  setWindowTitle(to_q(nom::kCodesListTitle));
  setToolTip(to_q(nom::kCodesListTip));
  auto* outer = new QVBoxLayout(this);
  grid_ = new QTableWidget(0, 1, this);
  grid_->setObjectName("grdCodbar");
  grid_->setHorizontalHeaderLabels({"BarCod"});
  grid_->horizontalHeader()->setStretchLastSection(true);
  grid_->verticalHeader()->setVisible(false);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->installEventFilter(this);
  outer->addWidget(grid_);
  auto* buttons = new QHBoxLayout;
  auto* save = new QPushButton("Salvare", this);
  save->setObjectName("cmdSalv");
  auto* plus = new QPushButton("+", this);
  plus->setObjectName("cmdConfig");
  plus->setToolTip("Adauga");
  // QDialog makes its push buttons auto-default, so an Enter that reached the dialog from the grid
  // could otherwise press one of them.
  for (QPushButton* b : {save, plus}) {
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  outer->addLayout(buttons);
  connect(save, &QPushButton::clicked, this, [this] {
    list_.dosalv();
    show_rows();
  });
  connect(plus, &QPushButton::clicked, this, [this] {
    config();
    add_row();
  });
  connect(grid_, &QTableWidget::itemChanged, this,
          [this](QTableWidgetItem* item) { cell_changed(item); });
  connect(grid_, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
    if (!filling_ && row >= 0) list_.set_current(row);
  });
  show_rows();
}

void BarCodeWindow::config() {
  edit_ = true;
  grid_->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                         QAbstractItemView::EditKeyPressed);
}

void BarCodeWindow::show_rows() {
  // Filling the grid emits itemChanged and can emit currentCellChanged. The flag makes both
  // handlers ignore these signals, so a half-built grid writes nothing back to the list.
  filling_ = true;
  const QColor normal = palette().color(QPalette::Text);
  const nom::Rgb n{normal.red(), normal.green(), normal.blue()};
  const auto& rows = list_.rows();
  grid_->setRowCount(static_cast<int>(rows.size()));
  for (size_t i = 0; i < rows.size(); ++i) {
    auto* item = new QTableWidgetItem(to_q(rows[i].codbar));
    item->setForeground(qcolor(list_.colour(rows[i], n)));
    if (rows[i].del) {
      QFont f = item->font();
      f.setStrikeOut(true);
      item->setFont(f);
    }
    grid_->setItem(static_cast<int>(i), 0, item);
  }
  if (!rows.empty()) grid_->setCurrentCell(list_.current(), 0);
  filling_ = false;
}

void BarCodeWindow::add_row() {
  config();
  list_.on_ins();
  show_rows();
  grid_->setFocus();
}

// A cell left with its old text stops at the comparison. The result of the check is dropped
// because show_rows() then displays whatever code the list holds for the row.
void BarCodeWindow::cell_changed(QTableWidgetItem* item) {
  if (filling_ || !item) return;
  const int row = item->row();
  if (row < 0 || row >= static_cast<int>(list_.rows().size())) return;
  const std::string typed = from_q(item->text());
  if (typed == list_.rows()[static_cast<size_t>(row)].codbar) return;
  (void)list_.t_valid(row, typed);
  list_.set_current(row);
  show_rows();
}

bool BarCodeWindow::eventFilter(QObject* watched, QEvent* e) {
  // While a cell is edited the keys go to its editor, not to the grid.
  if (watched == grid_ && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    const int row = grid_->currentRow();
    switch (k->key()) {
      case Qt::Key_Insert:
        add_row();
        return true;
      case Qt::Key_Delete:
        if (row >= 0) {
          list_.toggle_mark(row);
          list_.set_current(row);
          show_rows();
        }
        return true;
      case Qt::Key_Return:
      case Qt::Key_Enter:
        // Enter that ends the typing in a cell comes on from its editor: it only ends it.
        if (QWidget* f = QApplication::focusWidget(); f && f != grid_ && grid_->isAncestorOf(f))
          break;
        if (row >= 0) {
          // The row is taken before the callback runs, so the callback sees the new main code.
          // With no current row Enter only closes the window.
          list_.take(row);
          if (taken) taken();
        }
        leave();
        return true;
      case Qt::Key_Backspace:
        // Backspace shortens the search only outside edit mode. Once typed_ is empty, the key goes
        // on to the grid.
        if (!edit_ && !typed_.empty()) {
          typed_.pop_back();
          seek_typed();
          return true;
        }
        break;
      default:
        // Quick pick: what is typed moves the pointer to the nearest code.
        if (!edit_ && !k->text().isEmpty() && k->text().at(0).isPrint() &&
            !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
          typed_ += from_q(k->text());
          seek_typed();
          return true;
        }
        break;
    }
  }
  return QDialog::eventFilter(watched, e);
}

// Moves to the first listed code not below typed_. With AAA and BBB, "BB" skips AAA and stops at
// row 1; "Z" matches nothing and falls back to the last row, which may be a new one. An empty list
// leaves the pointer alone.
void BarCodeWindow::seek_typed() {
  const auto& rows = list_.rows();
  int at = -1;
  // The rows stand in code order, the new ones after them.
  for (size_t i = 0; i < rows.size() && at < 0; ++i)
    if (!rows[i].isnew && rows[i].codbar >= typed_) at = static_cast<int>(i);
  if (at < 0) at = static_cast<int>(rows.size()) - 1;
  if (at < 0) return;
  list_.set_current(at);
  grid_->setCurrentCell(at, 0);
}

void BarCodeWindow::leave() {
  list_.deactivate();
  QDialog::accept();
}

// QDialog brings both Esc and the closing of the window here, so the list is deactivated on those
// paths too.
void BarCodeWindow::reject() {
  list_.deactivate();
  QDialog::reject();
}

}  // namespace ui
