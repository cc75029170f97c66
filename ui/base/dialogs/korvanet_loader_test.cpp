// The start-up's binding of the native library: the built file loads and sets balloon tips;
// a missing or wrong file is told to the user and the program goes on without it.
#include "ui/base/dialogs/korvanet_loader.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QLineEdit>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"
#include "ui/base/forms/test_app.h"

namespace {

std::string read_all(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A shared library that is not korvanet: the one that holds the C library's dlopen.
std::string other_library() {
  Dl_info info{};
  EXPECT_NE(dladdr(reinterpret_cast<void*>(&dlopen), &info), 0);
  return info.dli_fname ? info.dli_fname : "";
}

// A form with tips on and one text box.
struct TipForm {
  TipForm() {
    form.setProperty("ShowTips", true);
    box = std::make_unique<QLineEdit>(&form).release();
    box->setGeometry(10, 10, 100, 24);
    box->setToolTip("Codul partenerului");
    form.show();
  }
  QWidget* tip() const { return form.findChild<QWidget*>("korvanet_tip"); }

  QApplication& app = ui::test::app();  // before the first widget
  QWidget form;
  QLineEdit* box = nullptr;
};

}  // namespace

class KorvanetLoaderTest : public tst::TempDirTest {};

TEST_F(KorvanetLoaderTest, TheProgramStartsAndSaysSoWhenTheLibraryCannotBeLoaded) {
  const std::string garbage = std::string(
                                  "\x7f"
                                  "ELF",
                                  4) +
                              std::string(60, '\x01');
  { std::ofstream(file("broken.so"), std::ios::binary) << garbage; }
  struct Case {
    const char* name;
    std::string file;
    std::string reason;
  } cases[] = {
      {"absent", file(std::string(ui::KorvanetLoader::kFileName)), "fisierul lipseste"},
      {"not a library", file("broken.so"), "fisierul nu este o biblioteca"},
      {"another library", other_library(), "lipseste functia Korvan_ShowToolTip"},
  };
  TipForm f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lib::ScriptedMessages messages;
    ui::KorvanetLoader korvanet;
    const bool loaded = c.file == file(std::string(ui::KorvanetLoader::kFileName))
                            ? korvanet.load_from(dir(), messages)
                            : korvanet.load(c.file, messages);
    EXPECT_FALSE(loaded);
    EXPECT_FALSE(korvanet.loaded());
    ASSERT_EQ(messages.shown().size(), 1u);
    const auto& shown = messages.shown()[0];
    EXPECT_EQ(shown.kind, "msgbox");
    EXPECT_EQ(shown.title, ui::kKorvanetMissingTitle);
    EXPECT_NE(shown.text.find(c.reason), std::string::npos) << shown.text;
    EXPECT_NE(shown.text.find(c.file), std::string::npos) << shown.text;
    EXPECT_NE(shown.text.find("Programul continua"), std::string::npos) << shown.text;

    // And the program goes on: the calls answer "not there", the control keeps its own tip.
    EXPECT_EQ(korvanet.loaded_libraries(), "");
    EXPECT_FALSE(korvanet.show_tooltip(f.box, &f.form));
    EXPECT_EQ(f.box->toolTip(), "Codul partenerului");
    EXPECT_EQ(korvanet.message_box("Nu se arata", 0, "Test", 0, 100, 100), 0);
    EXPECT_EQ(korvanet.version(), "");
  }
  EXPECT_EQ(read_all(file("broken.so")), garbage);
}

TEST_F(KorvanetLoaderTest, TheBuiltLibraryLoadsFromTheProgramRootWithBalloonTipsForTheRun) {
  std::filesystem::copy_file(KORVANET_FILE, dir() / ui::KorvanetLoader::kFileName);
  TipForm f;
  lib::ScriptedMessages messages;
  {
    ui::KorvanetLoader korvanet;
    ASSERT_TRUE(korvanet.load_from(dir(), messages));
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_TRUE(korvanet.load_from(dir(), messages));  // once loaded, it stays as it is
    EXPECT_EQ(korvanet.version(), "00.80");
    EXPECT_NE(korvanet.loaded_libraries().find("korvanet"), std::string::npos);

    ASSERT_TRUE(korvanet.show_tooltip(f.box, &f.form));
    ASSERT_NE(f.tip(), nullptr);
    EXPECT_TRUE(f.tip()->property("balloon").toBool());
    EXPECT_EQ(f.tip()->property("text").toString(), "Codul partenerului");
    EXPECT_EQ(f.box->toolTip(), "");
  }
  // The loader's end takes the tip down and gives the control its own tooltip back.
  EXPECT_EQ(f.tip(), nullptr);
  EXPECT_EQ(f.box->toolTip(), "Codul partenerului");
}

TEST_F(KorvanetLoaderTest, MessageBoxTextsGoFromTheFirmsCodePage) {
  ui::test::app();
  lib::ScriptedMessages messages;
  ui::KorvanetLoader korvanet;
  ASSERT_TRUE(korvanet.load(KORVANET_FILE, messages));
  QString seen_text, seen_caption;
  QTimer watch;
  watch.setInterval(10);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    QWidget* box = QApplication::activeModalWidget();
    if (!box) return;
    watch.stop();
    seen_caption = box->windowTitle();
    seen_text = box->property("text").toString();
  });
  watch.start();
  // "Stergeti factura?" and "Atentie" with the letters s and t with cedilla of page 1250.
  EXPECT_EQ(korvanet.message_box("\xBAterge\xFEi factura?", 0, std::string_view("Aten\xFEie"), 300),
            -1);
  EXPECT_EQ(seen_text, QString::fromUtf8("\xC5\x9Fterge\xC5\xA3i factura?"));
  EXPECT_EQ(seen_caption, QString::fromUtf8("Aten\xC5\xA3ie"));
}
