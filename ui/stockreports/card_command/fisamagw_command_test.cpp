/*
 * Checks the card command on local tables, with a recording function in place of the window
 * "fisamag". That function copies what it finds while the command is running, since run_ is
 * emptied before the command returns. The tests then compare the copies, the switches and what is
 * left open.
 */
#include "ui/stockreports/card_command/fisamagw_command.h"

#include <gtest/gtest.h>

#include "data/table_opening/table_sets_fixture.h"
#include "lib/messages/scripted_messages.h"
#include "shell/menu/toolbar.h"

namespace stockui {
namespace {

// The toolbar's command runs the card's entry over the firm's tables and opens a stand-in of
// the window, which finds the running card with its state.
class FisamagwCommandTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    root_ = dir().string() + "/";
    data::make_local_firm(root_, profile_);
    app_.folders().set(data::FolderRole::dpath, root_ + "date");
    app_.folders().set(data::FolderRole::ppath, root_ + "firma");
    app_.folders().set(data::FolderRole::vzroot, root_);
    shell::KeyMacros macros;
    const sql::MacroLookup m = sql::test::macros_for(profile_);
    // These are the five macros that card_switches reads, with the values of the fixture's
    // profile.
    for (const char* n : {"tk", "tnk", "k", "nk", "k1"}) macros.vars.push_back({n, m(n)});
    app_.load_key_macros(macros);
    session_.set_outer(&app_);
    forms_.add("fisamag", [this](const std::string&, int) {
      ++shown_;
      // A copy, not a pointer: the driver is a local of the command and is gone when the test
      // looks at the state.
      if (run_.driver != nullptr) state_ = run_.driver->state();
      selected_ = session_.alias();
    });
    // No server function is given. The firm is not on a server, so the command never asks for one.
    add_fisamagw_command(commands_, {app_, session_, messages_, forms_, run_});
  }

  std::string root_;
  sql::Profile profile_;
  shell::App app_;
  rt::Session session_;
  lib::ScriptedMessages messages_;
  shell::FormLauncher forms_{messages_};
  shell::CommandRegistry commands_;
  CardRun run_;
  int shown_ = 0;
  std::optional<stock::CardState> state_;
  std::string selected_;
};

TEST_F(FisamagwCommandTest, TheToolbarButtonOpensTheWindowOverTheCardsTables) {
  const auto controls = shell::toolbar_controls({});
  const shell::ToolbarControl* button = shell::toolbar_button(controls, "fisamag");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->tooltip, "Vizualizare fisa magazie");
  // The command text comes from the button itself, so the test fails if the toolbar and the
  // registered name drift apart.
  const std::string command = button->command;
  shell::CommandRunner runner(messages_, commands_);
  runner.set_user_level(1);
  EXPECT_TRUE(runner.doif(6, command));
  EXPECT_EQ(shown_, 1);
  ASSERT_TRUE(state_);
  EXPECT_EQ(state_->lla, 1);
  EXPECT_EQ(selected_, "FMDC");
  // The command must leave nothing behind: the driver pointer is null again and the session has no
  // table open.
  EXPECT_EQ(run_.driver, nullptr);
  EXPECT_TRUE(session_.aused().empty());
}

TEST_F(FisamagwCommandTest, TheFirmsVariantAndKeysReachTheCard) {
  app_.set("pvar", rt::Value::character("ii"));
  app_.set("lotwi", rt::Value::numeric(10));
  const stock::CardSwitches sw = card_switches(app_);
  EXPECT_EQ(sw.variant(), "ii");
  EXPECT_EQ(sw.lotwi, 10);
  // The variant and the lot width come from the variables set above, while nk and tk come from the
  // macros loaded in SetUp, so both sources are covered.
  EXPECT_EQ(sw.nk, "alp");
  EXPECT_EQ(sw.tk, "fetr+fldo+str(nrdo,7)");
  // Program variant "ii" with its wrong lot width: the check speaks, the window does not open.
  shell::CommandRunner runner(messages_, commands_);
  runner.set_user_level(1);
  runner.doif(6, "do fisamagw");
  EXPECT_EQ(shown_, 0);
}

}  // namespace
}  // namespace stockui
