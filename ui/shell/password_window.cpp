/*
 * Lays out three rows of old and new password boxes with two switches, and passes each finished
 * edit to shell::Chpw, which holds the state. An old box goes to oldv() and refresh() then shows
 * what it unlocked; a new box goes to newv(). chpw() loads that state from the table, runs the
 * window over it and copies the outcome into the application's variables. Chpw counts rows from 1,
 * the arrays here from 0.
 */
#include "ui/shell/password_window.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/table_opening/folder_roles.h"
#include "ui/base/display/qt_text.h"

namespace ui {
namespace {

QPushButton* button(QWidget* parent, const char* name, const char* text) {
  auto* b = child<QPushButton>(caption(text), parent);
  b->setObjectName(name);
  // Buttons in a dialog are auto-default, so Return in a password box would press one. With that
  // off, Return only finishes the edit.
  b->setAutoDefault(false);
  return b;
}

QLineEdit* password_box(QWidget* parent, const QString& name) {
  auto* e = child<QLineEdit>(parent);
  e->setObjectName(name);
  e->setEchoMode(QLineEdit::Password);
  e->setStyleSheet("lineedit-password-character: 35;");
  // Capitals as typed; selecting the whole text on entry is the line edit's own way.
  QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
    // setText() moves the cursor to the end, so its place is kept for typing in the middle of a
    // word. It does not emit textEdited, so this handler does not call itself.
    const int at = e->cursorPosition();
    e->setText(t.toUpper());
    e->setCursorPosition(at);
  });
  return e;
}

}  // namespace

PasswordWindow::PasswordWindow(shell::Chpw& chpw, rt::Session& session, lib::Messages& messages,
                               std::string vzini_path, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      chpw_(chpw),
      session_(session),
      messages_(messages),
      vzini_path_(std::move(vzini_path)) {
  setObjectName("WCHPW");
  setWindowTitle(to_q(" Schimbare parole "));
  setModal(true);
  auto* grid = child<QGridLayout>();
  const char* labels[] = {"Initializare ferestre:", "Blocarea ecranului:", "Administrator:"};
  for (int r = 0; r < 3; ++r) {
    old_[r] = password_box(this, QString("old%1").arg(r + 1));
    new_[r] = password_box(this, QString("new%1").arg(r + 1));
    grid->addWidget(child<QLabel>(to_q(labels[r]), this), r, 0);
    grid->addWidget(old_[r], r, 1);
    grid->addWidget(new_[r], r, 2);
    // The handlers outlive the loop, so they capture this copy by value; row 1 belongs to old_[0]
    // and new_[0].
    const int row = r + 1;
    connect(old_[r], &QLineEdit::editingFinished, this, [this, row] {
      chpw_.oldv(row, from_q(old_[row - 1]->text()));
      refresh();
    });
    connect(new_[r], &QLineEdit::editingFinished, this, [this, row] {
      // An edit that ends while the row is locked is dropped, so newv() gets text only for a row
      // Chpw holds open.
      if (!chpw_.new_enabled(row)) return;
      chpw_.newv(row, from_q(new_[row - 1]->text()));
      old_[row - 1]->setText(to_q(chpw_.new_text(row)));
    });
  }
  pwp_ = child<QCheckBox>(to_q("Parola la pornire"), this);
  pwp_->setObjectName("pwp");
  // Both switches get their first value before they are connected, so loading them does not call
  // the setters.
  pwp_->setChecked(chpw_.pwp());
  uss_ = child<QCheckBox>(to_q("Screen saver"), this);
  uss_->setObjectName("uss");
  uss_->setChecked(chpw_.uss());
  connect(pwp_, &QCheckBox::toggled, this, [this](bool on) {
    chpw_.set_pwp(on);
    // Chpw may keep another value than the one clicked, so the mark is read back from it. toggled
    // comes only on a change, which lets the handler settle.
    pwp_->setChecked(chpw_.pwp());
  });
  connect(uss_, &QCheckBox::toggled, this, [this](bool on) { chpw_.set_uss(on); });
  auto* continua = button(this, "continua", "\\<Continua");
  auto* renunta = button(this, "renunta", "\\<Renunta");
  auto* buttons = child<QHBoxLayout>();
  buttons->addWidget(pwp_);
  buttons->addWidget(uss_);
  buttons->addStretch();
  buttons->addWidget(continua);
  buttons->addWidget(renunta);
  auto* layout = child<QVBoxLayout>(this);
  layout->addLayout(grid);
  layout->addLayout(buttons);
  connect(continua, &QPushButton::clicked, this, [this] {
    const rt::Status st = chpw_.continua(session_, vzini_path_);
    if (!st) {
      messages_.ww(-1, st.error().message);
      return;
    }
    accept();
  });
  connect(renunta, &QPushButton::clicked, this, &QDialog::reject);
  refresh();
  old_[0]->setFocus();
}

// Overwrites the new boxes of all rows with what Chpw holds, so text not yet passed to newv()
// would be lost here.
void PasswordWindow::refresh() {
  for (int r = 0; r < 3; ++r) {
    const bool on = chpw_.new_enabled(r + 1);
    new_[r]->setEnabled(on);
    new_[r]->setText(to_q(chpw_.new_text(r + 1)));
  }
  pwp_->setEnabled(chpw_.pwp_enabled());
}

void chpw(shell::App& app, rt::Session& session, lib::Messages& messages, QWidget* parent) {
  // The file name is appended directly, so the folder has to come with its trailing separator.
  const std::string vzini = app.folder(data::FolderRole::ppath) + "vzini.dbf";
  auto pw = shell::read_firm_passwords(session, vzini);
  if (!pw) {
    messages.ww(-1, pw.error().message);
    return;
  }
  bool pwp = false;
  bool uss = false;
  {
    // A session of its own keeps this read out of the caller's work areas and ends before the
    // window opens.
    rt::Session s;
    rt::UseOptions o;
    o.mode = rt::dbf::OpenMode::Shared;
    auto a = s.use(vzini, o);
    // A table that does not open, one without rows or a field that is not logical leaves the
    // switch false.
    if (a && (*a)->go_top() && !(*a)->eof()) {
      for (auto [name, flag] : {std::pair{"pwp", &pwp}, std::pair{"uss", &uss}}) {
        auto v = (*a)->value(name);
        *flag = v && v->type() == rt::Type::Logical && v->logical();
      }
    }
  }
  // Declared outside the window's block because the window only refers to it and the results are
  // read after the window is gone.
  shell::Chpw state(*pw, pwp, uss);
  {
    PasswordWindow w(state, session, messages, vzini, parent);
    w.exec();
  }
  app.set("browpw", rt::Value::character(state.stored().browpw));
  app.set("clspw", rt::Value::character(state.stored().clspw));
  app.set("genpw", rt::Value::character(state.stored().genpw));
  app.set("pwp", rt::Value::logical(state.pwp()));
  app.set("uss", rt::Value::logical(state.uss()));
}

}  // namespace ui
