/*
 * Runs QEL2 against a recording object instead of a real automation server, checking which servers
 * Init tries, what it tells the user and the exact commands sent. Each test supplies its own
 * factory to make, and FakeRuntime logs the calls in order, so expectations can compare whole
 * command sequences. Tests that look at later commands clear the log after Init, whose preparation
 * would otherwise come first.
 */
#include "lib/window_hooks/second_runtime.h"

#include <gtest/gtest.h>

#include <vector>

#include "lib/messages/scripted_messages.h"
#include "runtime/value/settings.h"

namespace lib {
namespace {

// Logs calls in the order they come; only eval depends on answers, which is enough to make thiso
// fail, while setvar and docmd succeed regardless.
struct FakeRuntime : AutomationObject {
  bool answers = true;
  std::vector<std::string> log;  // "set name=value", "cmd text"
  rt::Result<rt::Value> eval(std::string_view e) override {
    log.push_back("eval " + std::string(e));
    if (!answers) return rt::Error(1429, "no answer");
    return rt::Value::numeric(120);
  }
  rt::Status setvar(std::string_view n, rt::Value v) override {
    // Text is logged raw, without quotes, and other values in display form: numeric 0 gives "set
    // mxwa=0".
    log.push_back("set " + std::string(n) + "=" + (v.is_text() ? v.text() : v.display({})));
    return {};
  }
  rt::Status docmd(std::string_view c) override {
    log.push_back("cmd " + std::string(c));
    return {};
  }
  std::vector<std::string> commands() const {
    std::vector<std::string> out;
    for (const auto& l : log) {
      // Connection probes log an eval of _screen.left; leaving them out keeps the comparisons to
      // what was really sent as commands.
      if (l.rfind("eval", 0) != 0) out.push_back(l);
    }
    return out;
  }
};

// Represents an error other than kOleServerUnavailable, so Init goes on to the registration step
// instead of giving up.
constexpr int kClassNotRegistered = 1733;

class Qel2Test : public ::testing::Test {
 protected:
  QEL2 make(AutomationFactory f) {
    // The context holds a reference to messages and its run lambda captures this, so a QEL2 made
    // here must not outlive the fixture.
    QEL2::Context ctx{messages,    std::move(f),
                      "c:\\app\\", "c:\\app\\prg\\",
                      "c:\\app\\", [this](const std::string& cmd) { ran.push_back(cmd); }};
    return QEL2(std::move(ctx));
  }
  lib::ScriptedMessages messages;
  std::vector<std::string> ran;
  std::shared_ptr<FakeRuntime> other = std::make_shared<FakeRuntime>();
};

TEST_F(Qel2Test, WithoutAutomationInitSaysSoAndGivesFalse) {
  QEL2 q = make(no_automation());
  EXPECT_FALSE(q.Init());
  EXPECT_EQ(q.type, "");
  EXPECT_EQ(q.last_error().number, rt::err::kOleServerUnavailable);
  ASSERT_EQ(messages.texts("ww").size(), 1u);
  EXPECT_NE(messages.texts("ww")[0].find("nu este disponibila"), std::string::npos);
  // An empty getfile list shows that doreg was never reached.
  EXPECT_TRUE(messages.texts("getfile").empty());
  EXPECT_FALSE(q.do_("exec", "x").is_ok());
}

TEST_F(Qel2Test, TheDevelopmentEnvironmentAnswersFirstAndIsPrepared) {
  QEL2 q = make([&](const AutomationClass& c) -> rt::Result<std::shared_ptr<AutomationObject>> {
    if (c.development_environment) return std::shared_ptr<AutomationObject>(other);
    return rt::Error(kClassNotRegistered, "not registered");
  });
  ASSERT_TRUE(q.Init());
  EXPECT_EQ(q.type, "app");
  EXPECT_EQ(other->commands(), (std::vector<std::string>{
                                   "set mxwa=0",
                                   "cmd set default to \"c:\\app\\\"",
                                   "cmd set procedure to \"c:\\app\\prg\\main\" additive",
                               }));
}

TEST_F(Qel2Test, AnUnregisteredServerIsRegisteredFromTheChosenFile) {
  int tries = 0;
  QEL2 q = make([&](const AutomationClass& c) -> rt::Result<std::shared_ptr<AutomationObject>> {
    if (c.development_environment) return rt::Error(kClassNotRegistered, "no dev");
    EXPECT_EQ(c.name, "qels.qelc");
    // Development requests return before the counter, so 1 is the first try for qels.qelc and 2
    // the one after registration.
    if (++tries == 1) return rt::Error(kClassNotRegistered, "qels.qelc not registered");
    return std::shared_ptr<AutomationObject>(other);
  });
  // The answer is laid ready before Init, since doreg asks for the file in the middle of it.
  messages.choose_file("/opt/q/qels.exe");
  ASSERT_TRUE(q.Init("app"));
  EXPECT_EQ(q.type, "qels");
  ASSERT_EQ(messages.shown().size(), 1u);
  EXPECT_EQ(messages.shown()[0].kind, "getfile");
  EXPECT_EQ(messages.shown()[0].title, "trebuie sa aveti drepturi de administrator");
  EXPECT_EQ(messages.shown()[0].text, "Cautati qels.exe");
  EXPECT_EQ(ran, (std::vector<std::string>{"\"/opt/q/qels\" /unregserver",
                                           "\"/opt/q/qels\" /regserver"}));
}

TEST_F(Qel2Test, AServerThatNeverAnswersAsksToRunAsAdministrator) {
  // The factory succeeds each time, so it is the failed eval that makes connect give false, both
  // before and after doreg.
  other->answers = false;
  QEL2 q = make([&](const AutomationClass&) -> rt::Result<std::shared_ptr<AutomationObject>> {
    return std::shared_ptr<AutomationObject>(other);
  });
  EXPECT_FALSE(q.Init("qels"));
  EXPECT_TRUE(ran.empty());  // no file chosen: nothing is run
  ASSERT_EQ(messages.texts("ww").size(), 1u);
  // The closing words are not part of kRegisterHint; they are added on the message side.
  EXPECT_EQ(messages.texts("ww")[0],
            "Pt registrare qelc incercati \"run as administrator\" Apasati o tasta...");
  EXPECT_FALSE(q.thiso());
}

TEST_F(Qel2Test, CommandsGoAsOneTextOrLineByLine) {
  QEL2 q = make([&](const AutomationClass&) -> rt::Result<std::shared_ptr<AutomationObject>> {
    return std::shared_ptr<AutomationObject>(other);
  });
  ASSERT_TRUE(q.Init());
  other->log.clear();
  ASSERT_TRUE(q.do_("cmi", "  a = 1 \r\n\r\nb = 2").is_ok());
  q.cm = "x = 1\r\ny = 2";
  ASSERT_TRUE(q.do_().is_ok());
  EXPECT_EQ(other->commands(),
            (std::vector<std::string>{"cmd a = 1", "cmd b = 2", "set qel2_cmd=x = 1\r\ny = 2",
                                      "cmd =exec(qel2_cmd)"}));
}

TEST_F(Qel2Test, ShowPlacesTheWindowBesideOurs) {
  QEL2 q = make([&](const AutomationClass&) -> rt::Result<std::shared_ptr<AutomationObject>> {
    return std::shared_ptr<AutomationObject>(other);
  });
  ASSERT_TRUE(q.Init());
  struct Case {
    int left, width;
    const char* cmd;
  };
  // 400 lies above the limit: 400 - 30 = 370 wide at the left edge. 50 does not, as the comparison
  // is strict, so the window starts at 50 + 800 = 850.
  const Case cases[] = {
      {400, 800, "set qel2_cmd=_screen.left = 0\r\n_screen.width = 370\r\n"},
      {50, 800, "set qel2_cmd=_screen.left = 850\r\n"},
  };
  for (const Case& c : cases) {
    other->log.clear();
    ASSERT_TRUE(q.show(c.left, c.width).is_ok());
    auto cmds = other->commands();
    ASSERT_EQ(cmds.size(), 3u);
    EXPECT_EQ(cmds[0], c.cmd);
    EXPECT_EQ(cmds[2], "cmd _screen.visible = .T.");
  }
}

TEST_F(Qel2Test, QdescrOpensTheMemoReadOnlyForOrdinaryUsers) {
  QEL2 q = make([&](const AutomationClass&) -> rt::Result<std::shared_ptr<AutomationObject>> {
    return std::shared_ptr<AutomationObject>(other);
  });
  ASSERT_TRUE(q.Init());
  struct Case {
    std::optional<int> ulevel;
    bool noedit;
  };
  for (Case c : {Case{std::nullopt, false}, Case{1, false}, Case{3, true}}) {
    other->log.clear();
    ASSERT_TRUE(q.qdescr("Q\"1", c.ulevel).is_ok());
    // Entry 0 is the setvar carrying the whole command text; the exec call follows it.
    const std::string text = other->commands().at(0);
    EXPECT_NE(text.find("seek \"Q\"+chr(34)+\"1\""), std::string::npos) << text;
    EXPECT_NE(text.find("set refresh to 0, 3"), std::string::npos);
    EXPECT_EQ(text.find("noedit") != std::string::npos, c.noedit);
  }
}

}  // namespace
}  // namespace lib
