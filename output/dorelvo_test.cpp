/*
 * Runs dorelvo against a real child process, a small shell script written as bv.exe into a
 * temporary folder. The script records its arguments and working folder in files, which the tests
 * read back, and its tail decides how it ends. PollingWait stands in for the waiting window and
 * keeps the captions it was opened with, while ScriptedMessages keeps the status line. A test
 * therefore has to call install() before dorelvo, unless it wants the start to fail.
 */
#include "output/dorelvo.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"

namespace output {
namespace {

namespace fs = std::filesystem;

// Polls every 10 ms; presses "Renunta" after `cancel_after` polls (never when negative).
class PollingWait : public ProgramWait {
 public:
  // The loop index starts at 0, so the default of -1 never matches it and no cancel happens.
  explicit PollingWait(int cancel_after = -1) : cancel_after_(cancel_after) {}
  bool wait(std::string_view caption, const std::function<bool()>& ended) override {
    captions.emplace_back(caption);
    // At most 500 polls of 10 ms, about 5 seconds, so a script that hangs makes the test fail
    // instead of blocking it.
    for (int i = 0; i < 500; ++i) {
      if (ended()) return true;
      // Checked after ended(), so cancel_after 3 still polls four times (i = 0 to 3) before giving
      // false.
      if (i == cancel_after_) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  std::vector<std::string> captions;

 private:
  int cancel_after_;
};

std::vector<std::string> lines(const fs::path& p) {
  std::ifstream in(p);
  std::vector<std::string> out;
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

class DorelvoTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    // The blank in the folder names shows up any splitting of a path or an argument at spaces.
    fs::create_directories(dir() / "Brelvo Q");
    fs::create_directories(dir() / "firma");
    fs::create_directories(dir() / "lucru 1");
    bv.emplace(dir().string(), (dir() / "firma").string(), false);
    bv->props().set("exepath", rt::Value::character((dir() / "Brelvo Q").string() + "/"));
  }
  // The stand-in program: keeps its arguments and folder, then runs `tail`.
  void install(const std::string& tail) {
    const fs::path exe = dir() / "Brelvo Q" / "bv.exe";
    // The quoted "$@" prints one line per argument, so an argument with blanks stays on one line.
    // The unnamed stream closes at the end of this statement, and the script is complete before it
    // is run.
    std::ofstream(exe) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << file("args.txt") << "'\npwd > '"
                       << file("cwd.txt") << "'\n"
                       << tail << "\n";
    fs::permissions(exe, fs::perms::owner_all);
  }
  DorelvoRequest request() const {
    // The last value, the result table, is not passed on, which is why the tests expect seven
    // arguments.
    return {"run", 12, "tarvelw", file("lucru 1") + "/", "ion pop", "set \"FC\" 'x'", "relrez"};
  }
  std::optional<shell::Bv> bv;
  Autoitx autoitx;
  lib::ScriptedMessages shown;
};

TEST_F(DorelvoTest, TheProgramGetsItsArgumentsWholeAndIsWaitedFor) {
  // Exit code 3 still counts as success, because dorelvo accepts a status below 128.
  install("sleep 0.1; exit 3");
  PollingWait wait;
  EXPECT_TRUE(dorelvo(*bv, autoitx, wait, shown, request()));
  EXPECT_EQ(wait.captions, std::vector<std::string>{std::string(kDorelvoWaiting)});
  EXPECT_EQ(
      lines(file("args.txt")),
      (std::vector<std::string>{"run", "12", "tarvelw", file("lucru 1") + "/",
                                (dir() / "Brelvo Q").string() + "/", "ion pop", "set \"FC\" 'x'"}));
  // pwd prints no trailing slash, although the request's folder has one.
  EXPECT_EQ(lines(file("cwd.txt")), std::vector<std::string>{file("lucru 1")});
}

TEST_F(DorelvoTest, AFolderWithoutItsLastSeparatorStillNamesTheProgram) {
  install("exit 0");
  const std::string folder = (dir() / "Brelvo Q").string();
  bv->props().set("exepath", rt::Value::character(folder));
  ASSERT_TRUE(bv->reachable());
  PollingWait wait;
  EXPECT_TRUE(dorelvo(*bv, autoitx, wait, shown, request()));
  EXPECT_EQ(shown.status_line(), "");
  // ASSERT stops the test here if arguments are missing, before index 4 is read.
  ASSERT_EQ(lines(file("args.txt")).size(), 7u);
  EXPECT_EQ(lines(file("args.txt"))[4], folder);
}

TEST_F(DorelvoTest, RenuntaStopsTheWaitingAndGivesFalse) {
  // The script waits for the file "go", at most 250 times 0.02 s (5 seconds), and then creates
  // "done". While "done" is absent, the program has not finished.
  install("i=0; while [ ! -e '" + file("go") +
          "' ] && [ $i -lt 250 ]; do sleep 0.02; i=$((i+1)); "
          "done; touch '" +
          file("done") + "'");
  PollingWait wait(3);
  const auto t0 = std::chrono::steady_clock::now();
  EXPECT_FALSE(dorelvo(*bv, autoitx, wait, shown, request()));
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(2));
  EXPECT_FALSE(fs::exists(file("done"))) << "the program runs on";
  std::ofstream(file("go")) << "";
  // Gives the released script up to 2 seconds to finish, so that it does not normally outlive the
  // test.
  for (int i = 0; i < 200 && !fs::exists(file("done")); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

TEST_F(DorelvoTest, AProgramEndedByASignalDidNotEndByItself) {
  // The shell kills itself with signal 9. By shell convention that reads as 128 + 9 = 137, outside
  // the range dorelvo accepts.
  install("kill -9 $$");
  PollingWait wait;
  EXPECT_FALSE(dorelvo(*bv, autoitx, wait, shown, request()));
}

TEST_F(DorelvoTest, AProgramThatCannotStartIsToldOnTheStatusLineWithoutWaiting) {
  // install() is not called, so the folder holds no bv.exe. The empty captions prove that wait()
  // was never entered.
  PollingWait wait;
  EXPECT_FALSE(dorelvo(*bv, autoitx, wait, shown, request()));
  EXPECT_TRUE(wait.captions.empty());
  EXPECT_EQ(shown.status_line(), kDorelvoCannotStart);
}

}  // namespace
}  // namespace output
