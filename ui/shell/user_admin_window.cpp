/*
 * Builds the modal user editor, the pick list it falls back on, and the function that opens the
 * tables around them. Control enters at u_edit, which creates the UserAdmin and runs the window;
 * the handlers gather the boxes into one structure, pass it to that object and show what it gives
 * back. A row reaches the screen through show_row, which takes the employee data from App
 * variables, so a lookup or load has to come right before it. Three members link the handlers:
 * whether the name was typed, whether a password was typed, and the script path of the row on
 * screen.
 */
#include "ui/shell/user_admin_window.h"

#include <fmt/format.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <functional>

#include "data/table_opening/folder_roles.h"
#include "runtime/os/file_ops.h"
#include "runtime/os/path_map.h"
#include "ui/base/display/qt_text.h"
#include "ui/shell/login_window.h"
#include "ui/shell/usersft_window.h"
#include "ui/shell/usfont_dialog.h"

namespace ui {
namespace {

// Auto-default is off because a QDialog otherwise lets Return click a button. Return in the name
// box has to end the editing and start the lookup, nothing more.
QPushButton* button(QWidget* parent, const char* name, const char* text) {
  auto* b = child<QPushButton>(caption(text), parent);
  b->setObjectName(name);
  b->setAutoDefault(false);
  return b;
}

QLineEdit* box(QWidget* parent, const char* name) {
  auto* e = child<QLineEdit>(parent);
  e->setObjectName(name);
  return e;
}

// A variable that holds no text gives an empty string, so its box is shown blank.
std::string text_of(const shell::App& app, const char* name) {
  const rt::Value v = app.get(name);
  return v.is_text() ? std::string(v.text()) : std::string();
}

// Ctrl+T on the list marks or unmarks its current row for deletion.
class MarkKey : public QObject {
 public:
  // The list is the parent and deletes the filter with itself. Whatever `toggle` captures by
  // reference has to live at least as long as the list.
  MarkKey(QTreeWidget* list, std::function<void()> toggle)
      : QObject(list), toggle_(std::move(toggle)) {}
  // Returning true ends the event here, so the tree never handles Ctrl+T itself; other keys pass
  // through untouched.
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() != Qt::Key_T || !(k->modifiers() & Qt::ControlModifier)) return false;
    toggle_();
    return true;
  }

 private:
  std::function<void()> toggle_;
};

// The list frmgk12 over the reachable rows, opened on `start`, with the deletion marks in its
// first column; the recno it closes on. `mark` sets a row's mark and says whether it was set.
int32_t choose_row(QWidget* parent, std::vector<shell::UserRow> rows, size_t start,
                   const std::function<bool(int32_t, bool)>& mark) {
  // Zero stands for "nothing chosen" here, after a cancel and without a current row; open_list
  // tests for it.
  if (rows.empty()) return 0;
  QDialog d(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  d.setObjectName("frmgk12");
  d.setWindowTitle(to_q("UTILIZATORI"));
  d.setModal(true);
  auto* list = child<QTreeWidget>(&d);
  list->setObjectName("frmgk12_grid");
  list->setRootIsDecorated(false);
  list->setHeaderLabels(
      {QString(), to_q("NAME"), to_q("LEVEL"), to_q("UGRUP"), to_q("PPDIR"), to_q("USFONT")});
  // Items go in without sorting, so an item's index is also its index in `rows`. The key handler
  // and the return value depend on that match.
  for (const shell::UserRow& r : rows) {
    auto* item = child<QTreeWidgetItem>(list);
    item->setText(0, r.deleted ? "*" : "");
    item->setText(1, to_q(r.name));
    item->setText(2, QString::number(r.level));
    item->setText(3, to_q(r.ugrup));
    item->setText(4, to_q(r.ppdir));
    item->setText(5, to_q(r.usfont));
  }
  // The local copy flips only if `mark` succeeds, so a refused mark leaves the star as it was. For
  // an unmarked row the call is mark(recno, true); after success the next Ctrl+T sends false. The
  // marks take effect at the keypress, and cancelling the list does not take them back.
  list->installEventFilter(child<MarkKey>(list, [&] {
    const int at = list->indexOfTopLevelItem(list->currentItem());
    if (at < 0) return;
    shell::UserRow& r = rows[static_cast<size_t>(at)];
    if (mark(r.recno, !r.deleted)) r.deleted = !r.deleted;
    list->currentItem()->setText(0, r.deleted ? "*" : "");
  }));
  // A start index past the end falls back to the first row.
  list->setCurrentItem(list->topLevelItem(static_cast<int>(start < rows.size() ? start : 0)));
  auto* layout = child<QVBoxLayout>(&d);
  layout->addWidget(list);
  QObject::connect(list, &QTreeWidget::itemActivated, &d, [&d] { d.accept(); });
  if (d.exec() != QDialog::Accepted) return 0;
  const int row = list->indexOfTopLevelItem(list->currentItem());
  return row >= 0 ? rows[static_cast<size_t>(row)].recno : 0;
}

}  // namespace

