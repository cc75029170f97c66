/*
 * Runs a modal grid over the employees table and finishes the table work once it closes. angajati
 * opens users first, because the window's constructor copies the user names from that area, then
 * the employees table, exclusively if it can. While the window runs, t_valid makes the other rows
 * of a user passive when one of them becomes active, and adauga appends rows. Afterwards angajati
 * writes what is still buffered, offers to pack the marked rows if it had the table alone, and
 * closes all tables.
 */
#include "ui/shell/employees_window.h"

#include <fmt/format.h>

#include <QComboBox>
#include <QFont>
#include <QPushButton>
#include <QStyledItemDelegate>

#include "data/table_opening/folder_roles.h"
#include "lib/messages/messages.h"
#include "runtime/value/blanks.h"
#include "runtime/value/date.h"
#include "shell/users/employees.h"
#include "ui/base/display/qt_text.h"

namespace ui {
namespace {

// The user name column's editor: a drop-down of the user names.
class NameDelegate : public QStyledItemDelegate {
 public:
  NameDelegate(QStringList names, QObject* parent)
      : QStyledItemDelegate(parent), names_(std::move(names)) {}
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                        const QModelIndex&) const override {
    auto* box = new QComboBox(parent);
    box->setObjectName("uname_list");
    // A box that is not editable ignores setCurrentText for a text missing from its list, so a row
    // naming a removed user would show some other name.
    box->setEditable(true);
    box->addItems(names_);
    return box;
  }
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    // Character fields come padded with blanks; trimmed, the text matches the names of the list,
    // which are trimmed too.
    static_cast<QComboBox*>(editor)->setCurrentText(index.data().toString().trimmed());
  }
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override {
    model->setData(index, static_cast<QComboBox*>(editor)->currentText(), Qt::EditRole);
  }

 private:
  QStringList names_;
};

}  // namespace

EmployeesWindow::EmployeesWindow(FormEnv env, rt::Session& session, const grid::HostRegistry& hosts,
                                 bool exclusive, QWidget* parent)
    : grid::Frmgw(env, session, hosts, "angajati", parent), exclusive_(exclusive) {
  grsource = "angajati";
  fullwidth = fullheight = true;
  userfont = true;
  set_total_band(true);
  total_band_height = 24;
  hclick_list = ",uname,data,";
  // uname must stay the first column: readwh puts the drop-down on column 0 and adauga opens the
  // editor there.
  fillarray("", "uname", "uname", 110, true, ".");
  fillarray("", "name", "name", 163, true);
  fillarray("", "cnp", "cnp", 122, true);
  fillarray("", "ci", "ci", 92, true);
  fillarray("", "data", "data", 78, true);
  fillarray("", "pasiv", "pasiv", 32, true, ".");
  QStringList names;
  // The names are read once, at construction, so users must be open by then; without that area the
  // drop-down is empty. Rows marked for deletion give no name.
  if (rt::WorkArea* users = session.area("users")) {
    (void)users->scan(rt::Scope::all(), [&]() -> rt::Result<bool> {
      auto v = users->value("name");
      if (!users->deleted() && v && v->is_text()) names << to_q(rt::trim_blanks(v->text()));
      return true;
    });
    names.sort();
  }
  names_ = names;
  add_ = new QPushButton("Adauga", this);
  add_->setObjectName("cmd_adauga");
  connect(add_, &QPushButton::clicked, this, [this] { adauga(); });
}

void EmployeesWindow::readwh() {
  grid::Frmgw::readwh();
  // A Qt view does not own the delegate set on it, so the grid is made its parent and frees it.
  grd1().setItemDelegateForColumn(0, new NameDelegate(names_, &grd1()));
  if (grid::GridModel* m = model()) {
    for (int i = 0; i < m->columns(); ++i) m->set_forecolor(i, "IIF(pasiv, RGB(120,120,120), 0)");
  }
  QFont f = tba().font();
  f.setItalic(exclusive_);
  tba().setFont(f);
  add_->setGeometry(5, height() - 22, 80, 20);
}

void EmployeesWindow::adauga() {
  rt::WorkArea* a = session().area("angajati");
  if (!a) return;
  rt::Status st = a->append_blank();
  if (st) st = a->replace({{"data", rt::Value::date(rt::Date::today())}});
  if (st && a->buffering() != rt::Buffering::None) {  // the grid shows committed rows only
    auto done = a->tableupdate(0);
    if (!done) st = done.error();
  }
  if (!st) {
    if (messages()) messages()->ww(-1, st.error().message);
    return;
  }
  if (grid::GridModel* m = model()) {
    m->reload();
    const int row = m->row_of(a->recno());
    // A negative row means that the grid does not list the record; the last row is taken then.
    // With two rows before the append, the new one is row 2.
    const QModelIndex cell = m->index(row < 0 ? m->rowCount() - 1 : row, 0);
    grd1().setCurrentIndex(cell);
    grd1().setFocus();
    // Called through QAbstractItemView, where edit(index) is public. It makes the delegate create
    // its box, which the next line finds by object name in order to drop the list down.
    static_cast<QAbstractItemView&>(grd1()).edit(cell);
    if (auto* box = grd1().findChild<QComboBox*>("uname_list")) box->showPopup();
    return;
  }
  grd1().setFocus();
}

