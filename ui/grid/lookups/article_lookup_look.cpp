/*
 * Paints and edits the cells of the article lookup. Painting goes through font_for and the back
 * colour map before the standard delegate draws the text. Creating, loading and storing an editor
 * each ask combo() first and otherwise hand over to base_, so the three must agree on whether a
 * cell has the combo box.
 */
#include "ui/grid/lookups/article_lookup_look.h"

#include <QComboBox>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include "ui/grid/grid_widget/grid_view.h"

namespace grid {

// base_ is read once, so it stays the delegate the grid had at construction; one set on the grid
// later is not picked up.
ArticleCellLook::ArticleCellLook(Grid& grid)
    : QStyledItemDelegate(&grid), grid_(grid), base_(grid.itemDelegate()) {}

QFont ArticleCellLook::font_for(const QModelIndex& index, const QFont& base) const {
  QFont f = base;
  // A column outside `follows`, or a size of 0 or less, keeps the base font, since setPointSize
  // needs a positive size.
  if (row_points && follows.count(index.column())) {
    const int points = row_points(index.row());
    if (points > 0) f.setPointSize(points);
  }
  return f;
}

void ArticleCellLook::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
  QStyleOptionViewItem o(option);
  o.font = font_for(index, option.font);
  if (auto b = backs.find(index.column()); b != backs.end()) {
    // Filled before the base paint so that the text, and the highlight of a selected cell, land on
    // top of the colour.
    painter->fillRect(o.rect, b->second);
  }
  QStyledItemDelegate::paint(painter, o, index);
}

bool ArticleCellLook::combo(const QModelIndex& index) const {
  return combo_on && index.column() == combo_column && combo_on();
}

QWidget* ArticleCellLook::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const {
  if (!combo(index)) return base_ ? base_->createEditor(parent, option, index) : nullptr;
  auto* box = new QComboBox(parent);
  box->setObjectName("cmb1");
  box->setFont(grid_.font());
  for (const std::string& item : combo_items) box->addItem(QString::fromStdString(item));
  return box;
}

void ArticleCellLook::setEditorData(QWidget* editor, const QModelIndex& index) const {
  if (auto* box = qobject_cast<QComboBox*>(editor); box && combo(index)) {
    const QString now = index.data(Qt::EditRole).toString().trimmed();
    int at = box->findText(now);
    // The value is trimmed, so a blank type is looked up again as " ". With items " ", "1", "2",
    // the value "1 " gives index 1, "" gives 0, and an unlisted "7" falls back to 0.
    if (at < 0) at = box->findText(now.isEmpty() ? " " : now);
    box->setCurrentIndex(std::max(at, 0));
    return;
  }
  if (base_) base_->setEditorData(editor, index);
}

void ArticleCellLook::setModelData(QWidget* editor, QAbstractItemModel* model,
                                   const QModelIndex& index) const {
  if (auto* box = qobject_cast<QComboBox*>(editor); box && combo(index)) {
    model->setData(index, box->currentText(), Qt::EditRole);
    return;
  }
  if (base_) base_->setModelData(editor, model, index);
}

void ArticleCellLook::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                           const QModelIndex& index) const {
  if (base_) {
    base_->updateEditorGeometry(editor, option, index);
  } else {
    editor->setGeometry(option.rect);
  }
}

bool ArticleCellLook::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                const QStyleOptionViewItem& option, const QModelIndex& index) {
  // Without a tooltip of its own the cell shows what the model offers; otherwise true stops
  // further handling of the event.
  if (cell_tooltip.empty()) return QStyledItemDelegate::helpEvent(event, view, option, index);
  QToolTip::showText(event->globalPos(), QString::fromStdString(cell_tooltip), view);
  return true;
}

}  // namespace grid
