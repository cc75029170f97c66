/*
 * Runs the real login loop on a demonstration installation in a temporary folder, with windows,
 * hooks and the network share replaced by recording or scripted doubles. A test fills the queues
 * of the login and the host, calls run(), and then checks the recorded sessions, hooks, messages
 * and number of passes. An empty login queue acts as a cancelled window and ends the loop, so a
 * test that leads to a further login needs no entry for it. The installation is made anew for each
 * test, and TEMP points into it while the test runs.
 */
#include "shell/startup/login_loop.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "data/passwords/password_hash.h"
#include "lib/messages/scripted_messages.h"
#include "shell/startup/demo_installation.h"
#include "shell/startup/program_version.h"
#include "testing/temp_dir.h"

namespace shell {
namespace {

namespace fs = std::filesystem;

struct Started {
  std::string path;
  std::vector<std::string> args;
};

// Starts no process: it notes the path and arguments and reports success.
struct RecordingHooks : HookRunner {
  std::vector<Started> started;
  rt::Status start(const std::string& path, const std::vector<std::string>& args) override {
    started.push_back({path, args});
    return {};
  }
};

// Both an empty queue and a queued nullopt mean that the user cancelled the window.
struct ScriptedLogin : LoginWindows {
  std::deque<std::optional<LoginAttempt>> attempts;
  std::deque<std::optional<NewUser>> new_users;
  std::function<void()> on_login;  // runs when the login window opens
  std::optional<std::string> choose_folder(std::string_view) override { return std::nullopt; }
  std::optional<LoginAttempt> ask_login(const LoginScreen&) override {
    // Runs before the queue is looked at, so the callback can still add the attempt that this same
    // call returns.
    if (on_login) on_login();
    if (attempts.empty()) return std::nullopt;
    auto a = attempts.front();
    attempts.pop_front();
    return a;
  }
  std::optional<NewUser> ask_new_user(const NewUserScreen&) override {
    if (new_users.empty()) return std::nullopt;
    auto u = new_users.front();
    new_users.pop_front();
    return u;
  }
};

// What tw saw of one session.
struct SessionSeen {
  // The slot starts at -1 and issqs at true, values that no test expects, so a field left unfilled
  // shows up.
  int usno = -1;
  std::string cwd;
  std::string caption;
  bool issqs = true;
  std::string tk;
  rt::Decimal ktva;
  bool status_table = false;
  std::vector<std::string> main_bars;
  std::string title;
  std::vector<MenuBar> nomen;
  bool go_has_level = false;
  size_t hooks_at_tw = 0;
  bool bv = false;
};

// tw without windows: records the session, then runs the script's commands through doif as
// the toolbar and the menu would.
struct ScriptedHost : SessionHost {
  RecordingHooks* hooks = nullptr;
  std::string caption;
  std::vector<SessionSeen> seen;
  // The steps are shared by all sessions of a run: a step that ends its session leaves the rest of
  // the queue to the next one.
  std::deque<std::function<void(Program&)>> script;
  bool quit = false;
  std::vector<bool> bv_at_tw;

