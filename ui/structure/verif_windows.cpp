/*
 * Shows the stock verification's choices and findings, and passes what the user decides back to
 * it. The check boxes keep no state of their own: a click writes a flag inside the verification,
 * and then all the boxes are redrawn from the flags. The browse works on the caller's result set
 * and deletion marks by reference, so struck-out rows and computed columns are still there for the
 * caller once the window closes. Its cells are rebuilt from those rows, and the strike-out font is
 * kept in step with the marks. The function at the end joins the two sides by running one modal
 * browse for each call.
 */
#include "ui/structure/verif_windows.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>
#include <optional>

#include "runtime/odbc/conversions.h"
#include "runtime/value/ascii.h"
#include "ui/base/display/qt_text.h"

namespace ui {
namespace {

// The index is shared with boxes_ and VdateWindow::flag(): caption 3, "Transferuri gresite",
// belongs to dotsok and caption 4, "Verificare stoc", to dovstoc. Reordering one list without the
// others would tie a box to the wrong check.
constexpr const char* kCaptions[] = {"Tranzactii care lipsesc din stoc",
                                     "Documente care lipsesc din tranzactii",
                                     "Tranzactii care lipsesc din fisdoc",
                                     "Transferuri gresite",
                                     "Verificare stoc",
                                     "tot"};

// The type is tested before logical() is called, so a box holding a value of another type counts
// as unticked.
bool ticked(const Chk* c) { return c->value().type() == rt::Type::Logical && c->value().logical(); }

// Null is tested first because a null value still carries a type and would otherwise reach the
// switch. An empty date or datetime, and a value of a type not handled here, gives a blank cell.
QString cell_text(const rt::Value& v, const rt::odbc::Column& column, rt::CodePage page) {
  if (v.is_null()) return QStringLiteral(".NULL.");
  if (v.is_text()) return to_q(v.text(), page);
  switch (v.type()) {
    case rt::Type::Logical:
      return v.logical() ? QStringLiteral(".T.") : QStringLiteral(".F.");
    case rt::Type::Date:
      return v.date().is_empty() ? QString()
                                 : QString::fromStdString(rt::odbc::server_date_text(v.date()));
    case rt::Type::DateTime:
      return v.datetime().is_empty()
                 ? QString()
                 : QString::fromStdString(rt::odbc::server_datetime_text(v.datetime()));
    default:
      // A column with decimals pads its numbers: 1 in a column of 3 decimals is shown as "1.000".
      // With 0 decimals the number's own text is used.
      if (!v.is_number()) return QString();
      return QString::fromStdString(column.decimals > 0 ? v.number().to_string(column.decimals)
                                                        : v.number().to_string());
  }
}

}  // namespace

// The verification is held by reference and must outlive the window, since each click and "Ok"
// reach into it.
VdateWindow::VdateWindow(FormEnv env, sql::VerifStoc& verif, QWidget* parent)
    : Frm(std::move(env), parent), verif_(verif) {
  setObjectName("vdate");
  setWindowTitle("VERIFICARE DATE");
  setWindowFlags(windowFlags() & ~Qt::WindowMinimizeButtonHint & ~Qt::WindowMaximizeButtonHint);
  auto* outer = new QVBoxLayout(this);
  for (int i = 0; i < 6; ++i) {
    auto* b = new Chk(this);
    b->setText(QString::fromLatin1(kCaptions[i]));
    b->hidecaption = false;
    b->nopchange = true;
    outer->addWidget(b);
    boxes_.push_back(b);
    QObject::connect(b, &QAbstractButton::clicked, this, [this, i] {
      const bool on = ticked(boxes_[i]);
      // "tot" goes through set_tot() because it changes the other flags as well. One of the five
      // boxes writes just its own flag and leaves "tot" as it was.
      if (i == 5)
        verif_.set_tot(on);
      else
        *flag(i) = on;
      // All six boxes are redrawn, since a click on "tot" may have changed the other five.
      show_flags();
    });
  }
  auto* buttons = new QHBoxLayout();
  ok_ = new Cmd(this);
  ok_->setText("&Ok");
  cancel_ = new Cmd(this);
  cancel_->setText("&Renunta");
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  outer->addLayout(buttons);
  set_cancel_button(cancel_);
  QObject::connect(ok_, &QAbstractButton::clicked, this, [this] { verif_.run(); });
  QObject::connect(cancel_, &QAbstractButton::clicked, this, [this] { release(); });
  show_flags();
}

// Returns the address of a flag inside the verification, so assigning through it changes what
// run() will check. The index must be 0 to 5; it is not tested here.
bool* VdateWindow::flag(int i) const {
  bool* flags[] = {&verif_.dotrmst, &verif_.dofdmtr, &verif_.dotrmfd,
                   &verif_.dotsok,  &verif_.dovstoc, &verif_.tot};
  return flags[i];
}

void VdateWindow::show_flags() {
  for (int i = 0; i < 6; ++i) boxes_[i]->set_value(rt::Value::logical(*flag(i)));
}

// The rows and marks belong to the caller and must outlive the window. Of `browse` just the check
// is kept; its texts are used here and not referred to later.
VerifBrowseWindow::VerifBrowseWindow(FormEnv env, const sql::VerifBrowse& browse,
                                     rt::odbc::ResultSet& rows, std::vector<bool>& marked,
                                     QWidget* parent)
    : Frm(std::move(env), parent), check_(browse.check), rows_(rows), marked_(marked) {
  setObjectName("wbr1");
  setWindowTitle(to_q(browse.title, this->env().code_page));
  // Marks already present are kept and missing ones start as false. This must come before fill(),
  // which reads one mark for each row.
  marked_.resize(rows_.rows.size(), false);
  auto* outer = new QVBoxLayout(this);
  title_ = new QLabel(to_q(browse.title, this->env().code_page), this);
  outer->addWidget(title_);
  table_ = new QTableWidget(this);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  outer->addWidget(table_);
  auto* buttons = new QHBoxLayout();
  first_ = new Cmd(this);
  first_->setText(QString::fromStdString("&" + browse.button));
  cancel_ = new Cmd(this);
  cancel_->setText("&Renunta");
  buttons->addWidget(first_);
  buttons->addWidget(cancel_);
  outer->addLayout(buttons);
  set_cancel_button(cancel_);
  // ok_ is set before the window is released, so the caller finds the answer as soon as exec()
  // returns. "Renunta" leaves it false.
  QObject::connect(first_, &QAbstractButton::clicked, this, [this] {
    ok_ = true;
    release();
  });
  QObject::connect(cancel_, &QAbstractButton::clicked, this, [this] { release(); });
  fill();
}

// Rebuilds the whole table from rows_, so it can be called again after the rows change. clear()
// also drops headers, fonts and selection, which is why headers, colours and strike-outs are all
// applied again below.
void VerifBrowseWindow::fill() {
  const rt::CodePage page = env().code_page;
  table_->clear();
  table_->setColumnCount(static_cast<int>(rows_.columns.size()));
  table_->setRowCount(static_cast<int>(rows_.rows.size()));
  QStringList headers;
  // Stays -1 when there is no such column, which matches no cell index below.
  int stoc = -1;
  for (size_t c = 0; c < rows_.columns.size(); ++c) {
    headers << QString::fromStdString(rt::ascii_upper(rows_.columns[c].name));
    if (rt::ascii_iequal(rows_.columns[c].name, "stoc")) stoc = static_cast<int>(c);
  }
  table_->setHorizontalHeaderLabels(headers);
  // If either column is missing, no row is coloured. Names are compared without regard to case; of
  // several "fetr" columns the first one counts.
  std::optional<size_t> is_new, kind;
  for (size_t c = 0; c < rows_.columns.size(); ++c) {
    if (rt::ascii_iequal(rows_.columns[c].name, "new")) is_new = c;
    if (rt::ascii_iequal(rows_.columns[c].name, "fetr") && !kind) kind = c;
  }
  for (size_t r = 0; r < rows_.rows.size(); ++r) {
    // A new transfer row: blue for a transfer kind, green for another.
    std::optional<QColor> colour;
    if (check_ == sql::ServerCheck::tsok && is_new && kind) {
      const rt::Value& n = rows_.rows[r][*is_new];
      const rt::Value& k = rows_.rows[r][*kind];
      // rfind with position 0 tests the beginning of the text, and it is case-sensitive. With NEW
      // = 1 the kind "ts" gives blue and "tri" gives green; with NEW = 0 the row keeps the default
      // colour.
      if (n.is_number() && n.number() == rt::Decimal(1) && k.is_text())
        colour = k.text().rfind("ts", 0) == 0 ? QColor(0, 0, 222) : QColor(0, 88, 0);
    }
    // Bounded by both sizes, so a row shorter or longer than the column list is not read past its
    // end. Positions left without an item are skipped by toggle().
    for (size_t c = 0; c < rows_.rows[r].size() && c < rows_.columns.size(); ++c) {
      auto* item = new QTableWidgetItem(cell_text(rows_.rows[r][c], rows_.columns[c], page));
      if (colour) item->setForeground(*colour);
      if (check_ == sql::ServerCheck::vstoc && static_cast<int>(c) == stoc)
        item->setBackground(QColor(255, 255, 160));
      table_->setItem(static_cast<int>(r), static_cast<int>(c), item);
    }
    // The new items have a plain font. toggle() flips the mark, so it is cleared first: true
    // becomes false here and true again in toggle(), which also draws the strike-out. Without the
    // reset a refill would unmark the row.
    if (marked_[r]) {
      marked_[r] = false;
      toggle(static_cast<int>(r));
    }
  }
}

void VerifBrowseWindow::toggle(int row) {
  // currentRow() is -1 when no cell is current, so Delete then does nothing.
  if (row < 0 || row >= static_cast<int>(marked_.size())) return;
  marked_[row] = !marked_[row];
  for (int c = 0; c < table_->columnCount(); ++c) {
    QTableWidgetItem* item = table_->item(row, c);
    if (!item) continue;
    QFont f = item->font();
    f.setStrikeOut(marked_[row]);
    item->setFont(f);
  }
}

void VerifBrowseWindow::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Delete) {
    toggle(table_->currentRow());
    return;
  }
  // The modifier is tested as a bit, so Ctrl+S with a further modifier counts too.
  if (check_ == sql::ServerCheck::vstoc && e->key() == Qt::Key_S &&
      (e->modifiers() & Qt::ControlModifier)) {
    // calc1 works on the caller's rows, so fill() is needed to show the result, and the current
    // cell is set again because refilling drops the selection.
    sql::calc1(rows_);
    fill();
    table_->setCurrentCell(0, 0);
    return;
  }
  Frm::keyPressEvent(e);
}

// The returned function keeps its own copy of env but just the pointer to the parent, which must
// still exist when a browse is opened. The window lives on the stack while exec() runs, so its
// references to rows and marks stay valid.
sql::VerifBrowser verif_browser(FormEnv env, QWidget* parent) {
  return [env, parent](const sql::VerifBrowse& b, rt::odbc::ResultSet& rows,
                       std::vector<bool>& marked) {
    VerifBrowseWindow w(env, b, rows, marked, parent);
    w.exec();
    return w.ok();
  };
}

}  // namespace ui
