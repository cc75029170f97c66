/*
 * Sends one message and tells the user the outcome: reading the server and sending both end in one
 * status, which picks the message shown.
 */
#include "output/mail_compose.h"

namespace output {

// The settings and messages are kept by reference and must outlive this object.
MailCompose::MailCompose(std::string user_folder, const lib::PdfSettings& settings,
                         lib::Messages& messages)
    : user_folder_(std::move(user_folder)), settings_(settings), messages_(messages) {}

bool MailCompose::send(const std::string& to, const std::string& subject, const std::string& text,
                       const std::string& attachment) {
  rt::Status st;
  // Read at each send, so a changed mail.xml counts from the next message on.
  if (auto server = read_mail_server(user_folder_)) {
    st = send_mail(*server, {settings_.mail_account(), settings_.mail_pw()},
                   {mail_addresses(to), subject, text, attachment});
  } else {
    st = server.status();
  }
  if (st) {
    messages_.ww(3, kMailSent);
    return true;
  }
  std::vector<std::string> lines = {st.error().message};
  if (!attachment.empty()) lines.push_back(std::string(kMailFileKept) + attachment);
  messages_.msgbox(kMailFailedTitle, lines);
  return false;
}

}  // namespace output
