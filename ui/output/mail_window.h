// ui::MailWindow: the compose window that stands in for the mail client: to, subject, text
// and the attached file (shown, not edited). "Trimite" sends through output::MailCompose and
// closes when the server took the message; after a failure the window stays open with what
// was typed. "Renunta" closes without sending.
#pragma once

#include <QDialog>

#include "output/mail_compose.h"

class QLineEdit;
class QPlainTextEdit;

namespace ui {

inline constexpr std::string_view kMailCaption = "TRIMITERE E-MAIL";

class MailWindow : public QDialog {
 public:
  MailWindow(output::MailCompose& compose, const std::string& attachment,
             QWidget* parent = nullptr);

  QLineEdit* to() const { return to_; }
  QLineEdit* subject() const { return subject_; }
  QPlainTextEdit* text() const { return text_; }
  QLineEdit* attachment() const { return attachment_; }

  void send_click();

 private:
  output::MailCompose& compose_;
  std::string attachment_path_;
  QLineEdit* to_;
  QLineEdit* subject_;
  QPlainTextEdit* text_;
  QLineEdit* attachment_;
};

// Opens the window over `attachment`, modal over `parent`: what `to_mail` starts.
void start_mail(output::MailCompose& compose, const std::string& attachment, QWidget* parent);

}  // namespace ui
