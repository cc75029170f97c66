/*
 * Shows a modal list of a column's distinct values, each with an operator, and lets the user
 * filter by a row, search for it or cancel. quick_filter_setup first derives names, widths and
 * title from the column; the constructor builds the widgets, and load runs the query and picks the
 * row that fits the host's value. `values_` holds the typed values in the order of the table's
 * rows, while the cells hold just their text. Cell edits reach `values_` through itemChanged,
 * which `filling_` silences while the code itself writes cells. Buttons, keys and mouse clicks all
 * end in answer_with.
 */
#include "ui/grid/grid_form/quick_filter_window.h"

#include <fmt/format.h>

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>

#include "runtime/session/session.h"
#include "runtime/value/ascii.h"
#include "runtime/value/blanks.h"
#include "runtime/value/date.h"
#include "runtime/value/settings.h"
#include "ui/base/display/qt_text.h"
#include "ui/grid/query/grid_filter.h"
#include "ui/grid/query/grid_query_runner.h"

namespace grid {

namespace {

constexpr const char* kTip =
    "-ENTER sau DUBLU CLICK:   <Filtru>\n-CTRL+ENTER sau CLICK DREAPTA: <Cauta>";

std::string blanks_to_underscores(std::string s) {
  std::replace(s.begin(), s.end(), ' ', '_');
  return s;
}

std::string first_line(std::string_view s) {
  const size_t nl = s.find_first_of("\r\n");
  return std::string(nl == std::string_view::npos ? s : s.substr(0, nl));
}

// A name the statement can give the value column: letters, digits and "_" of the caption.
std::string column_name(std::string_view caption) {
  // Other characters are dropped, and a name that is empty or starts with a digit gets a prefix:
  // "1_an" becomes "v_1_an" and "%" becomes "v_".
  std::string out;
  for (const char c : caption) {
    const char l = rt::ascii_lower(c);
    if ((l >= 'a' && l <= 'z') || (l >= '0' && l <= '9') || l == '_') out += l;
  }
  if (out.empty() || (out[0] >= '0' && out[0] <= '9')) out = "v_" + out;
  return out;
}

// Unlike column_name this changes nothing: one character outside the set, or an empty text,
// refuses the whole name. load relies on it because it puts both names into the statement as text.
bool is_field_name(std::string_view s) {
  if (s.empty()) return false;
  for (const char c : s) {
    const char l = rt::ascii_lower(c);
    if (!((l >= 'a' && l <= 'z') || (l >= '0' && l <= '9') || l == '_')) return false;
  }
  return true;
}


// The operator cell: a combo box of the operator list.
class OperatorDelegate : public QStyledItemDelegate {
 public:
  OperatorDelegate(std::vector<std::string> ops, QObject* parent)
      : QStyledItemDelegate(parent), ops_(std::move(ops)) {}
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                        const QModelIndex&) const override {
    auto* box = ui::child<QComboBox>(parent);
    for (const std::string& op : ops_) box->addItem(QString::fromStdString(op));
    return box;
  }
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    auto* box = static_cast<QComboBox*>(editor);
    // The cell may hold "= " with its blank. A combo box that is not editable selects an entry by
    // its exact text and keeps its selection when none matches, hence the trim.
    box->setCurrentText(index.data().toString().trimmed());
  }
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override {
    model->setData(index, static_cast<QComboBox*>(editor)->currentText());
  }

 private:
  std::vector<std::string> ops_;
};

// The value cell: its editor reports to the window, which handles its right clicks.
class ValueDelegate : public QStyledItemDelegate {
 public:
  ValueDelegate(QObject* window, QObject* parent) : QStyledItemDelegate(parent), window_(window) {}
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    QWidget* w = QStyledItemDelegate::createEditor(parent, option, index);
    // The base class may return no editor. The window's eventFilter receives the editor's events
    // first, before the editor opens its own menu.
    if (w != nullptr) w->installEventFilter(window_);
    return w;
  }

 private:
  QObject* window_;
};

QColor darker15(QColor c) {
  // Channels stop at 0, so 240 becomes 225 and 10 becomes 0.
  return QColor(std::max(0, c.red() - 15), std::max(0, c.green() - 15), std::max(0, c.blue() - 15));
}

}  // namespace

