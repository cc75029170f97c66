/*
 * Puts the inventory entry on screen: a dialog for the document, two progress panes for the
 * filling, and a grid for the counted stock. The edits go straight into the stock::InventoryEntry,
 * and the fields or cells are then drawn again from it, so the entry holds the truth and the
 * widgets only mirror it. In the dialog each field handler stores the new value, passes the old
 * one to the entry's check and calls show_document(). In the grid CountModel::setData() writes
 * through count(), and its dataChanged signal moves the cursor in CountWindow.
 */
#include "ui/stockreports/inventory_entry/iinv_window.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "runtime/value/format.h"
#include "ui/base/display/qt_text.h"
#include "ui/stockreports/window_buttons.h"

namespace stockui {

namespace {

QLineEdit* box(QWidget* parent, const char* name) {
  auto* b = new QLineEdit(parent);
  b->setObjectName(name);
  return b;
}

// The pop-up "FelDoc": the sale forms as code, a blank and the name; the chosen code or empty.
std::string feldoc(const std::vector<std::pair<std::string, std::string>>& forms, QWidget* parent) {
  QDialog d(parent);
  d.setObjectName("feldoc");
  d.setWindowTitle("FelDoc");
  auto* column = new QVBoxLayout(&d);
  auto* list = new QListWidget(&d);
  list->setObjectName("forms");
  for (const auto& [code, name] : forms) list->addItem(ui::to_q(code + " " + name));
  // With a current row set, Enter picks the first form at once.
  if (list->count() > 0) list->setCurrentRow(0);
  column->addWidget(list);
  std::string chosen;
  QObject::connect(list, &QListWidget::itemActivated, &d, [&](QListWidgetItem* item) {
    // Items are added in the order of forms and the list is not sorted, so the row number is also
    // the index into forms. Closing the pop-up without a choice leaves chosen empty.
    chosen = forms[static_cast<size_t>(list->row(item))].first;
    d.accept();
  });
  d.exec();
  return chosen;
}

}  // namespace

IinvDialog::IinvDialog(stock::InventoryEntry& e, QWidget* parent) : QDialog(parent), e_(e) {
  setObjectName("iinv");
  setWindowTitle(" Inscriere inventar ");
  // CustomizeWindowHint turns off the default title bar buttons and leaves the title alone. Escape
  // still rejects the dialog, and sr_ then keeps its initial 2, the same as "Renunta".
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setModal(true);
  auto* column = new QVBoxLayout(this);
  auto* doc = new QHBoxLayout;
  doc->addWidget(new QLabel("Conf.doc:", this));
  fldo_ = box(this, "fldo");
  nrdo_ = box(this, "nrdo");
  doc->addWidget(fldo_);
  doc->addWidget(nrdo_);
  column->addLayout(doc);
  auto* when = new QHBoxLayout;
  when->addWidget(new QLabel("La data:", this));
  data_ = box(this, "data");
  when->addWidget(data_);
  column->addLayout(when);
  auto* note = new QHBoxLayout;
  note->addWidget(new QLabel("Explicatii:", this));
  nota_ = box(this, "nota");
  note->addWidget(nota_);
  column->addLayout(note);
  const auto buttons = button_row(this, column, {{"start", "&Start"}, {"renunta", "&Renunta"}});
  QPushButton* start = buttons[0];
  QPushButton* renunta = buttons[1];
  start->setDefault(true);
  // textEdited fires for the user's typing only, not for setText(), so writing the capitals back
  // does not call this handler again.
  connect(fldo_, &QLineEdit::textEdited, this,
          [this](const QString& t) { fldo_->setText(t.toUpper()); });
  connect(fldo_, &QLineEdit::editingFinished, this, [this] { form_left(); });
  connect(nrdo_, &QLineEdit::editingFinished, this, [this] { number_left(); });
  connect(data_, &QLineEdit::editingFinished, this, [this] { date_left(); });
  connect(nota_, &QLineEdit::editingFinished, this,
          [this] { e_.document().nota = ui::from_q(nota_->text()); });
  connect(start, &QPushButton::clicked, this, [this] {
    form_left();
    number_left();
    date_left();
    e_.document().nota = ui::from_q(nota_->text());
    // The caller reads sr() after exec() and ignores the dialog's own result, so sr_ has to be set
    // before accept().
    sr_ = 1;
    accept();
  });
  connect(renunta, &QPushButton::clicked, this, [this] {
    sr_ = 2;
    reject();
  });
  show_document();
}

// Fills every field from the document, dropping text that was not stored there. It runs after each
// check, so changes the entry made to the document become visible too.
void IinvDialog::show_document() {
  const stock::InventoryDocument& d = e_.document();
  fldo_->setText(ui::to_q(d.fldo));
  nrdo_->setText(ui::to_q(d.nrdo.to_string(0)));
  data_->setText(ui::to_q(d.data.dtoc(rt::Settings{})));
  nota_->setText(ui::to_q(d.nota));
  data_->setEnabled(d.newd);
  nota_->setEnabled(d.newd);
}

// A code outside sale_forms(), an empty one included, opens the pop-up. With "AA" in the document
// and an unknown "XX" typed, picking "BB" stores "BB", while closing the pop-up puts "AA" back. In
// both cases fldov() gets "AA" as the earlier value.
void IinvDialog::form_left() {
  const std::string before = e_.document().fldo;
  std::string typed = ui::from_q(fldo_->text().trimmed());
  if (typed == before) return;
  const auto forms = e_.sale_forms();
  bool known = false;
  for (const auto& f : forms) known = known || f.first == typed;
  if (!known) {
    typed = feldoc(forms, this);
    if (typed.empty()) typed = before;
  }
  e_.document().fldo = typed;
  (void)e_.fldov(before);
  show_document();
}

// Text that does not parse, such as "abc", is replaced by the number in the document, and nrdov()
// is not called. The check runs only for a number that differs.
void IinvDialog::number_left() {
  const rt::Decimal before = e_.document().nrdo;
  const auto typed = rt::Decimal::parse(ui::from_q(nrdo_->text().trimmed()));
  if (!typed || *typed == before) {
    show_document();
    return;
  }
  e_.document().nrdo = *typed;
  (void)e_.nrdov(before);
  show_document();
}

void IinvDialog::date_left() {
  // "Start" calls this handler whether or not the date field is enabled, so the rule that only a
  // new document takes another date is tested here as well.
  if (!e_.document().newd) return;
  const rt::Date before = e_.document().data;
  const rt::Date typed = rt::Date::ctod(ui::from_q(data_->text()), rt::Settings{});
  if (typed == before) return;
  e_.document().data = typed;
  (void)e_.datav(before);
  show_document();
}

// Removes the window if the filling ended without calling close(); when it is already gone,
// close() does nothing.
CalcPanesWindow::~CalcPanesWindow() { close(); }

void CalcPanesWindow::open() {
  // Opening again replaces the earlier window instead of leaving a second one on screen.
  close();
  window_ = new QDialog(parent_);
  window_->setObjectName("calc");
  window_->setWindowTitle(" Inscriere inventar ");
  auto* row = new QHBoxLayout(window_);
  const std::pair<const char*, const char*> panes[] = {{"materiale", "Materiale"},
                                                       {"tranzactii", "Tranzactii"}};
  for (const auto& [name, title] : panes) {
    auto* column = new QVBoxLayout;
    column->addWidget(new QLabel(title, window_));
    auto* pane = new QPlainTextEdit(window_);
    pane->setObjectName(name);
    pane->setReadOnly(true);
    // Beyond 200 lines the oldest are dropped, which bounds the memory of a long filling.
    pane->setMaximumBlockCount(200);
    column->addWidget(pane);
    row->addLayout(column);
    (name == std::string_view("materiale") ? materials_ : transactions_) = pane;
  }
  window_->resize(760, 300);
  window_->show();
  // show() only queues the painting. The filling runs without returning to the event loop, so the
  // events are processed here to make the panes appear before it starts.
  QCoreApplication::processEvents();
}

void CalcPanesWindow::tick() {
  if (++shown_ % 200 == 0) QCoreApplication::processEvents();
}

void CalcPanesWindow::material(const std::string& text) {
  // Without an open window the text is dropped and not counted.
  if (!materials_) return;
  materials_->appendPlainText(ui::to_q(text));
  tick();
}

void CalcPanesWindow::transaction(const std::string& text) {
  if (!transactions_) return;
  transactions_->appendPlainText(ui::to_q(text));
  tick();
}

void CalcPanesWindow::close() {
  if (!window_) return;
  // The panes are children of the window and are deleted with it, so their pointers must be
  // cleared together with window_; material() and transaction() test them.
  delete window_;
  window_ = nullptr;
  materials_ = transactions_ = nullptr;
}

int CountModel::rowCount(const QModelIndex&) const { return static_cast<int>(e_.rows().size()); }

QVariant CountModel::data(const QModelIndex& i, int role) const {
  // Display and edit roles share the same text, so the cell editor starts with the value the grid
  // shows.
  if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
  const stock::CountRow& r = e_.rows()[static_cast<size_t>(i.row())];
  const rt::Settings s;
  switch (i.column()) {
    case 0:
      return ui::to_q(r.stoca.to_string(3));
    case 1:
      return ui::to_q(r.stoc.to_string(3));
    case 2:
      // The price goes through a picture with three decimals, in line with the three decimals of
      // the two stock columns.
      return ui::to_q(rt::transform(rt::Value::numeric(r.prun), "99999999.999", s));
    case 3:
      return ui::to_q(r.dema);
    case 4:
      return ui::to_q(r.cath);
    case 5:
      return ui::to_q(r.locpas);
    default:
      return {};
  }
}

QVariant CountModel::headerData(int section, Qt::Orientation o, int role) const {
  if (o != Qt::Horizontal || role != Qt::DisplayRole) return {};
  static const char* const names[] = {"StocFapt", "StocTeor", "PretGest",
                                      "Denumire", "Caract.",  "LocPas"};
  return section >= 0 && section < 6 ? QVariant(names[section]) : QVariant();
}

Qt::ItemFlags CountModel::flags(const QModelIndex& i) const {
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  // Only column 0, the counted stock, can be edited; setData() refuses the other columns too.
  if (i.column() == 0) f |= Qt::ItemIsEditable;
  return f;
}

bool CountModel::setData(const QModelIndex& i, const QVariant& v, int role) {
  if (role != Qt::EditRole || i.column() != 0) return false;
  const auto counted = rt::Decimal::parse(ui::from_q(v.toString().trimmed()));
  if (!counted) return false;
  const size_t row = static_cast<size_t>(i.row());
  // An unchanged value is accepted without a call to count() and without a signal.
  if (*counted == e_.rows()[row].stoca) return true;
  auto written = e_.count(row, *counted);
  // The whole row is announced, whatever count() returned, so the grid reads it again from the
  // entry. For row 3 that is the cells (3,0) to (3,5). The edit succeeds only when count() gave no
  // error and returned true.
  Q_EMIT dataChanged(index(i.row(), 0), index(i.row(), columnCount() - 1));
  return written && *written;
}

// The model is a member and also has this window as its QObject parent. Members are destroyed
// before the QObject base deletes its children, and the model leaves the child list then, so it is
// not deleted twice.
CountWindow::CountWindow(stock::InventoryEntry& e, QWidget* parent)
    : QDialog(parent), model_(e, this) {
  setObjectName("broii");
  setWindowTitle("Inscriere inventar");
  setModal(true);
  auto* column = new QVBoxLayout(this);
  grid_ = new QTableView(this);
  grid_->setObjectName("grid");
  grid_->setModel(&model_);
  // AnyKeyPressed lets the user type a count directly over the current cell.
  grid_->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                         QAbstractItemView::EditKeyPressed);
  grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
  column->addWidget(grid_);
  resize(720, 420);
  // Enter after a counted value goes on to the next row (up from the last one).
  connect(&model_, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& at) {
    // The move waits for the next turn of the event loop, because dataChanged arrives while the
    // view is still committing the editor. With this window as context, a pending move is dropped
    // if the window is destroyed.
    QTimer::singleShot(0, this, [this, r = at.row()] {
      const int last = model_.rowCount() - 1;
      // With 5 rows, row 2 leads to row 3 and the last one, row 4, back to row 3. With a single
      // row max() keeps the cursor on row 0 instead of -1.
      const int to = r < last ? r + 1 : std::max(0, r - 1);
      grid_->setCurrentIndex(model_.index(to, 0));
    });
  });
  if (model_.rowCount() > 0) grid_->setCurrentIndex(model_.index(0, 0));
  grid_->setFocus();
}

}  // namespace stockui
