/*
 * Checks what the mail window shows on opening and what it keeps when sending fails, using a small
 * PDF in a temporary folder. The windows are never shown: their widgets are read and clicked
 * directly, which needs only the application that SetUp creates.
 */
#include "ui/output/mail_window.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <array>
#include <filesystem>
#include <fstream>

#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"
#include "ui/base/display/qt_text.h"
#include "ui/base/forms/test_app.h"

namespace ui {
namespace {

// Gives the same fixed key on each call, so the tests need no key of the user's.
lib::SettingsKey key() {
  std::array<unsigned char, 32> b{};
  b[2] = 4;
  return lib::SettingsKey::of(b);
}

class MailWindowTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    test::app();
    // `pdf` already has its value here, since the fixture's members are built before SetUp runs.
    std::ofstream(pdf, std::ios::binary) << "%PDF";
  }
  lib::PdfSettings settings{key(), dir().string()};
  lib::ScriptedMessages shown;
  std::string pdf = file("Factura 12.pdf");
};

TEST_F(MailWindowTest, TheAttachmentIsShownAndNamesTheSubject) {
  output::MailCompose compose(dir().string(), settings, shown);
  MailWindow w(compose, pdf);
  EXPECT_EQ(from_q(w.attachment()->text()), pdf);
  EXPECT_TRUE(w.attachment()->isReadOnly());
  EXPECT_EQ(w.subject()->text(), "Factura 12");
}

TEST_F(MailWindowTest, AFailedSendKeepsTheWindowWithWhatWasTyped) {
  // No mail.xml in the user's folder: the server is unknown.
  output::MailCompose compose(dir().string(), settings, shown);
  MailWindow w(compose, pdf);
  w.to()->setText("client@exemplu.ro");
  w.text()->setPlainText("Buna ziua");
  w.findChild<QPushButton*>("trimite")->click();
  EXPECT_NE(w.result(), QDialog::Accepted);
  EXPECT_EQ(w.to()->text(), "client@exemplu.ro");
  EXPECT_EQ(w.text()->toPlainText(), "Buna ziua");
  ASSERT_EQ(shown.texts("msgbox").size(), 1u);
  // The message has to name mail.xml, so a send that failed for some other reason does not pass.
  EXPECT_NE(shown.texts("msgbox")[0].find("mail.xml"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(pdf));
}

}  // namespace
}  // namespace ui