QuickFilterSetup quick_filter_setup(std::string_view control_source, std::string_view caption,
                                    std::string_view htag, bool filtered, int host_width,
                                    bool text_column, rt::CodePage page) {
  QuickFilterSetup s;
  // The last dot divides: "fismat.artnr" gives alias "fismat" and field "artnr". Without a dot the
  // alias stays empty, and load later refuses the column.
  const size_t dot = control_source.rfind('.');
  s.qfield =
      std::string(dot == std::string_view::npos ? control_source : control_source.substr(dot + 1));
  s.qalias =
      dot == std::string_view::npos ? std::string() : std::string(control_source.substr(0, dot));
  // A host 60 wide gives a window of 200 and a value column of 60; a host 300 wide gives 348 and
  // 150.
  s.qwidth = std::max(200, host_width + 48);
  s.value_width = std::max(50, std::min(150, host_width));
  s.text_column = text_column;
  const std::string shown = first_line(caption);
  if (filtered && !htag.empty()) {
    std::string tag(htag);
    const char first = shown.empty() ? '\0' : shown[0];
    // The first character counts as a capital if upper leaves it alone and lower changes it;
    // digits and an empty caption fail the second test. With the caption "Denumire" the tag "cod"
    // is shown as "COD".
    if (rt::cp::upper(std::string(1, first), page) == std::string(1, first) &&
        rt::cp::lower(std::string(1, first), page) != std::string(1, first)) {
      tag = rt::cp::upper(tag, page);
    }
    s.qcapti = blanks_to_underscores(tag);
  } else {
    std::string c = shown;
    // The search starts over from the front after each removal, so a pair formed by a removal goes
    // too: "A<<>>B" becomes "A<>B" and then "AB".
    for (size_t at = c.find("<>"); at != std::string::npos; at = c.find("<>")) c.erase(at, 2);
    s.qcapti = blanks_to_underscores(c);
  }
  return s;
}

QuickFilterWindow::QuickFilterWindow(QuickFilterSetup setup, QWidget* parent)
    : QDialog(parent), setup_(std::move(setup)), ops_(filter_operators_for(setup_.text_column)) {
  setObjectName(kName);
  setModal(true);
  auto* lay = ui::child<QVBoxLayout>(this);
  lay->setContentsMargins(2, 2, 2, 2);
  title_ = ui::child<QLineEdit>(this);
  title_->setReadOnly(true);
  title_->setEnabled(false);
  title_->setText(ui::to_q(setup_.qcapti));
  lay->addWidget(title_);
  grid_ = ui::child<QTableWidget>(0, 2, this);
  grid_->verticalHeader()->setVisible(false);
  grid_->horizontalHeader()->setFixedHeight(5);
  grid_->setHorizontalHeaderLabels({"op", ui::to_q(setup_.qcapti)});
  grid_->setItemDelegateForColumn(0, ui::child<OperatorDelegate>(ops_, grid_));
  grid_->setItemDelegateForColumn(1, ui::child<ValueDelegate>(this, grid_));
  grid_->setColumnWidth(0, 40);
  grid_->setColumnWidth(1, setup_.value_width);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed |
                         QAbstractItemView::AnyKeyPressed);
  grid_->installEventFilter(this);
  // Mouse events go to the viewport and key events to the table itself, so eventFilter has to
  // watch both.
  grid_->viewport()->installEventFilter(this);
  lay->addWidget(grid_);
  auto* band = ui::child<QHBoxLayout>();
  filter_button_ = ui::child<QPushButton>(ui::caption("\\<Filtru"), this);
  search_button_ = ui::child<QPushButton>(ui::caption("Ca\\<uta"), this);
  // In a dialog, push buttons are auto-default and could take Enter for themselves; switching this
  // off leaves Enter to keyPressEvent.
  filter_button_->setAutoDefault(false);
  search_button_->setAutoDefault(false);
  band->addWidget(filter_button_);
  band->addWidget(search_button_);
  lay->addLayout(band);
  connect(filter_button_, &QPushButton::clicked, this, [this] { answer_with(Answer::Filter); });
  connect(search_button_, &QPushButton::clicked, this, [this] { answer_with(Answer::Search); });
  connect(grid_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    // Cells written by load and show_row are no edits; without this check their text would be
    // parsed back into `values_`.
    if (filling_) return;
    const int row = item->row();
    if (row < 0 || row >= rows()) return;
    if (item->column() == 0) {
      opv(row);
    } else {
      values_[static_cast<size_t>(row)] = parse_value(row, item->text());
    }
  });
  QPalette p = palette();
  p.setColor(QPalette::Window, darker15(p.color(QPalette::Window)));
  setPalette(p);
  QPalette gp = grid_->palette();
  gp.setColor(QPalette::Base, darker15(gp.color(QPalette::Base)));
  grid_->setPalette(gp);
  grid_->setToolTip(QString::fromUtf8(kTip));
  resize(setup_.qwidth, 260);
}

std::vector<std::string> QuickFilterWindow::operators() const { return ops_; }

