/*
 * Builds the settings form from a PdfCfgEdit and, on saving, reads the widgets into a new one for
 * pdf_cfg_save. The window keeps no pointers to its controls: the object names given in the
 * constructor are the only link, and save_click finds the controls through them. Settings and
 * messages are held by reference and must outlive the window.
 */
#include "ui/output/pdf_cfg_window.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "ui/base/display/qt_text.h"

namespace ui {

namespace {

QCheckBox* add_check(QFormLayout* layout, QWidget* parent, const char* name, const char* caption,
                     bool value) {
  auto* c = new QCheckBox(caption, parent);
  // The name is what check() searches for, so renaming a control here means changing save_click as
  // well.
  c->setObjectName(name);
  c->setChecked(value);
  layout->addRow(c);
  return c;
}

QLineEdit* add_box(QFormLayout* layout, QWidget* parent, const char* name, const char* caption,
                   const std::string& value) {
  auto* b = new QLineEdit(to_q(value), parent);
  b->setObjectName(name);
  layout->addRow(caption, b);
  return b;
}

// A password box: empty, typing hidden, a kept password only said to exist.
void add_password(QFormLayout* layout, QWidget* parent, const char* name, const char* caption,
                  const char* clear_name, bool kept) {
  auto* b = add_box(layout, parent, name, caption, {});
  b->setEchoMode(QLineEdit::Password);
  // Qt shows the placeholder only while the box is empty, so it disappears once a new password is
  // typed. The caller passes only whether a password exists, which keeps its text out of the
  // widgets.
  if (kept) b->setPlaceholderText(to_q(kPasswordKept));
  add_check(layout, parent, clear_name, "fara parola", false);
}

}  // namespace

PdfCfgWindow::PdfCfgWindow(lib::PdfSettings& settings, lib::Messages& messages, QWidget* parent)
    : QDialog(parent), settings_(settings), messages_(messages) {
  setObjectName("pdf_cfg");
  setWindowTitle(to_q(kPdfCfgCaption));
  const PdfCfgEdit e = pdf_cfg_edit(settings);
  auto* layout = new QFormLayout(this);
  add_box(layout, this, "pdf_path", "Cale fisiere PDF", e.pdf_path);
  add_check(layout, this, "warning_create", "Anunta crearea fisierului", e.warning_create);
  add_check(layout, this, "warning_overwrite", "Intreaba inainte de suprascriere",
            e.warning_overwrite);
  add_check(layout, this, "to_mail", "Trimite prin e-mail", e.to_mail);
  // Whether a password is stored is asked of `settings`, because the password fields of `e` are
  // empty by design.
  add_password(layout, this, "user_passwd", "Parola de deschidere", "clear_user_passwd",
               !settings.user_passwd().empty());
  add_check(layout, this, "enable_print", "Permite tiparirea", e.enable_print);
  add_check(layout, this, "enable_copy", "Permite copierea", e.enable_copy);
  add_box(layout, this, "mail_account", "Cont e-mail", e.mail_account);
  add_password(layout, this, "mail_pw", "Parola e-mail", "clear_mail_pw",
               !settings.mail_pw().empty());
  auto* buttons = new QHBoxLayout;
  auto* save = new QPushButton("&Salvare", this);
  save->setObjectName("salvare");
  auto* cancel = new QPushButton("&Renunta", this);
  cancel->setObjectName("renunta");
  // This leaves "Salvare" as the dialog's only automatic button, so Enter in a box saves instead
  // of cancelling.
  cancel->setAutoDefault(false);
  buttons->addWidget(save);
  buttons->addWidget(cancel);
  layout->addRow(buttons);
  connect(save, &QPushButton::clicked, this, [this] { save_click(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Returns null when no child has both this name and this type: box("to_mail") finds nothing, since
// that control is a check box. save_click uses the results unchecked, so its names must match the
// constructor's exactly.
QLineEdit* PdfCfgWindow::box(const char* name) const { return findChild<QLineEdit*>(name); }
QCheckBox* PdfCfgWindow::check(const char* name) const { return findChild<QCheckBox*>(name); }

void PdfCfgWindow::save_click() {
  // Starts from a blank edit, so each control has to be read here; a field left out would be saved
  // with its default instead of the user's choice.
  PdfCfgEdit e;
  e.pdf_path = from_q(box("pdf_path")->text());
  e.warning_create = check("warning_create")->isChecked();
  e.warning_overwrite = check("warning_overwrite")->isChecked();
  e.to_mail = check("to_mail")->isChecked();
  e.enable_print = check("enable_print")->isChecked();
  e.enable_copy = check("enable_copy")->isChecked();
  e.mail_account = from_q(box("mail_account")->text());
  e.user_passwd = from_q(box("user_passwd")->text());
  e.clear_user_passwd = check("clear_user_passwd")->isChecked();
  e.mail_pw = from_q(box("mail_pw")->text());
  e.clear_mail_pw = check("clear_mail_pw")->isChecked();
  // When saving fails the window stays open with what was typed, and the user can try again.
  if (pdf_cfg_save(settings_, e, messages_)) accept();
}

// The window lives on the stack and exec() returns only after it closes, so the references it
// holds stay valid throughout.
void pdf_cfg(lib::PdfSettings& settings, lib::Messages& messages, QWidget* parent) {
  PdfCfgWindow w(settings, messages, parent);
  w.exec();
}

}  // namespace ui
