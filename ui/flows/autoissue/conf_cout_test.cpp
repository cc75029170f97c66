/*
 * Drives the settings dialog with real mouse and key events against a flows::CoutDet host whose
 * user folder lies in a temporary directory. SetUp() builds the host and each test builds its own
 * dialog on it. Answers to questions are scripted before the clicks that may raise them. Tests of
 * run() register their clicks beforehand, since the modal loop blocks until the dialog closes; the
 * others show the dialog and reject it themselves.
 */
#include "ui/flows/autoissue/conf_cout.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "flows/autoissue/cout_det_life.h"
#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"
#include "ui/base/controls/chk.h"
#include "ui/base/forms/test_app.h"

namespace ui {
namespace {

// The class path's detail window as the dialog's host, its settings in a user folder.
class ConfCoutDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The application object must exist before a test creates its first widget.
    ui::test::app();
    userdir = temp.path().string() + "/ion/";
    // The folder is made here so that the save on Ok has a place to write cdet.xml.
    std::filesystem::create_directories(userdir);
    flows::CoutDetServices s{flows::CoutDetEnvServices{session, messages}};
    s.env.path = flows::CoutDetPath::object;
    s.userdir = userdir;
    host = std::make_unique<flows::CoutDet>(std::move(s));
    host->init();
  }
  bool value(ConfCoutDialog& d, int i) { return d.option(i)->value().logical(); }
  // Reads the phases back from the host, not from the dialog, to show what was really handed over.
  std::array<bool, 4> host_values() {
    std::array<bool, 4> v{};
    for (int i = 0; i < 4; ++i) v[static_cast<size_t>(i)] = host->phase_setting(i);
    return v;
  }
  static bool red(QLabel* l) {
    return l->palette().color(QPalette::WindowText) == QColor(255, 0, 0);
  }

  tst::TempDir temp;
  std::string userdir;
  rt::Session session;
  lib::ScriptedMessages messages;
  std::unique_ptr<flows::CoutDet> host;
};

TEST_F(ConfCoutDialogTest, TheCaptionHoldsTheUsersNameAndTheMarksFollowTheOptions) {
  // The blanks around the name are deliberate: the caption is expected to hold the trimmed
  // "(ion)".
  ConfCoutDialog d(*host, messages, " ion ");
  EXPECT_EQ(d.windowTitle().toStdString(), "CONFIGURARE DESCARCARE STOC  (ion)");
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(value(d, i), flows::kPhaseDefaults[static_cast<size_t>(i)]) << i;
    EXPECT_EQ(red(d.mark(i)), flows::kPhaseDefaults[static_cast<size_t>(i)]) << i;
  }
  EXPECT_TRUE(d.option(2)->toolTip().startsWith("Schimband aceasta optiune"));
  EXPECT_TRUE(d.option(0)->toolTip().isEmpty());
}

TEST_F(ConfCoutDialogTest, RenuntaAfterChangesAnswersZeroAndChangesNothing) {
  ConfCoutDialog d(*host, messages, "ion");
  messages.answer(lib::kYes);
  int mode = -1;
  // The clicks run inside exec(), so the callback has to be registered before run() is called.
  // Option 0 starts off and option 3 starts on, which makes the two clicks cover both directions.
  ui::test::when_modal_opens([&](QWidget&) {
    QTest::mouseClick(d.option(0), Qt::LeftButton);
    QTest::mouseClick(d.option(3), Qt::LeftButton);
    EXPECT_TRUE(value(d, 0));
    EXPECT_FALSE(value(d, 3));
    EXPECT_TRUE(red(d.mark(0)));
    QTest::mouseClick(d.renunta(), Qt::LeftButton);
  });
  mode = d.run();
  EXPECT_EQ(mode, 0);
  EXPECT_EQ(host_values(), flows::kPhaseDefaults);
  // The temporary folder starts without cdet.xml, so its absence proves that nothing was saved.
  EXPECT_FALSE(std::filesystem::exists(userdir + "cdet.xml"));
}

TEST_F(ConfCoutDialogTest, Option2AnsweredNuGoesBack) {
  ConfCoutDialog d(*host, messages, "ion");
  ASSERT_TRUE(ui::test::show_active(d));
  messages.answer(lib::kNo);
  // Option 2 starts on; the click would turn it off, and the scripted No must bring back both the
  // value and the visible tick.
  QTest::mouseClick(d.option(2), Qt::LeftButton);
  EXPECT_TRUE(value(d, 2));
  EXPECT_TRUE(d.option(2)->isChecked());
  EXPECT_EQ(messages.texts("msgbox1").size(), 1u);
  EXPECT_FALSE(d.conf().host_coldrefresh());
  d.reject();
}

TEST_F(ConfCoutDialogTest, ImplicitAtTheDefaultsSetsNoFlag) {
  ConfCoutDialog d(*host, messages, "ion");
  ASSERT_TRUE(ui::test::show_active(d));
  QTest::mouseClick(d.implicit(), Qt::LeftButton);
  EXPECT_FALSE(d.conf().host_refresh());
  EXPECT_FALSE(d.conf().host_coldrefresh());
  d.reject();
}

TEST_F(ConfCoutDialogTest, EnterOnAnOptionDoesNotChangeIt) {
  ConfCoutDialog d(*host, messages, "ion");
  ASSERT_TRUE(ui::test::show_active(d));
  // Option 0 is off and option 2 is on by default, so a toggle by Enter would be caught in either
  // state.
  for (int i : {0, 2}) {
    d.option(i)->setFocus();
    QTest::keyClick(d.option(i), Qt::Key_Return);
    EXPECT_EQ(value(d, i), flows::kPhaseDefaults[static_cast<size_t>(i)]) << i;
  }
  EXPECT_TRUE(messages.texts("msgbox1").empty());
  EXPECT_FALSE(d.conf().host_refresh());
  d.reject();
}

TEST_F(ConfCoutDialogTest, OkGivesTheValuesToTheHostAndReportsTheSavedFile) {
  ConfCoutDialog d(*host, messages, "ion");
  ui::test::when_modal_opens([&](QWidget&) {
    QTest::mouseClick(d.option(0), Qt::LeftButton);
    QTest::mouseClick(d.ok(), Qt::LeftButton);
  });
  EXPECT_EQ(d.run(), 1);
  // The defaults are false, true, true, true; the one click on option 0 makes them four times
  // true.
  EXPECT_EQ(host_values(), (std::array<bool, 4>{true, true, true, true}));
  const std::string file = userdir + "cdet.xml";
  EXPECT_TRUE(std::filesystem::exists(file));
  bool reported = false;
  for (const auto& s : messages.shown())
    reported = reported || (s.text.find("Configurarile s-au salvat in") != std::string::npos &&
                            s.text.find(file) != std::string::npos);
  EXPECT_TRUE(reported);
}

}  // namespace
}  // namespace ui
