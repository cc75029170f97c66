/*
 * Shows a work area as a table through two stacked models: WorkAreaModel supplies the rows, and
 * GrdaModel lays captions, an italic header and check boxes over them. The view moves the work
 * area to its current row, so that the rules object acts on the record the user is on. Header
 * clicks and the special keys go to the rules first; refresh() then re-reads the rows and finds
 * the current one again by record number.
 */
#include "ui/result/result_grid.h"

#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QKeyEvent>

#include "runtime/value/ascii.h"
#include "ui/base/display/qt_text.h"
#include "ui/base/work_areas/work_area_model.h"

namespace ui {

// The captions, the italic header and the check boxes over the rows of the work area model.
class GrdaModel : public QIdentityProxyModel {
 public:
  // Keeps references and not copies, so the header font follows the rules' italic header as it
  // changes.
  GrdaModel(const std::vector<GrdaColumn>& columns, const Grda& rules, QObject* parent)
      : QIdentityProxyModel(parent), columns_(columns), rules_(rules) {}

  // An invalid index has column -1, which the range test turns into false before the vector is
  // read.
  bool check(int column) const {
    return column >= 0 && static_cast<size_t>(column) < columns_.size() &&
           columns_[static_cast<size_t>(column)].check_shown;
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (check(index.column())) {
      if (role == Qt::CheckStateRole) {
        // The box takes its state from the cell's text: ".T." is checked, ".F." is not.
        const QString t = QIdentityProxyModel::data(index, Qt::DisplayRole).toString();
        return t.contains('T', Qt::CaseInsensitive) ? Qt::Checked : Qt::Unchecked;
      }
      // Hides the text so that the box stands alone in the cell.
      if (role == Qt::DisplayRole || role == Qt::EditRole) return {};
      if (role == Qt::TextAlignmentRole) return QVariant(Qt::AlignCenter);
    }
    return QIdentityProxyModel::data(index, role);
  }

  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    if (check(index.column()) && role == Qt::CheckStateRole) {
      // Qt::Checked is 2, so a partly checked state (1) is stored as off.
      const bool on = value.toInt() == Qt::Checked;
      return QIdentityProxyModel::setData(index, on ? ".T." : ".F.", Qt::EditRole);
    }
    return QIdentityProxyModel::setData(index, value, role);
  }

  Qt::ItemFlags flags(const QModelIndex& index) const override {
    Qt::ItemFlags f = QIdentityProxyModel::flags(index);
    // Without the editable flag no text editor opens over the box; the click toggles it instead.
    if (check(index.column())) f = (f & ~Qt::ItemIsEditable) | Qt::ItemIsUserCheckable;
    return f;
  }

  QVariant headerData(int section, Qt::Orientation o, int role) const override {
    if (o == Qt::Horizontal && section >= 0 && static_cast<size_t>(section) < columns_.size()) {
      const std::string& caption = columns_[static_cast<size_t>(section)].caption;
      if (role == Qt::DisplayRole) return to_q(caption);
      if (role == Qt::TextAlignmentRole) return QVariant(Qt::AlignCenter);
      if (role == Qt::FontRole) {
        QFont f;
        // The empty test keeps a column with an empty caption from turning italic when the rules
        // name no header.
        f.setItalic(!rules_.italic_header().empty() && rules_.italic_header() == caption);
        return f;
      }
    }
    return QIdentityProxyModel::headerData(section, o, role);
  }

  // A full reset makes the view ask again for everything, the header font included.
  void changed() {
    beginResetModel();
    endResetModel();
  }

 private:
  const std::vector<GrdaColumn>& columns_;
  const Grda& rules_;
};