rt::Status QuickFilterWindow::load(rt::Session& session, StatementRunner& runner,
                                   const rt::Value& host_value, lib::Messages* messages) {
  // Both names are checked before the statement is built, as they cannot be bound like values.
  if (!is_field_name(setup_.qfield) || !is_field_name(setup_.qalias)) {
    return rt::Error(rt::err::kFieldNotFound, fmt::format("Coloana nu poate fi filtrata: {}.{}",
                                                          setup_.qalias, setup_.qfield));
  }
  const std::string name = column_name(setup_.qcapti);
  // The constant operator comes first, so the value is the second column, read below with the
  // zero-based index 1.
  const std::string st = fmt::format("select distinct '= ' as op, {}.{} as {} from {}",
                                     setup_.qalias, setup_.qfield, name, setup_.qalias);
  if (auto ran = runner.run(st, kCursor, {}); !ran) return ran;
  settings_ = session.settings();
  rt::WorkArea* c = session.area(kCursor);
  if (c == nullptr) return rt::Error(rt::err::kAliasNotFound, kCursor);
  values_.clear();
  std::vector<std::string> ops;
  for (uint32_t r = 1; r <= c->reccount(); ++r) {
    if (!c->go(r)) continue;
    auto v = c->value(size_t{1});  // the cursor's names are cut to its name width
    // An unreadable value becomes an empty text instead of being skipped, which keeps `values_`
    // and `ops` equally long.
    values_.push_back(v ? *v : rt::Value::character(""));
    ops.emplace_back("= ");
  }
  filling_ = true;
  grid_->setRowCount(rows());
  for (int r = 0; r < rows(); ++r) {
    grid_->setItem(r, 0, ui::child<QTableWidgetItem>(QString::fromStdString(ops[size_t(r)])));
    grid_->setItem(r, 1, ui::child<QTableWidgetItem>());
    show_row(r);
  }
  filling_ = false;
  // The host's value, texts as far as it reaches.
  if (messages) messages->ww(1, "Asteptati..");
  int found = -1;
  if (!host_value.is_null()) {
    for (int r = 0; r < rows() && found < 0; ++r) {
      const rt::Value& v = values_[size_t(r)];
      if (v.is_null()) continue;
      if (host_value.is_text() && v.is_text()) {
        // The row's value has to begin with the host's text, and the first such row in cursor
        // order wins: for "art1" among "art0", "art10" and "art1" that is "art10".
        if (v.text().compare(0, host_value.text().size(), host_value.text()) == 0) found = r;
      } else if (host_value.type() == v.type() || (host_value.is_number() && v.is_number())) {
        // Two numbers match by amount even if their value types differ; other values must have the
        // same type and be identical.
        if (v.identical(host_value) ||
            (v.is_number() && host_value.is_number() && v.number() == host_value.number()))
          found = r;
      }
    }
  }
  if (found >= 0) {
    set_current_row(found);
    if (setup_.text_column) {
      filling_ = true;
      // A text column starts with "%%" on the row found. `filling_` is set around it, so the
      // change does not pass through opv.
      grid_->item(found, 0)->setText("%%");
      filling_ = false;
    }
  } else if (rows() > 0) {
    set_current_row(0);
  }
  if (messages) messages->ww(0);
  // The focus on from the operator cell, as two Tab presses would move it.
  if (rows() > 0) grid_->setCurrentCell(current_row(), 1);
  return {};
}

int QuickFilterWindow::current_row() const { return grid_->currentRow(); }

void QuickFilterWindow::set_current_row(int row) { grid_->setCurrentCell(row, 0); }

std::string QuickFilterWindow::op(int row) const {
  const QTableWidgetItem* it = grid_->item(row, 0);
  return it == nullptr ? std::string() : it->text().trimmed().toStdString();
}

rt::Value QuickFilterWindow::value(int row) const {
  // A row outside the list, such as the -1 of current_row when no cell is current, yields a null
  // character value.
  if (row < 0 || row >= rows()) return rt::Value::null(rt::Type::Character);
  return values_[size_t(row)];
}

void QuickFilterWindow::set_op(int row, const std::string& op) {
  // Setting the text raises itemChanged, so an operator set from code goes through opv like one
  // picked by the user.
  if (QTableWidgetItem* it = grid_->item(row, 0)) it->setText(QString::fromStdString(op));
}

void QuickFilterWindow::set_value(int row, rt::Value v) {
  if (row < 0 || row >= rows()) return;
  values_[size_t(row)] = std::move(v);
  show_row(row);
}

void QuickFilterWindow::opv(int row) {
  // With a null operator the value no longer matters and is blanked, but it keeps its type, by
  // which parse_value reads later input.
  if (is_null_operator(op(row))) set_value(row, rt::blank_like(values_[size_t(row)]));
}

