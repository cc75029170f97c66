/*
 * Tests send_mail against a real SMTP server, a Python script run as a child process, and its
 * refusals without one. Test and script share no channel but files in one directory: the script
 * announces its port there and stores what it received, and the test asks it to end by creating
 * "stop". A fixture test therefore calls start() first, sends, and then compares files; a file
 * that is absent proves that the server never got that far.
 */
#include "output/smtp.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "lib/messages/scripted_messages.h"
#include "output/mail_compose.h"
#include "testing/temp_dir.h"

extern char** environ;

namespace output {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so tests that expect a file to be absent
// ask fs::exists instead.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A mail server on loopback that takes the login "vanzari" / "parola buna" only, offers
// STARTTLS (unless started "plain") and keeps what it receives in files: rcpt, subject, text,
// the attachment's name and bytes, the whole message, and every login name tried.
constexpr const char* kServer = R"PY(
import email, email.policy, os, socket, ssl, sys, time
from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult

out, mode = sys.argv[1], sys.argv[2]

def put(name, data):
    with open(os.path.join(out, name), 'wb') as f:
        f.write(data if isinstance(data, bytes) else data.encode('utf-8'))

class Keep:
    async def handle_DATA(self, server, session, envelope):
        put('raw', envelope.content)
        put('rcpt', '\n'.join(envelope.rcpt_tos))
        m = email.message_from_bytes(envelope.content, policy=email.policy.default)
        put('subject', str(m['subject']))
        for part in m.walk():
            if part.get_content_maintype() == 'multipart':
                continue
            if part.get_filename():
                put('att_name', part.get_filename())
                put('att', part.get_payload(decode=True))
            else:
                put('text', part.get_content())
        return '250 OK'

def check(server, session, envelope, mechanism, auth_data):
    with open(os.path.join(out, 'logins'), 'ab') as f:
        f.write(auth_data.login + b'\n')
    ok = auth_data.login == b'vanzari' and auth_data.password == b'parola buna'
    return AuthResult(success=ok, handled=False)

s = socket.socket(); s.bind(('127.0.0.1', 0)); port = s.getsockname()[1]; s.close()
kw = dict(authenticator=check, auth_required=True, auth_require_tls=(mode != 'plain'))
if mode != 'plain':
    ctx = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    ctx.load_cert_chain(os.path.join(out, 'cert.pem'), os.path.join(out, 'key.pem'))
    kw.update(tls_context=ctx, require_starttls=True)
c = Controller(Keep(), hostname='127.0.0.1', port=port, **kw)
c.start()
put('port.tmp', str(port)); os.rename(os.path.join(out, 'port.tmp'), os.path.join(out, 'port'))
for _ in range(600):
    if os.path.exists(os.path.join(out, 'stop')): break
    time.sleep(0.1)
c.stop()
)PY";

// Returns the first interpreter that can import the module, or an empty string, which makes SetUp
// skip the test.
std::string python_with_aiosmtpd() {
  for (const char* p : {"/usr/bin/python3", "python3"}) {
    const std::string cmd = std::string(p) + " -c 'import aiosmtpd' >/dev/null 2>&1";
    if (std::system(cmd.c_str()) == 0) return p;
  }
  return {};
}