  void set_caption(const std::string& c) override { caption = c; }
  void quit_event_loop() override { quit = true; }
  void tw(Program& p) override {
    // The host outlives a session, and the flag may still be set by the one before.
    quit = false;
    // Recorded ahead of the start screen, because that path returns without adding a SessionSeen.
    bv_at_tw.push_back(p.services().bv != nullptr);
    if (p.run_start_screen()) return;
    SessionSeen s;
    s.usno = p.app().usno();
    // Made canonical like the fixture's root, so that a temporary folder reached through a
    // symbolic link still compares equal.
    s.cwd = fs::canonical(rt::os::current_folder()).string();
    s.caption = caption;
    s.issqs = p.app().issqs();
    s.tk = p.app().get("tk").is_text() ? p.app().get("tk").text() : "";
    s.ktva = p.app().vat_rates().get("ktva");
    s.status_table = fs::exists(p.app().folder(data::FolderRole::dpath) + "status.dbf");
    auto menu = p.main_menu();
    EXPECT_TRUE(menu) << menu.error().message;
    if (menu) {
      for (const MenuBar& b : menu->main.bars) s.main_bars.push_back(b.caption);
      s.title = menu->main.title;
      if (const MenuPopup* n = menu->popup("nomen")) s.nomen = n->bars;
    }
    const auto controls = p.toolbar();
    const ToolbarControl* go = toolbar_button(controls, "go");
    s.go_has_level = go != nullptr && go->ulevel.has_value();
    // The count at this moment shows whether the logon hook ran before the session was displayed.
    s.hooks_at_tw = hooks ? hooks->started.size() : 0;
    // Stored before any button or command runs, so the record describes the session as it opened.
    seen.push_back(s);
    p.press_start_button();
    // Stops as soon as iesi has asked to quit. With two queued steps, of which the first changes
    // the user, the first session runs one step and the second session the other.
    while (!quit && !script.empty()) {
      // Taken off the queue before it runs, so a step that fails half-way is not run again in a
      // later pass.
      auto step = std::move(script.front());
      script.pop_front();
      step(p);
    }
    // In a real host tw would still be waiting here, so a script that runs out without ending the
    // session is an error of the test.
    if (!quit) ADD_FAILURE() << "the script left the session running";
  }
};

NewUser root_user(const char* name, const char* password) {
  NewUser u;
  u.name = name;
  u.password = password;
  u.confirmation = password;
  // Level 1 is a level from which the firm may be changed and the level-2 menu rows may be run.
  u.level = 1;
  return u;
}

LoginAttempt attempt(const char* name, const char* password) {
  LoginAttempt a;
  a.name = name;
  a.password = password;
  return a;
}

class LoginLoopTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    // Expected paths are compared as text with what the program reports, so the root is resolved
    // once here and ends with a separator.
    root_ = fs::canonical(dir()).string() + "/";
    ASSERT_TRUE(make_demo_installation(root_).is_ok());
    fs::create_directories(root_ + "tmp");
    // Left empty when TEMP was not set, so that TearDown() knows to remove the variable.
    if (const char* old = getenv("TEMP")) old_temp_ = old;
    setenv("TEMP", (root_ + "tmp").c_str(), 1);
    host_.hooks = &hooks_;
  }
  // The variable belongs to the whole process and would otherwise point later tests at a deleted
  // folder.
  void TearDown() override {
    if (old_temp_) {
      setenv("TEMP", old_temp_->c_str(), 1);
    } else {
      unsetenv("TEMP");
    }
  }

  // With `first` true the login may make users.dbf's first user; otherwise the user must already
  // be in the table.
  ProgramOptions options(bool first = false) const {
    ProgramOptions o;
    o.vzroot = root_;
    o.first_installation = first;
    o.machine_id = "PC1 # ion";
    // No waiting between wrong passwords in a test.
    o.sleep = [](std::chrono::milliseconds) {};
    return o;
  }

  int run(App& app, rt::Session& session, ScriptedLogin& login, ScriptedHost& host,
          RecordingHooks& hooks, ProgramOptions o) {
    Program p(app, session, messages_, login, hooks, host, std::move(o));
    const int rc = p.run();
    // The Program ends with this call, so the number of passes is kept in the fixture.
    passes_ = p.passes();
    return rc;
  }

  // The station folder comes from the machine part of "PC1 # ion" in lower case, then the firm,
  // then the slot: slot "0" gives ".pc1/_demo/0" under the root.
  std::string station(const char* slot) const { return root_ + ".pc1/_demo/" + slot; }

  rt::os::FolderRestore back_;
  std::string root_;
  std::optional<std::string> old_temp_;
  lib::ScriptedMessages messages_;
  RecordingHooks hooks_;
  ScriptedHost host_;
  int passes_ = 0;
};