void QuickFilterWindow::show_row(int row) {
  QTableWidgetItem* it = grid_->item(row, 1);
  if (it == nullptr) return;
  const rt::Value& v = values_[size_t(row)];
  // The earlier state is restored instead of plain false: load calls this with the flag already
  // set and still has cells to write.
  const bool was = filling_;
  filling_ = true;
  // Texts are shown with their blanks, other types formatted by the session's settings and
  // trimmed.
  it->setText(v.is_text() ? ui::to_q(v.text()) : ui::to_q(v.display(settings_)).trimmed());
  filling_ = was;
}

// The type of the row's present value decides how the typed text is read, so an edit does not turn
// a date or a logical into text.
rt::Value QuickFilterWindow::parse_value(int row, const QString& text) const {
  const rt::Value& old = values_[size_t(row)];
  const std::string t = ui::from_q(text);
  switch (old.type()) {
    case rt::Type::Date:
      return rt::Value::date(rt::Date::ctod(t, settings_));
    case rt::Type::Logical: {
      const std::string u = rt::ascii_upper(std::string(rt::trim_blanks(t)));
      // Case and outer blanks do not matter: " da " is true, while "nu" or an empty text is false.
      return rt::Value::logical(u == ".T." || u == "T" || u == "Y" || u == "D" || u == "DA");
    }
    default:
      if (old.is_number()) {
        if (auto d = rt::Decimal::parse(t)) return rt::Value::numeric(*d);
        // Text that is no number leaves the row's previous value in place.
        return old;
      }
      return rt::Value::character(t);
  }
}

void QuickFilterWindow::answer_with(Answer a) {
  // The edit in progress counts.
  if (QWidget* ed = grid_->indexWidget(grid_->currentIndex())) {
    // commitData is a protected slot, so it is called by name. The direct connection makes it
    // finish here, and itemChanged has updated `values_` before the dialog closes.
    QMetaObject::invokeMethod(grid_, "commitData", Qt::DirectConnection, Q_ARG(QWidget*, ed));
  }
  answer_ = a;
  if (a == Answer::Filter) {
    accept();
  } else {
    // Search and Cancel both end as Rejected, so a caller has to tell them apart by the stored
    // answer. done is used because reject is overridden and would come back here as Cancel.
    done(QDialog::Rejected);
  }
}

// QDialog calls reject when the window is closed, so that counts as Cancel too.
void QuickFilterWindow::reject() { answer_with(Answer::Cancel); }

void QuickFilterWindow::keyPressEvent(QKeyEvent* e) {
  const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
  if (enter && e->modifiers() == Qt::ControlModifier) return answer_with(Answer::Search);
  // The Enter of the number pad carries KeypadModifier, which is masked out so that it filters
  // like the main key.
  if (enter && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier)
    return answer_with(Answer::Filter);
  if (e->key() == Qt::Key_Escape) return answer_with(Answer::Cancel);
  QDialog::keyPressEvent(e);
}

bool QuickFilterWindow::eventFilter(QObject* watched, QEvent* e) {
  if (auto* editor = qobject_cast<QLineEdit*>(watched); editor != nullptr && editor != title_) {
    if (e->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
      // With text selected, a right click replaces the selection with one blank and keeps the
      // window open; without a selection it searches.
      if (editor->hasSelectedText()) {
        editor->insert(" ");
        return true;
      }
      answer_with(Answer::Search);
      return true;
    }
    // The context menu event is sent apart from the mouse press, so it is swallowed as well to
    // keep the editor's menu from opening.
    if (e->type() == QEvent::ContextMenu) return true;
    return false;
  }
  if (watched == grid_ && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    if (enter || k->key() == Qt::Key_Escape) {
      // The table would otherwise handle these keys first; sending them to keyPressEvent gives
      // them the same meaning as elsewhere in the window.
      keyPressEvent(k);
      return true;
    }
  }
  if (watched == grid_->viewport()) {
    if (e->type() == QEvent::MouseButtonDblClick) {
      const QModelIndex at = grid_->indexAt(static_cast<QMouseEvent*>(e)->position().toPoint());
      // The clicked row becomes current before the answer is given, so current_row names it
      // afterwards. A click below the last row leaves the current one.
      if (at.isValid()) grid_->setCurrentCell(at.row(), at.column());
      answer_with(Answer::Filter);
      return true;
    }
    if (e->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
      const QModelIndex at = grid_->indexAt(static_cast<QMouseEvent*>(e)->position().toPoint());
      if (at.isValid()) grid_->setCurrentCell(at.row(), at.column());
      answer_with(Answer::Search);
      return true;
    }
  }
  return QDialog::eventFilter(watched, e);
}

}  // namespace grid
