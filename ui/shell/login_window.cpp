#include "ui/shell/login_window.h"

#include <QCheckBox>
#include <QDialog>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <functional>

#include "data/passwords/password_hash.h"
#include "shell/users/users_table.h"
#include "ui/base/display/qt_text.h"
#include "ui/shell/usfont_dialog.h"

namespace ui {
namespace {

QPushButton* button(QWidget* parent, const char* name, const char* text) {
  auto* b = child<QPushButton>(caption(text), parent);
  b->setObjectName(name);
  b->setAutoDefault(false);
  return b;
}

// The list of users (frmk) opened on `start`; the row it closes on, or null when empty.
const shell::ListedUser* choose_from_list(QWidget* parent,
                                          const std::vector<shell::ListedUser>& users,
                                          const shell::ListedUser* start) {
  if (users.empty()) return nullptr;
  QDialog d(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  d.setObjectName("frmk");
  d.setWindowTitle(to_q("Utilizatori"));
  d.setModal(true);
  auto* list = child<QTreeWidget>(&d);
  list->setObjectName("frmk_grid");
  list->setRootIsDecorated(false);
  list->setHeaderLabels({to_q("NAME"), to_q("LEVEL"), to_q("UGRUP")});
  for (const shell::ListedUser& u : users) {
    auto* item = child<QTreeWidgetItem>(list);
    item->setText(0, to_q(u.name));
    item->setText(1, QString::number(u.level));
    item->setText(2, to_q(u.ugrup));
    if (&u == start) list->setCurrentItem(item);
  }
  if (!list->currentItem()) list->setCurrentItem(list->topLevelItem(0));
  auto* box = child<QVBoxLayout>(&d);
  box->addWidget(list);
  // Enter, Escape and a double click close the list on its current row.
  QObject::connect(list, &QTreeWidget::itemActivated, &d, [&d] { d.accept(); });
  d.exec();
  const int row = list->indexOfTopLevelItem(list->currentItem());
  return row >= 0 ? &users[static_cast<size_t>(row)] : nullptr;
}

// Opens the list of the name box on a right click or Ctrl+Enter.
class NameBoxKeys : public QObject {
 public:
  NameBoxKeys(QLineEdit* box, std::function<void()> open) : QObject(box), open_(std::move(open)) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
      open_();
      return true;
    }
    if (e->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(e);
      if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
          (k->modifiers() & Qt::ControlModifier)) {
        open_();
        return true;
      }
    }
    return false;
  }

 private:
  std::function<void()> open_;
};

}  // namespace

std::optional<std::string> QtLoginWindows::choose_folder(std::string_view title) {
  const QString d = QFileDialog::getExistingDirectory(parent_, to_q(title));
  if (d.isEmpty()) return std::nullopt;
  return from_q(d);
}