TEST_F(LoginLoopTest, FirstStartLogsTheRootInRunsTheHookTakesSlotZeroInitialisesAndExits) {
  fs::create_directories(root_ + ".ion");
  std::ofstream(root_ + ".ion/logon.bat") << "exit 0\n";
  ScriptedLogin login;
  // No login attempt is queued: the user made here is logged in directly in the same pass.
  login.new_users.push_back(root_user("ion", "Parola-1"));
  // The step runs inside tw, so its checks see the live session.
  host_.script.push_back([this](Program& p) {
    // A user of level 4 may not change the firm; this one may, but chooses the same firm.
    messages_.clear();
    EXPECT_FALSE(p.choose_firm(4, "_alta"));
    EXPECT_EQ(messages_.texts("ww"), (std::vector<std::string>{std::string(kFirmChooserNeedsLevel) +
                                                               std::string(lib::kPressAKey)}));
    // Choosing the firm already in use succeeds without ending the session, as work() shows before
    // the explicit iesi.
    EXPECT_TRUE(p.choose_firm(1, kDemoFirmFolder));
    EXPECT_TRUE(p.work());
    p.runner().doif(6, "do iesi");
  });
  App app;
  rt::Session session;
  EXPECT_EQ(run(app, session, login, host_, hooks_, options(true)), 0);

  EXPECT_EQ(passes_, 1);
  ASSERT_EQ(host_.seen.size(), 1u);
  const SessionSeen& s = host_.seen[0];
  EXPECT_EQ(s.usno, 0);
  EXPECT_EQ(s.cwd, station("0"));
  // Built from the work place's caption "_demo 0", the name, the level and the group, so an empty
  // group leaves the space at the end.
  EXPECT_EQ(s.caption, "_demo 0 ion 1 ");  // the group is empty
  EXPECT_FALSE(s.issqs);
  EXPECT_EQ(s.tk, "fetr+fldo+str(nrdo,7)");
  EXPECT_EQ(s.ktva, rt::Decimal(21));
  EXPECT_TRUE(s.status_table);
  EXPECT_EQ(s.title, kDemoFirmName);
  EXPECT_EQ(s.main_bars, (std::vector<std::string>{"\\<Tranzactii", "\\<Nomenclatoare",
                                                   "\\<Rapoarte", "\\<Administrare", "\\<Iesire"}));
  ASSERT_EQ(s.nomen.size(), 8u);
  EXPECT_TRUE(s.nomen[3].separator);
  EXPECT_TRUE(s.nomen[5].disabled());  // "[reteta]" outside the recipe variant
  EXPECT_FALSE(s.nomen[6].disabled());  // the partner cards
  EXPECT_FALSE(s.nomen[7].disabled());
  EXPECT_TRUE(s.go_has_level);
  EXPECT_EQ(host_.bv_at_tw, std::vector<bool>{true});

  // The hook: the logon before tw, the logout after it, with the name, the empty group's
  // word and the action as three values.
  EXPECT_EQ(s.hooks_at_tw, 1u);
  ASSERT_EQ(hooks_.started.size(), 2u);
  EXPECT_EQ(hooks_.started[0].path, root_ + ".ion/logon.bat");
  EXPECT_EQ(hooks_.started[0].args, (std::vector<std::string>{"ion", "nougrup", "logon"}));
  EXPECT_EQ(hooks_.started[1].args, (std::vector<std::string>{"ion", "nougrup", "logout"}));

  // The root's password is stored hashed, never as typed.
  rt::Session check;
  auto users = check.use(root_ + "users.dbf");
  ASSERT_TRUE(users);
  ASSERT_TRUE((*users)->go_top());
  const std::string pw = (*users)->value("pw")->text();
  EXPECT_EQ(pw.find("Parola-1"), std::string::npos);
  EXPECT_TRUE(data::upwok("Parola-1", pw));
  // The same word with a small first letter must not match.
  EXPECT_FALSE(data::upwok("parola-1", pw));

  EXPECT_TRUE(session.aused().empty());  // every table closed on the way out
}

