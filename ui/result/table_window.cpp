/*
 * Shows a work area in a read-only grid and searches the text it displays. The constructor adds a
 * column for each field, goes to the area's current record and takes back a kept layout, which
 * done() stores. Key presses arrive through the grid's event filter or the window's own handler;
 * both ask key(), which starts find() directly or by way of the dialog.
 */
#include "ui/result/table_window.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <map>

#include "runtime/value/ascii.h"
#include "ui/base/display/qt_text.h"
#include "ui/base/work_areas/work_area_model.h"
#include "ui/result/table_find.h"

namespace ui {

namespace {

// The layouts the table windows left, by window name, for as long as the program runs.
struct Layout {
  QSize size;
  int columns = 0;
  QByteArray header;
};

// Built at the first call and shared by all table windows without a lock, so it belongs to the GUI
// thread alone.
std::map<QString, Layout>& layouts() {
  static std::map<QString, Layout> kept;
  return kept;
}

}  // namespace

TableWindow::TableWindow(rt::WorkArea& area, lib::Messages* messages, QWidget* parent)
    : QDialog(parent), area_(area), messages_(messages) {
  setObjectName(to_q("tabel_" + rt::ascii_lower(area_.alias())));
  setWindowTitle(to_q(rt::ascii_upper(area_.alias())));
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  model_ = new WorkAreaModel(area_, this);
  for (const rt::FieldInfo& f : area_.afields())
    (void)model_->add_column({rt::ascii_upper(f.name), f.name, 0, false, {}, {}, {}});
  grid_ = new QTableView(this);
  grid_->setObjectName("tabel");
  grid_->setModel(model_);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  // The focused grid gets key presses first; the filter takes Ctrl+F and Ctrl+G before the view
  // can handle them.
  grid_->installEventFilter(this);
  layout->addWidget(grid_);
  model_->reload();
  // The rows are loaded by now, which locating a record needs. At end of file there is no record,
  // and no current cell is set here.
  const int row = area_.eof() ? -1 : model_->locate(area_.recno());
  if (row >= 0) grid_->setCurrentIndex(model_->index(row, 0));
  resize(720, 480);
  // The layout it was left in under the same name; column widths only while the alias still
  // has the same number of fields.
  if (auto it = layouts().find(objectName()); it != layouts().end()) {
    resize(it->second.size);
    if (it->second.columns == model_->columnCount())
      (void)grid_->horizontalHeader()->restoreState(it->second.header);
  }
}

void TableWindow::done(int r) {
  // accept() and reject() both end here, so either way of closing replaces the entry kept under
  // this name.
  layouts()[objectName()] = {size(), model_->columnCount(), grid_->horizontalHeader()->saveState()};
  QDialog::done(r);
}

bool TableWindow::find(const QString& text, bool again) {
  // Kept before the search, so Ctrl+G repeats even a text that was not found.
  last_ = text;
  auto found = table_find(*model_, text, grid_->currentIndex(), again);
  if (!found) {
    if (messages_ != nullptr) messages_->ww(1, kNotFound);
    return false;
  }
  grid_->setCurrentIndex(*found);
  (void)model_->move_to(found->row());
  return true;
}

void TableWindow::open_find() {
  QDialog d(this);
  d.setObjectName("find");
  d.setWindowTitle("Cautare");
  auto* l = new QHBoxLayout(&d);
  auto* text = new QLineEdit(last_, &d);
  text->setObjectName("find_text");
  l->addWidget(text);
  connect(text, &QLineEdit::returnPressed, &d, &QDialog::accept);
  // The search runs after the dialog has closed; its text box is still alive because the dialog
  // lives until this function returns.
  if (d.exec() == QDialog::Accepted) (void)find(text->text(), false);
}

bool TableWindow::key(QKeyEvent& e) {
  // Other flags, such as the keypad's, are masked out, while Ctrl+Shift+F does not count as
  // Ctrl+F.
  const auto mods = e.modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
  if (mods == Qt::ControlModifier && e.key() == Qt::Key_F) {
    open_find();
    return true;
  }
  if (mods == Qt::ControlModifier && e.key() == Qt::Key_G) {
    (void)find(last_, true);
    return true;
  }
  return false;
}

void TableWindow::keyPressEvent(QKeyEvent* e) {
  if (!key(*e)) QDialog::keyPressEvent(e);
}

bool TableWindow::eventFilter(QObject* watched, QEvent* e) {
  if (watched == grid_ && e->type() == QEvent::KeyPress && key(*static_cast<QKeyEvent*>(e)))
    return true;
  return QDialog::eventFilter(watched, e);
}

}  // namespace ui
