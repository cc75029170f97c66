/*
 * A grid window whose columns get their colours, header tips and cell editors from lists of column
 * captions. aac() sorts a column by those lists and makes hidden pattern widgets, a spinner or a
 * currency combo, which the window owns. readwh() runs the base class's read and then sets tips,
 * buffering, count and decoration; decorate() gives the columns concerned a delegate that points
 * to the patterns and makes the real editors after them. Changes to the lists therefore show after
 * the next readwh().
 */
#include "ui/result/fgw1.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QStyledItemDelegate>
#include <QToolTip>

#include "runtime/value/ascii.h"
#include "ui/base/display/qt_text.h"
#include "ui/base/forms/data_context.h"
#include "ui/grid/grid_widget/spinner_cells.h"
#include "ui/grid/query/grid_filter.h"

namespace ui {

namespace {

// Red is the lowest byte, then green, then blue: red 255, green 128, blue 0 gives 255 + 128 * 256
// = 33023, and from_number(33023) gives the same three parts back.
int64_t rgb_number(const QColor& c) { return c.red() + c.green() * 256 + c.blue() * 65536; }
QColor from_number(int64_t n) {
  return QColor(static_cast<int>(n & 0xFF), static_cast<int>((n >> 8) & 0xFF),
                static_cast<int>((n >> 16) & 0xFF));
}

// A decorated column's cells: the back colour its lists give (none: the grid's) and, for a
// spinner column, a spinner with the column's steps and font as the cell editor (for a
// currency column, a currency combo like the column's); the other editors stay those of the
// grid's own delegate.
class DecoratedCells : public grid::SpinnerCells {
 public:
  // The lists and the caption are copies, but the spinner and the combo are pointers to patterns
  // owned by the window. The grid's own delegate is passed on for the cells that need no special
  // editor.
  DecoratedCells(grid::Grid& grid, PickLists lists, std::string caption, int column,
                 const Spn* spinner, const grid::CmbValuta* currency = nullptr)
      : grid::SpinnerCells(grid, grid.itemDelegate()),
        grid_(grid),
        lists_(std::move(lists)),
        caption_(std::move(caption)),
        currency_(currency) {
    set_spinner(column, spinner);
  }

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    if (currency_ != nullptr) return currency_editor(parent);
    return grid::SpinnerCells::createEditor(parent, option, index);
  }
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    const auto* m = dynamic_cast<const grid::GridModel*>(index.model());
    if (auto* cmb = dynamic_cast<grid::CmbValuta*>(editor); cmb != nullptr && m != nullptr) {
      // Text loses its outer spaces before it goes to the combo, so a cell holding "EUR " is
      // matched as "EUR".
      const rt::Value v = m->value(index.row(), index.column());
      cmb->set_value(v.is_text() ? rt::Value::character(trimmed_text(v.text())) : v);
      return;
    }
    grid::SpinnerCells::setEditorData(editor, index);
  }
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override {
    // The value is confirmed and stored in the model before the host's valid runs, so that routine
    // finds the new value in place. A value that is not text is stored as empty text.
    auto* m = dynamic_cast<grid::GridModel*>(model);
    if (auto* cmb = dynamic_cast<grid::CmbValuta*>(editor); cmb != nullptr && m != nullptr) {
      // The combo's exit rule (a listed code or none), then, once per edit, its valid in the
      // host module: the cell's commit, not the combo's focus moves, ends the edit.
      cmb->set_value(confirm_combo(cmb->items(), cmb->value(), cmb->displayed(), false).value);
      const rt::Value& v = cmb->value();
      (void)m->set_value(index.row(), index.column(), v.is_text() ? v : rt::Value::character(""));
      // currency_editor() makes a new combo for each edit, so the mark starts unset. A second
      // commit of the same combo stores its value again but does not call the host again.
      if (!cmb->property("valid_run").toBool()) {
        cmb->setProperty("valid_run", true);
        Frm* f = form_of(&grid_);
        if (f != nullptr && f->env().host_call)
          f->env().host_call(currency_->hostproc, currency_->proc_valid, cmb);
      }
      return;
    }
    grid::SpinnerCells::setModelData(editor, model, index);
  }
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const override {
    if (dynamic_cast<grid::CmbValuta*>(editor) != nullptr) {
      editor->setGeometry(option.rect);
      return;
    }
    grid::SpinnerCells::updateEditorGeometry(editor, option, index);
  }

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    const auto* m = dynamic_cast<const grid::GridModel*>(index.model());
    if (m == nullptr) return;
    const int64_t base = rgb_number(option->palette.color(QPalette::Base));
    // Without a colour from the lists the brush stays as the style option had it.
    if (auto c = fgw1_backcolor(lists_, caption_, base, m->value(index.row(), index.column())))
      option->backgroundBrush = from_number(*c);
  }

 private:
  // Text of spaces alone becomes empty: find_last_not_of gives npos, npos + 1 wraps to 0, and the
  // first erase removes everything. The min then keeps the second erase within the empty string.
  static std::string trimmed_text(std::string s) {
    s.erase(s.find_last_not_of(' ') + 1);
    s.erase(0, std::min(s.size(), s.find_first_not_of(' ')));
    return s;
  }
  QWidget* currency_editor(QWidget* parent) const {
    auto* cmb = new grid::CmbValuta(parent);
    cmb->setObjectName("cmb1");
    cmb->hostproc = currency_->hostproc;
    cmb->proc_valid.clear();  // run by the commit (setModelData)
    // Takes the rows the pattern has already loaded, so starting an edit needs no load from the
    // session.
    cmb->set_rows(currency_->rows());
    cmb->setFont(currency_->font());
    return cmb;
  }

  grid::Grid& grid_;
  PickLists lists_;
  std::string caption_;
  const grid::CmbValuta* currency_;
};

}  // namespace