TEST_F(LoginLoopTest, ASecondProcessTakesSlotOneWhileTheFirstHoldsSlotZero) {
  ScriptedLogin login;
  login.new_users.push_back(root_user("ion", "Parola-1"));
  // The child's own test results would be lost with its process, so it sends its slot and folder
  // through this pipe.
  int to_parent[2];
  ASSERT_EQ(pipe(to_parent), 0);
  host_.script.push_back([&](Program& p) {
    // The fork happens inside the first session's tw, while that session holds slot 0. The child
    // builds its own App, Session and windows and uses none of the parent's running program.
    const pid_t pid = fork();
    if (pid == 0) {
      App app;
      rt::Session session;
      ScriptedLogin other;
      // The parent has already made the user, so the child logs in as usual, with options() that
      // do not ask for a first user.
      other.attempts.push_back(attempt("ion", "Parola-1"));
      RecordingHooks hooks;
      ScriptedHost host;
      host.script.push_back([](Program& q) { q.runner().doif(6, "do iesi"); });
      lib::ScriptedMessages messages;
      Program second(app, session, messages, other, hooks, host, options());
      second.run();
      const std::string answer = host.seen.size() == 1
                                     ? std::to_string(host.seen[0].usno) + " " + host.seen[0].cwd
                                     : "failed";
      (void)!write(to_parent[1], answer.data(), answer.size());
      // Leaves without running destructors or the rest of the test, which would otherwise remove
      // the temporary folder the parent still needs.
      _exit(0);
    }
    ASSERT_GT(pid, 0);
    int status = 0;
    // The parent ends its session only after the child has finished, so slot 0 is taken for the
    // child's whole run.
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    p.runner().doif(6, "do iesi");
  });
  App app;
  rt::Session session;
  run(app, session, login, host_, hooks_, options(true));
  char answer[512] = {};
  // The child has exited by now and its short answer waits in the pipe. One byte less than the
  // buffer is read, which keeps the closing zero.
  ASSERT_GT(read(to_parent[0], answer, sizeof answer - 1), 0);
  EXPECT_EQ(std::string(answer), "1 " + station("1"));
  ASSERT_EQ(host_.seen.size(), 1u);
  EXPECT_EQ(host_.seen[0].usno, 0);
  close(to_parent[0]);
  close(to_parent[1]);
}

TEST_F(LoginLoopTest, AChangeOfUserRunsTheOldLogoutBeforeTheNextLoginAndACancelledLoginEnds) {
  fs::create_directories(root_ + ".ion");
  std::ofstream(root_ + ".ion/logon.bat") << "exit 0\n";
  ScriptedLogin login;
  login.new_users.push_back(root_user("ion", "Parola-1"));
  size_t hooks_at_second_login = 0;
  // Taken when the login window opens, so the value tells whether the logout hook had run before
  // the new login was asked for.
  login.on_login = [&] { hooks_at_second_login = hooks_.started.size(); };
  // The second login window is left with Renunta: the login fails and the program ends.
  host_.script.push_back([](Program& p) { p.runner().doif(6, "do IESI WITH 'CHNGUSER'"); });
  App app;
  rt::Session session;
  run(app, session, login, host_, hooks_, options(true));

  // Two passes but one session: the second pass ended at its login.
  EXPECT_EQ(passes_, 2);
  EXPECT_EQ(host_.seen.size(), 1u);
  EXPECT_EQ(hooks_at_second_login, 2u);  // logon and logout of the first pass
  EXPECT_EQ(hooks_.started.size(), 2u);  // nothing for the login that failed
  EXPECT_EQ(messages_.texts("ww").back(), std::string(kLoginFailed) + std::string(lib::kPressAKey));
}

TEST_F(LoginLoopTest, ALevelThreeUserGetsTheDocumentWindowPressedAndTheInactiveOptionMessage) {
  ScriptedLogin login;
  NewUser u = root_user("ion", "Parola-1");
  login.new_users.push_back(u);
  // This step ends the first user's session; the one queued further down waits for the second.
  host_.script.push_back([](Program& p) { p.runner().doif(6, "do IESI WITH 'CHNGUSER'"); });
  // The second pass logs in a level-3 user made meanwhile.
  App app;
  rt::Session session;
  host_.script.push_back([](Program& p) {
    // Menu row of level 2 refused, and then out.
    p.runner().doif(2, "do brusers");
    p.runner().doif(6, "do iesi");
  });
  // The level-3 user is added while the second login window opens, and the attempt queued here is
  // the one that the window returns.
  login.on_login = [&] {
    rt::Session s;
    auto users = s.use(root_ + "users.dbf");
    ASSERT_TRUE(users);
    ASSERT_TRUE((*users)->append_blank());
    ASSERT_TRUE((*users)->replace({{"name", rt::Value::character("ana")},
                                   {"pw", rt::Value::character(data::upwhash("Ana-2"))},
                                   {"level", rt::Value::numeric(rt::Decimal(3))}}));
    login.attempts.push_back(attempt("ana", "Ana-2"));
    login.on_login = nullptr;
  };
  run(app, session, login, host_, hooks_, options(true));
  ASSERT_EQ(host_.seen.size(), 2u);
  // The last six characters are the name, the level and the empty group: "ana", a space, "3", a
  // space.
  EXPECT_EQ(host_.seen[1].caption.substr(host_.seen[1].caption.size() - 6), "ana 3 ");
  const auto ww = messages_.texts("ww");
  // Tranzactii pressed at once: the document window is not in this program yet.
  EXPECT_NE(std::find(ww.begin(), ww.end(), std::string(kInactiveOption)), ww.end());
  // Level 3 is refused a command of level 2, and the message names the level that is needed.
  EXPECT_NE(std::find(ww.begin(), ww.end(),
                      std::string(kCommandNeedsLevel) + "2" + std::string(lib::kPressAKey)),
            ww.end());
}