// The window stores `admin` and `messages` as references, so both must outlive it. Enabled states
// are set from the editor's level before the first row is shown.
UserAdminWindow::UserAdminWindow(shell::UserAdmin& admin, lib::Messages& messages,
                                 UserAdminPlaces places, QWidget* parent)
    : QDialog(parent), admin_(admin), messages_(messages), places_(std::move(places)) {
  setObjectName("u_edit");
  setWindowTitle(to_q("Date utilizator "));
  setModal(true);
  const shell::Editor editor = admin_.editor();
  name_ = box(this, "name");
  pw_ = box(this, "pw");
  pwc_ = box(this, "pwc");
  // textEdited comes from the user's typing, not from setText or clear. show_row can therefore
  // empty these boxes without making the password look changed.
  for (QLineEdit* e : {pw_, pwc_}) {
    e->setEchoMode(QLineEdit::Password);
    e->setMaxLength(static_cast<int>(admin_.password_limit()));
    connect(e, &QLineEdit::textEdited, this, [this] { pw_edited_ = true; });
  }
  level_ = child<QComboBox>(this);
  level_->setObjectName("level");
  // Levels 1 to 6 sit at indexes 0 to 5. show_row, schimba and the transactions button all convert
  // by this offset of one.
  for (int l = 1; l <= 6; ++l) level_->addItem(to_q(shell::utype(l, 0)));
  ugrup_ = box(this, "ugrup");
  ugrup_->setEnabled(shell::may_write_group(editor));
  ugrup_->setStatusTip(to_q("acces numai nivel admin"));
  ppdir_ = child<QComboBox>(this);
  ppdir_->setObjectName("ppdir");
  // Editable, so a row's folder can be shown and saved even if no firm in the list has it. The
  // items hold the folder; the firm's name is only the tooltip.
  ppdir_->setEditable(true);
  for (const auto& [firm, folder] : places_.firms) {
    ppdir_->addItem(to_q(folder));
    ppdir_->setItemData(ppdir_->count() - 1, to_q(firm), Qt::ToolTipRole);
  }
  usfont_ = box(this, "usfont");
  usfont_->setEnabled(false);
  auto* font = button(this, "font", "Font");
  aname_ = box(this, "aname");
  aname_->setEnabled(shell::may_write_employee_name(editor));
  aname_->setToolTip(to_q("acces numai nivel root"));
  cnp_ = box(this, "cnp");
  ci_ = box(this, "ci");
  for (QLineEdit* e : {cnp_, ci_}) {
    e->setEnabled(shell::may_write_identity(editor));
    e->setStatusTip(to_q("acces numai nivel admin"));
  }
  script_is_ = child<QCheckBox>(this);
  script_is_->setObjectName("script_is");
  script_button_ = button(this, "logon_script", "logon script");
  script_is_->setEnabled(shell::may_write_group(editor));
  script_button_->setEnabled(shell::may_write_group(editor));

  auto* form = child<QFormLayout>();
  auto* pws = child<QHBoxLayout>();
  pws->addWidget(pw_);
  pws->addWidget(pwc_);
  auto* fonts = child<QHBoxLayout>();
  fonts->addWidget(usfont_);
  fonts->addWidget(font);
  auto* scripts = child<QHBoxLayout>();
  scripts->addWidget(script_is_);
  scripts->addWidget(script_button_);
  form->addRow(to_q("Utilizator:"), name_);
  form->addRow(to_q("Parola:"), pws);
  form->addRow(to_q("Nivel:"), level_);
  form->addRow(to_q("Grupa:"), ugrup_);
  form->addRow(to_q("Gestiunea preferata:"), ppdir_);
  form->addRow(QString(), fonts);
  form->addRow(to_q("Nume:"), aname_);
  form->addRow(to_q("CNP:"), cnp_);
  form->addRow(to_q("CI:"), ci_);
  form->addRow(QString(), scripts);
  auto* schimba_button = button(this, "schimba", "\\<Schimba");
  iesire_ = button(this, "iesire", "\\<Iesire");
  auto* adaugare_button = button(this, "adaugare", "\\<Adaugare");
  auto* tranzactii_button = button(this, "tranzactii", "\\<Tranzactii posibile");
  auto* buttons = child<QHBoxLayout>();
  buttons->addWidget(schimba_button);
  buttons->addWidget(adaugare_button);
  buttons->addWidget(tranzactii_button);
  buttons->addStretch();
  buttons->addWidget(iesire_);
  auto* layout = child<QVBoxLayout>(this);
  layout->addLayout(form);
  layout->addLayout(buttons);

  connect(name_, &QLineEdit::textEdited, this, [this] { typed_ = true; });
  connect(name_, &QLineEdit::editingFinished, this, [this] { namev(); });
  connect(schimba_button, &QPushButton::clicked, this, [this] { schimba(); });
  connect(adaugare_button, &QPushButton::clicked, this, [this] { adaugare(); });
  // Name and level are taken from the boxes as they stand, including changes not yet saved with
  // Schimba.
  connect(tranzactii_button, &QPushButton::clicked, this, [this] {
    usersft_window(admin_.session(), messages_, places_.u_path, admin_.editor(),
                   from_q(name_->text()), level_->currentIndex() + 1, this);
  });
  connect(iesire_, &QPushButton::clicked, this, &QDialog::accept);
  // The chosen font only goes into the box; Schimba is what passes it on to be stored.
  connect(font, &QPushButton::clicked, this, [this] {
    usfont_->setText(to_q(ask_usfont(this)));
    shusfont();
  });
  connect(script_is_, &QCheckBox::clicked, this, [this](bool on) { script_toggled(on); });
  connect(script_button_, &QPushButton::clicked, this, [this] {
    if (!rt::os::file_exists(rt::os::map_path(script_))) {
      messages_.msgbox("", {"Fisierul " + script_ + " nu exista"});
    }
  });

  // Going through namev also fills the App variables that show_row reads. If the editor has no
  // row, the boxes stay empty.
  if (auto own = admin_.namev(editor.name)) show_row(*own);
  name_->setFocus();
}