Fgw1::Fgw1(FormEnv env, rt::Session& session, const grid::HostRegistry& hosts, std::string name,
           QWidget* parent)
    : grid::Frmgw1(env, session, hosts, std::move(name), parent) {
  userfont = true;
  lbl1().setText("-");
  // Tooltip events of the header arrive at its viewport, so the filter is set there.
  grd1().horizontalHeader()->viewport()->installEventFilter(this);
}

Fgw1::~Fgw1() = default;

PickLists Fgw1::lists() const {
  return {valid_list, hlght_list, spn_list, martor_list, hclick_list};
}

Spn* Fgw1::spinner(int column) const {
  auto it = spinners_.find(column);
  return it == spinners_.end() ? nullptr : it->second.get();
}

// The sign is tested before the cast, since -1, which Qt gives for a position outside the header's
// sections, would turn into a huge index.
std::string Fgw1::header_tip(int column) const {
  return column >= 0 && static_cast<size_t>(column) < tips_.size()
             ? tips_[static_cast<size_t>(column)]
             : std::string();
}

rt::Decimal Fgw1::spinner_start(std::string_view) const { return rt::Decimal::from_units(1, 2); }

// The column must already be in columns(), which is indexed here without a check. The list tests
// are independent, so one caption can be in several lists.
void Fgw1::aac(int column, std::string_view caption) {
  if (column == 0) {  // the columns are being built (again)
    hlght_.clear();
    valid_.clear();
    martor_.clear();
    spinners_.clear();
    currency_.clear();
  }
  const std::string c(caption);
  if (grid::isin(c, martor_list)) martor_.push_back(column);
  if (grid::isin(c, hlght_list)) hlght_.push_back(column);
  if (grid::isin(c, valid_list)) valid_.push_back(column);
  if (grid::isin(c, spn_list)) {
    const std::string alias = columns()[static_cast<size_t>(column)].alias;
    // A column without an alias of its own belongs to the grid's source table.
    const rt::WorkArea* area = session().area(alias.empty() ? grsource : alias);
    SpinnerSteps s = fgw1_spinner_steps(area, alias, fieldname(column));
    // The limits come from the field, but the step is replaced by what spinner_start() gives for
    // the caption.
    s.step = spinner_start(c);
    auto spn = std::make_unique<Spn>(&grd1(), false, 3, s.step, s.maximum, s.minimum);
    spn->setObjectName("spn1");
    spn->hide();  // the pattern of the spinners the column's cells edit with
    spinners_[column] = std::move(spn);
  }
  if (currency_column(c)) add_currency(column);
}

// Compares the start of the caption without regard to case: "VALUTA doc" counts, "Cod valuta" does
// not.
bool Fgw1::currency_column(std::string_view caption) const {
  return rt::ascii_lower(caption).starts_with("valuta");
}

void Fgw1::add_currency(int column) {
  auto cmb = std::make_unique<grid::CmbValuta>(&grd1());
  cmb->setObjectName("cmb1");
  cmb->hide();  // the pattern of the combos the column's cells edit with
  if (const auto* vars = dynamic_cast<const Variables*>(context())) {
    const rt::Value host = vars->get("fetrqry");
    if (host.is_text()) cmb->hostproc = host.text();
  }
  // The valid is the column's field routine ("valutav"): the cell combo has no control source.
  cmb->proc_valid = rt::ascii_lower(fieldname(column)) + "v";
  // A failed load is told, but the combo is kept, so the column still gets a currency editor.
  if (rt::Status s = cmb->load(session()); !s && messages()) messages()->ww(-1, s.error().message);
  currency_[column] = std::move(cmb);
}