TEST_F(LoginLoopTest, AStartScreenThatIsNotThereYetIsToldAndTheProgramEnds) {
  ScriptedLogin login;
  login.new_users.push_back(root_user("ion", "Parola-1"));
  ProgramOptions o = options(true);
  // This argument is taken as the name of the start screen, which makes run_start_screen() act
  // instead of the toolbar and menu.
  o.args = parse_start_args({"mag13"});
  App app;
  rt::Session session;
  run(app, session, login, host_, hooks_, o);
  // The start screen ends the session without a reason, so no second login follows.
  EXPECT_EQ(passes_, 1);
  EXPECT_TRUE(host_.seen.empty());                      // no toolbar and menu
  EXPECT_EQ(host_.bv_at_tw, std::vector<bool>{false});  // no companion settings
  const auto ww = messages_.texts("ww");
  EXPECT_NE(std::find(ww.begin(), ww.end(), std::string(kInactiveOption)), ww.end());
}

// The network status table cannot be set up: the session does not start, the user is told,
// and the loop logs in again (here the second login window is left and the program ends).
TEST_F(LoginLoopTest, ANetworkStatusTableThatCannotBeSetUpStopsTheSessionAndLogsInAgain) {
  fs::create_directories(root_ + "_demo/date/status.dbf");  // a folder where the table goes
  fs::create_directories(root_ + ".ion");
  std::ofstream(root_ + ".ion/logon.bat") << "exit 0\n";
  ScriptedLogin login;
  login.new_users.push_back(root_user("ion", "Parola-1"));
  App app;
  rt::Session session;
  run(app, session, login, host_, hooks_, options(true));
  // The stopped session leaves work_ set, which brings the second login; its empty queue then ends
  // the loop.
  EXPECT_EQ(passes_, 2);
  EXPECT_TRUE(host_.seen.empty());
  const auto ww = messages_.texts("ww");
  EXPECT_NE(std::find(ww.begin(), ww.end(),
                      "Nu se poate initializa starea retelei (status.dbf)!" +
                          std::string(lib::kPressAKey)),
            ww.end());
  // The logon was done before the initialisation failed, so cleanup() still owes the logout
  // although tw never ran.
  ASSERT_EQ(hooks_.started.size(), 2u);  // the stopped session still logs out
  EXPECT_EQ(hooks_.started[1].args.back(), "logout");
  EXPECT_TRUE(session.aused().empty());
}

TEST_F(LoginLoopTest, AUserNameWithASeparatorGetsNoFolderOutsideTheUsersFolderAndNoHook) {
  // Read as a path, the user name below leads to this folder; a hook is put there to show that it
  // is not started.
  fs::create_directories(root_ + "x");
  std::ofstream(root_ + "x/logon.bat") << "exit 0\n";
  {
    ASSERT_TRUE(fs::exists(root_ + "users.dbf"));
    rt::Session s;
    auto users = s.use(root_ + "users.dbf");
    ASSERT_TRUE(users);
    ASSERT_TRUE((*users)->append_blank());
    ASSERT_TRUE((*users)->replace({{"name", rt::Value::character("a/../x")},
                                   {"pw", rt::Value::character(data::upwhash("Pw-3"))},
                                   {"level", rt::Value::numeric(rt::Decimal(1))}}));
  }
  ScriptedLogin login;
  // The password is right, so the login itself succeeds and it is the check of the folder name
  // that stops the pass.
  login.attempts.push_back(attempt("a/../x", "Pw-3"));
  App app;
  rt::Session session;
  run(app, session, login, host_, hooks_, options());
  EXPECT_TRUE(host_.seen.empty());
  // The refusal comes before the logon hook, so cleanup() has no logout to run either.
  EXPECT_TRUE(hooks_.started.empty());
  EXPECT_FALSE(fs::exists(root_ + "x/edir.txt"));
  const auto ww = messages_.texts("ww");
  EXPECT_NE(
      std::find(ww.begin(), ww.end(), std::string(kNoUserFolder) + std::string(lib::kPressAKey)),
      ww.end());
}