std::optional<shell::LoginAttempt> QtLoginWindows::ask_login(const shell::LoginScreen& screen) {
  QDialog d(parent_, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  d.setObjectName(screen.touch ? "u_log1" : "u_log");
  d.setWindowTitle(to_q(screen.caption));
  d.setModal(true);
  auto* form = child<QFormLayout>();
  auto* name = child<QLineEdit>(to_q(screen.name), &d);
  name->setObjectName("name");
  auto* pw = child<QLineEdit>(&d);
  pw->setObjectName("pw");
  pw->setEchoMode(QLineEdit::Password);
  pw->setMaxLength(static_cast<int>(data::kPasswordMaxLength));
  auto* level = child<QLineEdit>(to_q(screen.level), &d);
  level->setObjectName("level");
  level->setReadOnly(true);
  level->setFocusPolicy(Qt::NoFocus);
  auto* check = child<QCheckBox>(
      to_q(screen.touch ? "verif. parola windows" : "verificare parola windows"), &d);
  check->setObjectName("chk_accountpass");
  check->setEnabled(screen.account_check_enabled);
  form->addRow(to_q("Nume:"), name);
  form->addRow(to_q("Parola:"), pw);
  form->addRow(QString(), level);
  form->addRow(QString(), check);
  auto* ok = button(&d, "ok", "\\<Ok");
  auto* cancel = button(&d, "renunta", "\\<Renunta");
  ok->setDefault(true);
  auto* buttons = child<QHBoxLayout>();
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* box = child<QVBoxLayout>(&d);
  box->addLayout(form);
  box->addLayout(buttons);
  QObject::connect(ok, &QPushButton::clicked, &d, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, &d, &QDialog::reject);
  // A row taken from the list (kbre): its name and level, the password box emptied.
  const auto take = [&](const shell::ListedUser* u) {
    if (u == nullptr) return;
    name->setText(to_q(u->name));
    level->setText(to_q(shell::utype(u->level, 2, u->ugrup)));
    pw->clear();
    pw->setFocus();
  };
  const auto open_list = [&] {
    take(choose_from_list(&d, screen.users,
                          shell::listed_user_for(screen.users, from_q(name->text()))));
  };
  name->installEventFilter(child<NameBoxKeys>(name, open_list));
  // Leaving the name box after typing (namev): a listed name shows its level and the focus
  // moves on; any other text opens the list on the first name that begins with it.
  bool typed = false;
  QObject::connect(name, &QLineEdit::textEdited, &d, [&typed] { typed = true; });
  QObject::connect(name, &QLineEdit::editingFinished, &d, [&] {
    if (!typed) return;
    typed = false;
    const std::string text = from_q(name->text().trimmed());
    for (const shell::ListedUser& u : screen.users) {
      if (u.name == text) {
        level->setText(to_q(shell::utype(u.level, 2, u.ugrup)));
        return;
      }
    }
    level->clear();
    if (!screen.users.empty()) open_list();
  });
  (screen.focus == shell::LoginFocus::Password ? pw : name)->setFocus();
  if (d.exec() != QDialog::Accepted) return std::nullopt;
  shell::LoginAttempt a;
  a.name = from_q(name->text());
  a.password = from_q(pw->text());
  a.check_account_password = check->isChecked();
  return a;
}

std::optional<shell::NewUser> QtLoginWindows::ask_new_user(const shell::NewUserScreen& screen) {
  QDialog d(parent_, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  d.setObjectName("u_new");
  d.setWindowTitle(to_q("Utilizator nou"));
  d.setModal(true);
  auto* form = child<QFormLayout>();
  auto* name = child<QLineEdit>(&d);
  name->setObjectName("new_name");
  auto* pw = child<QLineEdit>(&d);
  pw->setObjectName("new_pw");
  auto* pwc = child<QLineEdit>(&d);
  pwc->setObjectName("new_pwc");
  for (QLineEdit* e : {pw, pwc}) {
    e->setEchoMode(QLineEdit::Password);
    e->setMaxLength(static_cast<int>(data::kPasswordMaxLength));
  }
  auto* level = child<QSpinBox>(&d);
  level->setObjectName("new_level");
  level->setRange(1, 6);
  level->setValue(screen.proposed_level);
  const std::string usfont = screen.usfont ? *screen.usfont : ask_usfont(parent_);
  auto* font = child<QLineEdit>(&d);
  font->setObjectName("new_usfont");
  font->setText(to_q(usfont));
  font->setEnabled(false);
  auto* group = child<QLineEdit>(&d);
  group->setObjectName("new_group");
  group->setEnabled(screen.group_editable);
  form->addRow(to_q("Nume:"), name);
  form->addRow(to_q("Parola:"), pw);
  form->addRow(to_q("Verificare parola:"), pwc);
  form->addRow(to_q("Nivel:"), level);
  form->addRow(QString(), font);
  form->addRow(to_q("Grup:"), group);
  auto* add = button(&d, "adauga", "\\<Adauga");
  auto* cancel = button(&d, "new_renunta", "\\<Renunta");
  add->setDefault(true);
  auto* buttons = child<QHBoxLayout>();
  buttons->addStretch();
  buttons->addWidget(add);
  buttons->addWidget(cancel);
  auto* box = child<QVBoxLayout>(&d);
  box->addLayout(form);
  box->addLayout(buttons);
  QObject::connect(add, &QPushButton::clicked, &d, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, &d, &QDialog::reject);
  QLineEdit* focus = name;
  if (screen.focus == shell::LoginFocus::Password) focus = pw;
  if (screen.focus == shell::LoginFocus::Confirmation) focus = pwc;
  focus->setFocus();
  if (d.exec() != QDialog::Accepted) return std::nullopt;
  shell::NewUser u;
  u.name = from_q(name->text());
  u.password = from_q(pw->text());
  u.confirmation = from_q(pwc->text());
  u.level = level->value();
  u.ugrup = from_q(group->text());
  u.usfont = usfont;
  return u;
}

}  // namespace ui