grid::CmbValuta* Fgw1::currency_combo(int column) const {
  auto it = currency_.find(column);
  return it == currency_.end() ? nullptr : it->second.get();
}

void Fgw1::set_header_tip(int column, std::string tip) {
  if (column < 0) return;
  // Columns skipped over get empty tips: setting column 3 on an empty list makes four entries, the
  // first three blank.
  if (static_cast<size_t>(column) >= tips_.size()) tips_.resize(static_cast<size_t>(column) + 1);
  tips_[static_cast<size_t>(column)] = std::move(tip);
}

void Fgw1::h_tooltips() {
  const PickLists l = lists();
  // Starts afresh, so tips given through set_header_tip() are lost at each readwh() and have to be
  // set again after it.
  tips_.clear();
  for (const grid::ColumnInfo& c : columns()) tips_.push_back(fgw1_header_tooltip(l, c.caption));
}

void Fgw1::c_tot() {
  const std::string alias = model() != nullptr ? model()->alias() : grsource;
  set_recc(ar(alias));
}

void Fgw1::readwh() {
  // The base class goes first because the steps below work on the columns and the model of the
  // current read.
  grid::Frmgw1::readwh();
  h_tooltips();
  set_buffering(1);
  c_tot();
  decorate();
  if (!cfocus.empty()) {
    // The first column whose caption equals cfocus, whatever its case, gets the cursor in row 0;
    // with no rows the focus stays where it was.
    for (size_t i = 0; i < columns().size(); ++i) {
      if (rt::ascii_lower(columns()[i].caption) == rt::ascii_lower(cfocus) && model() &&
          model()->rowCount() > 0) {
        grd1().setFocus();
        grd1().setCurrentIndex(model()->index(0, static_cast<int>(i)));
        break;
      }
    }
  }
}

void Fgw1::decorate() {
  grid::GridModel* m = model();
  if (m == nullptr) return;
  const PickLists l = lists();
  const int64_t base = rgb_number(grd1().palette().color(QPalette::Base));
  // Painting is held back so the grid is not redrawn for each column, and has to be switched on
  // again below.
  grd1().setUpdatesEnabled(false);
  for (size_t i = 0; i < columns().size() && static_cast<int>(i) < m->columns(); ++i) {
    const int col = static_cast<int>(i);
    const grid::ColumnInfo& c = columns()[i];
    const PickColours colours = fgw1_colours(l, c.caption, c.alias, fieldname(col), base);
    m->set_forecolor(col, colours.forecolor);
    const Spn* spn = spinner(col);
    const grid::CmbValuta* currency = currency_combo(col);
    // Columns with no back colour, spinner or combo are passed over here and keep the delegate
    // they have.
    if (!colours.backcolor.empty() || spn != nullptr || currency != nullptr)
      grd1().setItemDelegateForColumn(col,
                                      new DecoratedCells(grd1(), l, c.caption, col, spn, currency));
  }
  grd1().setUpdatesEnabled(true);
  QFont f = grd1().font();
  // One point smaller than the grid, so 9 becomes 8; the lower limit of 1 is there because
  // setPointSize() needs a size above zero.
  f.setPointSize(std::max(1, f.pointSize() - 1));
  for (auto& [col, spn] : spinners_) spn->setFont(f);
}

bool Fgw1::eventFilter(QObject* watched, QEvent* e) {
  if (watched == grd1().horizontalHeader()->viewport() && e->type() == QEvent::ToolTip) {
    auto* he = static_cast<QHelpEvent*>(e);
    // Over an empty part of the header the column is -1, its tip is empty, and the event goes on
    // to the base class.
    const int column = grd1().horizontalHeader()->logicalIndexAt(he->pos());
    const std::string tip = header_tip(column);
    if (!tip.empty()) {
      QToolTip::showText(he->globalPos(), to_q(tip), grd1().horizontalHeader());
      return true;
    }
  }
  return grid::Frmgw1::eventFilter(watched, e);
}

// Moves the record pointer of the named area to the grid's current row and returns that area. Null
// means there is no such area, no model, no current row, or the move failed, so a caller must test
// it before reading fields. The record number comes from the grid's model, so the alias has to
// share its numbering.
rt::WorkArea* Fgw1::on_current_row(const std::string& alias) {
  rt::WorkArea* w = session().area(alias);
  grid::GridModel* m = model();
  if (w == nullptr || m == nullptr) return nullptr;
  const QModelIndex cur = grd1().currentIndex();
  const int32_t recno = cur.isValid() ? m->recno_of(cur.row()) : 0;
  if (recno <= 0 || !w->go(recno).is_ok()) return nullptr;
  return w;
}

}  // namespace ui
