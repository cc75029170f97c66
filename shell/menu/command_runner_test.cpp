/*
 * Exercises the command runner and the form launcher against scripted messages and a scripted
 * error window. Commands and window factories are lambdas that write into local variables, so a
 * test compares what ran, in which order, and which texts were recorded under "ww". The runner and
 * the launcher keep references to the messages and the registry, so these are declared first in
 * each test. Form calls are tried in three steps: the parser alone, the runner with a launcher
 * attached, and the launcher alone.
 */
#include "shell/menu/command_runner.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "lib/messages/scripted_messages.h"
#include "shell/menu/form_launcher.h"

namespace shell {
namespace {

// Answers at once with the preset choice and keeps a copy of each report, so a test can count the
// windows shown and read the message and the chain.
struct ScriptedErrors : ErrorWindow {
  ErrorChoice choice = ErrorChoice::Ignore;
  std::vector<ErrorReport> shown;
  ErrorChoice show(const ErrorReport& r) override {
    shown.push_back(r);
    return choice;
  }
};

// The text expected for messages that get the key prompt appended. kInactiveOption already holds
// its own prompt and is compared without this helper.
std::string waited(std::string_view text) {
  return std::string(text) + std::string(lib::kPressAKey);
}

TEST(CommandRunner, LevelsAndUnknownCommands) {
  struct Row {
    int ulevel;
    int level;
    const char* command;
    bool runs;
    std::string message;  // empty: none
  };
  // A smaller level number means more rights: user 3 may run a level 4 command but not a level 2
  // one. The refusal names the level of the command, not that of the user.
  const Row rows[] = {
      {3, 3, "do total", true, ""},
      {3, 4, "do total", true, ""},
      {3, 2, "do total", false, waited(std::string(kCommandNeedsLevel) + "2")},
      {4, 3, "do total", false, waited(std::string(kCommandNeedsLevel) + "3")},
      {1, 1, "  DO   Total ", true, ""},
      {1, 6, "do brusers", false, std::string(kInactiveOption)},
      // A menu text is never run as code: a text that only looks like a known one is unknown.
      {1, 6, "do total; do iesi", false, std::string(kInactiveOption)},
  };
  for (const Row& r : rows) {
    // Messages, registry and counter are new for each row, so a count of 1 or 0 belongs to that
    // row alone.
    lib::ScriptedMessages m;
    CommandRegistry reg;
    int ran = 0;
    reg.add("do total", [&] { ++ran; });
    CommandRunner runner(m, reg);
    runner.set_user_level(r.ulevel);
    EXPECT_EQ(runner.doif(r.level, r.command), r.runs) << r.command << r.level;
    EXPECT_EQ(ran, r.runs ? 1 : 0) << r.command;
    const auto ww = m.texts("ww");
    if (r.message.empty()) {
      EXPECT_TRUE(ww.empty()) << r.command;
    } else {
      ASSERT_FALSE(ww.empty()) << r.command;
      EXPECT_EQ(ww.front(), r.message) << r.command;
    }
  }
}

TEST(CommandRunner, OneCommandAtATimeAndTheToolbarIsShownAgainHoweverItEnds) {
  lib::ScriptedMessages m;
  CommandRegistry reg;
  CommandRunner runner(m, reg);
  std::vector<bool> toolbar;
  runner.set_toolbar([&](bool shown) { toolbar.push_back(shown); });
  bool inner = true;
  // The action calls the runner that is running it. The inner call has to be refused before the
  // action starts again, or the command would call itself without end. The lambda captures the
  // runner, so it is added after the runner is built; the runner sees it because it refers to the
  // registry and holds no copy.
  reg.add("do a", [&] {
    EXPECT_TRUE(runner.running());
    inner = runner.doif(6, "do a");
  });
  reg.add("do fail", [] { throw std::runtime_error("Variabila x nu exista"); });
  runner.set_user_level(1);
  EXPECT_TRUE(runner.doif(6, "do a"));
  EXPECT_FALSE(inner);
  EXPECT_EQ(m.texts("ww").front(), waited(kCommandRunning));
  EXPECT_FALSE(runner.running());

  ScriptedErrors errors;
  runner.set_error_window(&errors);
  m.clear();
  EXPECT_FALSE(runner.doif(6, "do fail"));
  EXPECT_FALSE(runner.running());
  // One false, true pair for each of the two outer calls. The refused inner call adds nothing, so
  // the toolbar does not reappear while the outer command still runs.
  EXPECT_EQ(toolbar, (std::vector<bool>{false, true, false, true}));
  ASSERT_EQ(errors.shown.size(), 1u);
  EXPECT_EQ(errors.shown[0].message, "Variabila x nu exista");
  // The command text stands as the program at the end of the chain, with 0 as its line number.
  EXPECT_EQ(errors.shown[0].chain, "tarvelw => tw => do fail/0");
  // Ignora: the operation is abandoned and the user told; nothing after it ran.
  EXPECT_EQ(m.texts("ww").back(), waited(kOperationAbandoned));
  EXPECT_TRUE(runner.doif(6, "do a"));  // the next command runs
}

TEST(CommandRunner, LeavingFromTheErrorWindowEndsTheProgram) {
  lib::ScriptedMessages m;
  CommandRegistry reg;
  bool after = false;
  reg.add("do write", [&] {
    throw std::runtime_error("Eroare la scriere");
    after = true;
  });
  CommandRunner runner(m, reg);
  ScriptedErrors errors;
  errors.choice = ErrorChoice::Exit;
  bool exited = false;
  runner.set_error_window(&errors);
  runner.set_exit_program([&] { exited = true; });
  // No level was set here, so the user's level is its initial 0, which is not above 6, and the
  // command starts.
  EXPECT_FALSE(runner.doif(6, "do write"));
  EXPECT_TRUE(exited);
  EXPECT_FALSE(after);
  // The text about the abandoned operation belongs to the Ignore choice; leaving the program shows
  // none.
  EXPECT_TRUE(m.texts("ww").empty());
}

TEST(CommandKey, BlanksAndCaseOutsideLiterals) {
  EXPECT_EQ(command_key("  do IESI   WITH 'CHNGUSER' "), "do iesi with 'CHNGUSER'");
  EXPECT_EQ(command_key("=tr2conta('tc')"), "=tr2conta('tc')");
  // Blanks inside a literal are part of the command, so these two keys must differ.
  EXPECT_NE(command_key("do iesi with 'a  b'"), command_key("do iesi with 'a b'"));
}

TEST(FormLauncher, FormCallsAreReadNeverRun) {
  struct Row {
    const char* command;
    bool call;
    const char* name;
    const char* alias;
    int mode;
  };
  // The second row shows that case and blanks between the parts do not matter. The refused rows
  // each break one rule: a mode above 2, text after the closing parenthesis, a character outside
  // letters, digits and "_", an expression in place of a literal, a name without quotes, an empty
  // name, another command.
  const Row rows[] = {
      {"dospr('u_edit')", true, "u_edit", "", 0},
      {"  DOSPR ( 'u_edit' , 'u2' , 1 ) ", true, "u_edit", "u2", 1},
      {"dospr('u_edit','u2',2)", true, "u_edit", "u2", 2},
      {"dospr('u_edit','u2',3)", false, "", "", 0},
      {"dospr('u_edit') ; do iesi", false, "", "", 0},
      {"dospr('../x')", false, "", "", 0},
      {"dospr('a'+chr(39))", false, "", "", 0},
      {"dospr(u_edit)", false, "", "", 0},
      {"dospr('')", false, "", "", 0},
      {"do u_edit", false, "", "", 0},
  };
  for (const Row& r : rows) {
    const auto c = form_call(r.command);
    ASSERT_EQ(c.has_value(), r.call) << r.command;
    if (!c) continue;
    EXPECT_EQ(c->name, r.name);
    EXPECT_EQ(c->alias, r.alias);
    EXPECT_EQ(c->mode, r.mode);
  }
}

TEST(CommandRunner, AFormCallOfAMenuRowOpensTheFormByName) {
  lib::ScriptedMessages m;
  CommandRegistry reg;
  CommandRunner runner(m, reg);
  FormLauncher forms(m);
  runner.set_forms(&forms);
  std::vector<std::string> opened;
  // The factory is registered under the window's name but is called with the public name, here the
  // alias "ue" plus "_scx".
  forms.add("u_edit", [&](const std::string& name, int mode) {
    EXPECT_TRUE(runner.running());
    opened.push_back(name + " " + std::to_string(mode));
  });
  runner.set_user_level(2);
  EXPECT_TRUE(runner.doif(2, "dospr('u_edit', 'ue', 1)"));
  // User level 2 is above the command's level 1, so the call is refused although the form exists.
  EXPECT_FALSE(runner.doif(1, "dospr('u_edit')"));  // the level still holds
  EXPECT_FALSE(runner.doif(2, "dospr('comtranz')"));
  EXPECT_EQ(opened, std::vector<std::string>{"ue_scx 1"});
  EXPECT_EQ(m.texts("ww").back(), kInactiveOption);
}

TEST(FormLauncher, OpensByNameUnderItsPublicNameAndRebuildsTheMenuInModeOne) {
  lib::ScriptedMessages m;
  FormLauncher l(m);
  // Toolbar, menu rebuild and windows write into one log, so their order can be compared as well
  // as their number.
  std::vector<std::string> log;
  l.set_toolbar([&](bool shown) { log.push_back(shown ? "show" : "hide"); });
  l.set_rebuild_menu([&] { log.push_back("fomenu"); });
  l.add("u_edit", [&](const std::string& name, int mode) {
    log.push_back(name + " " + std::to_string(mode));
    // Only mode 0 opens the second window. The nested call uses mode 2, so the same factory does
    // not nest again.
    if (mode == 0) {
      // A second window of the same definition under another alias lives beside it.
      EXPECT_TRUE(l.dospr("u_edit", "u_edit2", 2));
    }
    EXPECT_TRUE(l.is_open(name));
  });
  EXPECT_TRUE(l.dospr("U_EDIT"));
  EXPECT_FALSE(l.is_open("u_edit_scx"));
  EXPECT_TRUE(l.dospr("u_edit", "", 1));
  // The first call logs its own window before the nested one; the mode 1 call is framed by hiding
  // the toolbar before it, then rebuilding the menu and showing the toolbar after it.
  EXPECT_EQ(log, (std::vector<std::string>{"u_edit_scx 0", "u_edit2_scx 2", "hide", "u_edit_scx 1",
                                           "fomenu", "show"}));
  EXPECT_FALSE(l.dospr("comtranz"));
  EXPECT_EQ(m.texts("ww").front(), kInactiveOption);
}

}  // namespace
}  // namespace shell