// Reports each share as reachable and connected, and keeps the names it is told to disconnect.
struct RecordingShare : rt::os::ShareConnector {
  std::vector<std::string> disconnected;
  bool reachable(const std::string&) override { return true; }
  rt::Status connect(const std::string&, const std::string&, const std::string&) override {
    return {};
  }
  void disconnect(const std::string& share) override { disconnected.push_back(share); }
};

// In protected-data mode the clean-up disconnects the root's protected share.
TEST_F(LoginLoopTest, ProtectedDataModeDisconnectsTheShareWhenTheSessionEnds) {
  {
    rt::Session s;
    auto users = s.use(root_ + "users.dbf");
    ASSERT_TRUE(users);
    ASSERT_TRUE((*users)->append_blank());
    ASSERT_TRUE((*users)->replace({{"name", rt::Value::character("ion")},
                                   {"pw", rt::Value::character(data::upwhash("Parola-1"))},
                                   {"level", rt::Value::numeric(rt::Decimal(1))}}));
  }
  // The first round, without the mode, is the comparison: the same user and share path must then
  // lead to no disconnection.
  for (bool protected_mode : {false, true}) {
    {
      rt::Session s;
      auto users = s.use(root_ + "users.dbf");
      ASSERT_TRUE(users);
      ASSERT_TRUE((*users)->go_top());
      // The doubled backslashes are C++ escapes; the stored path is \\SRV.
      ASSERT_TRUE((*users)->replace({{"protpath", rt::Value::character("\\\\SRV")}}));
    }
    ScriptedLogin login;
    login.attempts.push_back(attempt("ion", "Parola-1"));
    // Queued in each round, because the host is shared by both and a step is used up when it runs.
    host_.script.push_back([](Program& p) { p.runner().doif(6, "do iesi"); });
    RecordingShare share;
    ProgramOptions o = options();
    o.args = parse_start_args({protected_mode ? "protejat" : "x"});
    o.share = &share;
    App app;
    rt::Session session;
    run(app, session, login, host_, hooks_, o);
    EXPECT_EQ(share.disconnected.size(), protected_mode ? 1u : 0u);
    if (protected_mode && !share.disconnected.empty()) {
      // The share's name is the user's protpath followed by \DCU_NET$.
      EXPECT_EQ(share.disconnected[0], "\\\\SRV\\DCU_NET$");
    }
  }
}

TEST_F(LoginLoopTest, EachSessionsRightsCarryTheProgramsVersionAndItsPasswordWindow) {
  // Returns an empty password whenever it is asked; the test only needs a window to pass on
  // through the options.
  struct NoPassword : PasswWindow {
    std::string passw(const PasswRequest&, const std::function<bool(std::string_view)>&) override {
      return {};
    }
  } window;
  ScriptedLogin login;
  login.new_users.push_back(root_user("ion", "Parola-1"));
  std::vector<std::string> seen;
  host_.script.push_back([&](Program& p) {
    // Checked inside the session, since cleanup() resets plcy_. A failed ASSERT leaves only this
    // step, and the host then reports the session as still running.
    ASSERT_NE(p.plcy(), nullptr);
    seen.push_back(p.plcy()->prg_var());
    seen.push_back(p.plcy()->prg_descr());
    EXPECT_TRUE(p.plcy()->odbck().empty());
    p.runner().doif(6, "do iesi");
  });
  ProgramOptions o = options(true);
  o.passw = &window;
  App app;
  rt::Session session;
  run(app, session, login, host_, hooks_, o);
  // These two values reach the rights object through getversion(), which pass() calls before it
  // makes the policy.
  EXPECT_EQ(seen, (std::vector<std::string>{std::string(kProductVersion),
                                            std::string(kProgramComments)}));
}

}  // namespace
}  // namespace shell