// The name, level, group, folder and font come from `row`, but aname, cnp and ci from the App
// variables. Call it directly after the lookup or load that returned the row, or the screen mixes
// two users.
void UserAdminWindow::show_row(const shell::UserRow& row) {
  shell::App& app = admin_.app();
  name_->setText(to_q(row.name));
  pw_->clear();
  pwc_->clear();
  // From here on the new row counts as untouched, whatever was typed for the one before.
  pw_edited_ = false;
  typed_ = false;
  // Level 3 selects index 2. A level outside 1 to 6 selects nothing, index -1, and Schimba then
  // passes level 0.
  level_->setCurrentIndex(row.level >= 1 && row.level <= 6 ? row.level - 1 : -1);
  ugrup_->setText(to_q(row.ugrup));
  ppdir_->setEditText(to_q(row.ppdir));
  usfont_->setText(to_q(row.usfont));
  aname_->setText(to_q(text_of(app, "aname")));
  cnp_->setText(to_q(text_of(app, "cnp")));
  ci_->setText(to_q(text_of(app, "ci")));
  shusfont();
  // The path has to be set before script_check, which tests the file it names.
  script_ = shell::logon_script_path(places_.u_path, row.name);
  script_check();
}

// Draws the font box in the font it describes, so the text is its own sample. A style of "BI"
// gives bold italic, "N" neither; an empty box uses the fixed default.
void UserAdminWindow::shusfont() {
  const std::string s = from_q(usfont_->text());
  const shell::SessionFont f =
      s.empty() ? shell::SessionFont{"Bitstream Vera Sans", 9, "N"} : shell::session_font(s);
  QFont q(to_q(f.name), f.size);
  q.setBold(f.style.find('B') != std::string::npos);
  q.setItalic(f.style.find('I') != std::string::npos);
  usfont_->setFont(q);
}

