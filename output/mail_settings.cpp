/*
 * Keeps the mail server in a settings file: the writer stores three text values under fixed names,
 * and the reader picks the same names out again and checks that the needed ones are there.
 */
#include "output/mail_settings.h"

#include <filesystem>

#include "lib/settings/settings_store.h"

namespace output {

namespace {

std::string file_of(const std::string& folder) {
  return (std::filesystem::path(folder) / kMailSettingsFile).string();
}

}  // namespace

rt::Result<MailServer> read_mail_server(const std::string& folder) {
  const std::string path = file_of(folder);
  auto read = lib::read_settings_file(path);
  if (!read) return read.error();
  MailServer s;
  for (const lib::Setting& st : read->settings) {
    // A value of another type is passed over, so its field stays empty as if the setting were
    // absent. Unknown names are ignored, and of two equal names the later wins.
    if (!st.value.is_text()) continue;
    if (st.name == "smtp_url") s.smtp_url = st.value.text();
    if (st.name == "mail_from") s.mail_from = st.value.text();
    if (st.name == "ca_file") s.ca_file = st.value.text();
  }
  // ca_file may stay empty. The check is made on reading only; write_mail_server stores an
  // incomplete server without complaint.
  if (s.smtp_url.empty() || s.mail_from.empty())
    return rt::Error(rt::err::kFunctionArgument,
                     "Serverul de e-mail nu este configurat in " + path);
  return s;
}

rt::Status write_mail_server(const std::string& folder, const MailServer& server) {
  return lib::write_settings_file(file_of(folder),
                                 {{"smtp_url", rt::Value::character(server.smtp_url)},
                                  {"mail_from", rt::Value::character(server.mail_from)},
                                  {"ca_file", rt::Value::character(server.ca_file)}});
}

}  // namespace output
