/*
 * Builds the dialog that shows one command text, and the function that runs it on the stack until
 * it is accepted. The button's handler sets ending_, which closeEvent checks before it lets a
 * close through, and keyPressEvent swallows Esc before QDialog can reject on it.
 */
#include "ui/lists/lookups/wsql_form.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/base/display/qt_text.h"

namespace ui {

Wsql::Wsql(const std::string& sel_cmd, rt::CodePage page, QWidget* parent) : QDialog(parent) {
  setObjectName("wsql");
  setWindowTitle(" Cod sursa ");
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowMinMaxButtonsHint);
  setModal(true);
  auto* lay = new QVBoxLayout(this);
  edit_ = new QPlainTextEdit(this);
  edit_->setObjectName("Edit1");
  edit_->setReadOnly(true);
  edit_->setTabChangesFocus(true);
  edit_->setPlainText(to_q(sel_cmd, page));
  lay->addWidget(edit_);
  ok_ = new QPushButton("&Ok", this);
  ok_->setObjectName("Command1");
  ok_->setDefault(true);
  lay->addWidget(ok_, 0, Qt::AlignHCenter);
  connect(ok_, &QPushButton::clicked, this, [this] {
    // Set before accept(), so that a close event raised by accept() itself is let through by
    // closeEvent instead of being ignored.
    ending_ = true;
    accept();
  });
  resize(600, 400);
}

void Wsql::closeEvent(QCloseEvent* e) {
  // Only its button ends it.
  if (!ending_) {
    e->ignore();
    return;
  }
  QDialog::closeEvent(e);
}

void Wsql::keyPressEvent(QKeyEvent* e) {
  // Esc would close it as the title bar would.
  if (e->key() == Qt::Key_Escape) {
    // Accepting without the base call keeps QDialog from rejecting, and keeps the key from
    // travelling on to a parent widget.
    e->accept();
    return;
  }
  QDialog::keyPressEvent(e);
}

void wsql(const std::string& sel_cmd, rt::CodePage page, QWidget* parent) {
  Wsql w(sel_cmd, page, parent);
  w.exec();
}

}  // namespace ui