void UserAdminWindow::namev() {
  // editingFinished comes on Return and again when focus leaves the box. The flag is cleared
  // before the lookup because the list or the jump to the password box takes the focus away, which
  // would otherwise start a second lookup.
  if (!typed_) return;
  typed_ = false;
  if (auto r = admin_.namev(from_q(name_->text()))) {
    show_row(*r);
    pw_->setFocus();
    return;
  }
  open_list();
}

// Lets the user pick when the typed name found no row. A cancelled list leaves the typed name in
// the box, and it is not looked up again until it is edited.
void UserAdminWindow::open_list() {
  const std::vector<shell::UserRow> rows = admin_.reachable();
  const std::string typed = from_q(name_->text().trimmed());
  size_t start = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    // Takes the first name that begins with the typed text, with case respected. Among ADM, U3 and
    // U5, "U" starts on U3; "ROOT" matches none and starts on ADM, as does an empty box.
    if (rows[i].name.compare(0, typed.size(), typed) == 0) {
      start = i;
      break;
    }
  }
  const int32_t recno = choose_row(
      this, rows, start, [this](int32_t at, bool on) { return admin_.mark_deleted(at, on); });
  if (recno == 0) return;
  if (auto r = admin_.load(recno)) show_row(*r);
}

// Disabled boxes are sent along with the others, so UserAdmin receives the complete row and has to
// decide what this editor may write.
void UserAdminWindow::schimba() {
  shell::UserEdit e;
  e.name = from_q(name_->text());
  e.pw = from_q(pw_->text());
  e.pwc = from_q(pwc_->text());
  e.pw_edited = pw_edited_;
  e.level = level_->currentIndex() + 1;
  e.usfont = from_q(usfont_->text());
  e.ugrup = from_q(ugrup_->text());
  e.ppdir = from_q(ppdir_->currentText());
  e.aname = from_q(aname_->text());
  e.cnp = from_q(cnp_->text());
  e.ci = from_q(ci_->text());
  // On refusal schimba names the box to correct; the name box is the choice if it sets none.
  shell::LoginFocus focus = shell::LoginFocus::Name;
  if (admin_.schimba(e, &focus)) {
    iesire_->setFocus();
    return;
  }
  switch (focus) {
    case shell::LoginFocus::Level:
      level_->setFocus();
      break;
    case shell::LoginFocus::Confirmation:
      pwc_->setFocus();
      break;
    case shell::LoginFocus::Password:
      pw_->setFocus();
      break;
    case shell::LoginFocus::Name:
      name_->setFocus();
      break;
  }
}

