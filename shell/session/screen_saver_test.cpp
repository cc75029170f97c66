#include "shell/session/screen_saver.h"

#include <gtest/gtest.h>

#include "lib/messages/scripted_messages.h"

namespace shell {
namespace {

struct Call {
  std::string program;
  std::vector<std::string> args;
  std::string folder;
};

class RecordingRunner : public rt::os::ProcessRunner {
 public:
  explicit RecordingRunner(bool starts) : starts_(starts) {}
  rt::Result<int> run(const std::string& program, const std::vector<std::string>& args,
                      const std::string& folder) override {
    calls.push_back({program, args, folder});
    if (!starts_) return rt::Error(2, "No such file or directory");
    return 0;
  }
  std::vector<Call> calls;

 private:
  bool starts_;
};

TEST(ScreenSaverTest, RunsOnlyWhenSwitchedOnAndTellsAProgramThatCannotStart) {
  struct Case {
    bool uss;
    bool starts;
    bool ran;
    int calls;
    bool told;
  };
  const Case cases[] = {
      {false, true, false, 0, false}, {true, true, true, 1, false}, {true, false, false, 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.uss << c.starts);
    RecordingRunner runner(c.starts);
    lib::ScriptedMessages messages;
    EXPECT_EQ(run_screen_saver(c.uss, runner, messages, "/"), c.ran);
    ASSERT_EQ(static_cast<int>(runner.calls.size()), c.calls);
    if (c.calls == 1) {
      EXPECT_EQ(runner.calls[0].program, "command");
      EXPECT_EQ(runner.calls[0].args, (std::vector<std::string>{"/k", "c:\\nc\\saver"}));
      EXPECT_EQ(runner.calls[0].folder, "/");
    }
    const auto told = messages.texts("ww");
    EXPECT_EQ(!told.empty(), c.told);
    if (c.told) {
      EXPECT_NE(told.back().find("command"), std::string::npos) << told.back();
    }
  }
}

}  // namespace
}  // namespace shell
