// output::MailCompose: the rule of the compose window that stands in for the mail client:
// what the user typed (to, subject, text) and the attached file go out through send_mail,
// with the server and sender of the user's mail.xml and the login of `pdfsettings`
// (mail_account, mail_pw). A failure is shown with its reason and the attached file stays
// where it is; nothing shown ever holds the password.
#pragma once

#include <string>

#include "lib/messages/messages.h"
#include "lib/settings/pdfsettings.h"
#include "output/smtp.h"

namespace output {

inline constexpr std::string_view kMailSent = "Mesajul a fost trimis";
inline constexpr std::string_view kMailFailedTitle = "-!!!- ";
inline constexpr std::string_view kMailFileKept = "Fisierul ramane in ";

class MailCompose {
 public:
  // `user_folder` holds mail.xml.
  MailCompose(std::string user_folder, const lib::PdfSettings& settings, lib::Messages& messages);

  // Sends; true when the server took the message. `to` may list several addresses.
  bool send(const std::string& to, const std::string& subject, const std::string& text,
            const std::string& attachment);

 private:
  std::string user_folder_;
  const lib::PdfSettings& settings_;
  lib::Messages& messages_;
};

}  // namespace output
