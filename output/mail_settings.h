// output::MailServer: where the mail of the PDF output goes, kept in the user's folder in
// "mail.xml" (the settings layout of the program): `smtp_url` (smtp://host:port, sent only
// after the connection was made secure, or smtps://host:port), `mail_from` (the sender's
// address) and `ca_file` (a certificate authority file trusted in place of the system's ones;
// empty for the system's). The account and its password are those of `pdfsettings`
// (`mail_account`, `mail_pw`).
#pragma once

#include <string>

#include "runtime/base/error.h"

namespace output {

inline constexpr const char* kMailSettingsFile = "mail.xml";

struct MailServer {
  std::string smtp_url;
  std::string mail_from;
  std::string ca_file;
};

// Reads `folder` + "mail.xml". An error naming the file when it is missing, damaged, or holds
// no server or no sender.
rt::Result<MailServer> read_mail_server(const std::string& folder);
rt::Status write_mail_server(const std::string& folder, const MailServer& server);

}  // namespace output
