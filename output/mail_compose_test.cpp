/*
 * Drives the compose rule through three failures and checks what the user is told. The login is
 * stored in real settings in a temporary folder, and scripted messages catch the text, so the test
 * can search it for the reason, the kept file and the password.
 */
#include "output/mail_compose.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>

#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"

namespace output {
namespace {

class MailComposeTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(settings.props().set("mail_account", rt::Value::character("vanzari")));
    // A distinctive value, so that finding it in a shown message could not be a coincidence.
    ASSERT_TRUE(settings.props().set("mail_pw", rt::Value::character("secret-pw-42")));
    std::ofstream(pdf, std::ios::binary) << "%PDF-1.4 factura";
  }
  static lib::SettingsKey key() {
    std::array<unsigned char, 32> b{};
    b[0] = 1;
    return lib::SettingsKey::of(b);
  }
  lib::PdfSettings settings{key(), dir().string()};
  lib::ScriptedMessages shown;
  std::string pdf = file("f.pdf");
};

TEST_F(MailComposeTest, AFailureIsShownWithItsReasonAndTheFileStays) {
  // The cases fail at different points: no settings file, a loopback port where no server is
  // expected to listen, and an empty recipient with the server settings in place.
  struct Case {
    const char* url;  // empty: no mail.xml
    const char* to;
    const char* reason;
  } cases[] = {
      {"", "a@b.ro", "mail.xml"},
      {"smtp://127.0.0.1:9", "a@b.ro", "Mesajul nu s-a putut trimite"},
      {"smtp://127.0.0.1:9", "", "lipseste destinatarul"},
  };
  for (const Case& c : cases) {
    // Clears the file of the previous case, so the case with an empty url really finds none.
    std::filesystem::remove(file(kMailSettingsFile));
    if (*c.url) {
      ASSERT_TRUE(write_mail_server(dir().string(), {c.url, "f@firma.ro", ""}));
    }
    shown.clear();
    MailCompose compose(dir().string(), settings, shown);
    EXPECT_FALSE(compose.send(c.to, "Factura", "text", pdf));
    ASSERT_EQ(shown.texts("msgbox").size(), 1u) << c.url;
    const std::string said = shown.texts("msgbox")[0];
    EXPECT_NE(said.find(c.reason), std::string::npos) << said;
    EXPECT_NE(said.find(std::string(kMailFileKept) + pdf), std::string::npos) << said;
    EXPECT_EQ(said.find("secret-pw-42"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(pdf));
  }
}

}  // namespace
}  // namespace output
