// The grid form's user font, window fitting, display-order checks and small column services.
#include <QFontMetrics>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>

#include "ui/grid/grid_form/frmg.h"
#include "ui/grid/grid_widget/column_lookup.h"
#include "ui/grid/layout/grid_fit.h"
#include "ui/grid/layout/grid_font.h"

namespace grid {

// Measures the form and its grid, then adjusts the window or reports how the displayed columns
// differ from their definitions. setheight and doshrink only gather measurements and resize;
// fit_height and fit_width compute the result. a_reorder compares the grid's order and widths with
// the rows of a, reached through each column's row number.
void Frmg::setuserfont(QWidget& object) {
  // The grid:: prefix is required: unqualified, the name would find this member and not the free
  // function.
  if (usfont) grid::setuserfont(object, *usfont);
}

void Frmg::setheight(bool forced) {
  HeightFit in;
  in.text_height = QFontMetrics(grid_->font()).height();
  in.title_height = tba_->height();
  in.current_height = height();
  // A widget without a screen is fitted as if on 1024 by 768.
  const QRect screen_rect = screen() ? screen()->availableGeometry() : QRect(0, 0, 1024, 768);
  in.screen_height = screen_rect.height();
  // Rows past the screen's height change nothing: no more are counted.
  const int screenful = in.screen_height / std::max(1, in.text_height) + 2;
  // With a screen 1080 high and text 18 high, the limit passed is 62 rows.
  in.rows = grsource.empty() ? 0 : rows_shown(session_, grsource, screenful);
  in.columns = model_ ? model_->columns() : 0;
  in.hscroll = grid_->horizontalScrollBar()->isVisible();
  in.total_band_height = total_band_height;
  // Measured from the top of the available area, so a bar along the screen's top edge does not
  // count.
  in.top = mapToGlobal(QPoint(0, 0)).y() - screen_rect.top();
  in.forced = forced;
  const int h = std::max(1, fit_height(in));
  // An invisible window is shown, resized and hidden again.
  const bool hidden = !isVisible();
  if (hidden) show();
  resize(width(), h);
  if (hidden) hide();
}

void Frmg::doshrink() {
  // Must come before the sum below, which reads the resulting widths.
  if (doshrink_autofit && model_) grid_->resizeColumnsToContents();
  WidthFit in;
  for (int i = 0; model_ && i < model_->columns(); ++i) in.columns_width += grid_->columnWidth(i);
  in.delete_mark = grid_->verticalHeader()->isVisible();
  const QFontMetrics fm(tba_->font());
  in.title_chars = static_cast<int>(tba_->text().size());
  in.average_char_width = fm.averageCharWidth();
  in.right_bar_width = button("cmdclose") ? button("cmdclose")->parentWidget()->width() : 0;
  in.screen_width = screen() ? screen()->availableGeometry().width() : 1024;
  resize(std::max(1, fit_width(in)), height());
  // width() is already the fitted width here, so a window shrunk to 200 or less loses the icon.
  set_icon("findicon", button("CmdSearch")->isEnabled() && width() > 200);
  tba_adjust();
}

// "ordercheck" counts columns away from their original place: moving the last of three to the
// front gives 3. "widthcheck" counts widths that differ from a. Any other mode fills b with the
// rows of a in display order and returns 0.
int Frmg::a_reorder(std::string_view mode) {
  if (!model_ || model_->columns() == 0) return 0;
  QHeaderView* h = grid_->horizontalHeader();
  const int n = model_->columns();
  if (mode == "ordercheck") {
    int moved = 0;
    for (int i = 0; i < n; ++i) moved += h->visualIndex(i) != i;
    return moved;
  }
  if (mode == "widthcheck") {
    int changed = 0;
    for (int i = 0; i < n; ++i) {
      // A negative row becomes a huge unsigned number and fails the bounds test, so one comparison
      // covers both ends.
      const size_t r = static_cast<size_t>(cols_[i].row);
      changed += r < a.size() && grid_->columnWidth(i) != a[r].width;
    }
    return changed;
  }
  // Drops the previous contents; a column without a row in a leaves a blank entry at its position.
  b.assign(static_cast<size_t>(n), ColumnRow{});
  for (int i = 0; i < n; ++i) {
    const size_t r = static_cast<size_t>(cols_[i].row);
    if (r < a.size()) b[static_cast<size_t>(h->visualIndex(i))] = a[r];
  }
  return 0;
}

// column counts from 1. The focus moves even when the column is out of range or there is no
// current cell.
void Frmg::actkolumn(int column, bool nosetfocus) {
  if (!nosetfocus) grid_->setFocus();
  const QModelIndex cur = grid_->currentIndex();
  if (!model_ || !cur.isValid() || column < 1 || column > model_->columns()) return;
  grid_->show_cell(cur.row(), column - 1);
}

// Without a key table every key gives an empty text.
std::string Frmg::key(int keycode, bool) const {
  return ainkeys ? key_char(*ainkeys, keycode) : std::string();
}

}  // namespace grid
