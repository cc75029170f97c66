/*
 * Builds the compose form in the constructor and hands its contents to output::MailCompose on a
 * click. The window owns its widgets but only refers to the compose object, which must outlive it;
 * start_mail meets this by running the window to its end before returning.
 */
#include "ui/output/mail_window.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "ui/base/display/qt_text.h"

namespace ui {

MailWindow::MailWindow(output::MailCompose& compose, const std::string& attachment, QWidget* parent)
    : QDialog(parent), compose_(compose), attachment_path_(attachment) {
  setObjectName("mail");
  setWindowTitle(to_q(kMailCaption));
  auto* layout = new QFormLayout(this);
  to_ = new QLineEdit(this);
  to_->setObjectName("to");
  layout->addRow("Catre", to_);
  subject_ = new QLineEdit(this);
  subject_->setObjectName("subject");
  layout->addRow("Subiect", subject_);
  text_ = new QPlainTextEdit(this);
  text_->setObjectName("text");
  layout->addRow(text_);
  attachment_ = new QLineEdit(this);
  attachment_->setObjectName("attachment");
  attachment_->setReadOnly(true);
  attachment_->setText(to_q(attachment));
  layout->addRow("Atasament", attachment_);
  // Proposes the file name without its folder and last extension: "Factura 12.pdf" gives "Factura
  // 12", and "a.b.pdf" gives "a.b".
  if (!attachment.empty())
    subject_->setText(QFileInfo(QString::fromLocal8Bit(attachment.c_str())).completeBaseName());
  auto* buttons = new QHBoxLayout;
  auto* send = new QPushButton("&Trimite", this);
  send->setObjectName("trimite");
  // With autoDefault off on both buttons, Enter in a line box does not send a half-written
  // message.
  send->setAutoDefault(false);
  auto* cancel = new QPushButton("&Renunta", this);
  cancel->setObjectName("renunta");
  cancel->setAutoDefault(false);
  buttons->addWidget(send);
  buttons->addWidget(cancel);
  layout->addRow(buttons);
  connect(send, &QPushButton::clicked, this, [this] { send_click(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void MailWindow::send_click() {
  // The path comes from attachment_path_, kept as it was given, not from the box, which holds it
  // converted for display.
  if (compose_.send(from_q(to_->text()), from_q(subject_->text()), from_q(text_->toPlainText()),
                    attachment_path_))
    accept();
}

void start_mail(output::MailCompose& compose, const std::string& attachment, QWidget* parent) {
  MailWindow w(compose, attachment, parent);
  w.exec();
}

}  // namespace ui