class MailServerFixture : public tst::TempDirTest {
 protected:
  // A skip leaves SetUp at once with pid_ still 0, so TearDown then has no process to stop.
  void SetUp() override {
    python_ = python_with_aiosmtpd();
    if (python_.empty()) GTEST_SKIP() << "python3-aiosmtpd not installed";
    if (std::system("command -v openssl >/dev/null") != 0) GTEST_SKIP() << "no openssl";
    got_ = dir() / "got";
    fs::create_directory(got_);
    // The certificate signs itself, so the same file serves as the client's authority. Its
    // subjectAltName holds the IP address because the URL names the host that way, and the host
    // name check would otherwise have nothing to match.
    const std::string cert =
        "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 -addext "
        "subjectAltName=IP:127.0.0.1 -keyout '" +
        (got_ / "key.pem").string() + "' -out '" + (got_ / "cert.pem").string() +
        "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(cert.c_str()), 0);
    std::ofstream(file("server.py")) << kServer;
  }
  void TearDown() override {
    if (pid_ > 0) {
      std::ofstream(got_ / "stop") << "";
      int status = 0;
      // Gives the script up to 50 × 100 ms = 5 s to notice "stop", which it polls every 0.1 s.
      // Once waitpid has collected the child, the next call returns -1 and not 0, so the kill
      // below is reached only by a child that is still running.
      for (int i = 0; i < 50 && waitpid(pid_, &status, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      if (waitpid(pid_, &status, WNOHANG) == 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
      }
    }
  }
  // Starts the server; the URL to reach it.
  std::string start(const std::string& mode = "tls") {
    // args owns the characters that argv points into, so it must stay unchanged until the spawn
    // has returned.
    std::vector<std::string> args = {python_, file("server.py"), got_.string(), mode};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawnp(&pid_, python_.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
      return {};
    // Waits at most 200 × 50 ms = 10 s. The script writes the port under a temporary name and
    // renames it after the server has started, so once "port" exists it is complete and
    // connections are accepted.
    for (int i = 0; i < 200 && !fs::exists(got_ / "port"); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return "smtp://127.0.0.1:" + slurp(got_ / "port");
  }
  MailServer server(const std::string& url) const {
    return {url, "facturare@firma.ro", (got_ / "cert.pem").string()};
  }
  std::string attachment() const {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
    bytes += "%PDF-1.4 \r\n.\r\n..\n";  // a lone dot line must survive the transfer
    const std::string path = file("Factura 12 'final'.pdf");
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  std::string python_;
  fs::path got_;
  // Stays 0 until start() spawns the server.
  pid_t pid_ = 0;
};

// Follows one mail through the code page conversion, the MIME encoding and the server's decoding.
// The body literal is split after "\xba" because a hex escape takes in every hex digit that
// follows, and the "e" of the next word is one.
TEST_F(MailServerFixture, TheMailArrivesWithItsAttachmentByteEqual) {
  const std::string url = start();
  ASSERT_FALSE(url.empty());
  const std::string att = attachment();
  // Code-page bytes: "Factur\xe3" is "Factură", "\xba" is "ş".
  const MailMessage mail{{"client@exemplu.ro", "contabil@exemplu.ro"},
                         "Factur\xe3 nr. 12",
                         "Bun\xe3 ziua,\r\nata\xba"
                         "ez factura.\r\n.\r\nMultumesc",
                         att};
  const rt::Status st = send_mail(server(url), {"vanzari", "parola buna"}, mail);
  ASSERT_TRUE(st.is_ok()) << st.error().message;
  EXPECT_EQ(slurp(got_ / "rcpt"), "client@exemplu.ro\ncontabil@exemplu.ro");
  EXPECT_EQ(slurp(got_ / "subject"), "Factur\u0103 nr. 12");
  std::string text = slurp(got_ / "text");
  // Dropping the CRs lets the line checks below work whichever line ending the decoded text has.
  std::erase(text, '\r');
  EXPECT_NE(text.find("Bun\u0103 ziua,"), std::string::npos) << text;
  EXPECT_NE(text.find("ata\u015fez factura."), std::string::npos) << text;
  // In SMTP a line with a single dot ends the message, so this line arrives only if it was escaped
  // on the way.
  EXPECT_NE(text.find("\n.\n"), std::string::npos) << text;
  EXPECT_EQ(slurp(got_ / "att_name"), "Factura 12 'final'.pdf");
  EXPECT_EQ(slurp(got_ / "att"), slurp(att));
  EXPECT_EQ(slurp(got_ / "raw").find("parola buna"), std::string::npos);
}

TEST_F(MailServerFixture, AWrongPasswordIsRefusedAndNothingIsSent) {
  const std::string url = start();
  const rt::Status st =
      send_mail(server(url), {"vanzari", "parola gresita"}, {{"client@exemplu.ro"}, "s", "t", ""});
  ASSERT_FALSE(st.is_ok());
  EXPECT_NE(st.error().message.find("Mesajul nu s-a putut trimite"), std::string::npos);
  EXPECT_EQ(st.error().message.find("parola gresita"), std::string::npos);
  EXPECT_EQ(st.error().detail.find("parola gresita"), std::string::npos);
  // The script logs a name before it judges the password, so a single line shows that exactly one
  // attempt reached it.
  EXPECT_EQ(slurp(got_ / "logins"), "vanzari\n");
  EXPECT_FALSE(fs::exists(got_ / "raw"));
}

// With ca_file empty, send_mail sets no CURLOPT_CAINFO and libcurl falls back to its default
// authorities. The TLS handshake fails, and since the login would come after it, the script never
// creates "logins".
TEST_F(MailServerFixture, AnUntrustedCertificateStopsTheMailBeforeTheLogin) {
  const std::string url = start();
  MailServer s = server(url);
  s.ca_file.clear();  // the system's authorities do not know the test's certificate
  const rt::Status st =
      send_mail(s, {"vanzari", "parola buna"}, {{"client@exemplu.ro"}, "s", "t", ""});
  EXPECT_FALSE(st.is_ok());
  EXPECT_FALSE(fs::exists(got_ / "logins"));
  EXPECT_FALSE(fs::exists(got_ / "raw"));
}

// In "plain" mode the script offers no STARTTLS but would accept a login in clear text. Only the
// client's demand for encryption keeps the account and password from being sent.
TEST_F(MailServerFixture, AServerWithoutEncryptionNeverSeesThePassword) {
  const std::string url = start("plain");
  const rt::Status st =
      send_mail(server(url), {"vanzari", "parola buna"}, {{"client@exemplu.ro"}, "s", "t", ""});
  EXPECT_FALSE(st.is_ok());
  EXPECT_FALSE(fs::exists(got_ / "logins"));
  EXPECT_FALSE(fs::exists(got_ / "raw"));
}

// Takes the route through MailCompose: the server's data is stored in the directory and the
// account in the user's settings, so send() gets neither as an argument. The single recipient
// string must reach the server as two addresses.
TEST_F(MailServerFixture, TheComposeWindowsRuleLogsInWithTheUsersMailAccount) {
  const std::string url = start();
  ASSERT_TRUE(write_mail_server(dir().string(), server(url)));
  std::array<unsigned char, 32> bytes{};
  bytes[0] = 2;
  lib::PdfSettings settings(lib::SettingsKey::of(bytes), dir().string());
  ASSERT_TRUE(settings.props().set("mail_account", rt::Value::character("vanzari")));
  ASSERT_TRUE(settings.props().set("mail_pw", rt::Value::character("parola buna")));
  lib::ScriptedMessages shown;
  MailCompose compose(dir().string(), settings, shown);
  const std::string att = attachment();
  EXPECT_TRUE(compose.send("client@exemplu.ro; contabil@exemplu.ro", "Factura", "text", att));
  EXPECT_EQ(shown.status_line(), kMailSent);
  EXPECT_EQ(slurp(got_ / "rcpt"), "client@exemplu.ro\ncontabil@exemplu.ro");
  EXPECT_EQ(slurp(got_ / "att"), slurp(att));
  for (const auto& s : shown.shown()) EXPECT_EQ(s.text.find("parola buna"), std::string::npos);
}

// Each case spoils one field and leaves the others valid, so the reason found must come from that
// field's check. A case that slipped through would fail with libcurl's connection error, which
// lacks the expected words.
TEST(SendMail, RefusesWhatWouldChangeTheMessageBeforeConnecting) {
  // No server listens on port 9 of loopback: every case must be refused before connecting,
  // with its own reason.
  const MailServer s{"smtp://127.0.0.1:9", "facturare@firma.ro", ""};
  struct Case {
    MailServer server;
    MailMessage mail;
    const char* reason;
  } cases[] = {
      {s, {{"a@b.ro\r\nRCPT TO:<x@y.ro>"}, "s", "t", ""}, "adresa nu este valida"},
      {s, {{"a@b.ro>"}, "s", "t", ""}, "adresa nu este valida"},
      {s, {{"fara-arond"}, "s", "t", ""}, "adresa nu este valida"},
      {s, {{}, "s", "t", ""}, "lipseste destinatarul"},
      {s, {{"a@b.ro"}, "s\r\nBcc: x@y.ro", "t", ""}, "subiectul are mai multe randuri"},
      {s, {{"a@b.ro"}, "s", "t", "/nu/exista.pdf"}, "nu exista fisierul /nu/exista.pdf"},
      {{"http://127.0.0.1:9", "f@f.ro", ""}, {{"a@b.ro"}, "s", "t", ""}, "smtp://"},
      {{"smtp://127.0.0.1:9", "f@f.ro\r\n", ""}, {{"a@b.ro"}, "s", "t", ""}, "expeditorului"},
  };
  for (const Case& c : cases) {
    const rt::Status st = send_mail(c.server, {"u", "p"}, c.mail);
    ASSERT_FALSE(st.is_ok()) << c.reason;
    EXPECT_NE(st.error().message.find(c.reason), std::string::npos) << st.error().message;
  }
}

// The list ends in ",, ", which yields an empty entry and one of a single blank; both are dropped,
// as is a list of blanks alone.
TEST(SendMail, AddressListsSplitOnCommasAndSemicolons) {
  EXPECT_EQ(mail_addresses(" a@x.ro, b@y.ro;c@z.ro ,, "),
            (std::vector<std::string>{"a@x.ro", "b@y.ro", "c@z.ro"}));
  EXPECT_TRUE(mail_addresses("  ").empty());
}

}  // namespace
}  // namespace output
