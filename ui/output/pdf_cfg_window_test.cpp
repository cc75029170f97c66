/*
 * Checks the settings window against a real settings file in a temporary folder. SetUp saves two
 * known passwords; a test then opens the window on one PdfSettings, acts on it, and reads the
 * result through a second one built with the same key and folder. That second object shows what
 * reached the file, not what the first still had in memory.
 */
#include "ui/output/pdf_cfg_window.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <array>
#include <fstream>
#include <sstream>

#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"
#include "ui/base/display/qt_text.h"
#include "ui/base/forms/test_app.h"

namespace ui {
namespace {

// Gives the same key each time, which lets a later PdfSettings read what an earlier one saved.
lib::SettingsKey test_key() {
  std::array<unsigned char, 32> bytes{};
  bytes[5] = 3;
  return lib::SettingsKey::of(bytes);
}

std::string slurp(const std::string& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class PdfCfgWindowTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    test::app();
    lib::PdfSettings s(key, dir().string());
    ASSERT_TRUE(s.props().set("user_passwd", rt::Value::character("cititor-vechi")));
    ASSERT_TRUE(s.props().set("mail_pw", rt::Value::character("posta-veche")));
    ASSERT_TRUE(s.save(shown));
    // Drops the message shown by this preparatory save, so that a test counts only those of its
    // own window.
    shown.clear();
  }
  lib::SettingsKey key = test_key();
  lib::ScriptedMessages shown;
};

TEST_F(PdfCfgWindowTest, StoredPasswordsAreNeverShown) {
  lib::PdfSettings s(key, dir().string());
  PdfCfgWindow w(s, shown);
  for (const char* name : {"user_passwd", "mail_pw"}) {
    EXPECT_TRUE(w.box(name)->text().isEmpty()) << name;
    EXPECT_EQ(w.box(name)->echoMode(), QLineEdit::Password) << name;
    EXPECT_EQ(w.box(name)->placeholderText(), to_q(kPasswordKept)) << name;
  }
  // The passwords must not stand in the file as plain text either, whatever the window shows.
  const std::string file = slurp(s.full_name());
  EXPECT_EQ(file.find("cititor-vechi"), std::string::npos);
  EXPECT_EQ(file.find("posta-veche"), std::string::npos);
}

// Traces the four combinations: nothing typed keeps the old password, typed text replaces it, and
// the clear choice empties it with or without typed text. The quotes and spaces in the second case
// have to come back from the file unchanged.
TEST_F(PdfCfgWindowTest, APasswordIsKeptReplacedOrClearedAsTheBoxesSay) {
  struct Case {
    const char* typed;
    bool clear;
    const char* stored;
  } cases[] = {
      {"", false, "cititor-vechi"},
      {"nou 'cu' blancuri", false, "nou 'cu' blancuri"},
      {"", true, ""},
      {"ignorat", true, ""},
  };
  for (const Case& c : cases) {
    // Puts the old passwords back before each case, since the case before may have replaced or
    // cleared them.
    SetUp();
    {
      lib::PdfSettings s(key, dir().string());
      PdfCfgWindow w(s, shown);
      w.box("user_passwd")->setText(c.typed);
      w.check("clear_user_passwd")->setChecked(c.clear);
      w.save_click();
      EXPECT_EQ(w.result(), QDialog::Accepted);
    }
    lib::PdfSettings back(key, dir().string());
    EXPECT_EQ(back.user_passwd(), c.stored) << c.typed << c.clear;
    // Its box was left empty and its clear choice unset, so saving the reader password must not
    // touch it.
    EXPECT_EQ(back.mail_pw(), "posta-veche") << "the other password stays";
    // An empty string is found at position 0 of any text, so the search makes sense only when
    // something was typed.
    if (*c.typed) {
      EXPECT_EQ(slurp(back.full_name()).find(c.typed), std::string::npos);
    }
  }
}

TEST_F(PdfCfgWindowTest, SalvareStoresTheOtherSettings) {
  {
    lib::PdfSettings s(key, dir().string());
    PdfCfgWindow w(s, shown);
    // The spaces around the path are there on purpose: it has to read back as "/srv/pdf/" without
    // them.
    w.box("pdf_path")->setText("  /srv/pdf/  ");
    w.box("mail_account")->setText("vanzari@firma.ro");
    w.check("warning_create")->setChecked(false);
    w.check("to_mail")->setChecked(true);
    w.check("enable_copy")->setChecked(false);
    w.save_click();
  }
  lib::PdfSettings back(key, dir().string());
  EXPECT_EQ(back.pdf_path(), "/srv/pdf/");
  EXPECT_EQ(back.mail_account(), "vanzari@firma.ro");
  EXPECT_FALSE(back.warning_create());
  // This and enable_print were left alone, showing that saving carries untouched boxes through at
  // their former values.
  EXPECT_TRUE(back.warning_overwrite());
  EXPECT_TRUE(back.to_mail());
  EXPECT_TRUE(back.enable_print());
  EXPECT_FALSE(back.enable_copy());
  EXPECT_EQ(back.user_passwd(), "cititor-vechi");
  ASSERT_EQ(shown.texts("msgbox").size(), 1u);
  EXPECT_NE(shown.texts("msgbox")[0].find("Configurarile s-au salvat in"), std::string::npos);
}

TEST_F(PdfCfgWindowTest, RenuntaSavesNothing) {
  {
    lib::PdfSettings s(key, dir().string());
    PdfCfgWindow w(s, shown);
    w.box("user_passwd")->setText("nou");
    w.box("pdf_path")->setText("/alta/");
    w.findChild<QPushButton*>("renunta")->click();
    EXPECT_EQ(w.result(), QDialog::Rejected);
  }
  lib::PdfSettings back(key, dir().string());
  EXPECT_EQ(back.user_passwd(), "cititor-vechi");
  // SetUp stores no path, so the default here means that "/alta/" never reached the file.
  EXPECT_EQ(back.pdf_path(), lib::PdfSettings::kDefaultPath);
}

}  // namespace
}  // namespace ui
