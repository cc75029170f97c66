/*
 * Sends one mail through libcurl and splits a typed list into recipients. send_mail first checks
 * the server's scheme, the addresses, the subject and the attachment's existence, so a refusal
 * there costs no connection. It then fills one handle with server, login, envelope, headers and
 * MIME parts and performs a single transfer. The two string lists and the MIME tree have local
 * owners that must live until that transfer returns, because the handle only points at them.
 */
#include "output/smtp.h"

#include <curl/curl.h>
#include <sodium.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>

#include "runtime/value/codepage.h"

namespace output {

namespace {

constexpr const char* kNotSent = "Mesajul nu s-a putut trimite: ";

rt::Error refused(std::string why) { return rt::Error(rt::err::kFunctionArgument, kNotSent + why); }

bool has_line_break(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

// Demands exactly one @ with something on both sides: "@x", "x@" and "a@b@c" all fail. The
// character test matters because the address is later put between angle brackets and into a
// comma-joined header, where a stray ">", comma or line break would end it early.
bool valid_address(const std::string& a) {
  const size_t at = a.find('@');
  if (at == 0 || at == std::string::npos || at + 1 == a.size()) return false;
  if (a.find('@', at + 1) != std::string::npos) return false;
  for (const unsigned char ch : a)
    if (ch <= ' ' || ch >= 0x7f || ch == '<' || ch == '>' || ch == ',' || ch == ';' || ch == '"' ||
        ch == '(' || ch == ')')
      return false;
  return true;
}

// An RFC 2047 word for a header text that is not plain ASCII.
std::string header_text(const std::string& utf8) {
  bool plain = true;
  for (const unsigned char ch : utf8)
    if (ch < ' ' || ch >= 0x7f) plain = false;
  if (plain) return utf8;
  // The macro's length counts the closing NUL, which the resize below cuts off again. The two
  // UTF-8 bytes of "ă" take a buffer of 5, trimmed to "xIM=", and the result is
  // "=?UTF-8?B?xIM=?=".
  std::string b64(sodium_base64_ENCODED_LEN(utf8.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(b64.data(), b64.size(), reinterpret_cast<const unsigned char*>(utf8.data()),
                    utf8.size(), sodium_base64_VARIANT_ORIGINAL);
  b64.resize(std::strlen(b64.c_str()));
  return "=?UTF-8?B?" + b64 + "?=";
}

struct CurlDeleter {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
  void operator()(curl_mime* m) const { curl_mime_free(m); }
};

// libcurl returns the list's head, which for a non-empty list is the pointer already owned.
// Ownership is therefore released first: a plain reset would free the very list it is about to
// keep. On failure null comes back and the old list stays owned.
curl_slist* append(std::unique_ptr<curl_slist, CurlDeleter>& list, const std::string& s) {
  curl_slist* grown = curl_slist_append(list.get(), s.c_str());
  if (grown) {
    (void)list.release();
    list.reset(grown);
  }
  return grown;
}

}  // namespace

std::vector<std::string> mail_addresses(const std::string& list) {
  std::vector<std::string> out;
  std::string cur;
  auto flush = [&] {
    const size_t b = cur.find_first_not_of(" \t");
    if (b != std::string::npos) out.push_back(cur.substr(b, cur.find_last_not_of(" \t") - b + 1));
    cur.clear();
  };
  for (const char ch : list) {
    if (ch == ',' || ch == ';')
      flush();
    else
      cur.push_back(ch);
  }
  flush();
  return out;
}

rt::Status send_mail(const MailServer& server, const MailLogin& login, const MailMessage& mail) {
  const bool starttls = server.smtp_url.rfind("smtp://", 0) == 0;
  if (!starttls && server.smtp_url.rfind("smtps://", 0) != 0)
    return refused("serverul trebuie dat ca smtp://gazda:port sau smtps://gazda:port");
  if (!valid_address(server.mail_from)) return refused("adresa expeditorului nu este valida");
  if (mail.to.empty()) return refused("lipseste destinatarul");
  for (const std::string& to : mail.to)
    if (!valid_address(to)) return refused("adresa nu este valida: " + to);
  if (has_line_break(mail.subject)) return refused("subiectul are mai multe randuri");
  if (!mail.attachment.empty()) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(mail.attachment, ec))
      return rt::Error(rt::err::kFileNotFound,
                       kNotSent + ("nu exista fisierul " + mail.attachment));
  }
  static std::once_flag once;
  std::call_once(once, [] {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    if (sodium_init() < 0) return;
  });

  std::unique_ptr<CURL, CurlDeleter> c(curl_easy_init());
  if (!c) return refused("biblioteca de retea nu porneste");
  // Zeroed so that an empty buffer after a failure means libcurl left no detail; the error then
  // uses the general text for the result code.
  char errbuf[CURL_ERROR_SIZE] = {};
  CURL* h = c.get();
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errbuf);
  curl_easy_setopt(h, CURLOPT_URL, server.smtp_url.c_str());
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  if (starttls) curl_easy_setopt(h, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
  if (!server.ca_file.empty()) curl_easy_setopt(h, CURLOPT_CAINFO, server.ca_file.c_str());
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, 30L);
  curl_easy_setopt(h, CURLOPT_TIMEOUT, 300L);
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  if (!login.account.empty()) {
    curl_easy_setopt(h, CURLOPT_USERNAME, login.account.c_str());
    curl_easy_setopt(h, CURLOPT_PASSWORD, login.password.c_str());
  }
  const std::string from = "<" + server.mail_from + ">";
  curl_easy_setopt(h, CURLOPT_MAIL_FROM, from.c_str());
  std::unique_ptr<curl_slist, CurlDeleter> rcpt, headers;
  std::string to_header = "To: ";
  for (size_t i = 0; i < mail.to.size(); ++i) {
    if (!append(rcpt, "<" + mail.to[i] + ">")) return refused("memorie insuficienta");
    to_header += (i ? ", " : "") + mail.to[i];
  }
  curl_easy_setopt(h, CURLOPT_MAIL_RCPT, rcpt.get());
  const std::string subject = rt::cp::to_utf8(mail.subject, rt::CodePage::Cp1250);
  for (const std::string& line :
       {"From: " + server.mail_from, to_header, "Subject: " + header_text(subject)})
    if (!append(headers, line)) return refused("memorie insuficienta");
  curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());

  std::unique_ptr<curl_mime, CurlDeleter> mime(curl_mime_init(h));
  curl_mimepart* body = curl_mime_addpart(mime.get());
  const std::string text = rt::cp::to_utf8(mail.text, rt::CodePage::Cp1250);
  curl_mime_data(body, text.data(), text.size());
  curl_mime_type(body, "text/plain; charset=UTF-8");
  curl_mime_encoder(body, "quoted-printable");
  if (!mail.attachment.empty()) {
    curl_mimepart* file = curl_mime_addpart(mime.get());
    // The earlier check only proved that the file exists; one that cannot be read is caught here.
    if (curl_mime_filedata(file, mail.attachment.c_str()) != CURLE_OK)
      return rt::Error(rt::err::kFileNotFound, kNotSent + ("nu se poate citi " + mail.attachment));
    curl_mime_type(file, "application/octet-stream");
    curl_mime_encoder(file, "base64");
  }
  curl_easy_setopt(h, CURLOPT_MIMEPOST, mime.get());

  const CURLcode rc = curl_easy_perform(h);
  if (rc != CURLE_OK)
    return rt::Error(rt::err::kFileAccessDenied,
                     kNotSent + std::string(*errbuf ? errbuf : curl_easy_strerror(rc)),
                     server.smtp_url);
  return {};
}

}  // namespace output
