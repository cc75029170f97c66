#include "runtime/os/command_file.h"

#include <gtest/gtest.h>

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
}

}  // namespace
}  // namespace rt::os
