/*
 * Exercises the toggle on a temporary folder. The first case forks a process that plays the
 * competing station and keeps step with it through the directories "held" and "go"; the second
 * changes the password answer and ends the toggle's scope in one process. Both check the mark
 * through mark_of, which reads the folder with a session of its own.
 */
#include "flows/autoissue/cout_det_block.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "flows/autoissue/cout_build.h"
#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"

namespace flows {
namespace {

// Polls up to 2000 times with 5 ms pauses, so a station that never answers fails the test after
// about 10 seconds instead of hanging it.
bool wait_for(const std::filesystem::path& path) {
  for (int i = 0; i < 2000; ++i) {
    if (std::filesystem::exists(path)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

// Answers "?" when the read fails, so that a failure cannot pass for the empty text of a released
// mark.
std::string mark_of(const std::string& dp) {
  rt::Session s;
  lib::ScriptedMessages m;
  data::NetworkStatus st(s, m, {"CITITOR#x", 9});
  return st.read(dp) ? st.last().stare : "?";
}

TEST(CoutDetBlock, TheMarkIsHeldWhileOnAndRefusedToTheOtherStation) {
  tst::TempDir dir;
  const std::string dp = dir.path().string() + "/";
  const auto held = dir.path() / "held", go = dir.path() / "go";
  const pid_t other = fork();
  if (other == 0) {
    // The other station switches its toggle on and holds the mark until told.
    rt::Session s;
    lib::ScriptedMessages m;
    data::NetworkStatus st(s, m, {"STATIAB#ana", 2});
    CoutDetBlock block(&st, dp, m);
    bool ok = block.click();
    (void)std::filesystem::create_directory(held);
    // The second click must come after "go": until then the parent needs the mark to be taken.
    ok = ok && wait_for(go) && !block.click();
    // _exit runs no destructors, so the mark has to be released by the click above.
    _exit(ok ? 0 : 1);
  }
  ASSERT_TRUE(wait_for(held));
  EXPECT_EQ(mark_of(dp), kIesireAutomata);
  rt::Session s;
  lib::ScriptedMessages m;
  data::NetworkStatus st(s, m, {"STATIAA#ion", 1});
  // The wait for the other station is given up: End, then "Nu".
  m.press(lib::kKeyEnd);
  m.answer(lib::kNuda_Nu);
  int asked = 0;
  CoutDetBlock block(&st, dp, m, [&] { return ++asked > 0; });
  EXPECT_FALSE(block.click()) << "the toggle goes back";
  EXPECT_EQ(asked, 1);
  const auto ww = m.texts("ww");
  EXPECT_NE(std::find(ww.begin(), ww.end(), std::string(kNuSePotBloca)), ww.end());
  (void)std::filesystem::create_directory(go);
  int status = 0;
  // Waiting for the child's end guarantees that its release has happened before the mark is read.
  ASSERT_EQ(waitpid(other, &status, 0), other);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(mark_of(dp), "") << "switched off: released";
  EXPECT_TRUE(block.click());
  EXPECT_EQ(mark_of(dp), kIesireAutomata);
  block.release();  // the document was written
  EXPECT_FALSE(block.on());
  EXPECT_EQ(mark_of(dp), "");
}

TEST(CoutDetBlock, ARefusedPasswordKeepsTheToggleAndTheWindowsEndReleases) {
  tst::TempDir dir;
  const std::string dp = dir.path().string() + "/";
  rt::Session s;
  lib::ScriptedMessages m;
  data::NetworkStatus st(s, m, {"STATIAA#ion", 1});
  bool allow = true;
  {
    CoutDetBlock block(&st, dp, m, [&] { return allow; });
    ASSERT_TRUE(block.click());
    allow = false;
    EXPECT_TRUE(block.click()) << "refused: stays on";
    EXPECT_EQ(mark_of(dp), kIesireAutomata);
  }
  EXPECT_EQ(mark_of(dp), "") << "the window closed";
  CoutDetBlock block(&st, dp, m, [&] { return allow; });
  EXPECT_FALSE(block.click()) << "refused: stays off";
  EXPECT_EQ(mark_of(dp), "");
}

}  // namespace
}  // namespace flows
