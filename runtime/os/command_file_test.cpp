#include "runtime/os/command_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "runtime/os/file_ops.h"
#include "testing/temp_dir.h"

namespace rt::os {
namespace {

TEST(CommandFile, RunsItsLinesWithTheArgumentsAsValues) {
  tst::TempDir d;
  const std::string bat = d.file("t.bat");
  const std::string out = d.file("out.txt");
  std::ofstream(bat, std::ios::binary) << "printf '%s|%s' \"$1\" \"$2\" > \"$3\"\r\nexit 3\r\n";
  auto rc = run_command_file(bat, {"a b", "$(touch " + d.file("no") + ")", out});
  ASSERT_TRUE(rc) << rc.error().message;
  EXPECT_EQ(*rc, 3);
  EXPECT_EQ(*read_whole(out), "a b|$(touch " + d.file("no") + ")");
  EXPECT_FALSE(file_exists(d.file("no")));
}

TEST(CommandFile, AMissingFileIsAnError) {
  tst::TempDir d;
  auto rc = run_command_file(d.file("lipsa.bat"));
  ASSERT_FALSE(rc);
  EXPECT_EQ(rc.error().number, err::kFileNotFound);
  auto started = start_command_file(d.file("lipsa.bat"));
  ASSERT_FALSE(started);
  EXPECT_EQ(started.error().number, err::kFileNotFound);
}

// Started without waiting: the call returns while the commands still run, and arguments with
// quotes, blanks and command substitutions reach them as text.
TEST(CommandFile, AStartedFileRunsOnAfterTheCallWithItsArgumentsAsValues) {
  tst::TempDir d;
  const std::string bat = d.file("s.bat");
  const std::string go = d.file("go");
  const std::string out = d.file("out.txt");
  std::ofstream(bat, std::ios::binary) << "while [ ! -e \"$4\" ]; do sleep 0.01; done\r\nprintf "
                                          "'%s|%s' \"$1\" \"$2\" > \"$3.tmp\"\r\n"
                                          "mv \"$3.tmp\" \"$3\"\r\n";
  const std::string odd = "a\" b'; touch " + d.file("no") + " #";
  ASSERT_TRUE(start_command_file(bat, {odd, "$(touch " + d.file("no") + ")", out, go}));
  EXPECT_FALSE(file_exists(out));  // it waits for `go`, the call did not
  std::ofstream(go) << "";
  for (int i = 0; i < 500 && !file_exists(out); ++i) usleep(10000);
  ASSERT_TRUE(file_exists(out));
  EXPECT_EQ(*read_whole(out), odd + "|$(touch " + d.file("no") + ")");
  EXPECT_FALSE(file_exists(d.file("no")));
}

}  // namespace
}  // namespace rt::os