ResultGrid::ResultGrid(rt::WorkArea& area, QWidget* parent)
    : QTableView(parent), area_(area), rules_(area) {
  setObjectName("grda");
  columns_ = rules_.columns();
  model_ = child<WorkAreaModel>(area_, this);
  const bool has_hide = area_.field_index(rules_.hidefield).has_value();
  // Rows whose hide field is true are drawn in grey and the others in black; a work area without
  // that field gets no colour expression.
  const std::string grey =
      has_hide ? "iif(" + rules_.hidefield + ", rgb(100,100,100), rgb(0,0,0))" : std::string();
  for (const GrdaColumn& c : columns_)
    (void)model_->add_column({c.caption, rt::ascii_lower(c.field), 0, true, grey, {}, {}});
  proxy_ = child<GrdaModel>(columns_, rules_, this);
  proxy_->setSourceModel(model_);
  setModel(proxy_);
  QFont h = font();
  // The floor of 3 also covers a font sized in pixels, whose pointSize() is -1.
  h.setPointSize(std::max(3, font().pointSize() - 2));
  horizontalHeader()->setFont(h);
  horizontalHeader()->setSectionsClickable(true);
  const QFontMetrics hm(h);
  for (size_t i = 0; i < columns_.size(); ++i) {
    if (!columns_[i].check_box) continue;
    // A shown check box leaves no text to measure, so the width comes from the caption plus four
    // characters.
    setColumnWidth(static_cast<int>(i),
                   (static_cast<int>(columns_[i].caption.size()) + 4) * hm.averageCharWidth());
  }
  connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
          [this](int c) { header_clicked(c); });
  // Must follow setModel(), which gives the view a new selection model.
  connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& i) {
            if (i.isValid()) (void)model_->move_to(i.row());
          });
  model_->reload();
  // Done after the reload, when there are rows whose contents can be measured.
  for (size_t i = 0; i < columns_.size(); ++i) {
    if (!columns_[i].check_box) resizeColumnToContents(static_cast<int>(i));
  }
}

ResultGrid::~ResultGrid() = default;

QString ResultGrid::header_caption(int column) const {
  return proxy_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

bool ResultGrid::header_italic(int column) const {
  return proxy_->headerData(column, Qt::Horizontal, Qt::FontRole).value<QFont>().italic();
}

void ResultGrid::header_clicked(int column) {
  if (column < 0 || static_cast<size_t>(column) >= columns_.size()) return;
  (void)rules_.header_click(columns_[static_cast<size_t>(column)].caption);
  refresh();
}

void ResultGrid::refresh() {
  // The record number is noted before the reload, since row positions may change; 0 stands for no
  // record, and then no row is looked up.
  const int32_t here = area_.eof() ? 0 : area_.recno();
  model_->reload();
  proxy_->changed();
  const int row = here > 0 ? model_->locate(here) : -1;
  if (row >= 0) {
    const int col = std::max(0, currentIndex().column());
    // NoUpdate sets the current cell without changing the selection.
    selectionModel()->setCurrentIndex(proxy_->index(row, col), QItemSelectionModel::NoUpdate);
  }
}

void ResultGrid::keyPressEvent(QKeyEvent* e) {
  const QModelIndex at = currentIndex();
  // The rules and the deleted() test below work on the area's own record, so it is first brought
  // to the current row.
  if (at.isValid()) (void)model_->move_to(at.row());
  const size_t col = at.isValid() ? static_cast<size_t>(at.column()) : columns_.size();
  const std::string field = col < columns_.size() ? columns_[col].field : std::string();
  const bool ctrl = e->modifiers() & Qt::ControlModifier;
  const bool shift = e->modifiers() & Qt::ShiftModifier;
  if (ctrl && e->key() == Qt::Key_T) {
    (void)rules_.ctrl_t();
    refresh();
    return;
  }
  // Without a current cell `field` is empty, so no text column is found and the indent keys fall
  // through to the table view.
  bool text_column = false;
  for (const rt::FieldInfo& f : area_.afields())
    text_column = text_column || (f.type == 'C' && rt::ascii_iequal(f.name, field));
  // Elsewhere the keys type their characters as usual.
  if (shift && !ctrl && text_column && !area_.eof() && area_.deleted()) {
    // With Shift held, Qt may report the shifted character instead of the digit, so both key codes
    // are tested; the same goes for 4 and the dollar.
    if (e->key() == Qt::Key_6 || e->key() == Qt::Key_AsciiCircum) {
      (void)rules_.indent_deleted(field);
      refresh();
      return;
    }
    if (e->key() == Qt::Key_4 || e->key() == Qt::Key_Dollar) {
      (void)rules_.unindent_deleted(field);
      refresh();
      return;
    }
  }
  QTableView::keyPressEvent(e);
}

}  // namespace ui
