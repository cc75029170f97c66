#include "runtime/os/process.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "runtime/os/file_ops.h"
#include "testing/temp_dir.h"

namespace rt::os {
namespace {

TEST(SpawnRunner, ArgumentsArriveAsTheyAreInTheFolderGiven) {
  tst::TempDir d;
  const std::string here = std::filesystem::current_path().string();
  const std::string tricky = "a b \"c\" ';$(touch no)";
  auto rc = SpawnRunner().run(
      "/bin/sh", {"-c", "printf '%s|%s' \"$1\" \"$2\" > out.txt; exit 4", "sh", tricky, "două"},
      d.path().string());
  ASSERT_TRUE(rc) << rc.error().message;
  EXPECT_EQ(*rc, 4);
  EXPECT_EQ(*read_whole(d.file("out.txt")), tricky + "|două");
  EXPECT_FALSE(file_exists(d.file("no")));
  EXPECT_EQ(std::filesystem::current_path().string(), here);
}

TEST(SpawnRunner, AProgramThatIsNotThereIsAnError) {
  tst::TempDir d;
  auto rc = SpawnRunner().run(d.file("lipsa"), {}, d.path().string());
  ASSERT_FALSE(rc);
  EXPECT_EQ(rc.error().number, err::kFileNotFound);
}

}  // namespace
}  // namespace rt::os
