// output::send_mail: sends one message over SMTP (libcurl): to one or more addresses, a
// subject, a text and at most one attached file, as MIME (the text as UTF-8, the file as
// base64 under its own name). The server's certificate and name are always checked, and the
// login happens only over a secured connection: an smtp:// server must offer STARTTLS, or
// nothing is sent. The password goes to the server only: it is in no message, log or error.
//
// Texts (subject, body) are bytes in the firm's code page, converted at this edge. A header
// value or address that holds a line break, or an address that is not user@host, is refused
// before anything is sent.
#pragma once

#include <string>
#include <vector>

#include "output/mail_settings.h"
#include "runtime/base/error.h"

namespace output {

struct MailMessage {
  std::vector<std::string> to;
  std::string subject;     // code-page bytes
  std::string text;        // code-page bytes
  std::string attachment;  // a file's path; empty for none
};

struct MailLogin {
  std::string account;  // empty: no login
  std::string password;
};

// Splits "a@x.ro, b@y.ro; c@z.ro" into its addresses.
std::vector<std::string> mail_addresses(const std::string& list);

// An error saying why the server refused or could not be reached; the message is sent whole
// or not at all.
rt::Status send_mail(const MailServer& server, const MailLogin& login, const MailMessage& mail);

}  // namespace output