void UserAdminWindow::adaugare() {
  const shell::Editor editor = admin_.editor();
  QtLoginWindows windows(this);
  shell::NewUserScreen screen;
  // Proposes one level below the editor's own, with 6 as the limit: an editor at 2 proposes 3, one
  // at 6 proposes 6 again.
  screen.proposed_level = std::min(editor.level + 1, 6);
  screen.group_editable = shell::may_write_group(editor);
  // A refused user opens the window again, focused where adauga pointed; cancelling or success
  // ends the loop.
  for (;;) {
    const std::optional<shell::NewUser> user = windows.ask_new_user(screen);
    if (!user) break;
    // Carries the font into the next round, so that a refusal does not ask for it again.
    screen.usfont = user->usfont;
    if (admin_.adauga(*user, false, &screen.focus)) {
      // Looks the new user up again, because show_row needs the App variables loaded for that row.
      if (auto r = admin_.namev(user->name)) show_row(*r);
      break;
    }
  }
  iesire_->setFocus();
}

// Connected to clicked, which setChecked does not emit, so script_check can correct the box
// without calling back here. The box ends up showing whether the file exists, even if making or
// deleting it failed.
void UserAdminWindow::script_toggled(bool on) {
  const shell::Editor editor = admin_.editor();
  if (on) {
    shell::script_make(messages_, editor, script_, places_.script_template);
  } else {
    shell::script_del(messages_, editor, script_);
  }
  script_check();
}

// Rights are read from `admin_` on each call, because the editor's level can change while the
// window is open.
void UserAdminWindow::script_check() {
  const bool is = rt::os::file_exists(rt::os::map_path(script_));
  script_is_->setChecked(is);
  script_button_->setEnabled(shell::may_write_group(admin_.editor()) && is);
}

void u_edit(shell::App& app, rt::Session& session, lib::Messages& messages, UserAdminPlaces places,
            QWidget* parent) {
  const int caller = session.selected();
  // Only variables that exist are saved, so restoring does not create new ones.
  const char* const kept[] = {"uname", "ulevel", "ugrup", "usfont", "ppdir",
                              "name",  "aname",  "cnp",   "ci"};
  std::vector<std::pair<std::string, rt::Value>> saved;
  for (const char* n : kept) {
    if (app.has(n)) saved.emplace_back(n, app.get(n));
  }
  rt::UseOptions o;
  o.mode = rt::dbf::OpenMode::Shared;
  o.in = 0;
  o.again = true;
  o.alias = "angajati";
  o.order = "aname";
  const std::string folder = data::with_trailing_separator(places.u_path);
  auto emp = session.use(folder + "angajati.dbf", o);
  // A failed open is tried once more without the order, in case the order was the obstacle. If
  // that fails too, the window still runs, and `emp` only decides whether there is a table to
  // close.
  if (!emp) {
    o.order.clear();
    emp = session.use(folder + "angajati.dbf", o);
  }
  o.alias = "users_edit";
  // The options are reused, and the employees' order must not carry over to the users table.
  o.order.clear();
  auto users = session.use(shell::users_path(places.u_path), o);
  if (!users) {
    messages.ww(-1, fmt::format("{}: {}", shell::users_path(places.u_path), users.error().message));
  } else {
    shell::UserAdmin admin(app, session, messages, **users,
                           shell::Editor{app.uname(), app.ulevel()});
    {
      // The inner block destroys the window before the variables are restored and finish() runs,
      // while `admin`, which it refers to, is still alive.
      UserAdminWindow w(admin, messages, std::move(places), parent);
      w.exec();
    }
    for (const auto& [n, v] : saved) app.set(n, v);
    // An editor who lowered his own level keeps the lower one for the rest of the session.
    const shell::Editor now = admin.editor();
    // Must follow the restore, which has just put the old level back. A larger number means fewer
    // rights: restored 2 against a new 4 stores 4, while a smaller new number is ignored.
    if (now.level > app.ulevel()) app.set("ulevel", rt::Value::numeric(rt::Decimal(now.level)));
    admin.finish();
  }
  // Only the employees table is closed here, and this also runs when the users table could not be
  // opened.
  if (emp) session.close((*emp)->number());
  (void)session.select(caller);
}

}  // namespace ui