void EmployeesWindow::ck_valid(grid::HostCall& call) { (void)t_valid(call); }

// Applies the rule of one active row per user name. Example: clearing pasiv on row 1 of ana, while
// row 2 is active, writes false to row 1 and then has make_others_passive spare record 1 and set
// row 2 passive. Edits that make no row active return true untouched; a failed write shows its
// error and returns false.
bool EmployeesWindow::t_valid(grid::HostCall& call) {
  rt::WorkArea* a = session().area("angajati");
  if (!a || a->eof()) return true;
  const bool uname = call.control_source.find("uname") != std::string::npos;
  const bool pasiv = call.control_source.find("pasiv") != std::string::npos;
  // A pasiv that is missing, null or not logical counts as active.
  auto is_passive = [&] {
    auto v = a->value("pasiv");
    return v && !v->is_null() && v->type() == rt::Type::Logical && v->logical();
  };
  // The row takes the value first, so that the rule sees the row as it will be.
  const bool becomes_active =
      (uname && !is_passive()) || (pasiv && call.value.type() == rt::Type::Logical &&
                                   !call.value.is_null() && !call.value.logical());
  if (!becomes_active) return true;
  const std::string field = uname ? "uname" : "pasiv";
  rt::Status st = a->replace({{field, call.value}});
  if (st) st = shell::make_others_passive(*a, a->recno());
  if (!st) {
    if (messages()) messages()->ww(-1, st.error().message);
    return false;
  }
  // Other rows may have changed as well as the edited one, so the whole grid is read again for
  // their values and grey colour.
  if (model()) model()->reload();
  return true;
}

rt::Status angajati(FormEnv env, rt::Session& session, const grid::HostRegistry& hosts,
                    const std::string& users_folder) {
  session.close_all();
  const std::string base = data::with_trailing_separator(users_folder);
  // Work area 0 asks for a free one, so the second table does not take the place of the first.
  auto use = [&](const std::string& path, const char* alias, rt::dbf::OpenMode mode) {
    rt::UseOptions o;
    o.alias = alias;
    o.in = 0;
    o.mode = mode;
    return session.use(path, o);
  };
  auto users = use(base + "users.dbf", "users", rt::dbf::OpenMode::Shared);
  if (!users) {
    if (env.messages) env.messages->ww(-1, users.error().message);
    return users.error();
  }
  if (rt::Status st = shell::create_angajati(session, users_folder); !st) {
    if (env.messages) env.messages->ww(-1, st.error().message);
    session.close_all();
    return st;
  }
  bool exclusive = true;
  // The outcome is kept in exclusive, which sets the title's italics and decides below whether
  // packing is offered, since a pack needs the table alone.
  auto emp = use(base + "angajati.dbf", "angajati", rt::dbf::OpenMode::Exclusive);
  if (!emp) {
    exclusive = false;
    emp = use(base + "angajati.dbf", "angajati", rt::dbf::OpenMode::Shared);
  }
  if (!emp) {
    if (env.messages) env.messages->ww(-1, kEmployeesInUse);
    session.close_all();
    return rt::Error(rt::err::kFileInUse, std::string(kEmployeesInUse));
  }
  {
    // The inner block destroys the window before close_all, so that it does not outlive the work
    // area it shows.
    EmployeesWindow w(env, session, hosts, exclusive);
    (void)grid::br_fgw(w, kEmployeesTitle);
    // The row being edited when the window closed is written, not dropped with the buffer.
    if ((*emp)->buffering() != rt::Buffering::None) {
      auto done = (*emp)->tableupdate(1);
      if (!done && env.messages) env.messages->ww(-1, done.error().message);
    }
  }
  rt::Status result;
  if (exclusive && env.messages) {
    rt::WorkArea& a = **emp;
    int marked = 0;
    // With the deleted setting on, a scan passes over marked rows and the count would be 0. It is
    // switched off for the count and then put back, as the session belongs to the caller.
    const bool hidden = session.settings().deleted;
    session.settings().deleted = false;
    (void)a.scan(rt::Scope::all(), [&]() -> rt::Result<bool> {
      if (a.deleted()) ++marked;
      return true;
    });
    session.settings().deleted = hidden;
    // With no marked rows nothing is asked. Any answer but Yes leaves the marks in the table for
    // the next time.
    if (marked > 0 && env.messages->nuda(fmt::format("Se vor sterge {} pozitii, confirmati?",
                                                     marked)) == lib::kNuda_Da) {
      result = a.pack();
      if (!result) env.messages->ww(-1, result.error().message);
    }
  }
  session.close_all();
  return result;
}

}  // namespace ui
