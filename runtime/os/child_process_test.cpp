#include "runtime/os/child_process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "testing/temp_dir.h"

namespace rt::os {
namespace {

class ChildProcessTest : public tst::TempDirTest {};

TEST_F(ChildProcessTest, InputReachesTheProgramAndItsExitCodeComesBack) {
  const std::string out = file("in.txt");
  auto c = ChildProcess::start("/bin/sh", {"-c", "cat > \"$1\"; exit 5", "sh", out}, {},
                               std::string("linia 1\nlinia 2\n"));
  ASSERT_TRUE(c) << c.error().message;
  auto code = c->wait();
  ASSERT_TRUE(code);
  EXPECT_EQ(*code, 5);
  std::ifstream in(out);
  std::stringstream s;
  s << in.rdbuf();
  EXPECT_EQ(s.str(), "linia 1\nlinia 2\n");
}

TEST_F(ChildProcessTest, AProgramThatIgnoresItsInputDoesNotEndTheCaller) {
  // Far more than a pipe holds, to a program that exits at once without reading.
  const std::string big(4 << 20, 'x');
  auto c = ChildProcess::start("/bin/true", {}, {}, big);
  ASSERT_TRUE(c);
  EXPECT_EQ(*c->wait(), 0);
}

TEST_F(ChildProcessTest, ASignalShowsAs128PlusItsNumberAndAMissingProgramIsAnError) {
  auto c = ChildProcess::start("/bin/sh", {"-c", "kill -9 $$"}, {});
  ASSERT_TRUE(c);
  EXPECT_EQ(*c->wait(), 137);
  auto missing = ChildProcess::start(file("nu-exista"), {}, {});
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.error().message.find("nu-exista"), std::string::npos);
  auto nofolder = ChildProcess::start("/bin/true", {}, file("lipsa"));
  EXPECT_FALSE(nofolder);
}

}  // namespace
}  // namespace rt::os
