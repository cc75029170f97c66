// grid::ArticleCellLook: how the article lookup draws its cells, as the delegate of its
// grid. Editing goes through the delegate the grid had before (which tells the grid what is
// typed), except on the type column while it shows its combo box:
// - font-following columns take, row by row, the size `row_points` gives (on a stock row that
//   is not the article's first, 2, so that only the stock columns stay readable);
// - a column may have its own back colour (the stock column, lighter than the grid);
// - every cell shows `cell_tooltip` when it is set;
// - the type column shows, while `combo_on` says so (the editing mode), a combo box of
//   `combo_items` in the grid's font as its editor; otherwise its plain text box.
#pragma once

#include <QColor>
#include <QStyledItemDelegate>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace grid {

class Grid;

class ArticleCellLook : public QStyledItemDelegate {
 public:
  explicit ArticleCellLook(Grid& grid);

  std::function<int(int row)> row_points;
  std::set<int> follows;        // columns whose font follows the row
  std::map<int, QColor> backs;  // columns with their own back colour
  int combo_column = -1;
  std::function<bool()> combo_on;
  std::string cell_tooltip;  // every cell's tooltip
  std::vector<std::string> combo_items;

  // The font a cell of the column is drawn in.
  QFont font_for(const QModelIndex& index, const QFont& base) const;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override;
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const override;
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override;

 private:
  bool combo(const QModelIndex& index) const;
  Grid& grid_;
  QAbstractItemDelegate* base_;  // the grid's own delegate
};

}  // namespace grid
